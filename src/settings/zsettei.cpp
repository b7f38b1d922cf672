/*
 * Builds the overall settings dialog as a parentless window whose controls are placed in twips.
 * open fills it from the sign table's header each time it is shown, and 決定 writes the header back.
 * While the dialog shows, the main window is disabled. Both accept and back end in handBack, which
 * hides the dialog and re-enables and shows the main window. The read-only path field only shows
 * the picture, while m_text2 holds the form that is stored; back restores m_text2 to what it held
 * when the dialog was filled.
 */
#include "zsettei.h"

#include "editorstate.h"
#include "host.h"
#include "entrycommands.h"
#include "picturepath.h"
#include "controls.h"
#include "twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Shown in the path field when there is no background; accept compares the field against it to
// store "0", so it must match exactly.
const QString noPicture = QStringLiteral("無し");

QGroupBox *addFrame(QWidget *parent, const char *name, const char *caption, const QRect &geometry)
{
    auto *frame = new QGroupBox(QString::fromUtf8(caption), parent);
    frame->setObjectName(QLatin1String(name));
    frame->setGeometry(geometry);
    return frame;
}

QComboBox *addCombo(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setGeometry(geometry);
    combo->setEditable(false);
    return combo;
}

// "0" … last, selecting start when it is one of them. A count from a file
// made elsewhere can exceed the rows; the items never outnumber the rows.
void fillNumbers(QComboBox *combo, qint64 last, qint64 start, int rows)
{
    // Item i holds the number i, so an index equal to start selects that number.
    combo->clear();
    // Caps the list at the table's rows. For example, last 40 with 12 rows shows "0" to "11". A
    // negative last, or zero rows, gives no items.
    const qint64 shown = qMin<qint64>(last, rows - 1);
    for (qint64 i = 0; i <= shown; ++i)
        combo->addItem(QString::number(i));
    // A start outside the items leaves nothing selected (-1), and accept then leaves that header
    // item as it was; with 12 rows, a start of 15 gives -1.
    combo->setCurrentIndex(start >= 0 && start < combo->count() ? int(start) : -1);
}

} // namespace

Zsettei::Zsettei(EditorState &state, Host &host, QWidget &mainWindow)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_state(state),
      m_host(host),
      m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("zsettei"));
    setWindowTitle(QStringLiteral("全体の設定"));
    // The size is fixed, so the twip geometry below must fit inside 7575 × 2520 twips.
    setFixedSize(Twips::toPixels(7575), Twips::toPixels(2520));

    QGroupBox *frame1 = addFrame(this, "Frame1", "背景画像", Twips::rect(120, 120, 7335, 1095));
    m_text1 = new QLineEdit(frame1);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setGeometry(Twips::rect(120, 240, 7095, 270));
    // It shows the chosen picture; what is stored comes from the chooser.
    m_text1->setReadOnly(true);
    QPushButton *command1 = Controls::button(frame1, "Command1", "参照", Twips::rect(120, 600, 1095, 300));
    QPushButton *command4 = Controls::button(frame1, "Command4", "画像無し", Twips::rect(1320, 600, 1215, 300));

    QGroupBox *frame2 = addFrame(this, "Frame2", "最初に表示する幕番号", Twips::rect(120, 1320, 3855, 1095));
    Controls::label(frame2, "Label1", "種別", Twips::rect(240, 360, 1215, 255));
    m_combo1 = addCombo(frame2, "Combo1", Twips::rect(240, 600, 1215, 300));
    Controls::label(frame2, "Label2", "行先", Twips::rect(2160, 360, 1215, 255));
    m_combo2 = addCombo(frame2, "Combo2", Twips::rect(2160, 600, 1215, 300));

    m_frame3 = addFrame(this, "Frame3", "行先表示", Twips::rect(4080, 1320, 2175, 1095));
    m_option1 = new QRadioButton(QStringLiteral("ＬＥＤ表示"), m_frame3);
    m_option1->setObjectName(QStringLiteral("Option1"));
    m_option1->setGeometry(Twips::rect(120, 360, 1815, 255));
    m_option2 = new QRadioButton(QStringLiteral("幕表示"), m_frame3);
    m_option2->setObjectName(QStringLiteral("Option2"));
    m_option2->setGeometry(Twips::rect(120, 720, 1095, 255));

    QPushButton *command3 = Controls::button(this, "Command3", "もどる", Twips::rect(6360, 1560, 1095, 375));
    QPushButton *command2 = Controls::button(this, "Command2", "決定", Twips::rect(6360, 2040, 1095, 375));

    // Tab order follows this list, not the order in which the controls were created.
    const QList<QWidget *> order{m_text1, command1, m_combo1, command2, command3,
                                 m_combo2, command4, m_option1, m_option2};
    Controls::setTabOrder(order);

    connect(command1, &QPushButton::clicked, this, &Zsettei::browse);
    // Only the field changes and m_text2 keeps its value, which is why accept tests the field for
    // 無し before it looks at m_text2.
    connect(command4, &QPushButton::clicked, this, [this] { m_text1->setText(noPicture); });
    connect(command2, &QPushButton::clicked, this, &Zsettei::accept);
    connect(command3, &QPushButton::clicked, this, &Zsettei::back);
}

