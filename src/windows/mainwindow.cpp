#include "windows/mainwindow.h"

#include "controls/controls.h"
#include "controls/twips.h"
#include "host/host.h"
#include "settings/settingsdialog.h"
#include "settings/signpositionwindow.h"
#include "windows/entrylistwidget.h"
#include "windows/entrypicturetip.h"
#include "windows/facemakerdialog.h"
#include "windows/filecommands.h"
#include "windows/filedrops.h"
#include "windows/newdocumentdialog.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWindow>

#include <algorithm>

namespace {

// Undo and redo are bound to these keys themselves: the desktop's standard
// keys differ between desktops, and a bare X11 session has no Ctrl+Y.
const QKeySequence undoKey(Qt::CTRL | Qt::Key_Z);
const QList<QKeySequence> redoKeys{QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};

enum class HistoryKey { None, Undo, Redo };

HistoryKey historyKey(const QKeyEvent *event)
{
    const QKeySequence pressed(event->keyCombination());
    if (pressed == undoKey)
        return HistoryKey::Undo;
    return redoKeys.contains(pressed) ? HistoryKey::Redo : HistoryKey::None;
}

} // namespace

QMimeData *MainWindow::entryDragData(int viewIndex)
{
    return EntryListWidget::entryDragData(viewIndex);
}

MainWindow::MainWindow(Host &host, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_host(host),
      m_entryList(m_document.state(), *this),
      m_entryCommands(m_document, m_entryList, host),
      m_faceCommands(m_document, m_entryList, host)
{
    setObjectName(QStringLiteral("form1"));

    auto *client = new QWidget(this);
    client->setFixedSize(Twips::toPixels(5145), Twips::toPixels(3585));
    setCentralWidget(client);
    createControls(client);

    m_newDocumentDialog = new NewDocumentDialog(this);
    m_files = std::make_unique<FileCommands>(m_document, m_entryList, host, *this, *m_newDocumentDialog);
    m_files->finishTyping = [this] { return finishTyping(); };
    createMenus();

    // The window shows what the document holds, whatever changed it.
    connect(&m_document, &Document::changed, this, [this] {
        m_pictureTip->hide();
        m_entryList.refresh();
    });
    connect(&m_document, &Document::replaced, this, [this] { m_entryList.forgetShownEntry(); });
    connect(&m_document, &Document::fileChanged, this, [this] {
        const bool hasFile = !m_document.state().filePath.isEmpty();
        m_overwriteSaveAction->setEnabled(hasFile);
        m_saveUnderNameAction->setEnabled(!hasFile);
        showTitle();
    });
    connect(&m_document, &Document::modifiedChanged, this, &MainWindow::showTitle);
    // A typed name makes the document one with something to save, and a
    // stored or undone name may make it one without.
    connect(m_nameEdit, &QLineEdit::textChanged, this, &MainWindow::showTitle);
    connect(&m_document, &Document::changed, this, &MainWindow::showTitle);

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setAcceptDrops(true);
    // The first entry is shown from the start, so that the commands act on
    // an entry the user can see.
    m_entryList.refresh();
    showTitle();
    m_addButton->setFocus();
}

MainWindow::~MainWindow()
{
    // The views go before the document they follow; the history, cleared
    // as it goes, would still signal the menu of a window half gone.
    disconnect(&m_document, nullptr, this, nullptr);
    disconnect(&m_document.history(), nullptr, this, nullptr);
    disconnect(m_nameEdit, nullptr, this, nullptr);
}

bool MainWindow::finishTyping()
{
    return m_nameEdit->isReadOnly() || m_entryCommands.commitPendingName(m_nameEdit->text());
}

void MainWindow::showTitle()
{
    const QString &path = m_document.state().filePath;
    const QString name = path.isEmpty() ? QStringLiteral("無題") : QFileInfo(path).fileName();
    const bool modified
        = m_document.isModified() || (!m_nameEdit->isReadOnly() && m_entryCommands.isNamePending(m_nameEdit->text()));
    setWindowTitle((modified ? QStringLiteral("*") : QString()) + name + QStringLiteral(" - データ編集"));
}

void MainWindow::enableEntryButtons()
{
    m_addButton->setEnabled(m_entryCommands.canAddBehindSelection());
    m_deleteButton->setEnabled(m_entryCommands.canRemove());
    m_switchViewButton->setEnabled(m_document.table().isSplitLayout());
}

void MainWindow::setVisible(bool visible)
{
    // The place of the client area, as the window system last told it: the
    // frame's extents may not be known to the toolkit yet, and a frame
    // position taken without them is off by the title bar.
    if (!visible && isVisible() && windowHandle()) {
        m_hiddenAt = windowHandle()->position();
    } else if (visible && !isVisible() && m_hiddenAt && windowHandle()) {
        // Asked of the window itself: a move of the widget to where it
        // already is asks for nothing, and a window without a position of
        // its own is placed by the manager.
        windowHandle()->setPosition(*m_hiddenAt);
    }
    QMainWindow::setVisible(visible);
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
    QListWidgetItem *item = m_entryListWidget->itemAt(position);
    if (!item)
        return;
    // The menu acts on the entry it was opened on, as a click would select
    // it; a typed name that keeps the user on another entry keeps the menu
    // away.
    m_entryListWidget->setCurrentItem(item);
    if (m_entryListWidget->chosenRow() != m_entryListWidget->row(item))
        return;
    m_makeFaceAction->setEnabled(m_faceCommands.canMakeFace());
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("List1menu"));
    menu.addAction(m_makeFaceAction);
    menu.addAction(m_makeMissingFacesAction);
    // Asked for by the menu key, the position is the middle of the item,
    // which a long name makes wider than the list: kept inside what shows.
    QWidget *viewport = m_entryListWidget->viewport();
    const QPoint shown(std::clamp(position.x(), 0, viewport->width() - 1), position.y());
    menu.exec(viewport->mapToGlobal(shown));
}

