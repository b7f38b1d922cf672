/*
 * Qt Test cases for the editor's entry commands: add, delete, move, committing a typed name,
 * setting a direction or picture, and adding dropped pictures. Each test builds an Editor around a
 * SignTable, either a template or makeTable's layout of types, markers and destinations, and
 * optionally picks a section view and a selected entry. It queues the host's yes/no answers and
 * chooser results, then runs one command. Afterwards it compares the table rows, the header counts
 * and start numbers, the listed entries, the highlight, the undo history and the host's recorded
 * questions, notices and chooser calls. Answers and choices must be queued before the command that
 * uses them.
 */
#include "editor/editcommands.h"
#include "editor/editorfixture.h"
#include "editor/tables.h"
#include "signdata/madtfile.h"

#include <QtTest>

#include <QTemporaryDir>

// Each private slot runs as one QTest case. A slot ending in _data only fills the rows that the
// slot of the same name reads with QFETCH.
class TestEntryCommands : public QObject
{
    Q_OBJECT

private slots:
    void addInTypeView();
    void addInDestinationView();
    void addSelectsNewFace();
    void startFaceStaysTheSame_data();
    void startFaceStaysTheSame();
    void addRefusedOnMarker();
    void addRefusedAtRowLimit();
    void deleteAsksAboutRow();
    void deleteAnsweredNo();
    void deleteLastEntrySelectsMarker();
    void deleteRefusedSilently_data();
    void deleteRefusedSilently();
    void commitMarkerName();
    void rowEditsRefuseMarkersAndNoEntry_data();
    void rowEditsRefuseMarkersAndNoEntry();
    void pendingName_data();
    void pendingName();
    void insertUndoneWhereItWent();
    void commitRightAfterStart();
    void commitRefusesUnreadableNames_data();
    void commitRefusesUnreadableNames();
    void setDirection();
    void setPictureFromAnotherFolder();
    void setPictureCancelled();
    void setPictureRefusesUnstorableName();
    void setPictureStoresWindowsForm();
    void setPictureNotThere_data();
    void setPictureNotThere();
    void move_data();
    void move();
    void movePastAnIdenticalEntry();
    void addPicturesInOrder();
    void addPicturesRefusesUnstorableNames();
    void addPicturesRefusedOnMarker();
    void addPicturesRowLimit_data();
    void addPicturesRowLimit();
    void editsStayInsideTheCountedSection();
    void countBeyondTheNumberLimit_data();
    void countBeyondTheNumberLimit();
};

namespace {

// Joins every row's stored name with '|', markers included, so a whole table's order can be
// compared as one string, such as "d0|d2|d1|99設定不可|99設定不可".
QString rowNames(const SignTable &table)
{
    QStringList names;
    for (const SignRow &row : table.rows())
        names.append(row.name);
    return names.join(u'|');
}

// Collects every header item from 0 up to HeaderItemCount - 1, so that move() can compare the
// whole header before and after a command.
QStringList headerItems(const SignTable &table)
{
    QStringList items;
    for (int i = 0; i < SignTable::HeaderItemCount; ++i)
        items.append(table.header(i));
    return items;
}

} // namespace

// In the split template the type view gets a second blank entry. So the last type index reads 1
// while the destination one stays 0. The types' marker moves down to row 2, with the destination
// now at row 3.
void TestEntryCommands::addInTypeView()
{
    Editor e(SignTable::splitTemplate(), Section::Types);
    e.commands.add();
    QCOMPARE(e.table().rowCount(), 6);
    QCOMPARE(e.table().header(SignTable::LastTypeIndex), QStringLiteral("1"));
    QCOMPARE(e.table().header(SignTable::LastDestinationIndex), QStringLiteral("0"));
    // entries() lists only the section on view, and shows its end marker as 種別ここまで rather than the
    // 99設定不可 stored in the row.
    QCOMPARE(e.entries(), (QStringList{"00空白", "00空白", "種別ここまで"}));
    QVERIFY(e.table().isMarkerRow(2));
    QCOMPARE(e.table().row(3).name, QStringLiteral("00空白"));
}

// Adding in the destination view puts the new entry at row 3 with the defaults checked below: the
// \shiro.BMP picture and "n" for both direction and conversion. The destination marker moves down
// to row 4.
void TestEntryCommands::addInDestinationView()
{
    Editor e(SignTable::splitTemplate(), Section::Destinations);
    e.commands.add();
    QCOMPARE(e.table().header(SignTable::LastDestinationIndex), QStringLiteral("1"));
    QCOMPARE(e.table().header(SignTable::LastTypeIndex), QStringLiteral("0"));
    QCOMPARE(e.table().rowCount(), 6);
    QCOMPARE(e.table().row(3).name, QStringLiteral("00空白"));
    QCOMPARE(e.table().row(3).image, QStringLiteral("\\shiro.BMP"));
    QCOMPARE(e.table().row(3).direction, QStringLiteral("n"));
    QCOMPARE(e.table().row(3).conversion, QStringLiteral("n"));
    QVERIFY(e.table().isMarkerRow(4));
}

void TestEntryCommands::addSelectsNewFace()
{
    // Three destinations with the start on d2 and d1 selected. The new entry goes in right after
    // the selection, at index 2, and the highlight moves onto it.
    SignTable table = makeTable(false, 0, 3);
    table.setHeader(SignTable::StartDestination, "2");
    Editor e(table, Section::Destinations, 1);
    QVERIFY(e.commands.add());
    QCOMPARE(e.entries(), (QStringList{"d0", "d1", "00空白", "d2", "行先ここまで"}));
    QCOMPARE(e.highlighted(), 2);
    QCOMPARE(e.view.name, QStringLiteral("00空白"));
    // d2 was the start face and still is, one place further down.
    QCOMPARE(e.table().header(SignTable::StartDestination), QStringLiteral("3"));
    // Undone, the entry that was selected is selected again.
    e.document.history().undo();
    QCOMPARE(e.highlighted(), 1);
    QCOMPARE(e.view.name, QStringLiteral("d1"));
}

