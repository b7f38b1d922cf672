/*
 * Builds the data-editing main window at a fixed size laid out in twips, connects its buttons,
 * lists and File menu to the entry list, entry commands and file commands, and acts as the
 * EntryView through which those write back the list, name, picture and direction. Members are
 * built in declaration order: state, then the list and commands over it. Controls come next, then
 * Newf, then the menu. FileCommands comes last because it needs the overwrite-save action. The two
 * settings windows wait for first use. Writes to the entry list block its signals, so filling or
 * highlighting it never re-enters selection.
 */
#include "form1.h"

#include "filecommands.h"
#include "gatyo.h"
#include "host.h"
#include "newf.h"
#include "controls.h"
#include "twips.h"
#include "zsettei.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// A list whose highlighted item is the user's choice: it changes only by a
// click on an item, the keys that move through the items, or the editor.
// The focus alone never makes an item current (Qt would make the first one
// current, and the arrow keys would then start below it), and nothing takes
// the highlight away, so the highlighted item is always the one in use.
class ChoiceList final : public QListWidget
{
public:
    using QListWidget::QListWidget;

    // The highlighted row, or -1.
    int chosenRow() const
    {
        // Goes by the selected rows, not the current index, so a current item the focus left
        // behind counts for nothing.
        const QModelIndexList rows = selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        // Recorded before the base handler runs, because that handler is what may give an unset
        // list a current item.
        const bool hadCurrent = currentIndex().isValid();
        QListWidget::focusInEvent(event);
        if (!hadCurrent && currentIndex().isValid()) {
            // Blocked so that taking the focus-made current item away emits nothing and reaches no
            // selection handler.
            const QSignalBlocker blocker(this);
            selectionModel()->clearCurrentIndex();
        }
    }

    // Filters each selection change the mouse or keys ask for; plain clicks and arrow keys pass
    // through unchanged.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override
    {
        const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
        // A click beside the items would clear the highlight, a Ctrl+click
        // on the highlighted item would remove it.
        if (!index.isValid() || command.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
            return QItemSelectionModel::NoUpdate;
        // Anything else, such as a plain click or an arrow key, moves the highlight as usual.
        return command;
    }
};

} // namespace

