// Blocks of entries: several selected, edited, moved, cut and pasted at
// once, each as one step that undo and redo take back and give again with
// the selection as it stood.
#include "editor/editcommands.h"
#include "editor/editorfixture.h"
#include "editor/faceclipboard.h"
#include "editor/tables.h"

#include <QtTest>

#include <QElapsedTimer>

class TestBlocks : public QObject
{
    Q_OBJECT

private slots:
    void blockSteps_data();
    void blockSteps();
    void nothingForbidden_data();
    void nothingForbidden();
    void fieldsOfSeveral();
    void markerNeverInABlock();
    void directionsOfABlockAreOneStep();
    void pasteAtTheMarkerAndIntoTypes();
    void pasteRowLimit_data();
    void pasteRowLimit();
    void pasteRefusedLinesTold();
};

namespace {

// The section on view as "name", with ":direction" where it is not n and
// "=picture" where it is not the entry's own (\d0.bmp for d0).
QString described(const Editor &e)
{
    QStringList items;
    for (int position = 0; position < e.document.shownCount(); ++position) {
        if (!e.document.isEntry(position))
            continue;
        const SignRow &row = e.table().row(e.document.rowOf(position));
        QString item = row.name;
        if (row.direction != QLatin1String("n"))
            item += u':' + row.direction;
        if (row.image != u'\\' + row.name + QLatin1String(".bmp"))
            item += u'=' + row.image;
        items.append(item);
    }
    return items.join(u'|');
}

EntrySelection block(const QList<int> &positions)
{
    return EntrySelection::of(positions, positions.isEmpty() ? -1 : positions.constLast());
}

} // namespace

void TestBlocks::blockSteps_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QList<int>>("selectedAfter");
    QTest::addColumn<QString>("step");

    // Four destinations d0 … d3.
    QTest::newRow("direction on all") << QList<int>{1, 2} << "direction"
                                      << "d0|d1:up|d2:up|d3" << QList<int>{1, 2} << "方向の変更";
    QTest::newRow("one picture on all") << QList<int>{0, 3} << "picture"
                                        << "d0=\\p.png|d1|d2|d3=\\p.png" << QList<int>{0, 3} << "画像の変更";
    QTest::newRow("delete a block") << QList<int>{1, 2} << "delete"
                                    << "d0|d3" << QList<int>{1} << "削除";
    QTest::newRow("delete scattered ones") << QList<int>{0, 2} << "delete"
                                           << "d1|d3" << QList<int>{0} << "削除";
    QTest::newRow("delete the last ones") << QList<int>{2, 3} << "delete"
                                          << "d0|d1" << QList<int>{2} << "削除";
    QTest::newRow("add behind the last") << QList<int>{0, 2} << "add"
                                         << "d0|d1|d2|00空白=\\shiro.BMP|d3" << QList<int>{3} << "データ追加";
    QTest::newRow("block up") << QList<int>{1, 2} << "up"
                              << "d1|d2|d0|d3" << QList<int>{0, 1} << "幕の移動";
    QTest::newRow("block down") << QList<int>{1, 2} << "down"
                                << "d0|d3|d1|d2" << QList<int>{2, 3} << "幕の移動";
    QTest::newRow("block of two down one place") << QList<int>{0, 1} << "down"
                                                 << "d2|d0|d1|d3" << QList<int>{1, 2} << "幕の移動";
    QTest::newRow("scattered gathered up") << QList<int>{1, 3} << "up"
                                           << "d1|d3|d0|d2" << QList<int>{0, 1} << "幕の移動";
    QTest::newRow("block dragged to the end") << QList<int>{0, 1} << "to 9"
                                              << "d2|d3|d0|d1" << QList<int>{2, 3} << "幕の移動";
    QTest::newRow("block dragged to the top") << QList<int>{2, 3} << "to -3"
                                              << "d2|d3|d0|d1" << QList<int>{0, 1} << "幕の移動";
    QTest::newRow("cut") << QList<int>{0, 3} << "cut"
                         << "d1|d2" << QList<int>{0} << "切り取り";
    QTest::newRow("paste text behind the last")
        << QList<int>{0, 1} << "paste"
        << "d0|d1|01x=\\shiro.BMP|02y:down=\\y.png|d2|d3" << QList<int>{2, 3} << "貼り付け";
}

