/*
 * Tests of the main window's file commands (new, open, drop, save, overwrite, exit and close), run
 * against a FakeHost that records each question, notice, chooser call and quit and answers from
 * lists the test fills beforehand. Each test gets a fresh temporary folder, host and window from
 * init, and cleanup deletes them again. Fixtures are written either as raw bytes through writeFile
 * or as a table through MadtFile::write, then opened by queuing the path as the chooser's answer
 * and triggering the open action. The checks compare the document's table, file path, data folder
 * and section, the texts in the list and the enabled state of actions such as Uhozonf.
 */
#include "editor/tables.h"
#include "host/controlcheck.h"
#include "host/fakehost.h"
#include "signdata/cp932.h"
#include "signdata/madtfile.h"
#include "windows/filecommands.h"
#include "windows/listview.h"
#include "windows/mainwindow.h"
#include "windows/newdocumentdialog.h"

#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// An unreadable or missing file gives an empty array rather than a failure here, so a comparison
// with expected bytes then fails on content.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads every row the list shows, in display order and end markers included, so a whole list can
// be compared at once, for example against {"d0", "行先ここまで"}.
QStringList listTexts(QAbstractItemView *list)
{
    QStringList texts;
    for (int i = 0; i < itemCount(list); ++i)
        texts.append(itemText(list, i));
    return texts;
}

// What a document holds, to compare after a command that must change
// nothing.
struct Held
{
    SignTable table;
    QString filePath;
    QString dataFolder;
    Section section;
};

// The four values are copied into the struct, so later changes to the document leave the snapshot
// as it was when taken.
Held held(const Document &document)
{
    return {document.table(), document.filePath(), document.dataFolder(), document.section()};
}

} // namespace

// Each slot is one Qt Test case; a slot with a _data partner runs once per row added there,
// reading its columns with QFETCH, and init and cleanup run around every run.
class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newDialogLayout_data();
    void newDialogLayout();
    void newSingleAndSplit();
    void newCancelAndCloseRequest();
    void openReadsFile();
    void openSameFileAsks();
    void openSameFileNo();
    void openWrongVersion_data();
    void openWrongVersion();
    void openFailures_data();
    void openFailures();
    void openResetsViewForSingleLayout();
    void openFileWithoutRows_data();
    void openFileWithoutRows();
    void openCancelledChangesNothing();
    void openFromCommandLine();
    void saveThenOverwriteGiveSameBytes();
    void saveFailureKeepsState();
    void savingKeepsTail_data();
    void savingKeepsTail();
    void openTooManyRowsTells();
    void exitAnswers();
    void unsavedWorkAsks_data();
    void unsavedWorkAsks();
    void unchangedWorkIsNeverAsked();

private:
    // Returns null when no child of that type has the name; callers dereference the result without
    // checking, so every name passed must exist in the window.
    template<typename T>
    T *find(const char *name) const
    {
        return m_window->findChild<T *>(QLatin1String(name));
    }
    QAction *action(const char *name) const { return m_window->findChild<QAction *>(QLatin1String(name)); }
    QString writeFile(const QString &name, const QByteArray &bytes);
    QString writeTable(const QString &name, const SignTable &table);
    // Opens path through the menu; the chooser is answered with it.
    void openPath(const QString &path);

    // All three are created in init and deleted in cleanup; the window is given the host by
    // reference, so it is deleted before the host.
    QTemporaryDir *m_dir = nullptr;
    FakeHost *m_host = nullptr;
    MainWindow *m_window = nullptr;
};

void TestFileCommands::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_host = new FakeHost;
    m_window = new MainWindow(*m_host);
    // Shown so that checks on isVisible, such as the window hiding while the new-document dialog
    // is up, have meaning.
    m_window->show();
}

void TestFileCommands::cleanup()
{
    delete m_window;
    delete m_host;
    delete m_dir;
}

// qFatal stops the whole run when a fixture cannot be written in full, instead of letting a test
// go on against a missing or short file.
QString TestFileCommands::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    return path;
}

// The fixture goes through the same writer the program uses; the error text is not looked at, only
// whether the write succeeded.
QString TestFileCommands::writeTable(const QString &name, const SignTable &table)
{
    const QString path = m_dir->filePath(name);
    QString error;
    if (!MadtFile::write(path, table, &error))
        qFatal("cannot write the fixture");
    return path;
}

// The path has to be queued before the trigger, because the open action asks the fake chooser
// while it runs.
void TestFileCommands::openPath(const QString &path)
{
    m_host->choices.push_back(path);
    action("flopenm")->trigger();
}