void TestEntryCommands::startFaceStaysTheSame_data()
{
    QTest::addColumn<bool>("split");
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("op"); // add, delete, up, down, drop (two pictures) or a target view index
    QTest::addColumn<QString>("start"); // the start number of the section on view
    QTest::addColumn<QString>("after");

    // Four entries in each section, named x0 … x3 in the order they stand.
    struct Layout
    {
        const char *name;
        bool split;
        int view;
    };
    for (const Layout &l :
         {Layout{"single", false, 0}, Layout{"split destinations", true, 0}, Layout{"split types", true, 1}}) {
        // Prefixes each row's tag with the layout name and supplies the split and view columns, so
        // each case below only adds selected, op, start and after.
        auto row = [&](const char *what) -> QTestData & {
            return QTest::addRow("%s: %s", l.name, what) << l.split << l.view;
        };
        // With entry 0 selected, the new entry goes in at 1, so the face at 2 moves to 3.
        row("add before the start") << 0 << "add"
                                    << "2"
                                    << "3";
        row("add right behind the start") << 2 << "add"
                                          << "2"
                                          << "2";
        row("add behind the start") << 3 << "add"
                                    << "2"
                                    << "2";
        // Two dropped pictures after entry 1 go in at 2 and 3, pushing the start face from 2 to 4.
        row("drop before the start") << 1 << "drop"
                                     << "2"
                                     << "4";
        row("drop behind the start") << 2 << "drop"
                                     << "2"
                                     << "2";
        row("delete before the start") << 0 << "delete"
                                       << "2"
                                       << "1";
        // Deleting the face that the start number names leaves the start at 0.
        row("delete the start face") << 2 << "delete"
                                     << "2"
                                     << "0";
        row("delete behind the start") << 3 << "delete"
                                       << "2"
                                       << "2";
        row("move the start face down") << 2 << "down"
                                        << "2"
                                        << "3";
        row("move the start face up") << 2 << "up"
                                      << "2"
                                      << "1";
        // An op that is a number is a moveTo target; moving entry 2 to index 0 takes the start
        // number with it.
        row("drag the start face to the top") << 2 << "0"
                                              << "2"
                                              << "0";
        // Entry 1 dragged to index 3 passes the start face, which slides up from 2 to 1.
        row("move an entry from above past the start") << 1 << "3"
                                                       << "2"
                                                       << "1";
        row("move an entry from below past the start") << 3 << "0"
                                                       << "2"
                                                       << "3";
        row("move an entry from above onto the start's place") << 1 << "down"
                                                               << "2"
                                                               << "1";
        row("move an entry from below onto the start's place") << 3 << "up"
                                                               << "2"
                                                               << "3";
        // With the start at 1, moving entry 3 up to index 2 never crosses it, so 1 stays.
        row("move an entry below the start") << 3 << "up"
                                             << "1"
                                             << "1";
        // Numbers that name no entry of the section stay as they are.
        row("beyond the section, add") << 0 << "add"
                                       << "9"
                                       << "9";
        row("beyond the section, delete") << 0 << "delete"
                                          << "9"
                                          << "9";
        row("negative, move") << 0 << "down"
                              << "-1"
                              << "-1";
        row("no digits, add") << 0 << "add"
                              << "x"
                              << "x";
        row("no digits, delete") << 0 << "delete"
                                 << "x"
                                 << "x";
        row("empty, drop") << 0 << "drop"
                           << ""
                           << "";
        // Read as the display program reads it: the leading digits.
        row("digits and more, add") << 0 << "add"
                                    << "2z"
                                    << "3";
    }
}

// The start number of the section on view follows the face it named; the
// other section's stays as it was.
void TestEntryCommands::startFaceStaysTheSame()
{
    QFETCH(bool, split);
    QFETCH(int, view);
    QFETCH(int, selected);
    QFETCH(QString, op);
    QFETCH(QString, start);
    QFETCH(QString, after);

    // Four entries in each section; the single layout gets no types.
    SignTable table = makeTable(split, split ? 4 : 0, 4);
    const Section section = Section(view);
    // item is the start number of the section on view, and other is the start number of the other
    // section. Other is set to "1" so that any change to it shows.
    const int item = view == 1 ? SignTable::StartType : SignTable::StartDestination;
    const int other = view == 1 ? SignTable::StartDestination : SignTable::StartType;
    table.setHeader(item, start);
    table.setHeader(other, "1");
    Editor e(table, section, selected);
    // The one queued yes answers the delete question; the other ops ask nothing.
    e.host.answers = {true};
    if (op == "add")
        e.commands.add();
    else if (op == "delete")
        e.commands.remove();
    else if (op == "up")
        e.commands.moveUp();
    else if (op == "down")
        e.commands.moveDown();
    else if (op == "drop")
        e.commands.addPictures({"/drop/p1.png", "/drop/p2.png"});
    else
        e.commands.moveTo(op.toInt());
    // Every case must actually change the table, so an unchanged start number never passes just
    // because the command did nothing.
    QVERIFY(e.table() != table);
    QCOMPARE(e.table().header(item), after);
    QCOMPARE(e.table().header(other), QStringLiteral("1"));
}

void TestEntryCommands::addRefusedOnMarker()
{
    // In the split template's destination view, index 1 is the end marker. Adding there changes
    // nothing and gives no notice.
    Editor e(SignTable::splitTemplate(), Section::Destinations, 1);
    const SignTable before = e.table();
    e.commands.add();
    QCOMPARE(e.table(), before);
    QVERIFY(e.host.notices.isEmpty());
}