// Each action on a block is one step; undo gives back the table and the
// selection as they were before it, redo as they were after it.
void TestBlocks::blockSteps()
{
    QFETCH(QList<int>, selected);
    QFETCH(QString, op);
    QFETCH(QString, after);
    QFETCH(QList<int>, selectedAfter);
    QFETCH(QString, step);

    SignTable table = makeTable(true, 2, 4);
    table.setHeader(SignTable::StartDestination, "3"); // d3
    Editor e(table);
    e.document.select(block(selected));
    QCOMPARE(e.highlights(), selected);
    const SignTable before = e.table();
    e.host.answers = {true};
    e.host.choices = {QStringLiteral("/elsewhere/p.png")};
    e.host.putTextOnClipboard(QStringLiteral("01x\n02y\ty.png\t下り\n"));
    if (op == "direction")
        e.commands.setDirection(2);
    else if (op == "picture")
        e.commands.setPicture();
    else if (op == "delete")
        e.commands.remove();
    else if (op == "add")
        e.commands.add();
    else if (op == "up")
        e.commands.moveUp();
    else if (op == "down")
        e.commands.moveDown();
    else if (op.startsWith("to "))
        e.commands.moveTo(op.mid(3).toInt());
    else if (op == "cut")
        e.commands.cut();
    else if (op == "paste")
        e.commands.paste();

    QCOMPARE(described(e), after);
    QCOMPARE(e.document.selection().positions, selectedAfter);
    QCOMPARE(e.highlights(), selectedAfter);
    QCOMPARE(e.document.history().count(), 1);
    QCOMPARE(e.document.history().undoText(), step);
    // The section's count follows its entries, the types stay, and the
    // start face is still d3 where d3 is left.
    const qsizetype entries = after.count(u'|') + 1;
    QCOMPARE(e.table().lastDestinationIndex(), entries - 1);
    QCOMPARE(e.table().rowCount(), before.rowCount() - 4 + entries);
    QVERIFY(e.table().isMarkerRow(e.table().rowCount() - 1) && e.table().isMarkerRow(e.table().rowCount() - 2));
    QCOMPARE(e.table().row(0).name, QStringLiteral("t0"));
    const QStringList names = after.split(u'|');
    const qsizetype d3
        = std::find_if(names.begin(), names.end(), [](const QString &n) { return n.startsWith("d3"); }) - names.begin();
    QCOMPARE(e.table().header(SignTable::StartDestination), QString::number(d3 < names.size() ? d3 : 0));
    if (op == "delete")
        QCOMPARE(e.host.questions.constFirst().text, QStringLiteral("2 個の幕を完全に削除します。よろしいですか？"));
    if (op == "cut") {
        QVERIFY(e.host.questions.isEmpty());
        QCOMPARE(e.host.clipboard->text(), QStringLiteral("d0\t\\d0.bmp\t設定なし\nd3\t\\d3.bmp\t設定なし\n"));
    }

    const SignTable edited = e.table();
    e.document.history().undo();
    QCOMPARE(e.table(), before);
    QCOMPARE(e.document.selection().positions, selected);
    QCOMPARE(e.highlights(), selected);
    e.document.history().redo();
    QCOMPARE(e.table(), edited);
    QCOMPARE(e.highlights(), selectedAfter);
}

void TestBlocks::nothingForbidden_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("op");

    QTest::newRow("delete every entry") << QList<int>{0, 1, 2, 3} << "delete";
    QTest::newRow("cut every entry") << QList<int>{0, 1, 2, 3} << "cut";
    QTest::newRow("last ones down") << QList<int>{2, 3} << "down";
    QTest::newRow("first ones up") << QList<int>{0, 1} << "up";
    QTest::newRow("the marker up") << QList<int>{4} << "up";
    QTest::newRow("paste with nothing on the clipboard") << QList<int>{1} << "paste";
}