// Columns are name, parent dialog, text and a rectangle in twips; the buttons are 1100 wide with
// 100 between them, so Command2 starts at 120 + 1100 + 100 = 1320 and Command3 at 1320 + 1100 +
// 100 = 2520.
void TestFileCommands::newDialogLayout_data()
{
    addControlColumns();
    addControlRow("Label1", "newf", "表示方式を選択してください", 120, 120, 3495, 255);
    addControlRow("Command1", "newf", "単体表示", 120, 480, 1100, 375);
    addControlRow("Command2", "newf", "分割表示", 1320, 480, 1100, 375);
    addControlRow("Command3", "newf", "キャンセル", 2520, 480, 1100, 375);
}

// Runs once per control row: the dialog-wide checks repeat on every row, then checkControl
// compares the one control, and opening the dialog checks that focus starts on Command1 and Tab
// goes on to Command2, then Command3.
void TestFileCommands::newDialogLayout()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, text);
    QFETCH(QRect, twips);

    NewDocumentDialog &newf = m_window->newDocumentDialog();
    QCOMPARE(newf.windowTitle(), QStringLiteral("新規作成"));
    QCOMPARE(newf.geometry(), QRect(201, 218, 249, 65));
    QVERIFY(!(newf.windowFlags() & Qt::WindowCloseButtonHint));
    checkControl(&newf, name, parent, text, twips);

    action("newda")->trigger();
    // Opening the new-document dialog hides the main window until a button closes it.
    QVERIFY(!m_window->isVisible());
    QVERIFY(newf.isVisible());
    QCOMPARE(newf.focusWidget(), newf.findChild<QWidget *>("Command1"));
    QCOMPARE(newf.findChild<QWidget *>("Command1")->nextInFocusChain(), newf.findChild<QWidget *>("Command2"));
    QCOMPARE(newf.findChild<QWidget *>("Command2")->nextInFocusChain(), newf.findChild<QWidget *>("Command3"));
}

// The document is first given a path, a data folder and the types section, so that each of them
// can be seen to change, or to stay, after 分割表示 (Command2) and then 単体表示 (Command1).
void TestFileCommands::newSingleAndSplit()
{
    m_window->document().replace(m_window->document().table(), Section::Types, "/kept/a.madt", "/kept", QByteArray());
    // A reference, not a copy: every check below reads the document as it stands after the
    // commands.
    const Document &state = m_window->document();
    m_host->takeChoice(Host::Chooser::DataFile, "/kept/a.madt");
    // Turned on by hand so the check below proves that the new command turns it off.
    action("Uhozonf")->setEnabled(true);

    action("newda")->trigger();
    m_window->newDocumentDialog().findChild<QPushButton *>("Command2")->click();
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_window->newDocumentDialog().isVisible());
    QCOMPARE(state.table(), SignTable::splitTemplate());
    QCOMPARE(state.section(), Section::Types); // a split document keeps the view
    QCOMPARE(listTexts(find<QAbstractItemView>("List1")), (QStringList{"00空白", "種別ここまで"}));
    QVERIFY(!action("Uhozonf")->isEnabled());
    QCOMPARE(m_host->rememberedPath(Host::Chooser::DataFile), QString());
    // The data folder stays, where pictures are found; the new document
    // has no file until it is saved.
    QCOMPARE(state.dataFolder(), QStringLiteral("/kept"));
    QVERIFY(state.filePath().isEmpty());

    action("newda")->trigger();
    m_window->newDocumentDialog().findChild<QPushButton *>("Command1")->click();
    QCOMPARE(state.table(), SignTable::singleTemplate());
    QCOMPARE(state.section(), Section::Destinations);
    QCOMPARE(listTexts(find<QAbstractItemView>("List1")), (QStringList{"00空白", "行先ここまで"}));
    QCOMPARE(currentRow(find<QAbstractItemView>("List1")), 0);
    QCOMPARE(find<QLineEdit>("komeH")->text(), QStringLiteral("00空白"));
}

// The added row leaves unsaved work, so both triggers of newda below ask the save question; two
// Discard answers are queued, one for each.
void TestFileCommands::newCancelAndCloseRequest()
{
    m_window->findChild<QPushButton *>("tsuika")->click(); // adds a row
    m_host->saveAnswers = {Host::SaveAnswer::Discard, Host::SaveAnswer::Discard};
    m_window->document().select(EntrySelection::one(1));
    const Document &state = m_window->document();
    const SignTable before = state.table();

    action("newda")->trigger();
    m_window->newDocumentDialog().findChild<QPushButton *>("Command3")->click();
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_window->newDocumentDialog().isVisible());
    QCOMPARE(state.table(), before);
    QCOMPARE(currentRow(find<QAbstractItemView>("List1")), 1);
    QCOMPARE(find<QLineEdit>("komeH")->text(), QStringLiteral("00空白"));

    action("newda")->trigger();
    // close() returns false because the close event is refused, yet the dialog ends hidden and the
    // table untouched, just as after キャンセル (Command3).
    QVERIFY(!m_window->newDocumentDialog().close()); // the window manager's close acts as cancel
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_window->newDocumentDialog().isVisible());
    QCOMPARE(state.table(), before);
}

