/*
 * Tests the sign editor's entry list: what shows at start, how list positions map to table rows in
 * each section, the texts listed with their end markers, and how selecting an entry fills the
 * fields of the fake view. Most tests build an Editor from the fixture around a table from
 * makeTable or a template. They then act through select, switchView, document.select or the
 * commands, and read back the entries, the highlights, the document's selection and the view's
 * fields. Later tests feed selections that are out of range or empty, a table with no rows, and
 * header counts that disagree with the rows, and check that the list and selection stay inside the
 * table.
 */
#include "editor/editorfixture.h"
#include "editor/tables.h"

#include <QtTest>

class TestEntryList : public QObject
{
    Q_OBJECT

private slots:
    void startShowsFirstEntry();
    void rowMapping_data();
    void rowMapping();
    void sectionTexts_data();
    void sectionTexts();
    void selectShowsFields();
    void selectMarkerDisablesEditing();
    void unknownDirectionShowsItsCode();
    void viewSwitch();
    void selectionStaysInsideTheList();
    void noRowsShowsNoEntry();
    void countsNotMatchingRows_data();
    void countsNotMatchingRows();
};

// Builds the document, model and fields by hand rather than through Editor, so refresh must run
// before the view's fields hold anything.
void TestEntryList::startShowsFirstEntry()
{
    Document document;
    FakeView view;
    EntryListModel model(document);
    EntryFields fields(document, view);
    fields.refresh();
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(0).data().toString(), QStringLiteral("00空白"));
    QCOMPARE(model.index(1).data().toString(), QStringLiteral("行先ここまで"));
    QCOMPARE(model.selectionModel()->selectedRows(), QModelIndexList{model.index(0)});
    QCOMPARE(model.selectionModel()->currentIndex(), model.index(0));
    QCOMPARE(view.name, QStringLiteral("00空白"));
    QCOMPARE(view.picture, QStringLiteral("\\shiro.BMP"));
    QCOMPARE(view.direction, QStringLiteral("設定なし"));
    QCOMPARE(view.directionCode, 0);
    QVERIFY(view.editingEnabled);
    QVERIFY(view.nameEditable);
    QCOMPARE(document.selectedRows(), QList<int>{2}); // the first destination entry of the startup table
}

void TestEntryList::rowMapping_data()
{
    QTest::addColumn<SignTable>("table");
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("row");

    // makeTable(true, 3, 2) lays out types in rows 0 to 2 and their end marker in row 3, so the
    // first destination lands in row 4 and the second in row 5.
    QTest::newRow("split destinations, N5 = 2") << makeTable(true, 3, 2) << 0 << 0 << 4;
    QTest::newRow("split destinations, second") << makeTable(true, 3, 2) << 0 << 1 << 5;
    QTest::newRow("split types") << makeTable(true, 3, 2) << 1 << 0 << 0;
    // With no split there are no type rows ahead, so list position 2 is table row 2.
    QTest::newRow("single") << makeTable(false, 0, 3) << 0 << 2 << 2;
}

void TestEntryList::rowMapping()
{
    QFETCH(SignTable, table);
    QFETCH(int, view);
    QFETCH(int, index);
    QFETCH(int, row);

    // The int is cast to Section; the data rows use 0 for the destination list and 1 for the type
    // list.
    Editor e(table, Section(view));
    QCOMPARE(e.document.rowOf(index), row);
}

void TestEntryList::sectionTexts_data()
{
    QTest::addColumn<SignTable>("table");
    QTest::addColumn<int>("view");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("split types, N5 = 1") << makeTable(true, 2, 1) << 1 << QStringList{"t0", "t1", "種別ここまで"};
    QTest::newRow("split destinations") << makeTable(true, 2, 2) << 0 << QStringList{"d0", "d1", "行先ここまで"};
    QTest::newRow("single template") << SignTable::singleTemplate() << 0 << QStringList{"00空白", "行先ここまで"};
    // A lambda builds the table in place, so one data row can carry a table with a blanked name;
    // the list keeps the empty text rather than putting anything in its place.
    QTest::newRow("empty name stays empty") << [] {
        SignTable t = makeTable(false, 0, 2);
        t.setRowField(0, &SignRow::name, QString());
        return t;
    }() << 0 << QStringList{"", "d1", "行先ここまで"};
}