// What the table forbids or what would change nothing records no step and
// asks nothing.
void TestBlocks::nothingForbidden()
{
    QFETCH(QList<int>, selected);
    QFETCH(QString, op);

    Editor e(makeTable(false, 0, 4));
    e.document.select(block(selected));
    const SignTable before = e.table();
    e.host.answers = {true};
    if (op == "delete")
        e.commands.remove();
    else if (op == "cut")
        e.commands.cut();
    else if (op == "up")
        e.commands.moveUp();
    else if (op == "down")
        e.commands.moveDown();
    else if (op == "paste")
        e.commands.paste();
    QCOMPARE(e.table(), before);
    QCOMPARE(e.document.history().count(), 0);
    QVERIFY(e.host.questions.isEmpty());
    QVERIFY(e.host.notices.isEmpty());
    QVERIFY(!e.host.clipboard);
    // The edits themselves refuse a marker and a section left empty,
    // whoever makes them.
    QVERIFY(!e.document.push(new RemoveEntries(e.document, "削除", {0, 1, 2, 3}, EntrySelection::one(0))));
    QVERIFY(!e.document.push(new RemoveEntries(e.document, "削除", {3, 4}, EntrySelection::one(0))));
    QVERIFY(!e.document.push(new MoveEntries(e.document, {3, 4}, 0, EntrySelection::one(0))));
    QVERIFY(!e.document.push(new MoveEntries(e.document, {0}, 4, EntrySelection::one(0))));
    QVERIFY(!e.document.push(new ChangeRowItems(e.document, "名前の変更", 4, &SignRow::name, "01x")));
    QVERIFY(!e.document.push(new ChangeRowItems(e.document, "名前の変更", 0, &SignRow::name, "99設定不可")));
    SignRow marker = SignRow::newEntry();
    marker.name = QStringLiteral("設定不可");
    QVERIFY(!e.document.push(new InsertEntries(e.document, "貼り付け", 0, {marker}, EntrySelection::one(0))));
    QCOMPARE(e.table(), before);
}

// Several selected: the first one's name and picture, its name not to be
// typed, the direction only when they share it.
void TestBlocks::fieldsOfSeveral()
{
    SignTable table = makeTable(false, 0, 4);
    table.setRowField(1, &SignRow::direction, "up");
    table.setRowField(2, &SignRow::direction, "up");
    Editor e(table);
    e.document.select(block({1, 2}));
    QCOMPARE(e.view.name, QStringLiteral("d1"));
    QCOMPARE(e.view.picture, QStringLiteral("\\d1.bmp"));
    QCOMPARE(e.view.direction, QStringLiteral("上り"));
    QCOMPARE(e.view.directionCode, 2);
    QVERIFY(!e.view.nameEditable);
    QVERIFY(e.view.editingEnabled);
    QVERIFY(!e.commitName("01x"));
    QVERIFY(!e.typedName.isPending());

    e.document.select(block({0, 1, 2}));
    QCOMPARE(e.view.name, QStringLiteral("d0"));
    QCOMPARE(e.view.direction, QString());
    QCOMPARE(e.view.directionCode, -1);

    e.select(1);
    QVERIFY(e.view.nameEditable);
    QCOMPARE(e.view.direction, QStringLiteral("上り"));
}

// Ranges and すべて選択 that reach the end marker leave it out; the marker
// is selected alone or not at all.
void TestBlocks::markerNeverInABlock()
{
    Editor e(makeTable(true, 2, 3), Section::Types);
    e.document.select(block({1, 2}));
    QCOMPARE(e.document.selection().positions, QList<int>{1});
    e.commands.selectAll();
    QCOMPARE(e.document.selection().positions, (QList<int>{0, 1}));
    QCOMPARE(e.highlights(), (QList<int>{0, 1}));
    e.select(2);
    QCOMPARE(e.highlights(), QList<int>{2});
    QVERIFY(!e.commands.canCopy());
    QVERIFY(!e.commands.canAddBehindSelection());
}

// The arrow keys walking through the directions with a block selected are
// one step, as for one entry.
void TestBlocks::directionsOfABlockAreOneStep()
{
    Editor e(makeTable(false, 0, 3));
    e.document.select(block({0, 2}));
    for (const int code : {1, 2, 3})
        e.commands.setDirection(code);
    QCOMPARE(e.document.history().count(), 1);
    QCOMPARE(described(e), QStringLiteral("d0:down|d1|d2:down"));
    for (const int code : {2, 1, 0})
        e.commands.setDirection(code);
    QCOMPARE(e.document.history().count(), 0);

    // The last of the block has the direction already: the others get it.
    e.document.select(block({2}));
    e.commands.setDirection(2);
    e.document.select(block({0, 1, 2}));
    e.commands.setDirection(2);
    QCOMPARE(described(e), QStringLiteral("d0:up|d1:up|d2:up"));
}