// Opening through the menu must start the chooser in the host's current folder, ask it for a data
// file to open rather than to save, and take the data folder from the folder the file lies in.
void TestFileCommands::openReadsFile()
{
    const SignTable table = makeTable(true, 2, 3);
    const QString path = writeTable("signs.madt", table);
    m_host->moveTo("/before");
    openPath(path);
    const Document &state = m_window->document();
    QCOMPARE(m_host->chooserCalls.last().startFolder, QStringLiteral("/before"));
    QCOMPARE(m_host->chooserCalls.last().chooser, Host::Chooser::DataFile);
    QVERIFY(!m_host->chooserCalls.last().save);
    QCOMPARE(state.table(), table);
    QCOMPARE(state.filePath(), path);
    QCOMPARE(state.dataFolder(), m_dir->path());
    QVERIFY(action("Uhozonf")->isEnabled());
    QCOMPARE(listTexts(find<QAbstractItemView>("List1")), (QStringList{"d0", "d1", "d2", "行先ここまで"}));
    QVERIFY(m_host->questions.isEmpty());
}

// Opening the path that is already open asks once; the queued true lets the open go ahead. After a
// new document the same path opens without a question, so the count stays at one.
void TestFileCommands::openSameFileAsks()
{
    const QString path = writeTable("signs.madt", makeTable(false, 0, 2));
    openPath(path);
    m_host->answers = {true};
    openPath(path);
    QCOMPARE(m_host->questions.size(), 1);
    QCOMPARE(m_host->questions.first().title, QStringLiteral("同じファイルを開きます"));
    QCOMPARE(m_host->questions.first().text, QStringLiteral("作業しているデータは消えます。よろしいですか？"));

    // After a new document the remembered name is gone: no question.
    action("newda")->trigger();
    m_window->newDocumentDialog().findChild<QPushButton *>("Command1")->click();
    openPath(path);
    QCOMPARE(m_host->questions.size(), 1);
    QCOMPARE(m_window->document().table(), makeTable(false, 0, 2));
}

// Answering no to the same-file question must leave the edited table, the list and even the
// uncommitted text in komeH as they were.
void TestFileCommands::openSameFileNo()
{
    const QString path = writeTable("signs.madt", makeTable(false, 0, 2));
    openPath(path);
    selectRow(m_window->findChild<QAbstractItemView *>("List1"), 1);
    m_window->findChild<QPushButton *>("tsuika")->click();
    const SignTable edited = m_window->document().table();
    const QStringList texts = listTexts(find<QAbstractItemView>("List1"));
    find<QLineEdit>("komeH")->setText("typed, not committed");

    m_host->answers = {false};
    openPath(path);
    QCOMPARE(m_window->document().table(), edited);
    QCOMPARE(listTexts(find<QAbstractItemView>("List1")), texts);
    QCOMPARE(find<QLineEdit>("komeH")->text(), QStringLiteral("typed, not committed"));
}

// Five kinds of content for each of the three ways of opening, fifteen rows in all; the two older
// headers share one message and everything else gets the other.
void TestFileCommands::openWrongVersion_data()
{
    QTest::addColumn<QString>("road"); // the menu, a drop or the command line
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const QString older = QStringLiteral("このデータファイルはVER.1です。編集できません");
    const QString other = QStringLiteral("方向幕のデータファイルではありません");
    // The length is given because the bytes hold NULs, which would end a C string early; the same
    // holds for the six bytes further down.
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01", 20);
    for (const char *road : {"menu", "drop", "command line"}) {
        QTest::addRow("%s: an older sign data file", road) << road << QByteArray("ma,0,0,0\r\n") << older;
        QTest::addRow("%s: an older tag", road) << road << QByteArray("ma1,0,0,0,1,0,0,0,39,141,39,0\r\n") << older;
        QTest::addRow("%s: a text", road) << road << QByteArray("memo: ma2,0,0\r\n") << other;
        QTest::addRow("%s: a picture", road) << road << png << other;
        QTest::addRow("%s: bytes that are no text", road) << road << QByteArray("\xff\xfe\x00\x81,\x82", 6) << other;
    }
}

