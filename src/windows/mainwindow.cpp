#include "windows/mainwindow.h"

#include "controls/controls.h"
#include "controls/growth.h"
#include "controls/placement.h"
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
#include "windows/fileguard.h"
#include "windows/filmexport.h"
#include "windows/findreplacedialog.h"
#include "windows/historykeys.h"
#include "windows/newdocumentdialog.h"
#include "windows/previewwindow.h"
#include "windows/rollcutdialog.h"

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

    m_files = std::make_unique<FileCommands>(m_document, host, *this);
    m_panel->openDataFile = [this](const QString &path) { m_files->openDropped(path); };
    m_guard = std::make_unique<FileGuard>(m_document, host, *m_files);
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
    connect(&m_document, &Document::typedNameChanged, this, &MainWindow::showTitle);
    connect(&m_document, &Document::changed, this, &MainWindow::showTitle);

    setAcceptDrops(true);
    showTitle();
    m_panel->addButton()->setFocus();
}

MainWindow::~MainWindow()
{
    // The views go before the document they follow.
    m_guard.reset();
    m_host.clipboardChanged = nullptr;
    disconnect(&m_document, nullptr, this, nullptr);
    disconnect(m_panel, nullptr, this, nullptr);
    delete m_panel;
}

void MainWindow::enableEditItems()
{
    enableEntryItems();
    m_pasteAction->setEnabled(m_panel->commands().canPaste());
    // 幕画像の作成's tick may have changed it.
    m_latinAction->setChecked(m_faceCommands.latin());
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
    const bool modified = m_document.isModified() || m_document.isNamePending();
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

RollCutDialog &MainWindow::rollCutDialog()
{
    if (!m_rollCutDialog)
        m_rollCutDialog = new RollCutDialog(m_faceCommands, m_host, this);
    return *m_rollCutDialog;
}

void MainWindow::cutRoll()
{
    // The faces go into the data folder, as 幕画像の作成's do.
    if (m_faceCommands.checkDataFolder())
        rollCutDialog().open();
}

void MainWindow::makeFace()
{
    if (m_faceCommands.canMakeFace() && m_faceCommands.checkDataFolder())
        faceMakerDialog().openForSelectedEntry();
}

void MainWindow::makeMissingFaces()
{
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
    m_latinAction->setChecked(m_faceCommands.latin());
    menu.addAction(m_latinAction);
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

    m_document.connectAction(m_settingsButton, &QPushButton::clicked, this, [this] { settingsDialog().open(); });
    m_document.connectAction(m_positionsButton, &QPushButton::clicked, this, [this] { signPositionWindow().open(); });
}

void MainWindow::createMenus()
{
    // Each caption ends in its access letter, in brackets as on Japanese
    // desktops: Alt+F opens ファイル, a letter chooses in an open menu.
    QMenu *fileMenu = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    fileMenu->setObjectName(QStringLiteral("flm"));
    // Every item is a user's action, which begins by settling a name being
    // typed (Document::act): what it asks about, writes or changes holds
    // the name, and a refused name stops it before anything is asked.
    const auto name = [](QAction *action, const char *objectName) {
        action->setObjectName(QLatin1String(objectName));
        return action;
    };
    const auto add = [this, &name](QMenu *menu, const char *objectName, const char *caption, auto work) {
        QAction *action = name(menu->addAction(QString::fromUtf8(caption)), objectName);
        m_document.connectAction(action, &QAction::triggered, this, work);
        return action;
    };
    QAction *newAction = add(fileMenu, "newda", "新規作成(&N)", [this] { m_files->newDocument(); });
    QAction *openAction = add(fileMenu, "flopenm", "開く(&O)", [this] { m_files->open(); });
    m_overwriteSaveAction = add(fileMenu, "Uhozonf", "上書き保存(&S)", [this] { m_files->overwriteSave(); });
    m_overwriteSaveAction->setEnabled(false);
    QAction *saveAction = add(fileMenu, "hozonf", "保存(&A)", [this] { m_files->save(); });
    QAction *exitAction = add(fileMenu, "sofend", "終了(&X)", [this] { m_files->exit(); });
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
    m_document.connectAction(m_saveUnderNameAction, &QAction::triggered, this, [this] { m_files->save(); });

    // F10 takes the keyboard to the menu bar, its first menu open; the
    // arrow keys go on from there.
    auto *menuBarKey = new QAction(this);
    menuBarKey->setObjectName(QStringLiteral("menuBarKey"));
    menuBarKey->setShortcut(QKeySequence(Qt::Key_F10));
    addAction(menuBarKey);
    connect(menuBarKey, &QAction::triggered, this,
            [this, fileMenu] { menuBar()->setActiveAction(fileMenu->menuAction()); });

    // 編集: undo and redo from the history, each naming the step it takes
    // back or again; a name being typed is the newest step.
    QMenu *editMenu = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    editMenu->setObjectName(QStringLiteral("edm"));
    m_undoAction = name(m_document.createUndoAction(this), "undom");
    m_undoAction->setShortcut(HistoryKeys::undo());
    m_redoAction = name(m_document.createRedoAction(this), "redom");
    m_redoAction->setShortcuts(HistoryKeys::redo());
    editMenu->addAction(m_undoAction);
    editMenu->addAction(m_redoAction);

    // The selected entries as a block; the keys act on the text instead in
    // the name field, as in any text field.
    editMenu->addSeparator();
    EntryCommands &entries = m_panel->commands();
    m_cutAction = add(editMenu, "kirim", "切り取り(&T)", [&entries] { entries.cut(); });
    m_cutAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    m_copyAction = add(editMenu, "copym", "コピー(&C)", [&entries] { entries.copy(); });
    m_copyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    m_pasteAction = add(editMenu, "harim", "貼り付け(&P)", [&entries] { entries.paste(); });
    m_pasteAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    editMenu->addSeparator();
    m_selectAllAction = add(editMenu, "subem", "すべて選択(&A)", [&entries] { entries.selectAll(); });
    m_selectAllAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // What another program copies may be pasted at once.
    m_host.clipboardChanged = [this] { enableEditItems(); };

    editMenu->addSeparator();
    m_makeFaceAction = add(editMenu, "makum", "幕画像の作成(&M)…", [this] { makeFace(); });
    m_makeMissingFacesAction
        = add(editMenu, "matomem", "画像のない幕をまとめて作成(&B)", [this] { makeMissingFaces(); });
    // The Latin second line for the faces made from names: the same choice
    // as the tick in 幕画像の作成, shown and set here where the faces made
    // all at once, which have no window of their own, are asked for.
    m_latinAction = name(editMenu->addAction(QStringLiteral("ローマ字を付ける(&L)")), "romajim");
    m_latinAction->setCheckable(true);
    connect(m_latinAction, &QAction::toggled, this, [this](bool checked) { m_faceCommands.setLatin(checked); });
    // Never for an end marker: the menu tells so before it is chosen.
    connect(editMenu, &QMenu::aboutToShow, this, &MainWindow::enableEditItems);
    connect(&m_document, &Document::changed, this, &MainWindow::enableEditItems);
    enableEntryItems();
    m_pasteAction->setEnabled(false);
    m_panel->list().setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_panel->list(), &QWidget::customContextMenuRequested, this, &MainWindow::showEntryMenu);

    // 表示の確認 and 検索と置換 open windows beside this one and leave a name
    // being typed as it is: they begin no action of their own.
    editMenu->addSeparator();
    QAction *previewAction = name(editMenu->addAction(QStringLiteral("表示の確認(&V)…")), "kakuninm");
    previewAction->setShortcut(QKeySequence(Qt::Key_F5));
    connect(previewAction, &QAction::triggered, this, &MainWindow::showPreview);
    // A name being typed is the newest edit, written as saving writes it.
    add(editMenu, "kakidasim", "幕の書き出し(&W)…", [this] { FilmExport::run(m_host, m_document, this); });
    add(editMenu, "kiridashim", "幕の切り出し(&K)…", [this] { cutRoll(); });

    // 検索と置換 at the end, with F3 finding the next match again from the
    // list as from the window.
    editMenu->addSeparator();
    QAction *findAction = name(editMenu->addAction(QStringLiteral("検索と置換(&F)…")), "kensakum");
    findAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(findAction, &QAction::triggered, this, &MainWindow::showFindReplace);
    auto *findAgainKey = name(new QAction(this), "findAgainKey");
    findAgainKey->setShortcut(QKeySequence(Qt::Key_F3));
    addAction(findAgainKey);
    m_document.connectAction(findAgainKey, &QAction::triggered, this, [this] {
        if (m_findReplaceDialog)
            m_findReplaceDialog->findNext();
    });
}