// With the end marker selected the faces go to the end of the section, as
// entries of the section on view, whose count and start face follow.
void TestBlocks::pasteAtTheMarkerAndIntoTypes()
{
    SignTable table = makeTable(true, 2, 2);
    table.setHeader(SignTable::StartType, "1");
    Editor e(table, Section::Types, 2);
    e.host.putTextOnClipboard(QStringLiteral("10快速\r\n11普通\r\n"));
    QVERIFY(e.commands.canPaste());
    e.commands.paste();
    QCOMPARE(e.entries(), (QStringList{"t0", "t1", "10快速", "11普通", "種別ここまで"}));
    QCOMPARE(e.table().lastTypeIndex(), 3);
    QCOMPARE(e.table().lastDestinationIndex(), 1);
    QCOMPARE(e.table().header(SignTable::StartType), QStringLiteral("1"));
    QCOMPARE(e.highlights(), (QList<int>{2, 3}));
    // Pasted before the start face, the start number follows it.
    e.select(0);
    e.commands.paste();
    QCOMPARE(e.table().header(SignTable::StartType), QStringLiteral("3"));
}

void TestBlocks::pasteRowLimit_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("pasted");

    // 196 rows: five more fit. The limit is judged on the lines before any
    // is read, a line that would be refused among them; text of any length
    // is told at once.
    QTest::newRow("up to the limit") << 5 << true;
    QTest::newRow("one beyond") << 6 << false;
    QTest::newRow("fifty thousand lines") << 50000 << false;
}

void TestBlocks::pasteRowLimit()
{
    QFETCH(int, lines);
    QFETCH(bool, pasted);

    Editor e(makeTable(true, 40, 153));
    const SignTable before = e.table();
    QString text;
    for (int i = 0; i < lines - 1; ++i)
        text += QStringLiteral("%1東京駅前経由中央病院行き\t\\pics\\%1.bmp\t上り\n")
                    .arg(i % 100, 2, 10, QLatin1Char('0'));
    text += QStringLiteral("99a,b\n"); // refused
    e.host.putTextOnClipboard(text);
    QElapsedTimer timer;
    timer.start();
    e.commands.paste();
    // Well within what a user waits for (100 ms on an idle machine), with
    // room for a busy one.
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(e.host.notices.size(), 1);
    if (pasted) {
        QCOMPARE(e.host.notices.constFirst(),
                 QStringLiteral("次の行は貼り付けませんでした。\n5行目：名前にコンマ(,)は使えません"));
        QCOMPARE(e.table().rowCount(), SignTable::MaxRows - 1);
        return;
    }
    QCOMPARE(e.table(), before);
    QCOMPARE(e.host.notices.constFirst(),
             QStringLiteral("データファイルに保存できるのは201行までです。あと5件しか貼り付けられないので、"
                            "%1件の幕はどれも貼り付けませんでした")
                 .arg(lines));
}

// Lines that cannot be faces are told in one notice, with their line and
// reason; the others are pasted.
void TestBlocks::pasteRefusedLinesTold()
{
    Editor e(makeTable(false, 0, 1));
    e.host.putTextOnClipboard(QStringLiteral("01a,b\n02ok\n03c\t\t右\n04d\t..\\x.png\n"));
    e.commands.paste();
    QCOMPARE(e.entries(), (QStringList{"d0", "02ok", "行先ここまで"}));
    QCOMPARE(e.host.notices.size(), 1);
    const QString notice = e.host.notices.constFirst();
    QVERIFY2(notice.startsWith(QStringLiteral(
                 "次の行は貼り付けませんでした。\n1行目：名前にコンマ(,)は使えません\n3行目：方向「右」")),
             qPrintable(notice));
    QVERIFY(notice.contains(QStringLiteral("4行目：画像「..\\x.png」")));
}

QTEST_APPLESS_MAIN(TestBlocks)
#include "tst_blocks.moc"
