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
    void storedIndexBeyondListSelectsLast();
    void noRowsShowsNoEntry();
    void countsNotMatchingRows_data();
    void countsNotMatchingRows();
};

void TestEntryList::startShowsFirstEntry()
{
    EditorState state;
    FakeView view;
    EntryList list(state, view);
    list.refresh();
    QCOMPARE(view.entries, (QStringList{"00空白", "行先ここまで"}));
    QCOMPARE(view.highlighted, 0);
    QCOMPARE(view.name, QStringLiteral("00空白"));
    QCOMPARE(view.picture, QStringLiteral("\\shiro.BMP"));
    QCOMPARE(view.direction, QStringLiteral("設定なし"));
    QCOMPARE(view.directionCode, 0);
    QVERIFY(view.editingEnabled);
    QCOMPARE(list.currentRow(), 2); // the first destination entry of the startup table
}

void TestEntryList::rowMapping_data()
{
    QTest::addColumn<SignTable>("table");
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("row");

    QTest::newRow("split destinations, N5 = 2") << makeTable(true, 3, 2) << 0 << 0 << 4;
    QTest::newRow("split destinations, second") << makeTable(true, 3, 2) << 0 << 1 << 5;
    QTest::newRow("split types") << makeTable(true, 3, 2) << 1 << 0 << 0;
    QTest::newRow("single") << makeTable(false, 0, 3) << 0 << 2 << 2;
}

void TestEntryList::rowMapping()
{
    QFETCH(SignTable, table);
    QFETCH(int, view);
    QFETCH(int, index);
    QFETCH(int, row);

    Editor e(table, Section(view));
    QCOMPARE(e.list.rowOf(index), row);
}

void TestEntryList::sectionTexts_data()
{
    QTest::addColumn<SignTable>("table");
    QTest::addColumn<int>("view");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("split types, N5 = 1") << makeTable(true, 2, 1) << 1 << QStringList{"t0", "t1", "種別ここまで"};
    QTest::newRow("split destinations") << makeTable(true, 2, 2) << 0 << QStringList{"d0", "d1", "行先ここまで"};
    QTest::newRow("single template") << SignTable::singleTemplate() << 0 << QStringList{"00空白", "行先ここまで"};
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
    QCOMPARE(e.view.entries, texts);
    QCOMPARE(e.view.highlighted, 0);
}

void TestEntryList::selectShowsFields()
{
    SignTable table = makeTable(true, 2, 3);
    table.setRowField(5, &SignRow::direction, "out");
    Editor e(table);
    e.list.select(2);
    QCOMPARE(e.state.selectedIndex, 2);
    QCOMPARE(e.view.name, QStringLiteral("d2"));
    QCOMPARE(e.view.picture, QStringLiteral("\\d2.bmp"));
    QCOMPARE(e.view.direction, QStringLiteral("回送"));
    QVERIFY(e.view.editingEnabled);
}

void TestEntryList::selectMarkerDisablesEditing()
{
    Editor e(SignTable::splitTemplate());
    e.list.select(1);
    QCOMPARE(e.view.name, QStringLiteral("99設定不可"));
    QVERIFY(!e.view.editingEnabled);
    e.list.select(0);
    QVERIFY(e.view.editingEnabled);
}

void TestEntryList::unknownDirectionShowsItsCode()
{
    EditorState state;
    state.table = makeTable(false, 0, 2);
    state.table.setRowField(0, &SignRow::direction, "up");
    state.table.setRowField(1, &SignRow::direction, "sideways");
    FakeView view;
    EntryList list(state, view);
    list.select(0);
    QCOMPARE(view.direction, QStringLiteral("上り"));
    QCOMPARE(view.directionCode, 2);
    // An unknown code is shown as it is, with no item of the chooser
    // highlighted, never as the label of the entry seen before.
    list.select(1);
    QCOMPARE(view.direction, QStringLiteral("sideways"));
    QCOMPARE(view.directionCode, -1);
    QCOMPARE(view.name, QStringLiteral("d1"));
}

void TestEntryList::viewSwitch()
{
    EditorState state;
    state.table = SignTable::singleTemplate();
    FakeView view;
    EntryList list(state, view);
    list.refresh();
    state.selectedIndex = 1;
    list.switchView();
    QCOMPARE(state.section, Section::Destinations);
    QCOMPARE(state.selectedIndex, 1);

    state.table = makeTable(true, 2, 3);
    list.switchView();
    QCOMPARE(state.section, Section::Types);
    QCOMPARE(state.selectedIndex, 0);
    QCOMPARE(view.entries, (QStringList{"t0", "t1", "種別ここまで"}));
    list.select(1);
    list.switchView();
    QCOMPARE(state.section, Section::Destinations);
    QCOMPARE(state.selectedIndex, 0);
    QCOMPARE(view.entries.first(), QStringLiteral("d0"));
    QCOMPARE(view.name, QStringLiteral("d0"));
}

void TestEntryList::storedIndexBeyondListSelectsLast()
{
    Editor e(makeTable(false, 0, 2), Section::Destinations, 7);
    QCOMPARE(e.view.highlighted, 2);
    QCOMPARE(e.state.selectedIndex, 2);
    QCOMPARE(e.view.name, QStringLiteral("99設定不可"));
}

void TestEntryList::noRowsShowsNoEntry()
{
    SignTable table = makeTable(false, 0, 2);
    table.setRowField(0, &SignRow::direction, "up");
    Editor e(table);
    QCOMPARE(e.view.name, QStringLiteral("d0"));

    e.state.table.clearRows();
    e.list.refresh();
    QVERIFY(e.view.entries.isEmpty());
    QCOMPARE(e.view.highlighted, -1);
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

    EditorState state;
    state.table = makeTable(true, 1, 2); // six rows
    state.table.setHeader(SignTable::LastTypeIndex, n5);
    state.table.setHeader(SignTable::LastDestinationIndex, n6);
    state.table.setHeader(SignTable::LayoutCode, layout);
    state.section = Section(view);
    state.selectedIndex = 3;
    FakeView fake;
    EntryList list(state, fake);
    list.refresh();
    QVERIFY(fake.entries.size() <= state.table.rowCount());
    if (!fake.entries.isEmpty()) {
        QVERIFY(fake.highlighted >= 0 && fake.highlighted < fake.entries.size());
        QCOMPARE(state.selectedIndex, fake.highlighted);
        QVERIFY(list.currentRow() >= 0 && list.currentRow() < state.table.rowCount());
    }
    list.switchView();
    QVERIFY(fake.entries.size() <= state.table.rowCount());
}

QTEST_APPLESS_MAIN(TestEntryList)
#include "tst_entrylist.moc"