Form1::Form1(Host &host, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_host(host),
      m_list(m_state, *this),
      m_commands(m_state, m_list, *this, host)
{
    setObjectName(QStringLiteral("form1"));
    setWindowTitle(QStringLiteral("データ編集"));

    auto *client = new QWidget(this);
    // The client area has a fixed size of 5145 by 3585 twips, converted to pixels once here.
    client->setFixedSize(Twips::toPixels(5145), Twips::toPixels(3585));
    setCentralWidget(client);
    createControls(client);

    m_newf = std::make_unique<Newf>(this);
    createMenu();
    m_files = std::make_unique<FileCommands>(m_state, m_list, *this, host, *this, *m_uhozonf, *m_newf);

    // With the size constraint fixed, the window takes its layout's size hint, menu bar included,
    // and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_list.showStart();
    // The focus starts on データ追加.
    m_tsuika->setFocus();
}

Form1::~Form1() = default;

Zsettei &Form1::zsettei()
{
    // Built only on the first call; every later call returns the same window.
    if (!m_zsettei)
        m_zsettei = std::make_unique<Zsettei>(m_state, m_host, *this);
    return *m_zsettei;
}

Gatyo &Form1::gatyo()
{
    if (!m_gatyo)
        m_gatyo = std::make_unique<Gatyo>(m_state, m_host, *this);
    return *m_gatyo;
}

void Form1::createControls(QWidget *client)
{
    m_tsuika = Controls::button(client, "tsuika", "データ追加", Twips::rect(120, 120, 1215, 375));
    m_command2 = Controls::button(client, "Command2", "削除", Twips::rect(1320, 120, 1335, 375));
    m_command1 = Controls::button(client, "Command1", "位置調整", Twips::rect(2760, 120, 1215, 375));
    m_command3 = Controls::button(client, "Command3", "全体の設定", Twips::rect(3960, 120, 1095, 375));
    m_command4 = Controls::button(client, "Command4", "種別／行先切り替え", Twips::rect(120, 480, 2535, 375));

    m_jidoS = new QLineEdit(client);
    m_jidoS->setObjectName(QStringLiteral("jidoS"));
    m_jidoS->setGeometry(Twips::rect(2760, 600, 1095, 270));

    m_list2 = new ChoiceList(client);
    m_list2->setObjectName(QStringLiteral("List2"));
    m_list2->setGeometry(Twips::rect(2760, 840, 1095, 960));
    m_list2->addItems(EntryList::directionLabels());
    // All five directions fit the list's height without scrolling.
    const int rowHeight = (m_list2->height() - 2 * m_list2->frameWidth()) / m_list2->count();
    for (int i = 0; i < m_list2->count(); ++i)
        m_list2->item(i)->setSizeHint(QSize(0, rowHeight));
    m_list2->setSelectionMode(QAbstractItemView::SingleSelection);
    // Starts with no row highlighted, so no direction reads as chosen until the editor or the user
    // picks one.
    m_list2->setCurrentRow(-1);

    m_list1 = new ChoiceList(client);
    m_list1->setObjectName(QStringLiteral("List1"));
    m_list1->setGeometry(Twips::rect(120, 960, 2535, 2055));
    m_list1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The entry list alone gets the 14.25-point Japanese font.
    m_list1->setFont(Controls::japaneseFont(14.25));

    m_komeH = new QLineEdit(client);
    m_komeH->setObjectName(QStringLiteral("komeH"));
    m_komeH->setGeometry(Twips::rect(2760, 1920, 2295, 270));

    m_komeK = Controls::button(client, "komeK", "決定", Twips::rect(2760, 2160, 1215, 375));

    m_label1 = Controls::label(client, "Label1", "", Twips::rect(2760, 2520, 2295, 255));
    m_label1->setFrameShape(QFrame::Box);
    m_label1->setAutoFillBackground(true);
    QPalette labelPalette = m_label1->palette();
    // The picture label is filled with the palette's highlighted-text colour, so it stands out
    // from the window background.
    labelPalette.setColor(QPalette::Window, labelPalette.color(QPalette::HighlightedText));
    m_label1->setPalette(labelPalette);

    m_picS = Controls::button(client, "picS", "画像", Twips::rect(2760, 2760, 1215, 375));

    m_label2 = Controls::label(client, "Label2", "makuedit  方向幕データ編集  Ver.1.0", Twips::rect(120, 3240, 4935, 255));
    m_label2->setAlignment(Qt::AlignCenter);
    m_label2->setFrameShape(QFrame::Box);

    // Tab order runs from the add button through both lists and the name and picture controls,
    // then on to the remaining buttons.
    const QList<QWidget *> order{m_tsuika, m_list1,    m_list2, m_komeH,    m_komeK,   m_picS,
                                 m_command4, m_command2, m_jidoS, m_command1, m_command3};
    Controls::setTabOrder(order);

    // Select and Set direction follow the highlight, never the current item
    // alone, which the focus may move.
    connect(m_list1, &QListWidget::itemSelectionChanged, this, [this] {
        // m_list1 was created as a ChoiceList above, which is what lets this cast reach chosenRow.
        // A row of -1, meaning nothing highlighted, selects nothing.
        const int row = static_cast<ChoiceList *>(m_list1)->chosenRow();
        if (row >= 0)
            m_list.select(row);
    });
    connect(m_list2, &QListWidget::itemSelectionChanged, this, [this] {
        const int row = static_cast<ChoiceList *>(m_list2)->chosenRow();
        if (row >= 0)
            m_commands.setDirection(row);
    });
    connect(m_command4, &QPushButton::clicked, this, [this] { m_list.switchView(); });
    connect(m_tsuika, &QPushButton::clicked, this, [this] { m_commands.add(); });
    connect(m_command2, &QPushButton::clicked, this, [this] { m_commands.remove(); });
    connect(m_komeK, &QPushButton::clicked, this, [this] { m_commands.commitName(m_komeH->text()); });
    connect(m_picS, &QPushButton::clicked, this, [this] { m_commands.setPicture(); });
    connect(m_command3, &QPushButton::clicked, this, [this] { zsettei().open(); });
    connect(m_command1, &QPushButton::clicked, this, [this] { gatyo().open(); });
}

void Form1::createMenu()
{
    QMenu *flm = menuBar()->addMenu(QStringLiteral("ファイル"));
    flm->setObjectName(QStringLiteral("flm"));
    // The object name is ASCII text; the caption is decoded as UTF-8 for the Japanese menu text.
    auto add = [&](const char *name, const char *caption) {
        QAction *action = flm->addAction(QString::fromUtf8(caption));
        action->setObjectName(QLatin1String(name));
        return action;
    };
    QAction *newda = add("newda", "新規作成");
    QAction *flopenm = add("flopenm", "開く");
    m_uhozonf = add("Uhozonf", "上書き保存");
    // Starts disabled; FileCommands receives this action when it is constructed.
    m_uhozonf->setEnabled(false);
    QAction *hozonf = add("hozonf", "保存");
    QAction *sofend = add("sofend", "終了");

    // The File commands are created after the menu; the actions reach them
    // through the window.
    connect(newda, &QAction::triggered, this, [this] { m_files->newDocument(); });
    connect(flopenm, &QAction::triggered, this, [this] { m_files->open(); });
    connect(m_uhozonf, &QAction::triggered, this, [this] { m_files->overwriteSave(); });
    connect(hozonf, &QAction::triggered, this, [this] { m_files->save(); });
    connect(sofend, &QAction::triggered, this, [this] { m_files->exit(); });
}

void Form1::closeEvent(QCloseEvent *event)
{
    // The close is ignored here, so the window stays open; whether the program ends rests with
    // exit().
    event->ignore();
    m_files->exit();
}

void Form1::clearEntries()
{
    // Without the blocker, clearing would emit itemSelectionChanged, and filling the view would be
    // taken as a user's choice.
    const QSignalBlocker blocker(m_list1);
    m_list1->clear();
}

void Form1::addEntry(const QString &text)
{
    const QSignalBlocker blocker(m_list1);
    m_list1->addItem(text);
}

void Form1::setEntry(int index, const QString &text)
{
    // An index outside the list yields no item and is ignored.
    if (QListWidgetItem *item = m_list1->item(index))
        item->setText(text);
}

int Form1::entryCount() const
{
    return m_list1->count();
}

void Form1::highlightEntry(int index)
{
    const QSignalBlocker blocker(m_list1);
    // In single selection, setting the current row also highlights it, so chosenRow reports it.
    // The blocker keeps select() from being called back by the editor's own highlight.
    m_list1->setCurrentRow(index);
}

void Form1::showName(const QString &name)
{
    m_komeH->setText(name);
}

void Form1::showPicture(const QString &picture)
{
    m_label1->setText(picture);
}

void Form1::showDirection(const QString &label)
{
    m_jidoS->setText(label);
}

QString Form1::shownPicture() const
{
    // The label's text is the only record the window keeps of the picture shown.
    return m_label1->text();
}

void Form1::setEditingEnabled(bool enabled)
{
    // Only the direction list, 決定 and 画像 follow the flag; the name field itself stays enabled.
    m_list2->setEnabled(enabled);
    m_komeK->setEnabled(enabled);
    m_picS->setEnabled(enabled);
}
