#include "windows/entrypanel.h"

#include "controls/controls.h"
#include "controls/growth.h"
#include "controls/twips.h"
#include "editor/document.h"
#include "host/host.h"
#include "signdata/cp932.h"
#include "signdata/direction.h"
#include "windows/entrylistwidget.h"
#include "windows/entrypicturetip.h"
#include "windows/filedrops.h"
#include "windows/historykeys.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

EntryPanel::EntryPanel(Document &document, Host &host, QWidget *parent)
    : QWidget(parent),
      m_document(document),
      m_host(host),
      m_model(document),
      m_fields(document, *this),
      m_commands(document, m_fields, host)
{
    setObjectName(QStringLiteral("entryPanel"));
    createControls();
    connectControls();
    connect(&m_document, &Document::replaced, this, [this] { m_fields.forgetShownEntry(); });
    connect(&m_document, &Document::changed, this, &EntryPanel::follow);
    // The first entry is shown from the start, so that the commands act on
    // an entry the user can see.
    follow();
}

EntryPanel::~EntryPanel()
{
    // The document outlives the panel; it must not reach a panel half gone.
    disconnect(&m_document, nullptr, this, nullptr);
    disconnect(m_nameEdit, nullptr, this, nullptr);
}

QSize EntryPanel::openingSize()
{
    return {Twips::toPixels(5145), Twips::toPixels(3585)};
}

QList<QWidget *> EntryPanel::tabOrder(QWidget *positionsButton, QWidget *settingsButton) const
{
    // The fields of an entry in the order they are worked through, then the
    // other buttons as they read, left to right and top to bottom.
    return {m_addButton,     m_list,         m_directionList, m_nameEdit,     m_commitNameButton,
            m_pictureButton, m_deleteButton, positionsButton, settingsButton, m_switchViewButton};
}

void EntryPanel::createControls()
{
    m_addButton = Controls::button(this, "tsuika", "データ追加", Twips::rect(120, 120, 1215, 375));
    m_deleteButton = Controls::button(this, "Command2", "削除", Twips::rect(1320, 120, 1335, 375));
    m_switchViewButton = Controls::button(this, "Command4", "種別／行先切り替え", Twips::rect(120, 480, 2535, 375));

    m_directionField = new QLineEdit(this);
    m_directionField->setObjectName(QStringLiteral("jidoS"));
    m_directionField->setGeometry(Twips::rect(2760, 600, 1095, 270));
    // A file dropped on a text field opens as on the rest of the window,
    // instead of landing in the field as its address.
    m_directionField->setAcceptDrops(false);
    // It shows the direction; nothing typed there would be read back, and
    // Tab passes it by.
    m_directionField->setReadOnly(true);
    m_directionField->setFocusPolicy(Qt::NoFocus);
    m_directionField->installEventFilter(this);

    m_directionList = new ChoiceList(this);
    m_directionList->setObjectName(QStringLiteral("List2"));
    m_directionList->setGeometry(Twips::rect(2760, 840, 1095, 960));
    m_directionList->addItems(Direction::labels());
    // All five directions fit the list's height without scrolling.
    const int rowHeight = (m_directionList->height() - 2 * m_directionList->frameWidth()) / m_directionList->count();
    for (int i = 0; i < m_directionList->count(); ++i)
        m_directionList->item(i)->setSizeHint(QSize(0, rowHeight));
    m_directionList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_directionList->setCurrentRow(-1);

    m_list = new EntryListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setGeometry(Twips::rect(120, 960, 2535, 2055));
    // Shift+click and Shift+arrows select a range, Ctrl+click adds or
    // takes one; the document keeps the end marker out of a block.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setFont(Controls::japaneseFont(14.25));
    m_list->setEntryModel(&m_model);

    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("komeH"));
    m_nameEdit->setGeometry(Twips::rect(2760, 1920, 2295, 270));
    m_nameEdit->setAcceptDrops(false);
    m_nameEdit->installEventFilter(this);

    m_commitNameButton = Controls::button(this, "komeK", "決定", Twips::rect(2760, 2160, 1215, 375));

    m_pictureLabel = Controls::label(this, "Label1", "", Twips::rect(2760, 2520, 2295, 255));
    m_pictureLabel->setFrameShape(QFrame::Box);
    m_pictureLabel->setAutoFillBackground(true);
    QPalette labelPalette = m_pictureLabel->palette();
    labelPalette.setColor(QPalette::Window, labelPalette.color(QPalette::HighlightedText));
    m_pictureLabel->setPalette(labelPalette);

    m_pictureButton = Controls::button(this, "picS", "画像", Twips::rect(2760, 2760, 1215, 375));

    m_pictureTip = new EntryPictureTip(
        *m_list, m_host,
        [this](int position) -> std::optional<QString> {
            if (!m_document.isEntry(position))
                return std::nullopt;
            return m_document.table().row(m_document.rowOf(position)).image;
        },
        [this] { return m_document.dataFolder(); });

    // The list takes whatever the window grows by: more rows, longer
    // names. The fields and buttons right of it keep their size beside it.
    auto *growth = new Controls::Growth(*this, openingSize());
    growth->add(m_list, Controls::Growth::Grows);
    for (QWidget *beside : QList<QWidget *>{m_directionField, m_directionList, m_nameEdit, m_commitNameButton,
                                            m_pictureLabel, m_pictureButton})
        growth->add(beside, Controls::Growth::MovesRight);
}