void MainWindow::showPreview()
{
    if (!m_previewWindow) {
        m_previewWindow = new PreviewWindow(m_host, m_document, this);
        // A click turns the sign to the face, also the face already selected.
        connect(&m_panel->list(), &QAbstractItemView::clicked, m_previewWindow,
                [this](const QModelIndex &index) { m_previewWindow->showRow(m_document.rowOf(index.row())); });
    }
    if (!m_previewWindow->isVisible())
        placeBeside(*m_previewWindow);
    m_previewWindow->show();
    m_previewWindow->raise();
    m_previewWindow->activateWindow();
}

void MainWindow::showFindReplace()
{
    if (!m_findReplaceDialog)
        m_findReplaceDialog = new FindReplaceDialog(m_document, m_host, this);
    if (!m_findReplaceDialog->isVisible())
        placeBeside(*m_findReplaceDialog);
    m_findReplaceDialog->present();
}

void MainWindow::placeBeside(QWidget &window)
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
    const QRect place = Placement::beside(screen->availableGeometry(), frame, kept, window.size() + edges);
    window.move(place.topLeft());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    m_document.act([this] { m_files->exit(); });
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
        this, [this, path] { m_document.act([this, &path] { m_files->openDropped(path); }); }, Qt::QueuedConnection);
}
