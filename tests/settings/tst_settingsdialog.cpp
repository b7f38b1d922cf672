/*
 * Tests for SettingsDialog, the dialog for the background picture, the first sign numbers and the
 * display type. init builds a fresh Document, FakeHost, shown main widget and dialog before each
 * test. Each test loads a SignTable as an opened file would, opens the dialog and works its
 * controls by object name. It then checks what 決定 (Command2) writes to the table headers, or that
 * もどる (Command3) and a close request write nothing. FakeHost stands in for the picture chooser
 * through its queued choices and records each chooser call and notice.
 */
#include "editor/document.h"
#include "editor/tables.h"
#include "host/controlcheck.h"
#include "host/fakehost.h"
#include "settings/settingsdialog.h"

#include <QtTest>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Collects the items in index order, so a test can compare a combo's whole list with one
// QStringList.
QStringList items(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

} // namespace

class TestSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controls_data();
    void controls();
    void focusOrder();
    void tabComesToTheTickedOption_data();
    void tabComesToTheTickedOption();
    void singleTemplate();
    void ledToRollSign();
    void browseFromAnotherFolder();
    void browseCancelledAndRefused();
    void noPicture();
    void backWritesNothing();
    void closeRequestActsAsBack();
    void abandonedBrowseLeavesNoTrace_data();
    void abandonedBrowseLeavesNoTrace();
    void layoutWrittenOnlyForSplitTables();
    void backgroundShownFromDataFolder();
    void nothingTypedIsStored();
    void startNumberBeyondItems();
    void undoneBrowseIsNotStoredAgain();

private:
    // Looks up a control by the object name the form gives it, the names listed in controls_data.
    template<typename T>
    T *find(const char *name) const
    {
        return m_dialog->findChild<T *>(QLatin1String(name));
    }
    // click() emits clicked at once, so the next line already sees what the button did.
    void press(const char *name) { find<QPushButton>(name)->click(); }

    // The document as a file opened would leave it.
    void load(const SignTable &table, const QString &dataFolder)
    {
        // The table is copied into the document; an empty dataFolder loads it with no known data
        // folder, which decides whether the background's full path can be shown.
        m_document->replace(table, Section::Destinations, QString(), dataFolder, QByteArray());
    }

    Document *m_document = nullptr;
    // Held by value and reset in init, so queued choices, recorded chooser calls and notices never
    // carry over from one test to the next.
    FakeHost m_host;
    QWidget *m_main = nullptr;
    SettingsDialog *m_dialog = nullptr;
};

void TestSettingsDialog::init()
{
    m_document = new Document;
    m_host = FakeHost();
    // The main widget is shown before the dialog exists, so tests can check that opening disables
    // it without hiding it.
    m_main = new QWidget;
    m_main->show();
    // The dialog keeps references to the document, host and main widget, which is why cleanup
    // deletes it first.
    m_dialog = new SettingsDialog(*m_document, m_host, *m_main);
}

void TestSettingsDialog::cleanup()
{
    delete m_dialog;
    delete m_main;
    delete m_document;
}

void TestSettingsDialog::controls_data()
{
    // Each row gives a control's name, its parent, its caption and its rectangle in twips, all of
    // which checkControl compares against the built dialog.
    addControlColumns();
    addControlRow("Frame1", "zsettei", "背景画像", 120, 120, 7335, 1095);
    addControlRow("Text1", "Frame1", "", 120, 240, 7095, 270);
    addControlRow("Command1", "Frame1", "参照", 120, 600, 1095, 300);
    addControlRow("Command4", "Frame1", "画像無し", 1320, 600, 1215, 300);
    addControlRow("Frame2", "zsettei", "最初に表示する幕番号", 120, 1320, 3855, 1095);
    addControlRow("Label1", "Frame2", "種別", 240, 360, 1215, 255);
    addControlRow("Combo1", "Frame2", "", 240, 600, 1215, 300);
    addControlRow("Label2", "Frame2", "行先", 2160, 360, 1215, 255);
    addControlRow("Combo2", "Frame2", "", 2160, 600, 1215, 300);
    addControlRow("Frame3", "zsettei", "行先表示", 4080, 1320, 2175, 1095);
    addControlRow("Option1", "Frame3", "ＬＥＤ表示", 120, 360, 1815, 255);
    addControlRow("Option2", "Frame3", "幕表示", 120, 720, 1095, 255);
    addControlRow("Command3", "zsettei", "もどる", 6360, 1560, 1095, 375);
    addControlRow("Command2", "zsettei", "決定", 6360, 2040, 1095, 375);
}