void EntryPanel::connectControls()
{
    m_model.beforeSelecting = [this](const EntrySelection &) { return mayLeave(); };
    // A typed name makes the document one with something to save.
    connect(m_nameEdit, &QLineEdit::textChanged, this, &EntryPanel::typedNameChanged);

    // Set direction follows the highlight, never the current item alone,
    // which the focus may move.
    connect(m_directionList, &QListWidget::itemSelectionChanged, this, [this] {
        const int row = static_cast<ChoiceList *>(m_directionList)->chosenRow();
        if (row >= 0)
            m_commands.setDirection(row);
    });
    // A click on the highlighted item changes no selection and still sets
    // its direction.
    connect(m_directionList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { m_commands.setDirection(m_directionList->row(item)); });

    m_list->moveBy = [this](int step) {
        m_pictureTip->hide();
        if (!finishTyping())
            return;
        step < 0 ? m_commands.moveUp() : m_commands.moveDown();
    };
    m_list->canDrag = [this](const QList<int> &positions) {
        return std::all_of(positions.begin(), positions.end(),
                           [this](int position) { return m_document.isEntry(position); });
    };
    m_list->moveDropped = [this](const QList<int> &positions, int line) {
        // The press that began the drag selected the entries.
        if (positions != m_document.selection().positions || !finishTyping())
            return;
        // Dropped between two items: the entries end where the line was,
        // counted without themselves.
        const int above = int(std::count_if(positions.begin(), positions.end(), [line](int p) { return p < line; }));
        m_commands.moveTo(line - above);
    };
    m_list->acceptsFiles = [this](const QMimeData *mime) {
        const DroppedFiles files = DroppedFiles::from(mime);
        // Pictures go in behind the selected entries; with an end marker
        // selected there is nowhere to put them, and the pointer says so.
        if (!files.pictures.isEmpty())
            return m_commands.canAddBehindSelection();
        return files.opensDataFile();
    };
    m_list->filesDropped = [this](const QMimeData *mime) { filesDroppedOnList(mime); };

    connect(m_switchViewButton, &QPushButton::clicked, this, [this] {
        if (finishTyping())
            m_document.showSection(m_document.section() == Section::Destinations ? Section::Types
                                                                                 : Section::Destinations);
    });
    connect(m_addButton, &QPushButton::clicked, this, [this] {
        // The new face is named by what is typed next.
        if (finishTyping() && m_commands.add()) {
            m_nameEdit->setFocus();
            m_nameEdit->selectAll();
        }
    });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] {
        if (finishTyping())
            m_commands.remove();
    });
    connect(m_commitNameButton, &QPushButton::clicked, this, [this] { m_commands.commitName(m_nameEdit->text()); });
    // Enter in the name field commits it as 決定 does, so that a typed name
    // is not lost when the user goes on to another entry.
    connect(m_nameEdit, &QLineEdit::returnPressed, this, [this] {
        if (m_commitNameButton->isEnabled())
            m_commands.commitName(m_nameEdit->text());
    });
    connect(m_pictureButton, &QPushButton::clicked, this, [this] { m_commands.setPicture(); });
}

void EntryPanel::follow()
{
    m_pictureTip->hide();
    m_fields.refresh();
    enableEntryButtons();
}