// The first file is opened and then a new split document made, so the document has no path and
// Uhozonf is off before the refused file is tried.
void TestFileCommands::openWrongVersion()
{
    QFETCH(QString, road);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    const QString first = writeTable("first.madt", makeTable(false, 0, 2));
    openPath(first);
    action("newda")->trigger();
    m_window->newDocumentDialog().findChild<QPushButton *>("Command2")->click();
    QVERIFY(!action("Uhozonf")->isEnabled());
    const Held before = held(m_window->document());

    const QString old = writeFile("old.madt", bytes);
    if (road == "menu")
        openPath(old);
    else if (road == "drop")
        m_window->fileCommands().openDropped(old);
    else
        m_window->fileCommands().openFile(old);
    // Exactly one notice is raised, and it is the message for that row.
    QCOMPARE(m_host->notices, QStringList{message});
    QCOMPARE(m_window->document().table(), before.table);
    QVERIFY(m_window->document().filePath().isEmpty());
    QCOMPARE(m_window->document().dataFolder(), before.dataFolder);
    // Overwriting now would replace the first document's file unasked.
    QVERIFY(!action("Uhozonf")->isEnabled());
    // Though the file is refused, the chooser still remembers it as the last data file.
    QCOMPARE(m_host->rememberedPath(Host::Chooser::DataFile), old);
}

// Rows with empty bytes stand for a file that is not written at all; the message column is a part
// the notice must contain, not the whole text.
void TestFileCommands::openFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing") << "missing.madt" << QByteArray() << "見つかりません";
    QTest::newRow("cut inside a row") << "cut.madt" << QByteArray("ma2,0,0,0,0,0,0,0,39,141,39,n\r\n\\a,00") << "途中";
    QTest::newRow("not CP932") << "bad.madt" << QByteArray("ma2,0,0,0,0,0,0,0,39,141,39,n\r\n\\a,\xff,n,n\r\n")
                               << "CP932";
}

void TestFileCommands::openFailures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    const QString good = writeTable("good.madt", makeTable(true, 1, 2));
    openPath(good);
    const Held before = held(m_window->document());
    const QString path = bytes.isEmpty() ? m_dir->filePath(name) : writeFile(name, bytes);
    m_host->moveTo("/elsewhere"); // where a real chooser would have moved
    openPath(path);
    QCOMPARE(m_host->notices.size(), 1);
    QVERIFY2(m_host->notices.first().contains(message), qPrintable(m_host->notices.first()));
    QCOMPARE(m_window->document().table(), before.table);
    QCOMPARE(m_window->document().filePath(), before.filePath);
    QCOMPARE(m_window->document().dataFolder(), before.dataFolder);
    QCOMPARE(m_window->document().section(), before.section);
    // The previous file is still the document's file, so overwriting stays available.
    QVERIFY(action("Uhozonf")->isEnabled());
}

// Command4 turns the view to types, as the section check below shows; opening a single-layout file
// must return it to destinations with the first entry chosen.
void TestFileCommands::openResetsViewForSingleLayout()
{
    const QString split = writeTable("split.madt", makeTable(true, 3, 3));
    const QString single = writeTable("single.madt", makeTable(false, 0, 1));
    openPath(split);
    find<QPushButton>("Command4")->click();
    selectRow(find<QAbstractItemView>("List1"), 2);
    QCOMPARE(m_window->document().section(), Section::Types);
    QCOMPARE(m_window->document().selection().first(), 2);

    openPath(single);
    QCOMPARE(m_window->document().section(), Section::Destinations);
    QCOMPARE(m_window->document().selection().first(), 0);
    QCOMPARE(listTexts(find<QAbstractItemView>("List1")), (QStringList{"d0", "行先ここまで"}));
    QCOMPARE(find<QLineEdit>("komeH")->text(), QStringLiteral("d0"));

    // A split table keeps the view but starts at its first entry.
    openPath(split);
    find<QPushButton>("Command4")->click();
    selectRow(find<QAbstractItemView>("List1"), 2);
    // Answers the same-file question that the second open of the split file asks.
    m_host->answers = {true};
    openPath(split);
    QCOMPARE(m_window->document().section(), Section::Types);
    QCOMPARE(m_window->document().selection().first(), 0);
    QCOMPARE(currentRow(find<QAbstractItemView>("List1")), 0);
}

// Files made of a header line alone; typeView says whether the types view was on before the
// header-only file is opened.
void TestFileCommands::openFileWithoutRows_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("typeView");

    QTest::newRow("single layout") << QByteArray("ma2,0,0,0,0,0,0,0,39,141,39,0\r\n") << false;
    QTest::newRow("split layout, destinations") << QByteArray("ma2,0,0,0,1,0,0,0,39,141,39,n\r\n") << false;
    QTest::newRow("split layout, types") << QByteArray("ma2,0,0,0,1,0,0,0,39,141,39,n\r\n") << true;
}

