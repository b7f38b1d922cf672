#include "windows/mainwindow.h"

#include "controls/controls.h"
#include "controls/growth.h"
#include "controls/twips.h"
#include "host/host.h"
#include "settings/settingsdialog.h"
#include "settings/signpositionwindow.h"
#include "windows/entrylistwidget.h"
#include "windows/entrypanel.h"
#include "windows/entrypicturetip.h"
#include "windows/facemakerdialog.h"
#include "windows/filecommands.h"
#include "windows/filedrops.h"
#include "windows/filmexport.h"
#include "windows/findreplacedialog.h"
#include "windows/historykeys.h"
#include "windows/newdocumentdialog.h"
#include "windows/previewwindow.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

QMimeData *MainWindow::entryDragData(const QList<int> &positions)
{
    return EntryListWidget::entryDragData(positions);
}

MainWindow::MainWindow(Host &host, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint),
      m_host(host),
      m_faceCommands(m_document, host)
{
    setObjectName(QStringLiteral("form1"));

    auto *client = new QWidget(this);
    setCentralWidget(client);
    createControls(client);

    m_files = std::make_unique<FileCommands>(m_document, m_panel->fields(), host, *this);
    m_files->finishTyping = [this] { return finishTyping(); };
    m_panel->openDataFile = [this](const QString &path) { m_files->openDropped(path); };
    createMenus();

    connect(&m_document, &Document::fileChanged, this, [this] {
        const bool hasFile = !m_document.filePath().isEmpty();
        m_overwriteSaveAction->setEnabled(hasFile);
        m_saveUnderNameAction->setEnabled(!hasFile);
        showTitle();
    });
    connect(&m_document, &Document::modifiedChanged, this, &MainWindow::showTitle);
    // A typed name makes the document one with something to save, and a
    // stored or undone name may make it one without.
    connect(m_panel, &EntryPanel::typedNameChanged, this, &MainWindow::showTitle);
    connect(&m_document, &Document::changed, this, &MainWindow::showTitle);

    setAcceptDrops(true);
    showTitle();
    m_panel->addButton()->setFocus();
}

MainWindow::~MainWindow()
{
    // The views go before the document they follow; the history, cleared
    // as it goes, would still signal the menu of a window half gone.
    m_host.clipboardChanged = nullptr;
    disconnect(&m_document, nullptr, this, nullptr);
    disconnect(&m_document.history(), nullptr, this, nullptr);
    disconnect(m_panel, nullptr, this, nullptr);
    delete m_panel;
}

bool MainWindow::finishTyping()
{
    return m_panel->finishTyping();
}

void MainWindow::enableEditItems()
{
    enableEntryItems();
    m_pasteAction->setEnabled(m_panel->commands().canPaste());
}

void MainWindow::enableEntryItems()
{
    const EntryCommands &entries = m_panel->commands();
    m_cutAction->setEnabled(entries.canCut());
    m_copyAction->setEnabled(entries.canCopy());
    m_selectAllAction->setEnabled(entries.canSelectAll());
    m_makeFaceAction->setEnabled(m_faceCommands.canMakeFace());
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    // Asking the desktop's clipboard what it holds loads a reader for every
    // picture format: it is asked once the first paint is on the screen and
    // the events of that turn are handled.
    if (!m_painted) {
        m_painted = true;
        QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, &MainWindow::enableEditItems); });
    }
}

void MainWindow::showTitle()
{
    const QString &path = m_document.filePath();
    const QString name = path.isEmpty() ? QStringLiteral("無題") : QFileInfo(path).fileName();
    const bool modified = m_document.isModified() || m_panel->isNamePending();
    setWindowTitle((modified ? QStringLiteral("*") : QString()) + name + QStringLiteral(" - データ編集"));
}