void TestEntryCommands::addRefusedAtRowLimit()
{
    // 40 types, a marker, 158 destinations and two more markers make the 201 rows. This follows
    // the row order that move_data expects from makeTable.
    Editor e(makeTable(true, 40, 158)); // 201 rows
    QCOMPARE(e.table().rowCount(), SignTable::MaxRows);
    const SignTable before = e.table();
    e.commands.add();
    QCOMPARE(e.table(), before);
    QCOMPARE(e.host.notices.size(), 1);
    // The refusal notice names the row limit.
    QVERIFY(e.host.notices.first().contains("201"));
}

void TestEntryCommands::deleteAsksAboutRow()
{
    // The rows are t0, t1, a marker, d0, d1, d2 and two markers, so d2 stands at table row 5.
    SignTable table = makeTable(true, 2, 3);
    table.setHeader(SignTable::StartDestination, "1");
    table.setHeader(SignTable::StartType, "1");
    Editor e(table, Section::Destinations, 2);
    e.host.answers = {true};
    e.commands.remove();
    QCOMPARE(e.host.questions.size(), 1);
    QCOMPARE(e.host.questions.first().title, QStringLiteral("削除"));
    // The question names the table row (5), not the index in the view (2).
    QCOMPARE(e.host.questions.first().text, QStringLiteral("5行目「d2」のデータを完全に削除します。よろしいですか？"));
    // Two destinations are left, so the last destination index drops from 2 to 1 and the row count
    // from 8 to 7.
    QCOMPARE(e.table().header(SignTable::LastDestinationIndex), QStringLiteral("1"));
    // The start face stood before the deleted entry and stays the start.
    QCOMPARE(e.table().header(SignTable::StartDestination), QStringLiteral("1"));
    QCOMPARE(e.table().header(SignTable::StartType), QStringLiteral("1"));
    QCOMPARE(e.table().rowCount(), 7);

    // In the type view the type count and start number change instead.
    e.switchView(); // the types, the first one selected
    e.host.answers = {true};
    e.commands.remove();
    QCOMPARE(e.host.questions.last().text, QStringLiteral("0行目「t0」のデータを完全に削除します。よろしいですか？"));
    QCOMPARE(e.table().header(SignTable::LastTypeIndex), QStringLiteral("0"));
    QCOMPARE(e.table().header(SignTable::StartType), QStringLiteral("0"));
    QCOMPARE(e.entries(), (QStringList{"t1", "種別ここまで"}));
    QCOMPARE(e.highlighted(), 0);
}

void TestEntryCommands::deleteAnsweredNo()
{
    Editor e(makeTable(false, 0, 3), Section::Destinations, 1);
    const SignTable before = e.table();
    // Answering no leaves the table untouched, though the question is still asked once.
    e.host.answers = {false};
    e.commands.remove();
    QCOMPARE(e.host.questions.size(), 1);
    QCOMPARE(e.table(), before);
}

void TestEntryCommands::deleteLastEntrySelectsMarker()
{
    // Deleting the last of two destinations leaves the highlight on the marker, now at index 1. A
    // marker cannot be edited, so editing is off.
    Editor e(makeTable(false, 0, 2), Section::Destinations, 1);
    e.host.answers = {true};
    e.commands.remove();
    QCOMPARE(e.entries(), (QStringList{"d0", "行先ここまで"}));
    QCOMPARE(e.highlighted(), 1);
    QVERIFY(!e.view.editingEnabled);
}

void TestEntryCommands::deleteRefusedSilently_data()
{
    QTest::addColumn<SignTable>("table");
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("index");

    // Each section must keep at least one entry, and the marker can never be deleted. So these
    // four cases ask no question and change nothing.
    QTest::newRow("only destination, split") << SignTable::splitTemplate() << 0 << 0;
    QTest::newRow("only type") << SignTable::splitTemplate() << 1 << 0;
    QTest::newRow("only destination, single") << SignTable::singleTemplate() << 0 << 0;
    // In a table of three destinations, index 3 is the end marker.
    QTest::newRow("marker") << makeTable(false, 0, 3) << 0 << 3;
}

void TestEntryCommands::deleteRefusedSilently()
{
    QFETCH(SignTable, table);
    QFETCH(int, view);
    QFETCH(int, index);

    Editor e(table, Section(view), index);
    e.host.answers = {true};
    e.commands.remove();
    QVERIFY(e.host.questions.isEmpty());
    QCOMPARE(e.table(), table);
}

// A marker's name would end the section at the entry, which could then
// never be renamed or deleted.
void TestEntryCommands::commitMarkerName()
{
    // Both marker spellings are refused. The entry keeps its name and stays editable, and one
    // notice quotes the rejected text.
    for (const QString &name : {QStringLiteral("99設定不可"), QStringLiteral("設定不可")}) {
        Editor e(makeTable(false, 0, 2), Section::Destinations, 1);
        const SignTable before = e.table();
        e.commitName(name);
        QCOMPARE(e.table(), before);
        QCOMPARE(e.entries().at(1), QStringLiteral("d1"));
        QVERIFY(e.view.editingEnabled);
        QCOMPARE(e.host.notices.size(), 1);
        QVERIFY(e.host.notices.first().contains("設定不可"));
    }
}

void TestEntryCommands::rowEditsRefuseMarkersAndNoEntry_data()
{
    QTest::addColumn<int>("destinations"); // entries in a single table
    QTest::addColumn<int>("selected");

    QTest::newRow("end marker selected") << 2 << 2;
    // -1 stands for a table whose rows are all cleared. Selecting index 0 then points at no row.
    QTest::newRow("table without rows") << -1 << 0;
}