void TestSettingsDialog::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, text);
    QFETCH(QRect, twips);

    // Checked once per row: the title, a fixed 505×168 size and no close button in the title bar.
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("全体の設定"));
    QCOMPARE(m_dialog->size(), QSize(505, 168));
    QVERIFY(!(m_dialog->windowFlags() & Qt::WindowCloseButtonHint));
    checkControl(m_dialog, name, parent, text, twips);
}

void TestSettingsDialog::focusOrder()
{
    {
        // The table lives only in this block, so the dialog can see nothing but what the document
        // kept from it.
        SignTable table = makeTable(true, 2, 2);
        load(table, QString());
    }
    m_dialog->open();
    QCOMPARE(m_dialog->focusWidget(), find<QWidget>("Text1"));
    // Ten names; Text1 comes again at the end to prove the chain wraps round from 決定 to the
    // picture field.
    const QStringList order{"Text1",   "Command1", "Command4", "Combo1",   "Combo2",
                            "Option1", "Option2",  "Command3", "Command2", "Text1"};
    QWidget *widget = find<QWidget>("Text1");
    for (const QString &name : order) {
        QCOMPARE(widget->objectName(), name);
        // Advances at least once and steps over widgets that take no focus, such as the labels and
        // frames.
        do
            widget = widget->nextInFocusChain();
        while (widget->focusPolicy() == Qt::NoFocus);
    }
}

void TestSettingsDialog::tabComesToTheTickedOption_data()
{
    QTest::addColumn<QString>("layoutCode");
    QTest::addColumn<QString>("ticked");
    // Layout code 1 ticks Option2 (幕表示) and 2 ticks Option1 (ＬＥＤ表示).
    QTest::newRow("幕表示") << "1"
                            << "Option2";
    QTest::newRow("ＬＥＤ表示") << "2"
                                << "Option1";
}

// Tab from the start numbers lands on the display option that is ticked,
// and the next Tab leaves the options.
void TestSettingsDialog::tabComesToTheTickedOption()
{
    QFETCH(QString, layoutCode);
    QFETCH(QString, ticked);
    {
        SignTable table = makeTable(true, 2, 2);
        table.setHeader(SignTable::LayoutCode, layoutCode);
        load(table, QString());
    }
    m_dialog->open();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
    find<QWidget>("Combo2")->setFocus();
    // The key goes to whichever widget holds focus now; it is read again after each Tab because
    // the Tab moves it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), ticked);
    // The unticked option is passed over, so the second Tab leaves the group for もどる.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command3"));
}

void TestSettingsDialog::singleTemplate()
{
    {
        SignTable table = SignTable::singleTemplate();
        load(table, QString());
    }
    m_dialog->open();
    QVERIFY(m_dialog->isVisible());
    QVERIFY(!m_main->isEnabled());
    QVERIFY(m_main->isVisible());
    // A table with no background shows 無し in the read-only field.
    QCOMPARE(find<QLineEdit>("Text1")->text(), QStringLiteral("無し"));
    QCOMPARE(items(find<QComboBox>("Combo2")), QStringList{"0"});
    QCOMPARE(find<QComboBox>("Combo2")->currentIndex(), 0);
    QCOMPARE(items(find<QComboBox>("Combo1")), QStringList{"0"});
    QCOMPARE(find<QComboBox>("Combo1")->currentIndex(), 0);
    // A single-layout table has no type sign, so the type combo and the display-type frame are
    // disabled.
    QVERIFY(!find<QComboBox>("Combo1")->isEnabled());
    QVERIFY(!find<QGroupBox>("Frame3")->isEnabled());
    QVERIFY(!find<QComboBox>("Combo1")->isEditable() && !find<QComboBox>("Combo2")->isEditable());
    QVERIFY(find<QLineEdit>("Text1")->isReadOnly());

    press("Command2");
    // Header indices 1 to 4 are all written as "0", and the table equal to the template afterwards
    // shows the template already holds those values.
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(m_document->table().header(i), QStringLiteral("0"));
    QCOMPARE(m_document->table(), SignTable::singleTemplate());
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(m_main->isEnabled());
}