// A file of the header alone has no entry to show: no field keeps the
// entry shown before, and the controls that edit an entry are off, as on
// an end marker; the add and delete buttons do nothing.
void TestFileCommands::openFileWithoutRows()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, typeView);

    SignTable table = makeTable(true, 1, 2);
    table.setRowField(3, &SignRow::direction, "out");
    openPath(writeTable("full.madt", table));
    if (typeView)
        find<QPushButton>("Command4")->click();
    // Both fields must show text before the header-only file opens, so that their being empty
    // afterwards proves they were cleared.
    selectRow(find<QAbstractItemView>("List1"), 1);
    QVERIFY(!find<QLineEdit>("komeH")->text().isEmpty());
    QVERIFY(!find<QLineEdit>("jidoS")->text().isEmpty());

    const QString path = writeFile("header.madt", bytes);
    openPath(path);
    QVERIFY(m_host->notices.isEmpty());
    QCOMPARE(m_window->document().table().rowCount(), 0);
    QCOMPARE(m_window->document().section(), typeView ? Section::Types : Section::Destinations);
    QCOMPARE(itemCount(find<QAbstractItemView>("List1")), 0);
    for (const char *name : {"komeH", "jidoS"})
        QCOMPARE(find<QLineEdit>(name)->text(), QString());
    QCOMPARE(find<QLabel>("Label1")->text(), QString());
    for (const char *name : {"List2", "komeK", "picS"})
        QVERIFY2(!m_window->findChild<QWidget *>(name)->isEnabled(), name);

    // Neither adding nor deleting may change the empty table; true is queued so that a delete
    // question, if one were asked, would proceed, and the empty questions list shows none was.
    find<QPushButton>("tsuika")->click();
    m_host->answers = {true};
    find<QPushButton>("Command2")->click();
    QCOMPARE(m_window->document().table().rowCount(), 0);
    QVERIFY(m_host->questions.isEmpty());
    QVERIFY(m_host->notices.isEmpty());

    // A file with entries makes them editable again.
    openPath(writeTable("again.madt", table));
    QCOMPARE(find<QLineEdit>("komeH")->text(), typeView ? QStringLiteral("t0") : QStringLiteral("d0"));
    for (const char *name : {"List2", "komeK", "picS"})
        QVERIFY2(m_window->findChild<QWidget *>(name)->isEnabled(), name);
}

// The text in komeH is stored into the table before the chooser opens, which is why the save
// question is asked once and why the expected table is the startup table with row 2's name set to
// "typed".
void TestFileCommands::openCancelledChangesNothing()
{
    // Nothing is read, so nothing on show changes; a name typed and not
    // yet committed was stored before the chooser opened.
    find<QLineEdit>("komeH")->setText("typed");
    m_host->saveAnswers = {Host::SaveAnswer::Discard};
    action("flopenm")->trigger(); // the chooser is cancelled
    QCOMPARE(m_host->saveQuestions, 1);
    QCOMPARE(m_host->chooserCalls.size(), 1);
    SignTable named = SignTable::startupTable();
    named.setRowField(2, &SignRow::name, QStringLiteral("typed"));
    QCOMPARE(m_window->document().table(), named);
    QCOMPARE(currentRow(find<QAbstractItemView>("List1")), 0);
    QCOMPARE(find<QLineEdit>("komeH")->text(), QStringLiteral("typed"));
    QVERIFY(!action("Uhozonf")->isEnabled());
}

// The relative name is resolved against the working folder when openFile runs, so the folder is
// changed only around that call and restored before any check can return early.
void TestFileCommands::openFromCommandLine()
{
    // A file named relative to the working folder, as a shell passes it.
    const SignTable table = makeTable(true, 1, 2);
    const QString path = writeTable("named.madt", table);
    const QString workingFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    m_window->fileCommands().openFile("named.madt");
    QVERIFY(QDir::setCurrent(workingFolder));

    const Document &state = m_window->document();
    QCOMPARE(state.table(), table);
    QCOMPARE(state.filePath(), path);
    QCOMPARE(state.dataFolder(), m_dir->path());
    QVERIFY(action("Uhozonf")->isEnabled());
    QCOMPARE(listTexts(find<QAbstractItemView>("List1")), (QStringList{"d0", "d1", "行先ここまで"}));
    // Opening from the command line uses no chooser, yet leaves it remembering the file and its
    // folder, so opening the same path from the menu asks the same-file question.
    QVERIFY(m_host->chooserCalls.isEmpty());
    // The chooser is left as 開く leaves it: the same file asks again.
    QCOMPARE(m_host->rememberedPath(Host::Chooser::DataFile), path);
    QCOMPARE(m_host->currentFolder(), m_dir->path());
    openPath(path);
    QCOMPARE(m_host->questions.size(), 1);

    // A file the editor refuses shows its notice over the table on view.
    MainWindow fresh(*m_host);
    const QString old = writeFile("old.madt", "ma,0,0,0\r\n");
    fresh.fileCommands().openFile(old);
    QCOMPARE(m_host->notices, QStringList{"このデータファイルはVER.1です。編集できません"});
    QCOMPARE(fresh.document().table(), SignTable::startupTable());
    QVERIFY(fresh.document().filePath().isEmpty());
    QVERIFY(!fresh.findChild<QAction *>("Uhozonf")->isEnabled());
}