// The commands themselves refuse a row that is no entry, whatever the
// buttons show: a key, a menu or a script gets no further.
void TestEntryCommands::rowEditsRefuseMarkersAndNoEntry()
{
    QFETCH(int, destinations);
    QFETCH(int, selected);

    // qMax keeps the count passed to makeTable from going below zero; clearRows then empties the
    // table for the -1 case.
    SignTable table = makeTable(false, 0, qMax(0, destinations));
    if (destinations < 0)
        table.clearRows();
    Editor e(table, Section::Destinations, selected);
    // A choice is queued so that any call to the chooser would be recorded in chooserCalls.
    e.host.choices = {"/elsewhere/a.png"};
    QVERIFY(!e.commitName("01x"));
    // Settling the typed name must either fail or leave nothing pending, so no name waits to be
    // stored on a non-entry.
    QVERIFY(!e.typedName.settle() || !e.typedName.isPending());
    e.commands.setDirection(2);
    e.commands.setPicture();
    QCOMPARE(e.table(), table);
    // No step reaches the undo history, and no notice is shown, since these refusals are silent.
    QCOMPARE(e.document.history().count(), 0);
    QVERIFY(e.host.notices.isEmpty());
    QCOMPARE(e.host.chooserCalls.size(), 0);
}

void TestEntryCommands::pendingName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("committed"); // settling lets the user go on
    QTest::addColumn<QString>("stored");

    // Text equal to the stored name is not pending. Text that differs is pending and is stored
    // when it settles.
    QTest::newRow("as stored") << "01東～京" << false << true << "01東～京";
    QTest::newRow("a new name") << "01東京駅" << true << true << "01東京駅";
    // Stored in Windows's form (the wave dash as the full-width tilde),
    // which is the name already there.
    QTest::newRow("same name in another form") << QStringLiteral("01東\u301C京") << false << true << "01東～京";
    // A marker name and a trailing blank stay pending while typed. Settling then refuses them and
    // keeps the old name.
    QTest::newRow("a marker name") << "01設定不可" << true << false << "01東～京";
    QTest::newRow("blank at the end") << "01x " << true << false << "01東～京";
}

void TestEntryCommands::pendingName()
{
    QFETCH(QString, typed);
    QFETCH(bool, pending);
    QFETCH(bool, committed);
    QFETCH(QString, stored);

    // Row 0 is given a name with a full-width tilde, so the wave-dash case can match it after
    // conversion.
    SignTable table = makeTable(false, 0, 2);
    table.setRowField(0, &SignRow::name, QStringLiteral("01東～京"));
    Editor e(table);
    // setText only marks the name pending. problem() reports a refusal early without raising a
    // notice; settle() stores the name or raises the one notice.
    e.typedName.setText(typed);
    QCOMPARE(e.typedName.isPending(), pending);
    QCOMPARE(e.typedName.problem().isEmpty(), committed);
    QVERIFY(e.host.notices.isEmpty());
    QCOMPARE(e.typedName.settle(), committed);
    QCOMPARE(e.table().row(0).name, stored);
    // There is an undo step only when the stored name differs from the original. That is the "a
    // new name" case alone.
    QCOMPARE(e.document.history().count(), stored == table.row(0).name ? 0 : 1);
    QCOMPARE(e.host.notices.size(), committed ? 0 : 1);
    if (e.document.history().count() == 1)
        QCOMPARE(e.document.history().undoText(), QStringLiteral("名前の変更"));
}

// A file whose counts point past its last row: the entries go in at the
// table's end, and undo takes out those same rows.
void TestEntryCommands::insertUndoneWhereItWent()
{
    // The destination count claims index 9 while only two destinations exist.
    SignTable table = makeTable(false, 0, 2);
    table.setHeader(SignTable::LastDestinationIndex, "9");
    Editor e(table, Section::Destinations, 0);
    // InsertEntries is pushed directly at position 8, past the last row, with two new entries and
    // the first of them selected.
    e.document.push(new InsertEntries(e.document, "データ追加", 8, {SignRow::newEntry(), SignRow::newEntry()},
                                      EntrySelection::one(8)));
    QCOMPARE(e.table().rowCount(), table.rowCount() + 2);
    e.document.history().undo();
    // Undo must restore the exact table, removing the rows where they really went; redo adds them
    // again.
    QCOMPARE(e.table(), table);
    e.document.history().redo();
    QCOMPARE(e.table().rowCount(), table.rowCount() + 2);
}

void TestEntryCommands::commitRightAfterStart()
{
    // The window starts with the first entry shown; 決定 then stores the
    // name on view, never a blank the user did not see.
    Editor e(SignTable::startupTable());
    e.commitName(e.view.name);
    QCOMPARE(e.table(), SignTable::startupTable());
    QCOMPARE(e.entries().at(0), QStringLiteral("00空白"));
    QCOMPARE(e.highlighted(), 0);
    QVERIFY(e.host.notices.isEmpty());
    QVERIFY(!e.document.history().canUndo());
}

void TestEntryCommands::commitRefusesUnreadableNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored"); // empty when refused

    QTest::newRow("comma") << "00a,b"
                           << "";
    QTest::newRow("double quote") << "00\"a\""
                                  << "";
    QTest::newRow("line feed") << "00a\nb"
                               << "";
    QTest::newRow("carriage return") << "00a\rb"
                                     << "";
    QTest::newRow("leading blank") << " 00a"
                                   << "";
    QTest::newRow("trailing blank") << "00a "
                                    << "";
    QTest::newRow("trailing tab") << "00a\t"
                                  << "";
    // Any Unicode space or control character at either end.
    QTest::newRow("trailing full-width blank") << "01中央駅　"
                                               << "";
    QTest::newRow("leading no-break space") << QString::fromUtf8("\u00a001a") << "";
    QTest::newRow("trailing control character") << QString::fromUtf8("01a\u0007") << "";
    QTest::newRow("marker name") << "99設定不可"
                                 << "";
    QTest::newRow("outside CP932") << QString::fromUtf8("00駅😀") << "";
    // Written in the bytes of № (87 82), it would read back as №.
    QTest::newRow("held one way only") << QStringLiteral("00駅\uF86F") << "";
    QTest::newRow("empty") << ""
                           << "";
    // CP932 characters, including the full-width tilde and half-width kana, are stored as typed.
    QTest::newRow("CP932 characters") << "00髙島屋～①ｶﾅ"
                                      << "00髙島屋～①ｶﾅ";
    QTest::newRow("inner blank") << "00a b"
                                 << "00a b";
    QTest::newRow("full-width blank") << "00　a"
                                      << "00　a";
    // Linux input methods type these where Windows has other characters.
    QTest::newRow("wave dash U+301C") << QString::fromUtf8("00〜") << QString::fromUtf8("00～");
    QTest::newRow("JIS forms") << QString::fromUtf8("00東京〜新宿−‖—¢£¬¥‾")
                               << QString::fromUtf8("00東京～新宿－∥―￠￡￢\\~");
}

