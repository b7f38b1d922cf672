#include "settings/settingsdialog.h"

#include "controls/controls.h"
#include "controls/keyboard.h"
#include "controls/twips.h"
#include "editor/document.h"
#include "editor/editcommands.h"
#include "host/host.h"
#include "host/picturepath.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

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
    combo->clear();
    const qint64 shown = qMin<qint64>(last, rows - 1);
    for (qint64 i = 0; i <= shown; ++i)
        combo->addItem(QString::number(i));
    combo->setCurrentIndex(start >= 0 && start < combo->count() ? int(start) : -1);
}

} // namespace

SettingsDialog::SettingsDialog(Document &document, Host &host, QWidget &mainWindow)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_document(document),
      m_host(host),
      m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("zsettei"));
    setWindowTitle(QStringLiteral("全体の設定"));
    setFixedSize(Twips::toPixels(7575), Twips::toPixels(2520));

    QGroupBox *backgroundFrame = addFrame(this, "Frame1", "背景画像", Twips::rect(120, 120, 7335, 1095));
    m_backgroundEdit = new QLineEdit(backgroundFrame);
    m_backgroundEdit->setObjectName(QStringLiteral("Text1"));
    m_backgroundEdit->setGeometry(Twips::rect(120, 240, 7095, 270));
    // It shows the chosen picture; what is stored comes from the chooser.
    m_backgroundEdit->setReadOnly(true);
    QPushButton *browseButton = Controls::button(backgroundFrame, "Command1", "参照", Twips::rect(120, 600, 1095, 300));
    QPushButton *noPictureButton
        = Controls::button(backgroundFrame, "Command4", "画像無し", Twips::rect(1320, 600, 1215, 300));

    QGroupBox *startFrame = addFrame(this, "Frame2", "最初に表示する幕番号", Twips::rect(120, 1320, 3855, 1095));
    Controls::label(startFrame, "Label1", "種別", Twips::rect(240, 360, 1215, 255));
    m_startTypeCombo = addCombo(startFrame, "Combo1", Twips::rect(240, 600, 1215, 300));
    Controls::label(startFrame, "Label2", "行先", Twips::rect(2160, 360, 1215, 255));
    m_startDestinationCombo = addCombo(startFrame, "Combo2", Twips::rect(2160, 600, 1215, 300));

    m_displayFrame = addFrame(this, "Frame3", "行先表示", Twips::rect(4080, 1320, 2175, 1095));
    m_ledOption = new QRadioButton(QStringLiteral("ＬＥＤ表示"), m_displayFrame);
    m_ledOption->setObjectName(QStringLiteral("Option1"));
    m_ledOption->setGeometry(Twips::rect(120, 360, 1815, 255));
    m_rollSignOption = new QRadioButton(QStringLiteral("幕表示"), m_displayFrame);
    m_rollSignOption->setObjectName(QStringLiteral("Option2"));
    m_rollSignOption->setGeometry(Twips::rect(120, 720, 1095, 255));

    QPushButton *backButton = Controls::button(this, "Command3", "もどる", Twips::rect(6360, 1560, 1095, 375));
    QPushButton *okButton = Controls::button(this, "Command2", "決定", Twips::rect(6360, 2040, 1095, 375));

    // As the window reads: each frame left to right, top to bottom, then
    // もどる and 決定.
    const QList<QWidget *> order{
        m_backgroundEdit, browseButton,     noPictureButton, m_startTypeCombo, m_startDestinationCombo,
        m_ledOption,      m_rollSignOption, backButton,      okButton};
    Controls::setTabOrder(order);
    // Esc is もどる: nothing is stored.
    Controls::bindEscape(*this, *backButton);

    connect(browseButton, &QPushButton::clicked, this, &SettingsDialog::browse);
    connect(noPictureButton, &QPushButton::clicked, this, [this] { m_backgroundEdit->setText(noPicture); });
    connect(okButton, &QPushButton::clicked, this, &SettingsDialog::accept);
    connect(backButton, &QPushButton::clicked, this, &SettingsDialog::back);
}

