#include "windows/mainwindow.h"

#include "controls/controls.h"
#include "controls/twips.h"
#include "host/host.h"
#include "settings/settingsdialog.h"
#include "settings/signpositionwindow.h"
#include "windows/filecommands.h"
#include "windows/newdocumentdialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSignalBlocker>
#include <QToolTip>
#include <QUrl>

#include <functional>

namespace {

// A list whose highlighted item is the user's choice: it changes only by a
// click on an item, the keys that move through the items, or the editor.
// The focus alone never makes an item current (Qt would make the first one
// current, and the arrow keys would then start below it), and nothing takes
// the highlight away, so the highlighted item is always the one in use.
class ChoiceList : public QListWidget
{
public:
    using QListWidget::QListWidget;

    // The highlighted row, or -1.
    int chosenRow() const
    {
        const QModelIndexList rows = selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        const bool hadCurrent = currentIndex().isValid();
        QListWidget::focusInEvent(event);
        if (!hadCurrent && currentIndex().isValid()) {
            const QSignalBlocker blocker(this);
            selectionModel()->clearCurrentIndex();
        }
    }

    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index, const QEvent *event) const override
    {
        const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
        // A click beside the items would clear the highlight, a Ctrl+click
        // on the highlighted item would remove it.
        if (!index.isValid() || command.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
            return QItemSelectionModel::NoUpdate;
        return command;
    }
};

// What a drag of an entry within List1 carries: the process, so that a drop
// from another instance is no move, and the view index.
const QString entryMimeType = QStringLiteral("application/x-makuedit-entry");

// The view index an entry drag of this process carries, or -1.
int draggedEntry(const QMimeData *mime)
{
    const QList<QByteArray> parts = mime->data(entryMimeType).split(' ');
    bool ok = parts.size() == 2 && parts.at(0).toLongLong() == QCoreApplication::applicationPid();
    const int index = ok ? parts.at(1).toInt(&ok) : -1;
    return ok ? index : -1;
}

// Local files dropped from a file manager, by what they are to the editor.
struct DroppedFiles
{
    QStringList dataFiles; // .madt
    QStringList pictures; // files the picture reader reads, by suffix
    QStringList others; // names of the rest, for telling the user
};

DroppedFiles droppedFiles(const QMimeData *mime)
{
    static const QSet<QString> pictureSuffixes = [] {
        QSet<QString> suffixes;
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            suffixes.insert(QString::fromLatin1(format).toLower());
        return suffixes;
    }();
    DroppedFiles files;
    if (!mime->hasUrls())
        return files;
    for (const QUrl &url : mime->urls()) {
        const QFileInfo info(url.toLocalFile());
        const QString suffix = info.suffix().toLower();
        if (!url.isLocalFile() || !info.isFile())
            files.others.append(url.isLocalFile() ? info.fileName() : url.toDisplayString());
        else if (suffix == QLatin1String("madt"))
            files.dataFiles.append(info.absoluteFilePath());
        else if (pictureSuffixes.contains(suffix))
            files.pictures.append(info.absoluteFilePath());
        else
            files.others.append(info.fileName());
    }
    return files;
}

// A drop that opens: one sign data file and nothing else.
bool opensDataFile(const DroppedFiles &files)
{
    return files.dataFiles.size() == 1 && files.pictures.isEmpty() && files.others.isEmpty();
}

// List1: besides the choice list, Ctrl+Up and Ctrl+Down move the entry,
// an entry dragged within the list moves to where it is dropped, and files
// dropped on it go to the window. The editor's table decides every move;
// the list is rebuilt from it afterwards, never rearranged by the view.
class EntryListWidget final : public ChoiceList
{
public:
    explicit EntryListWidget(QWidget *parent) : ChoiceList(parent)
    {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDropIndicatorShown(false); // drawn below, between the items
    }