void MainWindow::setVisible(bool visible)
{
    // The place of the client area, as the window system last told it: the
    // frame's extents may not be known to the toolkit yet, and a frame
    // position taken without them is off by the title bar.
    // A maximised window comes back maximised by its state alone, its normal
    // size kept by the toolkit.
    if (!visible && isVisible() && windowHandle()) {
        m_hiddenAt.reset();
        if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            m_hiddenAt = windowHandle()->geometry();
    } else if (visible && !isVisible() && m_hiddenAt && windowHandle()) {
        // The size the user gave it through the window manager: a window
        // the program never sized itself would be shrunk to its size hint
        // on showing.
        resize(m_hiddenAt->size());
        // Asked of the window itself: a move of the widget to where it
        // already is asks for nothing, and a window without a position of
        // its own is placed by the manager.
        windowHandle()->setPosition(m_hiddenAt->topLeft());
    }
    QMainWindow::setVisible(visible);
}

NewDocumentDialog &MainWindow::newDocumentDialog()
{
    return m_files->newDocumentDialog();
}

SettingsDialog &MainWindow::settingsDialog()
{
    if (!m_settingsDialog)
        m_settingsDialog = std::make_unique<SettingsDialog>(m_document, m_host, *this);
    return *m_settingsDialog;
}

FaceMakerDialog &MainWindow::faceMakerDialog()
{
    if (!m_faceMakerDialog)
        m_faceMakerDialog = new FaceMakerDialog(m_faceCommands, m_host, this);
    return *m_faceMakerDialog;
}

void MainWindow::makeFace()
{
    if (finishTyping() && m_faceCommands.canMakeFace() && m_faceCommands.checkDataFolder())
        faceMakerDialog().openForSelectedEntry();
}

void MainWindow::makeMissingFaces()
{
    if (!finishTyping())
        return;
    // Made once the questions are answered and the first face is due, and
    // gone before the summary: a progress window standing over a question
    // would take its clicks and leave the keyboard nowhere.
    std::unique_ptr<QProgressDialog> progress;
    m_faceCommands.makeMissing([this, &progress](int done, int total) {
        if (done >= total) {
            progress.reset();
            return true;
        }
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(QStringLiteral("幕画像を作っています…"),
                                                         QStringLiteral("取りやめ"), 0, total, this);
            progress->setObjectName(QStringLiteral("matomeP"));
            progress->setWindowTitle(QStringLiteral("画像のない幕をまとめて作成"));
            progress->setWindowModality(Qt::WindowModal);
            progress->setMinimumWidth(progress->fontMetrics().horizontalAdvance(progress->windowTitle()) * 2);
            progress->setMinimumDuration(400);
        }
        progress->setValue(done);
        return !progress->wasCanceled();
    });
}

void MainWindow::showEntryMenu(const QPoint &position)
{
    // The menu acts on the entry it was opened on, as a click would select
    // it; a typed name that keeps the user on another entry keeps the menu
    // away.
    if (!m_panel->selectForMenu(position))
        return;
    m_makeFaceAction->setEnabled(m_faceCommands.canMakeFace());
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("List1menu"));
    menu.addAction(m_makeFaceAction);
    menu.addAction(m_makeMissingFacesAction);
    // Asked for by the menu key, the position is the middle of the item,
    // which a long name makes wider than the list: kept inside what shows.
    QWidget *viewport = m_panel->list().viewport();
    const QPoint shown(std::clamp(position.x(), 0, viewport->width() - 1), position.y());
    menu.exec(viewport->mapToGlobal(shown));
}

SignPositionWindow &MainWindow::signPositionWindow()
{
    if (!m_signPositionWindow)
        m_signPositionWindow = std::make_unique<SignPositionWindow>(m_document, m_host, m_faceCommands, *this);
    return *m_signPositionWindow;
}