bool EntryPanel::mayLeave()
{
    // The entry left keeps what was typed for it; a name it cannot take
    // keeps the user on it, with the typed text, and is told once the click
    // or key is over (a box standing in the middle of a press would take
    // its release). The view may select more than once for one key; the
    // user is told once.
    if (!m_nameEdit->isReadOnly() && !m_commands.canCommitPendingName(m_nameEdit->text())) {
        if (!m_stayQueued) {
            m_stayQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_stayQueued = false;
                    m_model.showSelection();
                    finishTyping();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
    finishTyping();
    return true;
}

bool EntryPanel::finishTyping()
{
    return m_nameEdit->isReadOnly() || m_commands.commitPendingName(m_nameEdit->text());
}

bool EntryPanel::isNamePending() const
{
    return !m_nameEdit->isReadOnly() && m_commands.isNamePending(m_nameEdit->text());
}

std::optional<QString> EntryPanel::pendingName() const
{
    if (!isNamePending())
        return std::nullopt;
    return Cp932::windowsForm(m_nameEdit->text());
}

bool EntryPanel::selectForMenu(const QPoint &position)
{
    const QModelIndex index = m_list->indexAt(position);
    if (!index.isValid())
        return false;
    if (!m_document.selection().contains(index.row())) {
        m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
    return m_document.selection().contains(index.row());
}

void EntryPanel::enableEntryButtons()
{
    // A greyed button says why it does nothing here.
    const auto enable = [](QPushButton *button, bool enabled, const QString &why) {
        button->setEnabled(enabled);
        button->setToolTip(enabled ? QString() : why);
    };
    const bool entries = m_commands.canAddBehindSelection();
    enable(m_addButton, entries, QStringLiteral("区切りの幕のあとには幕を追加できません"));
    enable(m_deleteButton, m_commands.canRemove(),
           entries ? QStringLiteral("区間には幕が 1 つ以上必要です") : QStringLiteral("区切りの幕は削除できません"));
    enable(m_switchViewButton, m_document.table().isSplitLayout(),
           QStringLiteral("単体表示のデータには種別の幕がありません"));
}

void EntryPanel::filesDroppedOnList(const QMimeData *mime)
{
    const DroppedFiles files = DroppedFiles::from(mime);
    QMetaObject::invokeMethod(
        this,
        [this, files] {
            if (files.pictures.isEmpty()) {
                if (files.opensDataFile() && openDataFile)
                    openDataFile(files.dataFiles.first());
                return;
            }
            if (!finishTyping())
                return;
            m_commands.addPictures(files.pictures);
            // A drop near the list's right edge scrolled it sideways; the
            // names it added are read from their beginning.
            m_list->horizontalScrollBar()->setValue(0);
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

bool EntryPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_nameEdit && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && !m_nameEdit->isReadOnly()) {
        // Esc takes back what was typed: the stored name is shown again.
        m_fields.showStoredName();
        return true;
    }
    if ((watched == m_nameEdit || watched == m_directionField)
        && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const HistoryKeys::Key key = HistoryKeys::of(static_cast<QKeyEvent *>(event));
        if (key == HistoryKeys::Key::None)
            return QWidget::eventFilter(watched, event);
        if (watched == m_nameEdit) {
            // In the name field the keys act on the text being typed, as in
            // any text field, with the same keys as the document.
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
            } else {
                key == HistoryKeys::Key::Undo ? m_nameEdit->undo() : m_nameEdit->redo();
            }
            return true;
        }
        // The direction field holds no text of the user's: the keys reach
        // the document's undo and redo.
        return event->type() == QEvent::ShortcutOverride;
    }
    return QWidget::eventFilter(watched, event);
}

void EntryPanel::showName(const QString &name)
{
    m_nameEdit->setText(name);
}

void EntryPanel::showPicture(const QString &picture)
{
    m_pictureName = picture;
    showPictureName();
}

void EntryPanel::showPictureName()
{
    // A name too long for the field shows its end, the file's own name; the
    // tip holds all of it.
    const QFontMetrics metrics = m_pictureLabel->fontMetrics();
    // A framed label with no indent of its own is indented by half an x.
    const int indent = m_pictureLabel->indent() >= 0 ? m_pictureLabel->indent()
        : m_pictureLabel->frameWidth() > 0           ? metrics.horizontalAdvance(u'x') / 2
                                                     : 0;
    const int room = m_pictureLabel->contentsRect().width() - 2 * m_pictureLabel->margin() - indent;
    const QString shown = metrics.elidedText(m_pictureName, Qt::ElideLeft, room);
    m_pictureLabel->setText(shown);
    m_pictureLabel->setToolTip(shown == m_pictureName ? QString() : m_pictureName);
}

void EntryPanel::showDirection(const QString &text, int code)
{
    m_directionField->setText(text);
    // The chooser shows the entries' own code; moving the highlight here
    // writes nothing.
    const QSignalBlocker blocker(m_directionList);
    if (code >= 0)
        m_directionList->setCurrentRow(code);
    else
        m_directionList->selectionModel()->clear();
}

void EntryPanel::setEditingEnabled(bool enabled)
{
    m_directionList->setEnabled(enabled);
    m_pictureButton->setEnabled(enabled);
}

void EntryPanel::setNameEditable(bool editable)
{
    m_commitNameButton->setEnabled(editable);
    // An end marker's name is no one's to type, nor one of several faces'.
    m_nameEdit->setReadOnly(!editable);
}