void TestSettingsDialog::ledToRollSign()
{
    {
        // A split table with 3 type rows and 4 destination rows, so the combos list 0–2 and 0–3.
        // Start type "2" selects index 2 and start destination "1" selects index 1.
        SignTable table = makeTable(true, 3, 4);
        table.setHeader(SignTable::LayoutCode, "2");
        table.setHeader(SignTable::StartType, "2");
        table.setHeader(SignTable::StartDestination, "1");
        load(table, QString());
    }
    m_dialog->open();
    QVERIFY(find<QRadioButton>("Option1")->isChecked());
    QCOMPARE(items(find<QComboBox>("Combo1")), (QStringList{"0", "1", "2"}));
    QCOMPARE(items(find<QComboBox>("Combo2")), (QStringList{"0", "1", "2", "3"}));
    QCOMPARE(find<QComboBox>("Combo1")->currentIndex(), 2);
    QCOMPARE(find<QComboBox>("Combo2")->currentIndex(), 1);

    // Switching to 幕表示 and picking destination 3 writes LayoutCode "1" and StartDestination "3";
    // StartType keeps its "2".
    find<QRadioButton>("Option2")->click();
    find<QComboBox>("Combo2")->setCurrentIndex(3);
    press("Command2");
    QCOMPARE(m_document->table().header(SignTable::LayoutCode), QStringLiteral("1"));
    QCOMPARE(m_document->table().header(SignTable::StartDestination), QStringLiteral("3"));
    QCOMPARE(m_document->table().header(SignTable::StartType), QStringLiteral("2"));

    // Reopening reads the display type back from the document, so 幕表示 stays ticked.
    m_dialog->open();
    QVERIFY(find<QRadioButton>("Option2")->isChecked());
}

void TestSettingsDialog::browseFromAnotherFolder()
{
    {
        SignTable table = SignTable::splitTemplate();
        load(table, "/data");
    }
    // The chooser starts in the host's current folder, not the data folder. The field shows the
    // full chosen path, but only a backslash and the file name, "\\bg.png", are stored.
    m_host.moveTo("/now/here");
    m_dialog->open();
    m_host.choices = {QStringLiteral("/far/away/bg.png")};
    press("Command1");
    QCOMPARE(m_host.chooserCalls.size(), 1);
    QCOMPARE(m_host.chooserCalls.first().chooser, Host::Chooser::Picture);
    QCOMPARE(m_host.chooserCalls.first().startFolder, QStringLiteral("/now/here"));
    QCOMPARE(find<QLineEdit>("Text1")->text(), QStringLiteral("/far/away/bg.png"));
    QCOMPARE(m_dialog->storedBackground(), QStringLiteral("\\bg.png"));
    press("Command2");
    QCOMPARE(m_document->table().header(SignTable::Background), QStringLiteral("\\bg.png"));
}

void TestSettingsDialog::browseCancelledAndRefused()
{
    {
        SignTable table = SignTable::splitTemplate();
        load(table, QString());
    }
    m_dialog->open();
    // No choice is queued, so the chooser comes back with nothing and the field still shows 無し.
    press("Command1"); // cancelled
    QCOMPARE(find<QLineEdit>("Text1")->text(), QStringLiteral("無し"));
    // A name with a comma is refused with one notice; the field and the stored Background "0" stay
    // as they were.
    m_host.choices = {QStringLiteral("/p/a,b.png")};
    press("Command1");
    QCOMPARE(m_host.notices.size(), 1);
    QCOMPARE(find<QLineEdit>("Text1")->text(), QStringLiteral("無し"));
    press("Command2");
    QCOMPARE(m_document->table().header(SignTable::Background), QStringLiteral("0"));
}

void TestSettingsDialog::noPicture()
{
    {
        SignTable table = SignTable::splitTemplate();
        table.setHeader(SignTable::Background, "\\bg.bmp");
        load(table, "/data");
    }
    m_dialog->open();
    // 画像無し clears the picture; a Background header of "0" is how no picture is stored.
    press("Command4");
    QCOMPARE(find<QLineEdit>("Text1")->text(), QStringLiteral("無し"));
    press("Command2");
    QCOMPARE(m_document->table().header(SignTable::Background), QStringLiteral("0"));
}