SignPositionWindow &MainWindow::signPositionWindow()
{
    if (!m_signPositionWindow)
        m_signPositionWindow = std::make_unique<SignPositionWindow>(m_document, m_host, *this);
    return *m_signPositionWindow;
}

void MainWindow::createControls(QWidget *client)
{
    m_addButton = Controls::button(client, "tsuika", "データ追加", Twips::rect(120, 120, 1215, 375));
    m_deleteButton = Controls::button(client, "Command2", "削除", Twips::rect(1320, 120, 1335, 375));
    m_positionsButton = Controls::button(client, "Command1", "位置調整", Twips::rect(2760, 120, 1215, 375));
    m_settingsButton = Controls::button(client, "Command3", "全体の設定", Twips::rect(3960, 120, 1095, 375));
    m_switchViewButton = Controls::button(client, "Command4", "種別／行先切り替え", Twips::rect(120, 480, 2535, 375));

    m_directionField = new QLineEdit(client);
    m_directionField->setObjectName(QStringLiteral("jidoS"));
    m_directionField->setGeometry(Twips::rect(2760, 600, 1095, 270));
    // A file dropped on a text field opens as on the rest of the window,
    // instead of landing in the field as its address.
    m_directionField->setAcceptDrops(false);
    // It shows the direction; nothing typed there would be read back.
    m_directionField->setReadOnly(true);
    m_directionField->installEventFilter(this);

    m_directionList = new ChoiceList(client);
    m_directionList->setObjectName(QStringLiteral("List2"));
    m_directionList->setGeometry(Twips::rect(2760, 840, 1095, 960));
    m_directionList->addItems(EntryList::directionLabels());
    // All five directions fit the list's height without scrolling.
    const int rowHeight = (m_directionList->height() - 2 * m_directionList->frameWidth()) / m_directionList->count();
    for (int i = 0; i < m_directionList->count(); ++i)
        m_directionList->item(i)->setSizeHint(QSize(0, rowHeight));
    m_directionList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_directionList->setCurrentRow(-1);

    m_entryListWidget = new EntryListWidget(client);
    m_entryListWidget->setObjectName(QStringLiteral("List1"));
    m_entryListWidget->setGeometry(Twips::rect(120, 960, 2535, 2055));
    m_entryListWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    m_entryListWidget->setFont(Controls::japaneseFont(14.25));

    m_nameEdit = new QLineEdit(client);
    m_nameEdit->setObjectName(QStringLiteral("komeH"));
    m_nameEdit->setGeometry(Twips::rect(2760, 1920, 2295, 270));
    m_nameEdit->setAcceptDrops(false);
    m_nameEdit->installEventFilter(this);

    m_commitNameButton = Controls::button(client, "komeK", "決定", Twips::rect(2760, 2160, 1215, 375));

    m_pictureLabel = Controls::label(client, "Label1", "", Twips::rect(2760, 2520, 2295, 255));
    m_pictureLabel->setFrameShape(QFrame::Box);
    m_pictureLabel->setAutoFillBackground(true);
    QPalette labelPalette = m_pictureLabel->palette();
    labelPalette.setColor(QPalette::Window, labelPalette.color(QPalette::HighlightedText));
    m_pictureLabel->setPalette(labelPalette);

    m_pictureButton = Controls::button(client, "picS", "画像", Twips::rect(2760, 2760, 1215, 375));

    m_noticeLabel
        = Controls::label(client, "Label2", "makuedit  方向幕データ編集  Ver.1.0", Twips::rect(120, 3240, 4935, 255));
    m_noticeLabel->setAlignment(Qt::AlignCenter);
    m_noticeLabel->setFrameShape(QFrame::Box);

    const QList<QWidget *> order{m_addButton,        m_entryListWidget, m_directionList,    m_nameEdit,
                                 m_commitNameButton, m_pictureButton,   m_switchViewButton, m_deleteButton,
                                 m_directionField,   m_positionsButton, m_settingsButton};
    Controls::setTabOrder(order);

    // Select and Set direction follow the highlight, never the current item
    // alone, which the focus may move.
    connect(m_entryListWidget, &QListWidget::itemSelectionChanged, this, [this] {
        const int row = m_entryListWidget->chosenRow();
        const int left = m_document.state().selectedIndex;
        if (row < 0 || row == left)
            return;
        // The entry left keeps what was typed for it; a name it cannot take
        // keeps the user on it, with the typed text, and is told once the
        // click or key is over (a box standing in the middle of a press
        // would take its release).
        // The view may select more than once for one key; the highlight
        // goes back, and the user is told, once.
        if (!m_nameEdit->isReadOnly() && !m_entryCommands.canCommitPendingName(m_nameEdit->text())) {
            if (!m_stayQueued) {
                m_stayQueued = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        m_stayQueued = false;
                        highlightEntry(m_document.state().selectedIndex);
                        finishTyping();
                    },
                    Qt::QueuedConnection);
            }
            return;
        }
        finishTyping();
        // Storing the name showed the entry left again.
        highlightEntry(row);
        m_entryList.select(row);
    });
    connect(m_directionList, &QListWidget::itemSelectionChanged, this, [this] {
        const int row = static_cast<ChoiceList *>(m_directionList)->chosenRow();
        if (row >= 0)
            m_entryCommands.setDirection(row);
    });
    // A click on the highlighted item changes no selection and still sets
    // its direction.
    connect(m_directionList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { m_entryCommands.setDirection(m_directionList->row(item)); });

    m_pictureTip = new EntryPictureTip(
        *m_entryListWidget, m_host,
        [this](int viewIndex) -> std::optional<QString> {
            const int row = m_entryList.rowOf(viewIndex);
            if (m_document.table().isMarkerRow(row))
                return std::nullopt;
            return m_document.table().row(row).image;
        },
        [this] { return m_document.state().dataFolder; });

    m_entryListWidget->moveBy = [this](int step) {
        m_pictureTip->hide();
        if (!finishTyping())
            return;
        step < 0 ? m_entryCommands.moveUp() : m_entryCommands.moveDown();
    };
    m_entryListWidget->canDrag
        = [this](int viewIndex) { return !m_document.table().isMarkerRow(m_entryList.rowOf(viewIndex)); };
    m_entryListWidget->moveDropped = [this](int from, int to) {
        // The press that began the drag selected the entry.
        if (from == m_document.state().selectedIndex && finishTyping())
            m_entryCommands.moveTo(to);
    };
    m_entryListWidget->acceptsFiles = [this](const QMimeData *mime) {
        const DroppedFiles files = DroppedFiles::from(mime);
        // Pictures go in behind the selected entry; with an end marker
        // selected there is nowhere to put them, and the pointer says so.
        if (!files.pictures.isEmpty())
            return m_entryCommands.canAddBehindSelection();
        return files.opensDataFile();
    };
    m_entryListWidget->filesDropped = [this](const QMimeData *mime) { filesDroppedOnList(mime); };

    connect(m_switchViewButton, &QPushButton::clicked, this, [this] {
        if (finishTyping())
            m_entryList.switchView();
    });
    connect(m_addButton, &QPushButton::clicked, this, [this] {
        // The new face is named by what is typed next.
        if (finishTyping() && m_entryCommands.add()) {
            m_nameEdit->setFocus();
            m_nameEdit->selectAll();
        }
    });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] {
        if (finishTyping())
            m_entryCommands.remove();
    });
    connect(m_commitNameButton, &QPushButton::clicked, this,
            [this] { m_entryCommands.commitName(m_nameEdit->text()); });
    // Enter in the name field commits it as 決定 does, so that a typed name
    // is not lost when the user goes on to another entry.
    connect(m_nameEdit, &QLineEdit::returnPressed, this, [this] {
        if (m_commitNameButton->isEnabled())
            m_entryCommands.commitName(m_nameEdit->text());
    });
    connect(m_pictureButton, &QPushButton::clicked, this, [this] { m_entryCommands.setPicture(); });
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
    QMenu *fileMenu = menuBar()->addMenu(QStringLiteral("ファイル"));
    fileMenu->setObjectName(QStringLiteral("flm"));
    auto add = [](QMenu *menu, const char *name, const char *caption) {
        QAction *action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QLatin1String(name));
        return action;
    };
    QAction *newAction = add(fileMenu, "newda", "新規作成");
    QAction *openAction = add(fileMenu, "flopenm", "開く");
    m_overwriteSaveAction = add(fileMenu, "Uhozonf", "上書き保存");
    m_overwriteSaveAction->setEnabled(false);
    QAction *saveAction = add(fileMenu, "hozonf", "保存");
    QAction *exitAction = add(fileMenu, "sofend", "終了");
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

    // 編集: undo and redo, each naming the step it takes back or again.
    QMenu *editMenu = menuBar()->addMenu(QStringLiteral("編集"));
    editMenu->setObjectName(QStringLiteral("edm"));
    m_undoAction = add(editMenu, "undom", "元に戻す");
    m_undoAction->setShortcut(undoKey);
    m_redoAction = add(editMenu, "redom", "やり直し");
    m_redoAction->setShortcuts(redoKeys);
    QUndoStack &history = m_document.history();
    // A name typed and not committed is the newest edit: undo takes it
    // back (stored first, so that redo brings it again), and there is
    // nothing to redo past it.
    auto showHistory = [this, &history] {
        const bool typing = !m_nameEdit->isReadOnly() && m_entryCommands.isNamePending(m_nameEdit->text());
        const bool canUndo = typing || history.canUndo();
        const bool canRedo = !typing && history.canRedo();
        m_undoAction->setEnabled(canUndo);
        m_undoAction->setText(typing        ? QStringLiteral("元に戻す: 名前の変更")
                                  : canUndo ? QStringLiteral("元に戻す: ") + history.undoText()
                                            : QStringLiteral("元に戻す"));
        m_redoAction->setEnabled(canRedo);
        m_redoAction->setText(canRedo ? QStringLiteral("やり直し: ") + history.redoText() : QStringLiteral("やり直し"));
    };
    connect(&history, &QUndoStack::indexChanged, this, showHistory);
    connect(&history, &QUndoStack::cleanChanged, this, showHistory);
    connect(m_nameEdit, &QLineEdit::textChanged, this, showHistory);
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

    editMenu->addSeparator();
    m_makeFaceAction = add(editMenu, "makum", "幕画像の作成…");
    m_makeMissingFacesAction = add(editMenu, "matomem", "画像のない幕をまとめて作成");
    // Never for an end marker: the menu tells so before it is chosen.
    connect(editMenu, &QMenu::aboutToShow, this,
            [this] { m_makeFaceAction->setEnabled(m_faceCommands.canMakeFace()); });
    connect(m_makeFaceAction, &QAction::triggered, this, &MainWindow::makeFace);
    connect(m_makeMissingFacesAction, &QAction::triggered, this, &MainWindow::makeMissingFaces);
    m_entryListWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_entryListWidget, &QWidget::customContextMenuRequested, this, &MainWindow::showEntryMenu);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_nameEdit && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && !m_nameEdit->isReadOnly()) {
        // Esc takes back what was typed: the stored name is shown again.
        m_entryList.select(m_document.state().selectedIndex);
        return true;
    }
    if ((watched == m_nameEdit || watched == m_directionField)
        && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const HistoryKey key = historyKey(static_cast<QKeyEvent *>(event));
        if (key == HistoryKey::None)
            return QMainWindow::eventFilter(watched, event);
        if (watched == m_nameEdit) {
            // In the name field the keys act on the text being typed, as in
            // any text field, with the same keys as the document.
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
            } else {
                key == HistoryKey::Undo ? m_nameEdit->undo() : m_nameEdit->redo();
            }
            return true;
        }
        // The direction field holds no text of the user's: the keys reach
        // the document's undo and redo.
        return event->type() == QEvent::ShortcutOverride;
    }
    return QMainWindow::eventFilter(watched, event);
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