void MainWindow::createControls(QWidget *client)
{
    // The window opens at its least size, the one it is laid out for; made
    // larger, the room goes to the entry list (the panel takes it all), the
    // buttons right of the list stay beside it and the notice along the
    // bottom.
    auto *growth = new Controls::Growth(*client, EntryPanel::openingSize());

    // The entry panel covers the client area, its controls placed in it as
    // in the window; the window's own buttons stand over it.
    m_panel = new EntryPanel(m_document, m_host, client);
    m_panel->setGeometry(QRect(QPoint(0, 0), client->size()));
    growth->add(m_panel, Controls::Growth::Grows);

    m_positionsButton = Controls::button(client, "Command1", "位置調整", Twips::rect(2760, 120, 1215, 375));
    m_settingsButton = Controls::button(client, "Command3", "全体の設定", Twips::rect(3960, 120, 1095, 375));
    growth->add(m_positionsButton, Controls::Growth::MovesRight);
    growth->add(m_settingsButton, Controls::Growth::MovesRight);

    m_noticeLabel
        = Controls::label(client, "Label2", "makuedit  方向幕データ編集  Ver.1.0", Twips::rect(120, 3240, 4935, 255));
    m_noticeLabel->setAlignment(Qt::AlignCenter);
    m_noticeLabel->setFrameShape(QFrame::Box);
    growth->add(m_noticeLabel, Controls::Growth::MovesDown | Controls::Growth::Widens);

    Controls::setTabOrder(m_panel->tabOrder(m_positionsButton, m_settingsButton));

    connect(m_settingsButton, &QPushButton::clicked, this, [this] {
        if (finishTyping())
            settingsDialog().open();
    });
    connect(m_positionsButton, &QPushButton::clicked, this, [this] {
        if (finishTyping())
            signPositionWindow().open();
    });
}