void TestSettingsDialog::backWritesNothing()
{
    {
        SignTable table = makeTable(true, 2, 2);
        load(table, QString());
    }
    // Taken before the dialog opens, so the browse, the option click and the combo change made
    // below must all be discarded by もどる.
    const SignTable before = m_document->table();
    m_dialog->open();
    m_host.choices = {QStringLiteral("/x/bg.bmp")};
    press("Command1");
    find<QRadioButton>("Option1")->click();
    find<QComboBox>("Combo1")->setCurrentIndex(1);
    press("Command3");
    QCOMPARE(m_document->table(), before);
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(m_main->isEnabled() && m_main->isVisible());
}

void TestSettingsDialog::closeRequestActsAsBack()
{
    {
        SignTable table = makeTable(true, 2, 2);
        load(table, QString());
    }
    const SignTable before = m_document->table();
    m_dialog->open();
    find<QRadioButton>("Option1")->click();
    // close() returns false because the close event is turned down, yet the dialog hides and the
    // main widget is enabled again, as もどる would leave them.
    QVERIFY(!m_dialog->close());
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(m_main->isEnabled());
    QCOMPARE(m_document->table(), before);
}

void TestSettingsDialog::abandonedBrowseLeavesNoTrace_data()
{
    QTest::addColumn<QString>("dataFolder");
    QTest::addColumn<bool>("closeRequest");

    // Each way of leaving is tried both with and without a data folder.
    QTest::newRow("no data folder, もどる") << "" << false;
    QTest::newRow("no data folder, close request") << "" << true;
    QTest::newRow("data folder, もどる") << "/data" << false;
    QTest::newRow("data folder, close request") << "/data" << true;
}

void TestSettingsDialog::abandonedBrowseLeavesNoTrace()
{
    QFETCH(QString, dataFolder);
    QFETCH(bool, closeRequest);

    {
        SignTable table = SignTable::splitTemplate();
        load(table, dataFolder);
    }
    // With a data folder the field shows the stored "\\a.png" joined to it, "/data/a.png"; without
    // one, the field is left empty.
    const QString shownA = dataFolder.isEmpty() ? QString() : QStringLiteral("/data/a.png");

    m_dialog->open();
    m_host.choices = {QStringLiteral("/p/a.png")};
    press("Command1");
    press("Command2");
    QCOMPARE(m_document->table().header(SignTable::Background), QStringLiteral("\\a.png"));

    m_dialog->open();
    QCOMPARE(find<QLineEdit>("Text1")->text(), shownA);
    m_host.choices = {QStringLiteral("/q/b.png")};
    // The second browse changes only the dialog's pending name, "\\b.png". Leaving must drop it,
    // so storedBackground returns to the document's "\\a.png".
    press("Command1");
    QCOMPARE(find<QLineEdit>("Text1")->text(), QStringLiteral("/q/b.png"));
    QCOMPARE(m_dialog->storedBackground(), QStringLiteral("\\b.png"));
    if (closeRequest)
        QVERIFY(!m_dialog->close());
    else
        press("Command3");
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_document->table().header(SignTable::Background), QStringLiteral("\\a.png"));
    QCOMPARE(m_dialog->storedBackground(), QStringLiteral("\\a.png"));

    m_dialog->open();
    // A later opening and 決定 still show and store "\\a.png", with no sign of the abandoned
    // "\\b.png".
    QCOMPARE(find<QLineEdit>("Text1")->text(), shownA);
    press("Command2");
    QCOMPARE(m_document->table().header(SignTable::Background), QStringLiteral("\\a.png"));
}

void TestSettingsDialog::layoutWrittenOnlyForSplitTables()
{
    // The option stays checked from the split table; the single table that
    // follows has no layout choice and must keep its own code.
    {
        SignTable table = makeTable(true, 2, 2);
        table.setHeader(SignTable::LayoutCode, "2");
        load(table, QString());
    }
    m_dialog->open();
    find<QRadioButton>("Option2")->click();
    press("Command2");
    QCOMPARE(m_document->table().header(SignTable::LayoutCode), QStringLiteral("1"));

    {
        // A single table with 2 destination rows. Its disabled frame still shows 幕表示 ticked from
        // the earlier opening, but 決定 must store LayoutCode "0".
        SignTable table = makeTable(false, 0, 2);
        load(table, QString());
    }
    m_dialog->open();
    QVERIFY(!find<QGroupBox>("Frame3")->isEnabled());
    QVERIFY(find<QRadioButton>("Option2")->isChecked());
    press("Command2");
    QCOMPARE(m_document->table().header(SignTable::LayoutCode), QStringLiteral("0"));
}