    std::function<void(int step)> moveBy;
    std::function<bool(int viewIndex)> canDrag;
    std::function<void(int from, int to)> moveDropped;
    std::function<bool(const QMimeData *mime)> acceptsFiles;
    std::function<void(const QMimeData *mime)> filesDropped;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::ControlModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
            moveBy(event->key() == Qt::Key_Up ? -1 : 1);
            event->accept();
            return;
        }
        ChoiceList::keyPressEvent(event);
    }

    void startDrag(Qt::DropActions) override
    {
        const int row = chosenRow();
        if (row < 0 || !canDrag(row))
            return;
        auto *drag = new QDrag(this);
        drag->setMimeData(MainWindow::entryDragData(row));
        drag->exec(Qt::MoveAction);
    }

    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (!takes(event))
            return;
        setState(DraggingState);
        event->acceptProposedAction();
    }

    void dragMoveEvent(QDragMoveEvent *event) override
    {
        // The base class scrolls a long list when the pointer nears its
        // edges; whether the drop is taken is decided here.
        ChoiceList::dragMoveEvent(event);
        if (!takes(event))
            return;
        // An entry lands above the section's end marker, the last item, so
        // the line is never drawn below it.
        const int line = draggedEntry(event->mimeData()) >= 0
            ? qMin(insertionPoint(event->position().toPoint()), count() - 1)
            : -1;
        if (line != m_dropLine) {
            m_dropLine = line;
            viewport()->update();
        }
        event->acceptProposedAction();
    }

    void dragLeaveEvent(QDragLeaveEvent *event) override
    {
        ChoiceList::dragLeaveEvent(event);
        endDrag();
    }

    void dropEvent(QDropEvent *event) override
    {
        endDrag();
        if (!takes(event))
            return;
        event->acceptProposedAction();
        const int from = draggedEntry(event->mimeData());
        if (from < 0) {
            filesDropped(event->mimeData());
            return;
        }
        // Dropped between two items: the entry ends where the line was,
        // counted without itself.
        const int line = insertionPoint(event->position().toPoint());
        moveDropped(from, line > from ? line - 1 : line);
    }

    void paintEvent(QPaintEvent *event) override
    {
        ChoiceList::paintEvent(event);
        if (m_dropLine < 0 || count() == 0)
            return;
        const bool below = m_dropLine >= count();
        const QRect item = visualItemRect(this->item(below ? count() - 1 : m_dropLine));
        const int y = below ? item.bottom() : item.top();
        QPainter painter(viewport());
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawLine(item.left(), y, item.right(), y);
    }

private:
    bool takes(const QDropEvent *event) const
    {
        return draggedEntry(event->mimeData()) >= 0 || acceptsFiles(event->mimeData());
    }

    // The gap between items nearest to pos: 0 above the first item, count()
    // below the last.
    int insertionPoint(const QPoint &pos) const
    {
        const QModelIndex index = indexAt(pos);
        if (!index.isValid())
            return count() > 0 && pos.y() < visualItemRect(item(0)).top() ? 0 : count();
        return index.row() + (pos.y() > visualRect(index).center().y() ? 1 : 0);
    }

    void endDrag()
    {
        stopAutoScroll();
        setState(NoState);
        m_dropLine = -1;
        viewport()->update();
    }

    int m_dropLine = -1;
};

} // namespace

QMimeData *MainWindow::entryDragData(int viewIndex)
{
    auto *mime = new QMimeData;
    mime->setData(entryMimeType,
                  QByteArray::number(QCoreApplication::applicationPid()) + ' ' + QByteArray::number(viewIndex));
    return mime;
}