void TestEntryCommands::commitRefusesUnreadableNames()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);

    Editor e(makeTable(false, 0, 2), Section::Destinations, 0);
    e.commitName(name);
    // An empty name is accepted and stored as empty; any other empty stored value means the name
    // was refused.
    const bool accepted = !stored.isEmpty() || name.isEmpty();
    // A refused name leaves the row, the entry list and the view all showing d0, with one notice.
    QCOMPARE(e.table().row(0).name, accepted ? stored : QStringLiteral("d0"));
    QCOMPARE(e.entries().at(0), accepted ? stored : QStringLiteral("d0"));
    QCOMPARE(e.view.name, accepted ? stored : QStringLiteral("d0"));
    QCOMPARE(e.host.notices.size(), accepted ? 0 : 1);
}

void TestEntryCommands::setDirection()
{
    // The rows are t0, a marker, d0 and d1, so the selected destination d1 is table row 3.
    Editor e(makeTable(true, 1, 2), Section::Destinations, 1);
    // Direction 3 is stored as "down" and shown in the view as 下り.
    e.commands.setDirection(3);
    QCOMPARE(e.table().row(3).direction, QStringLiteral("down"));
    QCOMPARE(e.view.direction, QStringLiteral("下り"));
    // An index of -1 is ignored, and the stored direction stays as it was.
    e.commands.setDirection(-1);
    QCOMPARE(e.table().row(3).direction, QStringLiteral("down"));
}

void TestEntryCommands::setPictureFromAnotherFolder()
{
    Editor e(makeTable(true, 1, 2), Section::Destinations, 1);
    // Marking the document saved gives the chooser its starting folder.
    e.document.markSaved("/data/signs/sign.madt", "/data/signs");
    e.host.choices = {QStringLiteral("/elsewhere/pictures/kyuko.png")};
    e.host.answers = {true}; // record it, though it is not there
    e.commands.setPicture();
    QCOMPARE(e.host.chooserCalls.size(), 1);
    QCOMPARE(e.host.chooserCalls.first().chooser, Host::Chooser::Picture);
    QCOMPARE(e.host.chooserCalls.first().startFolder, QStringLiteral("/data/signs"));
    QVERIFY(!e.host.chooserCalls.first().save);
    // Only the file name is stored, behind a backslash; the chooser's folder is dropped.
    QCOMPARE(e.view.picture, QStringLiteral("\\kyuko.png"));
    QCOMPARE(e.table().row(3).image, QStringLiteral("\\kyuko.png"));
    // After a choice, the host's current folder becomes the folder of the chosen picture.
    QCOMPARE(e.host.currentFolder(), QStringLiteral("/elsewhere/pictures"));
}

void TestEntryCommands::setPictureCancelled()
{
    Editor e(makeTable(false, 0, 2));
    const SignTable before = e.table();
    // No choice is queued, so the chooser comes back empty, as on cancel. The table and the shown
    // picture stay as they were.
    e.commands.setPicture();
    QCOMPARE(e.table(), before);
    QCOMPARE(e.view.picture, QStringLiteral("\\d0.bmp"));
}

void TestEntryCommands::setPictureRefusesUnstorableName()
{
    Editor e(makeTable(false, 0, 2));
    const SignTable before = e.table();
    // Refused in turn: a comma, a character outside CP932, a yen sign and a backslash. Each gives
    // its own notice, and none reaches the question about a missing file.
    e.host.choices = {QStringLiteral("/p/a,b.png"), QString::fromUtf8("/p/😀.png"), QString::fromUtf8("/p/a¥b.png"),
                      QStringLiteral("/p/a\\b.png")};
    for (int i = 0; i < 4; ++i)
        e.commands.setPicture();
    QCOMPARE(e.table(), before);
    QCOMPARE(e.view.picture, QStringLiteral("\\d0.bmp"));
    QCOMPARE(e.host.notices.size(), 4);
    QVERIFY(e.host.questions.isEmpty());
}

void TestEntryCommands::setPictureStoresWindowsForm()
{
    Editor e(makeTable(false, 0, 2));
    // The wave dash in a picture's file name is stored in the same Windows form as in names.
    e.host.choices = {QString::fromUtf8("/p/東京〜新宿.png")};
    e.host.answers = {true}; // record it, though it is not there
    e.commands.setPicture();
    QCOMPARE(e.table().row(0).image, QString::fromUtf8("\\東京～新宿.png"));
    QCOMPARE(e.view.picture, QString::fromUtf8("\\東京～新宿.png"));
}

void TestEntryCommands::setPictureNotThere_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("recorded all the same") << true;
    QTest::newRow("not recorded") << false;
}

