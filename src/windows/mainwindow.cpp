#include "windows/mainwindow.h"

#include "windows/filecommands.h"
#include "settings/signpositionwindow.h"
#include "host/host.h"
#include "windows/newdocumentdialog.h"
#include "controls/controls.h"
#include "controls/twips.h"
#include "settings/settingsdialog.h"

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

    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override
    {
        const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
        // A click beside the items would clear the highlight, a Ctrl+click
        // on the highlighted item would remove it.
        if (!index.isValid() || command.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
            return QItemSelectionModel::NoUpdate;
        return command;
    }
};

} // namespace

MainWindow::MainWindow(Host &host, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_host(host),
      m_entryList(m_state, *this),
      m_entryCommands(m_state, m_entryList, *this, host)
{
    setObjectName(QStringLiteral("form1"));
    setWindowTitle(QStringLiteral("データ編集"));

    auto *client = new QWidget(this);
    client->setFixedSize(Twips::toPixels(5145), Twips::toPixels(3585));
    setCentralWidget(client);
    createControls(client);

    m_newDocumentDialog = new NewDocumentDialog(this);
    createMenu();
    m_files = std::make_unique<FileCommands>(m_state, m_entryList, *this, host, *this, *m_overwriteSaveAction, *m_newDocumentDialog);

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_entryList.showStart();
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

    m_entryListWidget = new ChoiceList(client);
    m_entryListWidget->setObjectName(QStringLiteral("List1"));
    m_entryListWidget->setGeometry(Twips::rect(120, 960, 2535, 2055));
    m_entryListWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    m_entryListWidget->setFont(Controls::japaneseFont(14.25));

    m_nameEdit = new QLineEdit(client);
    m_nameEdit->setObjectName(QStringLiteral("komeH"));
    m_nameEdit->setGeometry(Twips::rect(2760, 1920, 2295, 270));

    m_commitNameButton = Controls::button(client, "komeK", "決定", Twips::rect(2760, 2160, 1215, 375));

    m_pictureLabel = Controls::label(client, "Label1", "", Twips::rect(2760, 2520, 2295, 255));
    m_pictureLabel->setFrameShape(QFrame::Box);
    m_pictureLabel->setAutoFillBackground(true);
    QPalette labelPalette = m_pictureLabel->palette();
    labelPalette.setColor(QPalette::Window, labelPalette.color(QPalette::HighlightedText));
    m_pictureLabel->setPalette(labelPalette);

    m_pictureButton = Controls::button(client, "picS", "画像", Twips::rect(2760, 2760, 1215, 375));

    m_noticeLabel = Controls::label(client, "Label2", "makuedit  方向幕データ編集  Ver.1.0", Twips::rect(120, 3240, 4935, 255));
    m_noticeLabel->setAlignment(Qt::AlignCenter);
    m_noticeLabel->setFrameShape(QFrame::Box);

    const QList<QWidget *> order{m_addButton, m_entryListWidget,    m_directionList, m_nameEdit,    m_commitNameButton,   m_pictureButton,
                                 m_switchViewButton, m_deleteButton, m_directionField, m_positionsButton, m_settingsButton};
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
    connect(m_switchViewButton, &QPushButton::clicked, this, [this] { m_entryList.switchView(); });
    connect(m_addButton, &QPushButton::clicked, this, [this] { m_entryCommands.add(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { m_entryCommands.remove(); });
    connect(m_commitNameButton, &QPushButton::clicked, this, [this] { m_entryCommands.commitName(m_nameEdit->text()); });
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

void MainWindow::showDirection(const QString &label)
{
    m_directionField->setText(label);
}

void MainWindow::setEditingEnabled(bool enabled)
{
    m_directionList->setEnabled(enabled);
    m_commitNameButton->setEnabled(enabled);
    m_pictureButton->setEnabled(enabled);
}