void SettingsDialog::open()
{
    const SignTable &table = m_document.table();
    const QString &dataFolder = m_document.dataFolder();
    const QString background = table.header(SignTable::Background);
    if (background == QLatin1String("0")) {
        m_backgroundEdit->setText(noPicture);
    } else if (!dataFolder.isEmpty()) {
        m_backgroundEdit->setText(PicturePath::join(dataFolder, background));
        m_storedBackground = background;
    } else {
        m_backgroundEdit->setText(QString());
        // The picture the table names, not one chosen at an earlier opening
        // and since undone: 決定 without a change must change nothing.
        m_storedBackground = background;
    }
    m_storedBackgroundAtOpen = m_storedBackground;

    fillNumbers(m_startDestinationCombo, table.lastDestinationIndex(), table.headerNumber(SignTable::StartDestination),
                table.rowCount());
    fillNumbers(m_startTypeCombo, table.lastTypeIndex(), table.headerNumber(SignTable::StartType), table.rowCount());

    const qint64 layout = table.headerNumber(SignTable::LayoutCode);
    m_startTypeCombo->setEnabled(layout != 0);
    m_displayFrame->setEnabled(layout != 0);
    if (layout == 1)
        m_rollSignOption->setChecked(true);
    else if (layout == 2)
        m_ledOption->setChecked(true);
    // Tab comes into the display options on the one that is ticked (the
    // first when neither is), as it does once the user has been there;
    // the arrow keys go on to the other.
    const bool rollSignTicked = m_rollSignOption->isChecked();
    m_ledOption->setFocusPolicy(rollSignTicked ? Qt::ClickFocus : Qt::StrongFocus);
    m_rollSignOption->setFocusPolicy(rollSignTicked ? Qt::StrongFocus : Qt::ClickFocus);

    // Disabling the main window takes its focus; it comes back where it was
    // (the 全体の設定 button), not to the first control, where a habitual
    // space bar press would add an entry.
    m_returnFocus = m_mainWindow.focusWidget();
    m_mainWindow.setEnabled(false);
    show();
    raise();
    activateWindow();
    m_backgroundEdit->setFocus();
}

void SettingsDialog::browse()
{
    const std::optional<Host::ChosenPicture> picture
        = m_host.choosePicture(m_host.currentFolder(), m_document.dataFolder());
    if (!picture)
        return;
    m_backgroundEdit->setText(QDir::toNativeSeparators(picture->path));
    m_storedBackground = picture->storedName;
}

void SettingsDialog::accept()
{
    ChangeHeaderItems::Items items;
    if (m_backgroundEdit->text() == noPicture)
        items.append({SignTable::Background, QStringLiteral("0")});
    else if (!m_storedBackground.isEmpty())
        items.append({SignTable::Background, m_storedBackground});
    if (m_startTypeCombo->currentIndex() >= 0)
        items.append({SignTable::StartType, m_startTypeCombo->currentText()});
    if (m_startDestinationCombo->currentIndex() >= 0)
        items.append({SignTable::StartDestination, m_startDestinationCombo->currentText()});
    if (m_displayFrame->isEnabled()) {
        if (m_rollSignOption->isChecked())
            items.append({SignTable::LayoutCode, QStringLiteral("1")});
        else if (m_ledOption->isChecked())
            items.append({SignTable::LayoutCode, QStringLiteral("2")});
    }
    handBack();
    ChangeHeaderItems::pushChanges(m_document, QStringLiteral("全体の設定"), items);
}

void SettingsDialog::back()
{
    m_storedBackground = m_storedBackgroundAtOpen;
    handBack();
}

void SettingsDialog::handBack()
{
    hide();
    m_mainWindow.setEnabled(true);
    m_mainWindow.show();
    if (m_returnFocus)
        m_returnFocus->setFocus(Qt::OtherFocusReason);
}

void SettingsDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
    back();
}