// The first save goes through the save chooser and must match the startup fixture byte for byte;
// the file is then removed so that the overwrite's bytes can only come from writing it anew.
void TestFileCommands::saveThenOverwriteGiveSameBytes()
{
    const QString path = m_dir->filePath("saved.madt");
    m_host->choices.push_back(path);
    action("hozonf")->trigger();
    QVERIFY(m_host->chooserCalls.last().save);
    QCOMPARE(m_window->document().filePath(), path);
    QCOMPARE(m_window->document().dataFolder(), m_dir->path());
    QVERIFY(action("Uhozonf")->isEnabled());
    const QByteArray saved = readBytes(path);
    QCOMPARE(saved, readBytes(MAKUEDIT_TEST_DATA "/startup.madt"));

    QVERIFY(QFile::remove(path));
    action("Uhozonf")->trigger();
    QCOMPARE(readBytes(path), saved);
    QVERIFY(m_host->notices.isEmpty());

    // The save chooser opens where the last Open started it: Save sets no
    // start folder of its own.
    m_host->moveTo("/set/by/open");
    action("flopenm")->trigger(); // cancelled
    m_host->moveTo("/elsewhere");
    action("hozonf")->trigger();
    QCOMPARE(m_host->chooserCalls.last().startFolder, QStringLiteral("/set/by/open"));
}

// The document is replaced by hand with a name that CP932 cannot encode, while keeping the good
// file as its path; both save-as and overwrite must then refuse with a notice each, write nothing,
// and keep the path and the good file's bytes.
void TestFileCommands::saveFailureKeepsState()
{
    const QString good = writeTable("good.madt", makeTable(false, 0, 2));
    openPath(good);
    const QByteArray goodBytes = readBytes(good);

    // A name the file cannot carry (no edit makes one; a table made
    // elsewhere may hold one): the save is refused and reported.
    SignTable unwritable = makeTable(false, 0, 2);
    unwritable.setRowField(0, &SignRow::name, QString::fromUtf8("😀"));
    m_window->document().replace(unwritable, Section::Destinations, good, m_dir->path(), QByteArray());
    m_host->choices.push_back(m_dir->filePath("other.madt"));
    action("hozonf")->trigger();
    QCOMPARE(m_host->notices.size(), 1);
    QVERIFY(!QFile::exists(m_dir->filePath("other.madt")));
    QCOMPARE(m_window->document().filePath(), good);

    action("Uhozonf")->trigger();
    QCOMPARE(m_host->notices.size(), 2);
    QCOMPARE(readBytes(good), goodBytes);

    // A folder that cannot be written to.
    unwritable.setRowField(0, &SignRow::name, "00ok");
    m_window->document().replace(unwritable, Section::Destinations, good, m_dir->path(), QByteArray());
    m_host->choices.push_back(m_dir->filePath("no/such/folder/x.madt"));
    // The chooser answers a path inside folders that do not exist, so the write fails; the third
    // notice follows and neither path nor data folder moves.
    m_host->moveTo("/no/such/folder");
    action("hozonf")->trigger();
    QCOMPARE(m_host->notices.size(), 3);
    QCOMPARE(m_window->document().filePath(), good);
    QCOMPARE(m_window->document().dataFolder(), m_dir->path());
}

// Both bodies hold one ordinary entry, 00A, among end rows; each of the five tails is appended to
// each body, ten rows in all, some of them bytes that are not valid text in any encoding.
void TestFileCommands::savingKeepsTail_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray single = "ma2,0,0,0,0,0,0,0,39,141,39,n\r\n\\a.bmp,00A,n,n\r\n"
                              "\\shiro.BMP,99\x90\xdd\x92\xe8\x95\x73\x89\xc2,n,n\r\n"
                              "\\shiro.BMP,99\x90\xdd\x92\xe8\x95\x73\x89\xc2,n,n\r\n";
    const QByteArray split = "ma2,0,0,0,1,0,0,0,39,141,39,n\r\n\\t.bmp,10T,n,n\r\n"
                             "\\shiro.BMP,99\x90\xdd\x92\xe8\x95\x73\x89\xc2,n,n\r\n\\a.bmp,00A,n,n\r\n"
                             "\\shiro.BMP,99\x90\xdd\x92\xe8\x95\x73\x89\xc2,n,n\r\n"
                             "\\shiro.BMP,99\x90\xdd\x92\xe8\x95\x73\x89\xc2,n,n\r\n";
    const struct
    {
        const char *name;
        QByteArray tail;
    } tails[] = {
        {"ASCII note", "made by hand 2026\r\n"},
        {"UTF-8 note", "\xe6\x9b\xb4\xe6\x96\xb0\xe3\x83\xa1\xe3\x83\xa2\r\n"},
        {"CP932 note", "\x8d\x58\x90\x56\x83\x81\x83\x82\r\n"},
        {"blank lines", "\r\n\r\n\n"},
        {"end-of-file mark and bytes after it", "\x1a\xff\x00junk"},
    };
    for (const auto &t : tails) {
        QTest::addRow("single, %s", t.name) << single + t.tail;
        QTest::addRow("split, %s", t.name) << split + t.tail;
    }
}