void MainWindow::createMenus()
{
    // Each caption ends in its access letter, in brackets as on Japanese
    // desktops: Alt+F opens ファイル, a letter chooses in an open menu.
    QMenu *fileMenu = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    fileMenu->setObjectName(QStringLiteral("flm"));
    auto add = [](QMenu *menu, const char *name, const char *caption) {
        QAction *action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QLatin1String(name));
        return action;
    };
    QAction *newAction = add(fileMenu, "newda", "新規作成(&N)");
    QAction *openAction = add(fileMenu, "flopenm", "開く(&O)");
    m_overwriteSaveAction = add(fileMenu, "Uhozonf", "上書き保存(&S)");
    m_overwriteSaveAction->setEnabled(false);
    QAction *saveAction = add(fileMenu, "hozonf", "保存(&A)");
    QAction *exitAction = add(fileMenu, "sofend", "終了(&X)");
    // The keys are bound themselves: the desktop's standard keys differ,
    // and a bare X11 session has none for saving under a name.
    newAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_overwriteSaveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    exitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Ctrl+S saves under a name while there is no file to save over; the
    // two are never enabled together, so the key is never ambiguous.
    m_saveUnderNameAction = new QAction(this);
    m_saveUnderNameAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    addAction(m_saveUnderNameAction);
    connect(m_saveUnderNameAction, &QAction::triggered, this, [this] { m_files->save(); });

    connect(newAction, &QAction::triggered, this, [this] { m_files->newDocument(); });
    connect(openAction, &QAction::triggered, this, [this] { m_files->open(); });
    connect(m_overwriteSaveAction, &QAction::triggered, this, [this] { m_files->overwriteSave(); });
    connect(saveAction, &QAction::triggered, this, [this] { m_files->save(); });
    connect(exitAction, &QAction::triggered, this, [this] { m_files->exit(); });

    // F10 takes the keyboard to the menu bar, its first menu open; the
    // arrow keys go on from there.
    auto *menuBarKey = new QAction(this);
    menuBarKey->setObjectName(QStringLiteral("menuBarKey"));
    menuBarKey->setShortcut(QKeySequence(Qt::Key_F10));
    addAction(menuBarKey);
    connect(menuBarKey, &QAction::triggered, this,
            [this, fileMenu] { menuBar()->setActiveAction(fileMenu->menuAction()); });

    // 編集: undo and redo, each naming the step it takes back or again.
    QMenu *editMenu = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    editMenu->setObjectName(QStringLiteral("edm"));
    m_undoAction = add(editMenu, "undom", "元に戻す(&U)");
    m_undoAction->setShortcut(HistoryKeys::undo());
    m_redoAction = add(editMenu, "redom", "やり直し(&R)");
    m_redoAction->setShortcuts(HistoryKeys::redo());
    QUndoStack &history = m_document.history();
    // A name typed and not committed is the newest edit: undo takes it
    // back (stored first, so that redo brings it again), and there is
    // nothing to redo past it.
    auto showHistory = [this, &history] {
        const bool typing = m_panel->isNamePending();
        const bool canUndo = typing || history.canUndo();
        const bool canRedo = !typing && history.canRedo();
        m_undoAction->setEnabled(canUndo);
        // The step follows the access letter, so that the letter stands
        // where it stands in every menu.
        const QString undo = QStringLiteral("元に戻す(&U)");
        const QString redo = QStringLiteral("やり直し(&R)");
        m_undoAction->setText(typing        ? undo + QStringLiteral(": 名前の変更")
                                  : canUndo ? undo + QStringLiteral(": ") + history.undoText()
                                            : undo);
        m_redoAction->setEnabled(canRedo);
        m_redoAction->setText(canRedo ? redo + QStringLiteral(": ") + history.redoText() : redo);
    };
    connect(&history, &QUndoStack::indexChanged, this, showHistory);
    connect(&history, &QUndoStack::cleanChanged, this, showHistory);
    connect(m_panel, &EntryPanel::typedNameChanged, this, showHistory);
    connect(&m_document, &Document::changed, this, showHistory);
    showHistory();
    connect(m_undoAction, &QAction::triggered, this, [this, &history] {
        if (finishTyping())
            history.undo();
    });
    connect(m_redoAction, &QAction::triggered, this, [this, &history] {
        if (finishTyping())
            history.redo();
    });

    // The selected entries as a block; the keys act on the text instead in
    // the name field, as in any text field.
    editMenu->addSeparator();
    m_cutAction = add(editMenu, "kirim", "切り取り(&T)");
    m_cutAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    m_copyAction = add(editMenu, "copym", "コピー(&C)");
    m_copyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    m_pasteAction = add(editMenu, "harim", "貼り付け(&P)");
    m_pasteAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    editMenu->addSeparator();
    m_selectAllAction = add(editMenu, "subem", "すべて選択(&A)");
    m_selectAllAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    EntryCommands &entries = m_panel->commands();
    connect(m_cutAction, &QAction::triggered, this, [this, &entries] {
        if (finishTyping())
            entries.cut();
    });
    connect(m_copyAction, &QAction::triggered, this, [this, &entries] {
        if (finishTyping())
            entries.copy();
    });
    connect(m_pasteAction, &QAction::triggered, this, [this, &entries] {
        if (finishTyping())
            entries.paste();
    });
    connect(m_selectAllAction, &QAction::triggered, this, [this, &entries] {
        if (finishTyping())
            entries.selectAll();
    });
    // What another program copies may be pasted at once.
    m_host.clipboardChanged = [this] { enableEditItems(); };

    editMenu->addSeparator();
    m_makeFaceAction = add(editMenu, "makum", "幕画像の作成(&M)…");
    m_makeMissingFacesAction = add(editMenu, "matomem", "画像のない幕をまとめて作成(&B)");
    // Never for an end marker: the menu tells so before it is chosen.
    connect(editMenu, &QMenu::aboutToShow, this, &MainWindow::enableEditItems);
    connect(&m_document, &Document::changed, this, &MainWindow::enableEditItems);
    enableEntryItems();
    m_pasteAction->setEnabled(false);
    connect(m_makeFaceAction, &QAction::triggered, this, &MainWindow::makeFace);
    connect(m_makeMissingFacesAction, &QAction::triggered, this, &MainWindow::makeMissingFaces);
    m_panel->list().setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_panel->list(), &QWidget::customContextMenuRequested, this, &MainWindow::showEntryMenu);

    editMenu->addSeparator();
    QAction *previewAction = add(editMenu, "kakuninm", "表示の確認(&V)…");
    previewAction->setShortcut(QKeySequence(Qt::Key_F5));
    QAction *exportAction = add(editMenu, "kakidasim", "幕の書き出し(&W)…");
    connect(previewAction, &QAction::triggered, this, &MainWindow::showPreview);

    // 検索と置換 at the end, with F3 finding the next match again from the
    // list as from the window.
    editMenu->addSeparator();
    QAction *findAction = add(editMenu, "kensakum", "検索と置換(&F)…");
    findAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(findAction, &QAction::triggered, this, &MainWindow::showFindReplace);
    auto *findAgainKey = new QAction(this);
    findAgainKey->setObjectName(QStringLiteral("findAgainKey"));
    findAgainKey->setShortcut(QKeySequence(Qt::Key_F3));
    addAction(findAgainKey);
    connect(findAgainKey, &QAction::triggered, this, [this] {
        if (m_findReplaceDialog)
            m_findReplaceDialog->findNext();
    });
    connect(exportAction, &QAction::triggered, this, &MainWindow::exportFilm);
}