void TestEntryList::sectionTexts()
{
    QFETCH(SignTable, table);
    QFETCH(int, view);
    QFETCH(QStringList, texts);

    Editor e(table, Section(view));
    // The list ends with the section's end marker label, and the first entry is highlighted on
    // load.
    QCOMPARE(e.entries(), texts);
    QCOMPARE(e.highlighted(), 0);
}

void TestEntryList::selectShowsFields()
{
    SignTable table = makeTable(true, 2, 3);
    // Rows 0 and 1 are types, row 2 is their marker and rows 3 to 5 are d0 to d2, so table row 5
    // is list entry 2, the one selected below.
    table.setRowField(5, &SignRow::direction, "out");
    Editor e(table);
    e.select(2);
    QCOMPARE(e.selected(), 2);
    QCOMPARE(e.highlighted(), 2);
    QCOMPARE(e.view.name, QStringLiteral("d2"));
    QCOMPARE(e.view.picture, QStringLiteral("\\d2.bmp"));
    QCOMPARE(e.view.direction, QStringLiteral("回送"));
    QVERIFY(e.view.editingEnabled);
}

void TestEntryList::selectMarkerDisablesEditing()
{
    // Entry 1 of this template is a marker row, so selecting it turns off editing and name
    // editing; selecting entry 0 turns both back on.
    Editor e(SignTable::splitTemplate());
    e.select(1);
    QCOMPARE(e.view.name, QStringLiteral("99設定不可"));
    QVERIFY(!e.view.editingEnabled);
    QVERIFY(!e.view.nameEditable);
    e.select(0);
    QVERIFY(e.view.editingEnabled);
    QVERIFY(e.view.nameEditable);
}

void TestEntryList::unknownDirectionShowsItsCode()
{
    SignTable table = makeTable(false, 0, 2);
    // Entry 0 gets a known code and entry 1 an unknown one, so the second selection shows whether
    // the first label is left behind.
    table.setRowField(0, &SignRow::direction, "up");
    table.setRowField(1, &SignRow::direction, "sideways");
    Editor e(table);
    QCOMPARE(e.view.direction, QStringLiteral("上り"));
    QCOMPARE(e.view.directionCode, 2);
    // An unknown code is shown as it is, with no item of the chooser
    // highlighted, never as the label of the entry seen before.
    e.select(1);
    QCOMPARE(e.view.direction, QStringLiteral("sideways"));
    QCOMPARE(e.view.directionCode, -1);
    QCOMPARE(e.view.name, QStringLiteral("d1"));
}

void TestEntryList::viewSwitch()
{
    // The single template has only destinations, so switching leaves the section and its selection
    // unchanged.
    Editor e(SignTable::singleTemplate());
    e.select(1);
    e.switchView();
    QCOMPARE(e.document.section(), Section::Destinations);
    QCOMPARE(e.selected(), 1);

    // A section shown for the first time starts on its first entry; shown
    // again, it has what was selected in it when it was left, a block too.
    e.load(makeTable(true, 2, 3));
    // A block of entries 0 and 2 with entry 2 current, which the destinations section must give
    // back after a visit to the types.
    e.document.select(EntrySelection::of({0, 2}, 2));
    e.switchView();
    QCOMPARE(e.document.section(), Section::Types);
    QCOMPARE(e.selected(), 0);
    QCOMPARE(e.entries(), (QStringList{"t0", "t1", "種別ここまで"}));
    QCOMPARE(e.highlighted(), 0);
    e.select(1);
    e.switchView();
    QCOMPARE(e.document.section(), Section::Destinations);
    QCOMPARE(e.entries().first(), QStringLiteral("d0"));
    QCOMPARE(e.highlights(), (QList<int>{0, 2}));
    QCOMPARE(e.document.selection().current, 2);
    e.switchView();
    QCOMPARE(e.highlights(), QList<int>{1});
    QCOMPARE(e.view.name, QStringLiteral("t1"));
    // Another file starts anew.
    e.document.replace(makeTable(true, 2, 3), Section::Types, QString(), QString(), QByteArray());
    e.switchView();
    QCOMPARE(e.highlights(), QList<int>{0});
    QCOMPARE(e.view.name, QStringLiteral("d0"));
}