// A file name typed into the chooser that names no file is stored only when
// the user says so: one question for the whole block, いいえ the default.
void TestEntryCommands::setPictureNotThere()
{
    QFETCH(bool, answer);

    QTemporaryDir dir;
    Editor e(makeTable(false, 0, 3));
    e.document.markSaved(dir.filePath("a.madt"), dir.path());
    // Entries 0 and 1 are selected, so the picture goes to both rows while row 2 keeps \d2.bmp.
    e.document.select(EntrySelection::range(0, 1, 0));
    const SignTable before = e.table();
    e.host.choices = {dir.filePath("x.bmp")};
    e.host.answers = {answer};
    e.commands.setPicture();
    QCOMPARE(e.host.questions.size(), 1);
    QCOMPARE(e.host.questions.constFirst().title, QStringLiteral("画像"));
    QCOMPARE(e.host.questions.constFirst().text, QStringLiteral("画像「x.bmp」はありません。このまま記録しますか？"));
    // The question defaults to No, and nothing is noted besides the question.
    QCOMPARE(e.host.questions.constFirst().preset, Host::Preset::No);
    QVERIFY(e.host.notices.isEmpty());
    if (!answer) {
        QCOMPARE(e.table(), before);
        QCOMPARE(e.document.history().count(), 0);
        return;
    }
    QCOMPARE(e.table().row(0).image, QStringLiteral("\\x.bmp"));
    QCOMPARE(e.table().row(1).image, QStringLiteral("\\x.bmp"));
    QCOMPARE(e.table().row(2).image, QStringLiteral("\\d2.bmp"));

    // A file that is there is taken without the question.
    QFile file(dir.filePath("y.bmp"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    e.host.choices = {file.fileName()};
    e.commands.setPicture();
    QCOMPARE(e.host.questions.size(), 1);
    QCOMPARE(e.table().row(0).image, QStringLiteral("\\y.bmp"));
}

void TestEntryCommands::move_data()
{
    QTest::addColumn<bool>("split");
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("op"); // "up", "down" or a target view index
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("selectedAfter");

    // The expected rows are built from makeTable(true, 3, 3): three types, their marker, three
    // destinations and two markers.
    const QString types = "t0|t1|t2|99設定不可|";
    const QString ends = "|99設定不可|99設定不可";
    QTest::newRow("destination down") << true << 0 << 0 << "down" << types + "d1|d0|d2" + ends << 1;
    QTest::newRow("destination up") << true << 0 << 2 << "up" << types + "d0|d2|d1" + ends << 1;
    QTest::newRow("first up does nothing") << true << 0 << 0 << "up" << types + "d0|d1|d2" + ends << 0;
    QTest::newRow("last down stays before the marker") << true << 0 << 2 << "down" << types + "d0|d1|d2" + ends << 2;
    QTest::newRow("the marker never moves") << true << 0 << 3 << "up" << types + "d0|d1|d2" + ends << 3;
    QTest::newRow("type down") << true << 1 << 0 << "down"
                               << "t1|t0|t2|99設定不可|d0|d1|d2" + ends << 1;
    QTest::newRow("last type down stays before the marker")
        << true << 1 << 2 << "down" << types + "d0|d1|d2" + ends << 2;
    // moveTo targets are clamped to the section. 10 ends at the last entry (index 2), and -5 ends
    // at index 0.
    QTest::newRow("dragged past the end stops at the last entry")
        << true << 0 << 0 << "10" << types + "d1|d2|d0" + ends << 2;
    QTest::newRow("dragged above the start") << true << 0 << 2 << "-5" << types + "d2|d0|d1" + ends << 0;
    // Dragging t0 onto the marker's index 3 stops at index 2, just before the marker.
    QTest::newRow("dragged onto the marker") << true << 1 << 0 << "3"
                                             << "t1|t2|t0|99設定不可|d0|d1|d2" + ends << 2;
    // In the single layout, with no types, d1 moved down swaps with d2 and ends at index 2.
    QTest::newRow("single layout") << false << 0 << 1 << "down"
                                   << "d0|d2|d1" + ends << 2;
}

// The entry moves inside its section only; the other section, the markers
// and the counts stay, and the moved entry stays selected with its fields.
void TestEntryCommands::move()
{
    QFETCH(bool, split);
    QFETCH(int, view);
    QFETCH(int, selected);
    QFETCH(QString, op);
    QFETCH(QString, rows);
    QFETCH(int, selectedAfter);

    // Three entries per section, and no types in the single layout.
    Editor e(makeTable(split, split ? 3 : 0, 3), Section(view), selected);
    const QString name = e.view.name;
    // The text the entry list shows for the moved entry, checked again at its new index.
    const QString shown = e.entries().at(selected);
    // The start numbers follow their faces (startFaceStaysTheSame); the
    // counts and the rest stay.
    QStringList header = headerItems(e.table());
    header[SignTable::StartDestination] = header[SignTable::StartType] = "*";
    if (op == "up")
        e.commands.moveUp();
    else if (op == "down")
        e.commands.moveDown();
    else
        e.commands.moveTo(op.toInt());
    QCOMPARE(rowNames(e.table()), rows);
    QStringList headerAfter = headerItems(e.table());
    headerAfter[SignTable::StartDestination] = headerAfter[SignTable::StartType] = "*";
    QCOMPARE(headerAfter, header);
    QCOMPARE(e.selected(), selectedAfter);
    QCOMPARE(e.highlighted(), selectedAfter);
    QCOMPARE(e.view.name, name);
    QCOMPARE(e.entries().at(selectedAfter), shown);
    // The whole row moves, picture and all.
    const int row = e.document.rowOf(selectedAfter);
    QCOMPARE(e.table().row(row).name, e.view.name);
    QCOMPARE(e.table().row(row).image, e.view.picture);
}

// Past an entry just like it, Ctrl+Up or Down changes no row and records
// no step, yet the highlight goes on with the keys.
void TestEntryCommands::movePastAnIdenticalEntry()
{
    SignTable table = makeTable(false, 0, 3);
    // Row 1 is made a copy of row 0, name and picture, so a swap between them changes no row.
    table.setRowField(1, &SignRow::name, QStringLiteral("d0"));
    table.setRowField(1, &SignRow::image, QStringLiteral("\\d0.bmp"));
    // The start face elsewhere: it follows its face, which is a change.
    table.setHeader(SignTable::StartDestination, QStringLiteral("2"));
    Editor e(table);
    const SignTable before = e.table();
    e.commands.moveDown();
    QCOMPARE(e.highlighted(), 1);
    // The document's current selection follows the highlight to index 1 even though nothing was
    // recorded.
    QCOMPARE(e.document.selection().current, 1);
    e.commands.moveUp();
    QCOMPARE(e.highlighted(), 0);
    QCOMPARE(e.table(), before);
    QCOMPARE(e.document.history().count(), 0);
}

void TestEntryCommands::addPicturesInOrder()
{
    // The rows are t0, a marker, d0, d1, d2 and two markers. The drop goes in right after the
    // selected d1.
    Editor e(makeTable(true, 1, 3), Section::Destinations, 1);
    // The entries go in by name order, not the order given, and each folder is ignored. Names drop
    // only the last suffix, so 02大阪.v2.jpg becomes 02大阪.v2.
    e.commands.addPictures({"/drop/03京都.png", "/elsewhere/01東京.bmp", "/drop/02大阪.v2.jpg"});
    QCOMPARE(rowNames(e.table()),
             QStringLiteral("t0|99設定不可|d0|d1|01東京|02大阪.v2|03京都|d2|99設定不可|99設定不可"));
    // Three new destinations raise the last destination index from 2 to 5; the type count stays.
    QCOMPARE(e.table().header(SignTable::LastDestinationIndex), QStringLiteral("5"));
    QCOMPARE(e.table().header(SignTable::LastTypeIndex), QStringLiteral("0"));
    // Each image keeps the full file name, suffix included, behind a backslash.
    QCOMPARE(e.table().row(4).image, QStringLiteral("\\01東京.bmp"));
    QCOMPARE(e.table().row(5).image, QStringLiteral("\\02大阪.v2.jpg"));
    QCOMPARE(e.table().row(6).direction, QStringLiteral("n"));
    QCOMPARE(e.table().row(6).conversion, QStringLiteral("n"));
    // As after Add, the entry that was selected stays selected.
    QCOMPARE(e.highlighted(), 1);
    QCOMPARE(e.view.name, QStringLiteral("d1"));
    QVERIFY(e.host.notices.isEmpty());

    // In the type view the type count rises.
    e.switchView(); // the types, the first one selected
    // Dropped on t0 in the type view, the new entry goes in after it and the type count rises to
    // 1.
    e.commands.addPictures({"/drop/10快速.png"});
    QCOMPARE(e.entries(), (QStringList{"t0", "10快速", "種別ここまで"}));
    QCOMPARE(e.table().header(SignTable::LastTypeIndex), QStringLiteral("1"));
    QCOMPARE(e.table().header(SignTable::LastDestinationIndex), QStringLiteral("5"));
}

void TestEntryCommands::addPicturesRefusesUnstorableNames()
{
    Editor e(makeTable(false, 0, 1));
    // Six files: 01ok and the wave-dash name are taken, the latter converted. The comma, the
    // marker name, the emoji and the trailing blank are left out.
    e.commands.addPictures({"/p/02a,b.png", "/p/01ok.png", "/p/99設定不可.png", QString::fromUtf8("/p/03😀.png"),
                            "/p/04 .png", QString::fromUtf8("/p/05東京〜新宿.png")});
    QCOMPARE(rowNames(e.table()), QString::fromUtf8("d0|01ok|05東京～新宿|99設定不可|99設定不可"));
    QCOMPARE(e.table().row(2).image, QString::fromUtf8("\\05東京～新宿.png"));
    // Two entries are added, so the last destination index goes from 0 to 2.
    QCOMPARE(e.table().header(SignTable::LastDestinationIndex), QStringLiteral("2"));
    // One notice names every file left out.
    QCOMPARE(e.host.notices.size(), 1);
    for (const char *file : {"02a,b.png", "99設定不可.png", "03😀.png", "04 .png"})
        QVERIFY2(e.host.notices.first().contains(QString::fromUtf8(file)), file);
    QVERIFY(!e.host.notices.first().contains("01ok"));
}

void TestEntryCommands::addPicturesRefusedOnMarker()
{
    // Index 2 is the end marker of two destinations. A drop there does nothing and raises no
    // notice.
    Editor e(makeTable(false, 0, 2), Section::Destinations, 2);
    const SignTable before = e.table();
    e.commands.addPictures({"/p/01a.png"});
    QCOMPARE(e.table(), before);
    QVERIFY(e.host.notices.isEmpty());
}

void TestEntryCommands::addPicturesRowLimit_data()
{
    QTest::addColumn<int>("dropped");
    QTest::addColumn<bool>("added");

    // 196 rows: five more fit.
    QTest::newRow("up to the limit") << 5 << true;
    QTest::newRow("one beyond") << 6 << false;
}

void TestEntryCommands::addPicturesRowLimit()
{
    QFETCH(int, dropped);
    QFETCH(bool, added);

    // 40 types, a marker, 153 destinations and two markers make 196 rows.
    Editor e(makeTable(true, 40, 153));
    QCOMPARE(e.table().rowCount(), 196);
    const SignTable before = e.table();
    QStringList paths;
    for (int i = 0; i < dropped; ++i)
        paths.append(QString("/p/%1.png").arg(i, 2, 10, QChar('0')));
    e.commands.addPictures(paths);
    if (added) {
        QCOMPARE(e.table().rowCount(), SignTable::MaxRows);
        QVERIFY(e.host.notices.isEmpty());
    } else {
        // Six files exceed the room left by one, and none of them is added. The notice names the
        // 201-row limit and that five more would fit.
        QCOMPARE(e.table(), before);
        QCOMPARE(e.host.notices.size(), 1);
        QVERIFY(e.host.notices.first().contains(QStringLiteral("201行")));
        QVERIFY(e.host.notices.first().contains(QStringLiteral("あと5件")));
    }
}

// A file whose type count says two entries where it has one and its end
// marker: what the list shows of a section, and what edits reach, is what
// the counts say, not where a row is named as a marker.
void TestEntryCommands::editsStayInsideTheCountedSection()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("type-count.madt");
    // The data file is copied into a temporary folder and read from there.
    QVERIFY(QFile::copy(MAKUEDIT_TEST_DATA "/check/type-count.madt", path));
    SignTable table;
    QString error;
    QCOMPARE(MadtFile::read(path, table, &error), MadtFile::Read);
    QCOMPARE(table.header(SignTable::LastTypeIndex), QStringLiteral("1"));

    Editor e(table, Section::Types);
    // The first destination stands where the count puts the types' end.
    QCOMPARE(e.entries(), (QStringList{"00普通", "種別ここまで", "種別ここまで"}));
    // The queued yes answers the delete question.
    e.host.answers.push_back(true);
    e.commands.remove();
    QCOMPARE(e.table().header(SignTable::LastTypeIndex), QStringLiteral("0"));
    QCOMPARE(e.entries(), (QStringList{"種別ここまで", "種別ここまで"}));
    // Index 1 now shows a marker label, though the row there is the destination 00東京. Editing
    // stays off because it lies beyond the counted types.
    e.select(1);
    QVERIFY(!e.view.editingEnabled);
    QCOMPARE(e.view.name, QStringLiteral("00東京"));

    // Nothing is added behind the end, nor moved past it.
    const SignTable before = e.table();
    // Add and drop on the counted end are refused without a notice.
    e.commands.add();
    e.commands.addPictures({"/p/01a.png"});
    // A start type of 1 is set through an undo step, so a move would have a start number to
    // change. started is the table before any move.
    e.document.push(new ChangeHeaderItems(e.document, QStringLiteral("全体の設定"), {{SignTable::StartType, "1"}}));
    const SignTable started = e.table();
    e.commands.moveDown();
    e.commands.moveUp();
    e.commands.moveTo(0);
    QCOMPARE(e.table(), started);
    QCOMPARE(rowNames(e.table()), rowNames(before));
    QCOMPARE(e.table().header(SignTable::LastTypeIndex), QStringLiteral("0"));
    QVERIFY(e.host.notices.isEmpty());

    // An entry next to a counted end that is no marker moves up to it, not
    // past it; entries added go in before it.
    SignTable destinations = makeTable(false, 0, 3);
    // The count ends the destinations at d1, so d2 stands where the section's end is counted.
    destinations.setHeader(SignTable::LastDestinationIndex, "1");
    Editor d(destinations, Section::Destinations, 1);
    QCOMPARE(d.entries(), (QStringList{"d0", "d1", "行先ここまで"}));
    d.commands.moveDown();
    // moveDown and moveTo(5) leave d1 where it is instead of carrying it past d2.
    d.commands.moveTo(5);
    QCOMPARE(rowNames(d.table()), QStringLiteral("d0|d1|d2|99設定不可|99設定不可"));
    // The dropped picture goes in before d2, and the count rises to 2.
    d.commands.addPictures({"/p/01a.png"});
    QCOMPARE(d.entries(), (QStringList{"d0", "d1", "01a", "行先ここまで"}));
    QCOMPARE(d.table().header(SignTable::LastDestinationIndex), QStringLiteral("2"));
}

void TestEntryCommands::countBeyondTheNumberLimit_data()
{
    QTest::addColumn<QString>("op"); // add, delete or drop
    QTest::newRow("add") << "add";
    QTest::newRow("delete") << "delete";
    QTest::newRow("drop") << "drop";
}

// A count read as the limit of numbers is not known; it is never written
// as another number: the section refuses adds and deletes and says why,
// the other section goes on as ever.
void TestEntryCommands::countBeyondTheNumberLimit()
{
    QFETCH(QString, op);
    // A count too large to hold as a number.
    const QString huge = QStringLiteral("99999999999999999999");
    SignTable table = makeTable(true, 2, 2);
    table.setHeader(SignTable::LastDestinationIndex, huge);
    Editor e(table, Section::Destinations);
    QCOMPARE(e.entries().first(), QStringLiteral("d0"));
    // Each run queues one more yes answer, so a delete in the second run still has an answer.
    auto run = [&] {
        e.host.answers.push_back(true);
        if (op == "add")
            e.commands.add();
        else if (op == "delete")
            e.commands.remove();
        else
            e.commands.addPictures({"/p/01a.png"});
    };
    // In the destination view every op is refused before any question. One notice quotes the count
    // as written.
    run();
    QCOMPARE(e.table(), table);
    QCOMPARE(e.host.questions.size(), 0);
    QCOMPARE(e.host.notices.size(), 1);
    QVERIFY2(e.host.notices.first().contains(QStringLiteral("行先の最後の番号「%1」").arg(huge)),
             qPrintable(e.host.notices.first()));

    // The type view works as usual: add and drop raise the type count from 1 to 2, and delete
    // lowers it to 0. The huge destination count is left as written, and no second notice appears.
    e.switchView();
    run();
    QCOMPARE(e.table().header(SignTable::LastTypeIndex), op == "delete" ? QStringLiteral("0") : "2");
    QCOMPARE(e.table().header(SignTable::LastDestinationIndex), huge);
    QCOMPARE(e.host.notices.size(), 1);
}

// QTEST_APPLESS_MAIN runs the cases without creating an application object. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_APPLESS_MAIN(TestEntryCommands)
#include "tst_entrycommands.moc"