void Zsettei::open()
{
    const SignTable &table = m_state.table;
    const QString background = table.header(SignTable::Background);
    // "0" in the background header means no picture; any other value is a stored name joined to
    // fpas for display.
    if (background == QLatin1String("0")) {
        m_text1->setText(noPicture);
    } else if (!m_state.fpas.isEmpty()) {
        m_text1->setText(PicturePath::join(m_state.fpas, background));
        m_text2 = background;
    } else {
        m_text1->setText(QString());
    }
    // Taken after filling, so back undoes only browses made during this opening.
    m_text2AtOpen = m_text2;

    fillNumbers(m_combo2, table.headerNumber(SignTable::LastDestinationIndex),
                table.headerNumber(SignTable::StartDestination), table.rowCount());
    fillNumbers(m_combo1, table.headerNumber(SignTable::LastTypeIndex), table.headerNumber(SignTable::StartType),
                table.rowCount());

    // Code 0 disables the type chooser and the display frame. Code 1 checks 幕表示 and code 2 checks
    // ＬＥＤ表示; any other code leaves the buttons as they were.
    const qint64 layout = table.headerNumber(SignTable::LayoutCode);
    m_combo1->setEnabled(layout != 0);
    m_frame3->setEnabled(layout != 0);
    if (layout == 1)
        m_option2->setChecked(true);
    else if (layout == 2)
        m_option1->setChecked(true);

    // Disabled before showing, so the main window takes no input until handBack enables it again.
    m_mainWindow.setEnabled(false);
    show();
    raise();
    activateWindow();
    m_text1->setFocus();
}

void Zsettei::browse()
{
    m_host.setStartFolder(Host::Chooser::Gopen, m_host.currentFolder());
    // A cancelled chooser, or a file that gives no picture item, leaves both the field and m_text2
    // unchanged.
    if (!m_host.showOpen(Host::Chooser::Gopen))
        return;
    const std::optional<QString> item = EntryCommands::chosenPictureItem(m_host);
    if (!item)
        return;
    // The field shows the full native path, while m_text2 keeps the item form that the header
    // stores.
    m_text1->setText(QDir::toNativeSeparators(m_host.fileName(Host::Chooser::Gopen)));
    m_text2 = *item;
}

void Zsettei::accept()
{
    SignTable &table = m_state.table;
    // An empty m_text2 with a non-無し field leaves the background header untouched.
    if (m_text1->text() == noPicture)
        table.setHeader(SignTable::Background, QStringLiteral("0"));
    else if (!m_text2.isEmpty())
        table.setHeader(SignTable::Background, m_text2);
    if (m_combo1->currentIndex() >= 0)
        table.setHeader(SignTable::StartType, m_combo1->currentText());
    if (m_combo2->currentIndex() >= 0)
        table.setHeader(SignTable::StartDestination, m_combo2->currentText());
    // A disabled frame (layout code 0) writes no layout code; with neither button checked, none is
    // written either.
    if (m_frame3->isEnabled()) {
        if (m_option2->isChecked())
            table.setHeader(SignTable::LayoutCode, QStringLiteral("1"));
        else if (m_option1->isChecked())
            table.setHeader(SignTable::LayoutCode, QStringLiteral("2"));
    }
    handBack();
}

void Zsettei::back()
{
    m_text2 = m_text2AtOpen;
    handBack();
}

void Zsettei::handBack()
{
    hide();
    m_mainWindow.setEnabled(true);
    m_mainWindow.show();
}

void Zsettei::closeEvent(QCloseEvent *event)
{
    // Ignored so that Qt does not close the widget itself; back hides it and restores the main
    // window instead.
    event->ignore();
    back();
}