void MainWindow::showPreview()
{
    if (!m_previewWindow) {
        m_previewWindow = new PreviewWindow(m_host, m_document, this);
        m_previewWindow->setFinishTyping([this] { return finishTyping(); });
        // A click turns the sign to the face, also the face already selected.
        connect(&m_panel->list(), &QAbstractItemView::clicked, m_previewWindow,
                [this](const QModelIndex &index) { m_previewWindow->showRow(m_document.rowOf(index.row())); });
    }
    if (!m_previewWindow->isVisible())
        placePreview();
    m_previewWindow->show();
    m_previewWindow->raise();
    m_previewWindow->activateWindow();
}

void MainWindow::showFindReplace()
{
    if (!m_findReplaceDialog) {
        m_findReplaceDialog = new FindReplaceDialog(m_document, m_host, this);
        m_findReplaceDialog->finishTyping = [this] { return finishTyping(); };
    }
    m_findReplaceDialog->present();
}

void MainWindow::placePreview()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    // What the user works with here, on the screen.
    QList<QRect> kept;
    const auto keep = [&kept](const QWidget *control) {
        if (control->isVisible())
            kept.append(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()));
    };
    if (menuWidget())
        keep(menuWidget());
    for (const QWidget *control : m_panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        keep(control);
    for (const QWidget *control : QList<const QWidget *>{m_positionsButton, m_settingsButton, m_noticeLabel})
        keep(control);
    // Its frame is taken to be as wide as this window's.
    const QRect frame = frameGeometry();
    const QSize edges = frame.size() - size();
    const QRect place
        = PreviewWindow::placeBeside(screen->availableGeometry(), frame, kept, m_previewWindow->size() + edges);
    m_previewWindow->move(place.topLeft());
}

void MainWindow::exportFilm()
{
    // A name being typed is the newest edit, written as saving writes it.
    if (finishTyping())
        FilmExport::run(m_host, m_document, this);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    m_files->exit();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (DroppedFiles::from(event->mimeData()).opensDataFile())
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    if (DroppedFiles::from(event->mimeData()).opensDataFile())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const DroppedFiles files = DroppedFiles::from(event->mimeData());
    if (!files.opensDataFile())
        return;
    event->acceptProposedAction();
    // Questions and notices wait until the drop is over: the file manager
    // that sent it is not kept waiting on a box.
    const QString path = files.dataFiles.first();
    QMetaObject::invokeMethod(
        this, [this, path] { m_files->openDropped(path); }, Qt::QueuedConnection);
}