MainWindow::MainWindow(Host &host, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_host(host),
      m_entryList(m_state, *this),
      m_entryCommands(m_state, m_entryList, *this, host),
      m_pictureTips(host)
{
    setObjectName(QStringLiteral("form1"));
    setWindowTitle(QStringLiteral("データ編集"));

    auto *client = new QWidget(this);
    client->setFixedSize(Twips::toPixels(5145), Twips::toPixels(3585));
    setCentralWidget(client);
    createControls(client);

    m_newDocumentDialog = new NewDocumentDialog(this);
    createMenu();
    m_files = std::make_unique<FileCommands>(m_state, m_entryList, *this, host, *this, *m_overwriteSaveAction,
                                             *m_newDocumentDialog);

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setAcceptDrops(true);
    // The first entry is shown from the start, so that the commands act on
    // an entry the user can see.
    m_entryList.refresh();
    m_addButton->setFocus();
}

MainWindow::~MainWindow() = default;

SettingsDialog &MainWindow::settingsDialog()
{
    if (!m_settingsDialog)
        m_settingsDialog = std::make_unique<SettingsDialog>(m_state, m_host, *this);
    return *m_settingsDialog;
}

SignPositionWindow &MainWindow::signPositionWindow()
{
    if (!m_signPositionWindow)
        m_signPositionWindow = std::make_unique<SignPositionWindow>(m_state, m_host, *this);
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

    auto *entryList = new EntryListWidget(client);
    m_entryListWidget = entryList;
    m_entryListWidget->setObjectName(QStringLiteral("List1"));
    m_entryListWidget->setGeometry(Twips::rect(120, 960, 2535, 2055));
    m_entryListWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    m_entryListWidget->setFont(Controls::japaneseFont(14.25));

    m_nameEdit = new QLineEdit(client);
    m_nameEdit->setObjectName(QStringLiteral("komeH"));
    m_nameEdit->setGeometry(Twips::rect(2760, 1920, 2295, 270));
    m_nameEdit->setAcceptDrops(false);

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
        const int row = static_cast<ChoiceList *>(m_entryListWidget)->chosenRow();
        if (row >= 0)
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
    entryList->moveBy = [this](int step) {
        hidePictureTip();
        step < 0 ? m_entryCommands.moveUp() : m_entryCommands.moveDown();
    };
    entryList->canDrag = [this](int viewIndex) { return !m_state.table.isMarkerRow(m_entryList.rowOf(viewIndex)); };
    entryList->moveDropped = [this](int from, int to) {
        // The press that began the drag selected the entry.
        if (from == m_state.selectedIndex)
            m_entryCommands.moveTo(to);
    };
    entryList->acceptsFiles = [this](const QMimeData *mime) {
        const DroppedFiles files = droppedFiles(mime);
        // Pictures go in behind the selected entry; with an end marker
        // selected there is nowhere to put them, and the pointer says so.
        if (!files.pictures.isEmpty())
            return !m_state.table.isMarkerRow(m_entryList.currentRow());
        return opensDataFile(files);
    };
    entryList->filesDropped = [this](const QMimeData *mime) { filesDroppedOnList(mime); };
    m_entryListWidget->viewport()->installEventFilter(this);
    m_entryListWidget->viewport()->setMouseTracking(true);
    m_entryListWidget->installEventFilter(this);

    connect(m_switchViewButton, &QPushButton::clicked, this, [this] { m_entryList.switchView(); });
    connect(m_addButton, &QPushButton::clicked, this, [this] { m_entryCommands.add(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { m_entryCommands.remove(); });
    connect(m_commitNameButton, &QPushButton::clicked, this,
            [this] { m_entryCommands.commitName(m_nameEdit->text()); });
    connect(m_pictureButton, &QPushButton::clicked, this, [this] { m_entryCommands.setPicture(); });
    connect(m_settingsButton, &QPushButton::clicked, this, [this] { settingsDialog().open(); });
    connect(m_positionsButton, &QPushButton::clicked, this, [this] { signPositionWindow().open(); });
}

void MainWindow::createMenu()
{
    QMenu *fileMenu = menuBar()->addMenu(QStringLiteral("ファイル"));
    fileMenu->setObjectName(QStringLiteral("flm"));
    auto add = [&](const char *name, const char *caption) {
        QAction *action = fileMenu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QLatin1String(name));
        return action;
    };
    QAction *newAction = add("newda", "新規作成");
    QAction *openAction = add("flopenm", "開く");
    m_overwriteSaveAction = add("Uhozonf", "上書き保存");
    m_overwriteSaveAction->setEnabled(false);
    QAction *saveAction = add("hozonf", "保存");
    QAction *exitAction = add("sofend", "終了");

    // The File commands are created after the menu; the actions reach them
    // through the window.
    connect(newAction, &QAction::triggered, this, [this] { m_files->newDocument(); });
    connect(openAction, &QAction::triggered, this, [this] { m_files->open(); });
    connect(m_overwriteSaveAction, &QAction::triggered, this, [this] { m_files->overwriteSave(); });
    connect(saveAction, &QAction::triggered, this, [this] { m_files->save(); });
    connect(exitAction, &QAction::triggered, this, [this] { m_files->exit(); });
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    m_files->exit();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (opensDataFile(droppedFiles(event->mimeData())))
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    if (opensDataFile(droppedFiles(event->mimeData())))
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const DroppedFiles files = droppedFiles(event->mimeData());
    if (!opensDataFile(files))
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
    const DroppedFiles files = droppedFiles(mime);
    QMetaObject::invokeMethod(
        this,
        [this, files] {
            if (files.pictures.isEmpty()) {
                if (opensDataFile(files))
                    m_files->openDropped(files.dataFiles.first());
                return;
            }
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

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_entryListWidget->viewport()) {
        switch (event->type()) {
        case QEvent::ToolTip: {
            const auto *help = static_cast<QHelpEvent *>(event);
            showPictureTip(help->pos(), help->globalPos());
            return true;
        }
        case QEvent::MouseMove:
            // The tip belongs to the entry it was shown for.
            if (m_pictureTip && m_pictureTip->isVisible()
                && m_entryListWidget->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).row()
                    != m_pictureTipIndex)
                hidePictureTip();
            break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::DragEnter: hidePictureTip(); break;
        default: break;
        }
    } else if (watched == m_entryListWidget
               && (event->type() == QEvent::KeyPress || event->type() == QEvent::Hide
                   || event->type() == QEvent::FocusOut)) {
        hidePictureTip();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showPictureTip(const QPoint &viewportPos, const QPoint &globalPos)
{
    const int index = m_entryListWidget->indexAt(viewportPos).row();
    const int row = m_entryList.rowOf(index);
    if (index < 0 || m_state.table.isMarkerRow(row)) {
        hidePictureTip();
        return;
    }
    if (!m_pictureTip) {
        m_pictureTip = new QLabel(this, Qt::ToolTip | Qt::BypassGraphicsProxyWidget);
        m_pictureTip->setObjectName(QStringLiteral("pictureTip"));
        m_pictureTip->setPalette(QToolTip::palette());
        m_pictureTip->setForegroundRole(QPalette::ToolTipText);
        m_pictureTip->setBackgroundRole(QPalette::ToolTipBase);
        m_pictureTip->setFont(QToolTip::font());
        // A picture's name is shown as it is, never read as markup.
        m_pictureTip->setTextFormat(Qt::PlainText);
        m_pictureTip->setFrameShape(QFrame::Box);
        m_pictureTip->setMargin(2);
    }
    const PictureTips::Tip &tip = m_pictureTips.tip(m_state.dataFolder, m_state.table.row(row).image);
    if (tip.picture.isNull())
        m_pictureTip->setText(tip.text);
    else
        m_pictureTip->setPixmap(tip.picture);
    m_pictureTip->adjustSize();
    // Below and right of the pointer, as Qt's own tips, kept on the screen.
    QPoint pos = globalPos + QPoint(2, 16);
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        pos.setX(qBound(area.left(), pos.x(), qMax(area.left(), area.right() - m_pictureTip->width())));
        if (pos.y() + m_pictureTip->height() > area.bottom())
            pos.setY(qMax(area.top(), globalPos.y() - 4 - m_pictureTip->height()));
    }
    m_pictureTip->move(pos);
    m_pictureTipIndex = index;
    m_pictureTip->show();
}

void MainWindow::hidePictureTip()
{
    if (m_pictureTip)
        m_pictureTip->hide();
    m_pictureTipIndex = -1;
}

void MainWindow::clearEntries()
{
    const QSignalBlocker blocker(m_entryListWidget);
    m_entryListWidget->clear();
}

void MainWindow::addEntry(const QString &text)
{
    const QSignalBlocker blocker(m_entryListWidget);
    m_entryListWidget->addItem(text);
}

void MainWindow::setEntry(int index, const QString &text)
{
    if (QListWidgetItem *item = m_entryListWidget->item(index))
        item->setText(text);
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
    if (code >= 0) {
        m_directionList->setCurrentRow(code);
    } else {
        m_directionList->selectionModel()->clear();
    }
}

void MainWindow::setEditingEnabled(bool enabled)
{
    m_directionList->setEnabled(enabled);
    m_commitNameButton->setEnabled(enabled);
    m_pictureButton->setEnabled(enabled);
}