// What follows the rows is kept: opened, saved over itself and saved under
// another name, the file is the same byte for byte.
void TestFileCommands::savingKeepsTail()
{
    QFETCH(QByteArray, bytes);
    const QString path = writeFile("tail.madt", bytes);
    openPath(path);
    QVERIFY2(m_host->notices.isEmpty(), qPrintable(m_host->notices.join('\n')));
    QCOMPARE(listTexts(find<QAbstractItemView>("List1")), (QStringList{"00A", "行先ここまで"}));
    QVERIFY(QFile::remove(path));
    action("Uhozonf")->trigger();
    QCOMPARE(readBytes(path), bytes);
    const QString other = m_dir->filePath("other.madt");
    m_host->choices.push_back(other);
    action("hozonf")->trigger();
    QCOMPARE(readBytes(other), bytes);

    // A new document has none.
    action("newda")->trigger();
    m_window->newDocumentDialog().findChild<QPushButton *>("Command1")->click(); // 単体表示
    m_host->choices.push_back(other);
    action("hozonf")->trigger();
    // A new document carries no tail: its saved bytes are exactly what the encoder makes of the
    // single template.
    QCOMPARE(readBytes(other), MadtFile::encode(SignTable::singleTemplate(), nullptr));
}

// A file beyond the rows a data file may carry opens with word of it.
void TestFileCommands::openTooManyRowsTells()
{
    // The file is built by hand rather than through MadtFile::write: each row becomes image, name,
    // direction and conversion joined by commas and ended by CRLF, and the text is encoded to
    // CP932, which fails if any character cannot be encoded.
    const SignTable table = makeTable(false, 0, 210);
    QString text = "ma2,0,0,0,0,0,209,0,39,141,39,n\r\n";
    for (const SignRow &row : table.rows())
        text += row.image + ',' + row.name + ',' + row.direction + ',' + row.conversion + "\r\n";
    QByteArray bytes;
    QVERIFY(Cp932::encode(text, &bytes));
    openPath(writeFile("long.madt", bytes));
    // The file still opens with all 212 rows, and one notice tells of it, naming both 212 and 201.
    QCOMPARE(m_window->document().table().rowCount(), 212);
    QCOMPARE(m_host->notices.size(), 1);
    QVERIFY2(m_host->notices.first().contains("212") && m_host->notices.first().contains("201"),
             qPrintable(m_host->notices.first()));
}

// The first answer is no: nothing quits and the table is untouched; the question is checked for
// its text, title and preset Yes. The second answer, yes, quits once.
void TestFileCommands::exitAnswers()
{
    m_host->answers = {false};
    action("sofend")->trigger();
    // Nothing is unsaved, so nothing is said to be lost.
    QCOMPARE(m_host->questions.size(), 1);
    QCOMPARE(m_host->questions.first().text, QStringLiteral("終了しますか？"));
    QCOMPARE(m_host->questions.first().title, QStringLiteral("終了"));
    QVERIFY(m_host->questions.first().preset == Host::Preset::Yes);
    QCOMPARE(m_host->quitCount, 0);
    QCOMPARE(m_window->document().table(), SignTable::startupTable());
    m_host->answers = {true};
    action("sofend")->trigger();
    QCOMPARE(m_host->quitCount, 1);
}

// Five commands, with and without a file, and three answers make thirty rows; the answer is kept
// as an int and turned back into Host::SaveAnswer in the test.
void TestFileCommands::unsavedWorkAsks_data()
{
    QTest::addColumn<QString>("command"); // new, open, drop, exit, close
    QTest::addColumn<bool>("hasFile"); // the document was opened from a file
    QTest::addColumn<int>("answer"); // Host::SaveAnswer

    for (const char *command : {"new", "open", "drop", "exit", "close"}) {
        for (const bool hasFile : {true, false}) {
            const char *file = hasFile ? "opened" : "never saved";
            QTest::addRow("%s, %s, 保存", command, file) << command << hasFile << int(Host::SaveAnswer::Save);
            QTest::addRow("%s, %s, 保存しない", command, file) << command << hasFile << int(Host::SaveAnswer::Discard);
            QTest::addRow("%s, %s, キャンセル", command, file) << command << hasFile << int(Host::SaveAnswer::Cancel);
        }
    }
}