void MainWindow::filesDroppedOnList(const QMimeData *mime)
{
    const DroppedFiles files = DroppedFiles::from(mime);
    QMetaObject::invokeMethod(
        this,
        [this, files] {
            if (files.pictures.isEmpty()) {
                if (files.opensDataFile())
                    m_files->openDropped(files.dataFiles.first());
                return;
            }
            if (!finishTyping())
                return;
            m_entryCommands.addPictures(files.pictures);
            QStringList ignored;
            for (const QString &path : files.dataFiles)
                ignored.append(QFileInfo(path).fileName());
            ignored += files.others;
            if (!ignored.isEmpty())
                m_host.notify(QStringLiteral("画像でないファイルは追加しませんでした：")
                              + ignored.join(QStringLiteral("、")));
        },
        Qt::QueuedConnection);
}

void MainWindow::clearEntries()
{
    const QSignalBlocker blocker(m_entryListWidget);
    m_entryListWidget->clear();
}

void MainWindow::addEntry(const QString &text)
{
    const QSignalBlocker blocker(m_entryListWidget);
    m_entryListWidget->addText(text);
}

void MainWindow::setEntry(int index, const QString &text)
{
    m_entryListWidget->setText(index, text);
}

int MainWindow::entryCount() const
{
    return m_entryListWidget->count();
}

void MainWindow::highlightEntry(int index)
{
    const QSignalBlocker blocker(m_entryListWidget);
    m_entryListWidget->setCurrentRow(index);
}

void MainWindow::showName(const QString &name)
{
    m_nameEdit->setText(name);
}

void MainWindow::showPicture(const QString &picture)
{
    m_pictureLabel->setText(picture);
}

void MainWindow::showDirection(const QString &text, int code)
{
    m_directionField->setText(text);
    // The chooser shows the entry's own code; moving the highlight here
    // writes nothing.
    const QSignalBlocker blocker(m_directionList);
    if (code >= 0)
        m_directionList->setCurrentRow(code);
    else
        m_directionList->selectionModel()->clear();
}

void MainWindow::setEditingEnabled(bool enabled)
{
    m_directionList->setEnabled(enabled);
    m_commitNameButton->setEnabled(enabled);
    m_pictureButton->setEnabled(enabled);
    // An end marker's name is no one's to type.
    m_nameEdit->setReadOnly(!enabled);
    enableEntryButtons();
}