void TestSettingsDialog::backgroundShownFromDataFolder()
{
    {
        SignTable table = SignTable::splitTemplate();
        table.setHeader(SignTable::Background, "\\haikei.bmp");
        load(table, "/data/signs");
    }
    m_dialog->open();
    // The stored "\\haikei.bmp" is shown as the data folder joined with the name, its backslash
    // dropped.
    QCOMPARE(find<QLineEdit>("Text1")->text(), QStringLiteral("/data/signs/haikei.bmp"));
    QCOMPARE(m_dialog->storedBackground(), QStringLiteral("\\haikei.bmp"));
    press("Command3");

    // The stored name is kept between openings, also where no data folder
    // is known and the path cannot be shown.
    load(m_document->table(), QString());
    // The same table is reloaded with no data folder, so the field is empty while the stored name
    // is kept.
    m_dialog->open();
    QCOMPARE(find<QLineEdit>("Text1")->text(), QString());
    press("Command2");
    QCOMPARE(m_document->table().header(SignTable::Background), QStringLiteral("\\haikei.bmp"));
}

void TestSettingsDialog::nothingTypedIsStored()
{
    // A background named by a table, no data folder and no browse yet: 決定
    // must not store a placeholder or an empty name.
    {
        SignTable table = SignTable::splitTemplate();
        table.setHeader(SignTable::Background, "\\bg.bmp");
        load(table, QString());
    }
    m_dialog->open();
    QCOMPARE(m_dialog->storedBackground(), QStringLiteral("\\bg.bmp"));
    // The field is read-only, so typed keys are ignored and nothing typed can reach the table.
    QTest::keyClicks(find<QLineEdit>("Text1"), "typed.bmp");
    QCOMPARE(find<QLineEdit>("Text1")->text(), QString());
    press("Command2");
    QCOMPARE(m_document->table().header(SignTable::Background), QStringLiteral("\\bg.bmp"));
}

void TestSettingsDialog::startNumberBeyondItems()
{
    {
        SignTable table = makeTable(true, 2, 2);
        // Start destination 7 with only 2 rows, start type -1, and a last index near the int
        // maximum; none of them has a matching item.
        table.setHeader(SignTable::StartDestination, "7");
        table.setHeader(SignTable::StartType, "-1");
        table.setHeader(SignTable::LastDestinationIndex, "2000000000"); // far beyond the rows
        load(table, QString());
    }
    m_dialog->open();
    QCOMPARE(find<QComboBox>("Combo2")->currentIndex(), -1);
    QCOMPARE(find<QComboBox>("Combo1")->currentIndex(), -1);
    // The destination list is bounded by the table's rows, not by the 2000000000 last index.
    QVERIFY(find<QComboBox>("Combo2")->count() <= m_document->table().rowCount());
    press("Command2");
    // With nothing selected, 決定 leaves both start headers exactly as the table had them.
    QCOMPARE(m_document->table().header(SignTable::StartDestination), QStringLiteral("7"));
    QCOMPARE(m_document->table().header(SignTable::StartType), QStringLiteral("-1"));
}

// Without a data folder the dialog cannot show the picture's path; what it
// stores on 決定 is still the table's own picture, never one chosen at an
// earlier opening and since undone.
void TestSettingsDialog::undoneBrowseIsNotStoredAgain()
{
    // The document is the empty one from init, with no data folder. Two browse-and-決定 rounds store
    // "\\bg.png" and then "\\q.png" as two history steps.
    for (const char *picture : {"/out/bg.png", "/out/q.png"}) {
        m_dialog->open();
        m_host.choices = {QString::fromLatin1(picture)};
        press("Command1");
        press("Command2");
    }
    QCOMPARE(m_document->table().header(SignTable::Background), QStringLiteral("\\q.png"));
    // Undo puts back "\\bg.png"; the next opening must start from this value, not from "\\q.png",
    // the last one chosen.
    m_document->history().undo();
    QCOMPARE(m_document->table().header(SignTable::Background), QStringLiteral("\\bg.png"));
    m_dialog->open();
    press("Command2");
    QCOMPARE(m_document->table().header(SignTable::Background), QStringLiteral("\\bg.png"));
    // Redo stays available, so a 決定 that changed nothing did not replace the undone step.
    QVERIFY(m_document->history().canRedo());
}

QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