// With unsaved changes each command that would drop them asks first: 保存
// saves (over the file in use, or where the save chooser says) and goes
// on, 保存しない goes on, キャンセル changes nothing.
void TestFileCommands::unsavedWorkAsks()
{
    QFETCH(QString, command);
    QFETCH(bool, hasFile);
    QFETCH(int, answer);

    const QString other = writeTable("other.madt", makeTable(true, 1, 1));
    const QString own = writeTable("own.madt", makeTable(false, 0, 2));
    if (hasFile)
        openPath(own);
    m_window->findChild<QPushButton *>("tsuika")->click();
    const SignTable edited = m_window->document().table();
    QVERIFY(m_window->document().isModified());
    const QString saveAs = m_dir->filePath("saved-as.madt");
    m_host->saveAnswers = {Host::SaveAnswer(answer)};
    // Counted before the command, so the expected total adds only the calls this command makes:
    // one for the save chooser when there is no file, one for the open chooser, e.g. open, never
    // saved, 保存 gives chooserCalls + 1 + 1.
    const int chooserCalls = int(m_host->chooserCalls.size());
    // The save path is queued ahead of the file to open, because the save question is answered
    // before the open chooser is asked.
    if (answer == int(Host::SaveAnswer::Save) && !hasFile)
        m_host->choices.push_back(saveAs); // asked where to save first
    if (command == "open")
        m_host->choices.push_back(other);

    if (command == "new") {
        action("newda")->trigger();
    } else if (command == "open") {
        action("flopenm")->trigger();
    } else if (command == "drop") {
        m_window->fileCommands().openDropped(other);
    } else if (command == "exit") {
        action("sofend")->trigger();
    } else {
        // The window's close is refused for every answer; when the command goes on, the quit shows
        // as the host's quitCount instead.
        QVERIFY(!m_window->close());
    }
    QCOMPARE(m_host->saveQuestions, 1);
    QVERIFY(m_host->questions.isEmpty()); // neither 終了's own question nor the same-file one

    const bool goesOn = answer != int(Host::SaveAnswer::Cancel);
    if (answer == int(Host::SaveAnswer::Save)) {
        const QString written = hasFile ? own : saveAs;
        QCOMPARE(readBytes(written), MadtFile::encode(edited, nullptr));
        QCOMPARE(m_host->chooserCalls.size(), chooserCalls + (hasFile ? 0 : 1) + (command == "open" ? 1 : 0));
    } else {
        // Without 保存, own.madt still holds its fixture bytes (it is written even when never
        // opened) and no save-as file appears.
        QCOMPARE(readBytes(own), MadtFile::encode(makeTable(false, 0, 2), nullptr));
        QVERIFY(!QFile::exists(saveAs));
    }
    if (command == "new") {
        QCOMPARE(m_window->newDocumentDialog().isVisible(), goesOn);
    } else if (command == "open" || command == "drop") {
        QCOMPARE(m_window->document().table(), goesOn ? makeTable(true, 1, 1) : edited);
        QCOMPARE(m_window->document().isModified(), !goesOn);
    } else {
        QCOMPARE(m_host->quitCount, goesOn ? 1 : 0);
    }
    if (!goesOn)
        QCOMPARE(m_window->document().table(), edited);
}

// Unchanged, or changed and undone back to the saved point: no question
// but 終了's own.
void TestFileCommands::unchangedWorkIsNeverAsked()
{
    const QString own = writeTable("own.madt", makeTable(false, 0, 2));
    openPath(own);
    m_window->findChild<QPushButton *>("tsuika")->click();
    m_window->findChild<QAction *>("undom")->trigger();
    QVERIFY(!m_window->document().isModified());
    action("newda")->trigger();
    m_window->newDocumentDialog().findChild<QPushButton *>("Command3")->click();
    // Replaced rather than appended, so no choice left by earlier steps can be taken by the open
    // chooser.
    m_host->choices = {m_dir->filePath("own.madt")};
    m_host->answers = {true, false}; // the same file: yes; 終了: no
    action("flopenm")->trigger();
    action("sofend")->trigger();
    QCOMPARE(m_host->saveQuestions, 0);
    QCOMPARE(m_host->questions.size(), 2);
    QCOMPARE(m_host->questions.last().title, QStringLiteral("終了"));

    // Saved after an edit: the saved point moves there.
    m_window->findChild<QPushButton *>("tsuika")->click();
    // Overwriting after the edit moves the saved point there: undo then counts as a change and
    // redo returns to unchanged.
    action("Uhozonf")->trigger();
    QVERIFY(!m_window->document().isModified());
    m_window->findChild<QAction *>("undom")->trigger();
    QVERIFY(m_window->document().isModified()); // undo past the saved point is allowed
    m_window->findChild<QAction *>("redom")->trigger();
    QVERIFY(!m_window->document().isModified());
}

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this file.
QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