// A selection stays inside the list: an end marker alone or entries only,
// never none, never past the end.
void TestEntryList::selectionStaysInsideTheList()
{
    // The third argument starts the selection on entry 1 of a three-entry list, where position 3
    // is the end marker.
    Editor e(makeTable(false, 0, 3), Section::Destinations, 1);
    // Position 7 is past the marker, so the selection stays on entry 1.
    e.select(7);
    QCOMPARE(e.document.selection(), EntrySelection::one(1));
    // The marker at position 3 cannot share a block with entries, so it is dropped and {0, 2}
    // remains.
    e.document.select(EntrySelection::of({0, 3, 2}, 3));
    QCOMPARE(e.document.selection().positions, (QList<int>{0, 2}));
    QCOMPARE(e.highlights(), (QList<int>{0, 2}));
    // An empty selection is not taken; the previous block stays.
    e.document.select(EntrySelection());
    QCOMPARE(e.document.selection().positions, (QList<int>{0, 2}));
    // The marker alone is a valid selection and shows the marker row's name.
    e.select(3);
    QCOMPARE(e.highlights(), QList<int>{3});
    QCOMPARE(e.view.name, QStringLiteral("99設定不可"));
}

void TestEntryList::noRowsShowsNoEntry()
{
    SignTable table = makeTable(false, 0, 2);
    // A direction is set so the fields hold something before the rows go, making their clearing
    // observable.
    table.setRowField(0, &SignRow::direction, "up");
    Editor e(table);
    QCOMPARE(e.view.name, QStringLiteral("d0"));

    table.clearRows();
    e.load(table);
    QVERIFY(e.entries().isEmpty());
    // With no entries nothing is highlighted, and the fields are emptied and editing turned off.
    QCOMPARE(e.highlighted(), -1);
    QCOMPARE(e.view.name, QString());
    QCOMPARE(e.view.picture, QString());
    QCOMPARE(e.view.direction, QString());
    QVERIFY(!e.view.editingEnabled);
}

void TestEntryList::countsNotMatchingRows_data()
{
    QTest::addColumn<QString>("n5");
    QTest::addColumn<QString>("n6");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("view");

    // Headers giving counts far past the rows, negative, too large for an int, or an unknown
    // layout code; none may lead to an entry or row outside the table.
    QTest::newRow("huge N6, split") << "0"
                                    << "2000000000"
                                    << "1" << 0;
    QTest::newRow("huge N5, types") << "2000000000"
                                    << "0"
                                    << "1" << 1;
    QTest::newRow("huge N5, destinations") << "2000000000"
                                           << "0"
                                           << "1" << 0;
    QTest::newRow("negative N5") << "-7"
                                 << "1"
                                 << "1" << 0;
    QTest::newRow("negative N5, types") << "-7"
                                        << "1"
                                        << "1" << 1;
    QTest::newRow("negative N6, single") << "0"
                                         << "-9"
                                         << "0" << 0;
    QTest::newRow("saturated") << "99999999999999999999"
                               << "99999999999999999999"
                               << "1" << 0;
    QTest::newRow("unknown layout") << "0"
                                    << "1"
                                    << "7" << 0;
}

void TestEntryList::countsNotMatchingRows()
{
    QFETCH(QString, n5);
    QFETCH(QString, n6);
    QFETCH(QString, layout);
    QFETCH(int, view);

    // One type, its marker, two destinations, their marker and the final marker make six rows.
    SignTable table = makeTable(true, 1, 2); // six rows
    table.setHeader(SignTable::LastTypeIndex, n5);
    table.setHeader(SignTable::LastDestinationIndex, n6);
    table.setHeader(SignTable::LayoutCode, layout);
    Editor e(table, Section(view), 3);
    QVERIFY(e.entries().size() <= table.rowCount());
    if (!e.entries().isEmpty()) {
        QVERIFY(e.highlighted() >= 0 && e.highlighted() < e.entries().size());
        QCOMPARE(e.selected(), e.highlighted());
        // Whatever the headers claim, the selected entry must map back to a row that exists.
        const int row = e.document.rowOf(e.selected());
        QVERIFY(row >= 0 && row < table.rowCount());
    }
    // The commands keep inside the table too.
    e.host.answers = {true};
    // Edits run on the clamped list must leave it within the table, and switching sections
    // afterwards must too.
    e.commands.add();
    e.commands.remove();
    e.commands.moveDown();
    QVERIFY(e.entries().size() <= e.table().rowCount());
    e.switchView();
    QVERIFY(e.entries().size() <= e.table().rowCount());
}

QTEST_APPLESS_MAIN(TestEntryList)
#include "tst_entrylist.moc"
