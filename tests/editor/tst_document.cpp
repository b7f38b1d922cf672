// The document and its history without windows: random edits of every kind
// undone and redone against a plain list of snapshots.
#include "editor/editcommands.h"
#include "editor/editorfixture.h"
#include "editor/namereplace.h"
#include "editor/tables.h"
#include "signdata/madtfile.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <QRandomGenerator>

class TestDocument : public QObject
{
    Q_OBJECT

private slots:
    void randomEditsUndoAndRedo_data();
    void randomEditsUndoAndRedo();
    void stepsThatChangeNothingAreNotRecorded();
    void editsRefuseWhatTheTableForbids_data();
    void editsRefuseWhatTheTableForbids();
    void undoShowsTheSectionOfTheStep();
    void directionsOfOneEntryAreOneStep();
    void historyIsBounded();
    void replaceStartsAFreshHistory();
    void typedNameSettledBeforeEachChange_data();
    void typedNameSettledBeforeEachChange();
};

namespace {

struct ViewAt
{
    Section section;
    int selectedIndex;
};

ViewAt viewOf(const Document &document)
{
    return {document.section(), document.selection().first()};
}

// One random step of any kind, or a move of the view between steps.
void randomStep(Editor &e, QRandomGenerator &random)
{
    const int entries = e.document.shownCount();
    const auto any = [&](int bound) { return int(random.bounded(qMax(1, bound))); };
    switch (random.bounded(13)) {
    case 0: e.switchView(); break;
    case 1: e.select(any(entries)); break;
    case 2:
        if (e.table().rowCount() < 60)
            e.commands.add();
        break;
    case 3:
        e.host.answers = {true};
        e.commands.remove();
        break;
    case 4: e.commitName(QStringLiteral("%1名前").arg(any(5), 2, 10, QLatin1Char('0'))); break;
    case 5: e.commands.setDirection(any(5)); break;
    case 6:
        e.host.choices = {QStringLiteral("/pictures/p%1.png").arg(any(4))};
        e.commands.setPicture();
        break;
    case 7: random.bounded(2) ? e.commands.moveUp() : e.commands.moveDown(); break;
    case 8: e.commands.moveTo(any(entries + 2) - 1); break;
    case 9:
        if (e.table().rowCount() < 60)
            e.commands.addPictures({QStringLiteral("/drop/%1b.png").arg(any(9)), QStringLiteral("/drop/a.bmp")});
        break;
    case 10:
        ChangeHeaderItems::pushChanges(
            e.document, "全体の設定",
            {{SignTable::Background, QStringLiteral("\\bg%1.png").arg(any(3))},
             {SignTable::StartDestination, QString::number(any(3))},
             {SignTable::LayoutCode, e.table().isSplitLayout() ? QString::number(1 + any(2)) : "0"}});
        break;
    case 11:
        ChangeHeaderItems::pushChanges(e.document, "位置調整",
                                       {{SignTable::TypeSignX, QString::number(any(100) - 50)},
                                        {SignTable::DestinationSignY, QString::number(any(100))}});
        break;
    case 12: e.document.markSaved(QStringLiteral("/saved.madt"), QStringLiteral("/")); break;
    }
}

} // namespace

void TestDocument::randomEditsUndoAndRedo_data()
{
    QTest::addColumn<bool>("split");
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {1u, 2u, 3u, 4u, 5u}) {
        QTest::addRow("single, seed %u", seed) << false << seed;
        QTest::addRow("split, seed %u", seed) << true << seed;
    }
}

// Undo all gives back the file the edits started from, byte for byte; redo
// all the edited one. At every point between, the table and whether it is
// modified agree with the snapshots taken when the edits were made, and the
// view stands where it stood before the step undone, or after the step
// redone, whatever the user looked at in between.
void TestDocument::randomEditsUndoAndRedo()
{
    QFETCH(bool, split);
    QFETCH(quint32, seed);

    QRandomGenerator random(seed);
    Editor e(makeTable(split, split ? 3 : 0, 4));
    const QByteArray start = MadtFile::encode(e.table(), nullptr);
    QList<SignTable> tables{e.table()}; // after each step
    QList<ViewAt> before{{}}; // the view before each step (from 1)
    QList<ViewAt> after{viewOf(e.document)}; // and after it
    int saved = 0; // the step last saved
    for (int i = 0; i < 300; ++i) {
        const int previous = e.document.history().index();
        const ViewAt viewBefore = viewOf(e.document);
        randomStep(e, random);
        const int now = e.document.history().index();
        QVERIFY(qAbs(now - previous) <= 1); // one step at most
        if (now == previous + 1) {
            // A recorded step changed the table.
            QVERIFY(e.table() != tables.last());
            tables.append(e.table());
            before.append(viewBefore);
            after.append(viewOf(e.document));
        } else if (now == previous && e.table() != tables.last()) {
            // A direction chosen again for the same entry joins its step.
            QCOMPARE(e.document.history().undoText(), QStringLiteral("方向の変更"));
            tables.last() = e.table();
            after.last() = viewOf(e.document);
        } else if (now == previous - 1) {
            // Back at the direction the entry had: the step is gone.
            tables.removeLast();
            before.removeLast();
            after.removeLast();
            QCOMPARE(e.table(), tables.last());
        }
        if (e.document.history().isClean())
            saved = now;
    }
    QVERIFY2(tables.size() > 100, "too few steps recorded to mean anything");
    const QByteArray edited = MadtFile::encode(e.table(), nullptr);

    auto check = [&](int index, const ViewAt &view) {
        QCOMPARE(e.document.history().index(), index);
        QCOMPARE(e.table(), tables.at(index));
        QCOMPARE(e.document.section(), view.section);
        QCOMPARE(e.selected(), view.selectedIndex);
        QCOMPARE(e.document.isModified(), index != saved);
        // The view shows the document as it stands.
        QCOMPARE(e.highlighted(), qMin(view.selectedIndex, e.document.shownCount() - 1));
    };
    const int last = int(tables.size()) - 1;
    for (int index = last; index > 0; --index) {
        e.document.history().undo();
        check(index - 1, before.at(index));
    }
    QVERIFY(!e.document.history().canUndo());
    QCOMPARE(MadtFile::encode(e.table(), nullptr), start);
    for (int index = 1; index <= last; ++index) {
        e.document.history().redo();
        check(index, after.at(index));
    }
    QCOMPARE(MadtFile::encode(e.table(), nullptr), edited);
}

void TestDocument::stepsThatChangeNothingAreNotRecorded()
{
    SignTable table = makeTable(true, 2, 2);
    table.setRowField(0, &SignRow::direction, "up");
    Editor e(table, Section::Types);
    e.commitName("t0"); // the name it has
    e.commands.setDirection(2); // "up", the direction it has
    e.commands.moveUp(); // the first entry goes no higher
    e.host.choices = {"/elsewhere/t0.bmp"};
    e.commands.setPicture(); // the picture it has
    e.select(2); // the end marker
    e.commands.add();
    e.commands.remove();
    QVERIFY(!e.document.history().canUndo());
    QVERIFY(!e.document.isModified());
    QCOMPARE(e.table(), table);
}

void TestDocument::editsRefuseWhatTheTableForbids_data()
{
    // The table: "split" has types t0 t1 and destinations d0 d1 d2, each
    // closed by its marker; "short" counts six destinations of which the
    // file gave three rows and no marker; "beyond" is "split" counting
    // eleven types, so that its destinations lie past its end;
    // "overcounted" counts two destinations, so that d2 stands in the end
    // marker's place.
    QTest::addColumn<QString>("table");
    QTest::addColumn<Section>("section");
    QTest::addColumn<QString>("edit"); // insert, rename or header
    QTest::addColumn<int>("at"); // the position, the row or the header item
    QTest::addColumn<QString>("value"); // the name or the header value
    QTest::addColumn<bool>("accepted");

    const Section d = Section::Destinations;
    QTest::newRow("insert at the end marker") << "split" << d << "insert" << 3 << "01x" << true;
    QTest::newRow("insert past the end marker") << "split" << d << "insert" << 4 << "01x" << false;
    QTest::newRow("insert past the table") << "split" << d << "insert" << 50 << "01x" << false;
    QTest::newRow("insert before the first") << "split" << d << "insert" << -1 << "01x" << false;
    QTest::newRow("insert past the types' marker") << "split" << Section::Types << "insert" << 3 << "01x" << false;
    QTest::newRow("insert a marker") << "split" << d << "insert" << 0 << "99設定不可" << false;
    QTest::newRow("insert at the short table's end") << "short" << d << "insert" << 3 << "01x" << true;
    QTest::newRow("insert where only the counts reach") << "short" << d << "insert" << 5 << "01x" << true;
    QTest::newRow("insert past the short table's marker") << "short" << d << "insert" << 7 << "01x" << false;
    QTest::newRow("insert into a section past the table") << "beyond" << d << "insert" << 0 << "01x" << false;
    QTest::newRow("rename an entry") << "overcounted" << d << "rename" << 1 << "01x" << true;
    QTest::newRow("rename the end marker's place") << "overcounted" << d << "rename" << 2 << "01x" << false;
    QTest::newRow("rename the trailing marker") << "split" << d << "rename" << 7 << "01x" << false;
    QTest::newRow("rename past the table") << "split" << d << "rename" << 8 << "01x" << false;
    QTest::newRow("header: LED display") << "split" << d << "header" << int(SignTable::LayoutCode) << "2" << true;
    QTest::newRow("header: to the single layout")
        << "split" << d << "header" << int(SignTable::LayoutCode) << "0" << false;
    QTest::newRow("header: a count") << "split" << d << "header" << int(SignTable::LastDestinationIndex) << "5"
                                     << false;
    QTest::newRow("header: past the items")
        << "split" << d << "header" << int(SignTable::HeaderItemCount) << "x" << false;
}

// Each edit refuses by itself what the table forbids, whatever its caller
// passes: a refused one changes nothing and leaves no step. One accepted,
// on tables whose counts and rows disagree too, the list follows it by
// the rules of item models, and undo gives back the table.
void TestDocument::editsRefuseWhatTheTableForbids()
{
    QFETCH(QString, table);
    QFETCH(Section, section);
    QFETCH(QString, edit);
    QFETCH(int, at);
    QFETCH(QString, value);
    QFETCH(bool, accepted);

    SignTable start = makeTable(true, 2, 3);
    if (table == "short") {
        start = makeTable(false, 0, 3);
        start.removeRow(4);
        start.removeRow(3);
        start.setHeader(SignTable::LastDestinationIndex, "5");
    } else if (table == "beyond") {
        start.setHeader(SignTable::LastTypeIndex, "10");
    } else if (table == "overcounted") {
        start = makeTable(false, 0, 3);
        start.setHeader(SignTable::LastDestinationIndex, "1");
    }
    Editor e(start, section);
    const QAbstractItemModelTester tester(&e.model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    DocumentCommand *command = nullptr;
    if (edit == "insert") {
        SignRow entry = SignRow::newEntry();
        entry.name = value;
        command = new InsertEntries(e.document, "貼り付け", at, {entry}, EntrySelection::one(0));
    } else if (edit == "rename") {
        command = new ChangeRowItems(e.document, "名前の変更", at, &SignRow::name, value);
    } else {
        command = new ChangeHeaderItems(e.document, "全体の設定", {{at, value}});
    }
    QCOMPARE(e.document.push(command), accepted);
    QCOMPARE(e.document.history().count(), accepted ? 1 : 0);
    QCOMPARE(e.table() != start, accepted);
    if (accepted) {
        e.document.history().undo();
        QCOMPARE(e.table(), start);
    }
}

// Undoing a step made in the other section shows that section again, with
// the entry the step was made on.
void TestDocument::undoShowsTheSectionOfTheStep()
{
    Editor e(makeTable(true, 2, 3), Section::Types, 1);
    e.commitName("t1x");
    e.switchView();
    e.select(2);
    QCOMPARE(e.entries(), (QStringList{"d0", "d1", "d2", "行先ここまで"}));
    e.document.history().undo();
    QCOMPARE(e.document.section(), Section::Types);
    QCOMPARE(e.entries(), (QStringList{"t0", "t1", "種別ここまで"}));
    QCOMPARE(e.highlighted(), 1);
    QCOMPARE(e.view.name, QStringLiteral("t1"));
    e.switchView();
    e.document.history().redo();
    QCOMPARE(e.document.section(), Section::Types);
    QCOMPARE(e.view.name, QStringLiteral("t1x"));
}

// The arrow keys walking through the direction list choose a direction at
// each press; for the same entry that is one step, and none when the walk
// ends at the direction the entry had.
void TestDocument::directionsOfOneEntryAreOneStep()
{
    Editor e(makeTable(false, 0, 2));
    for (int code : {1, 2, 3})
        e.commands.setDirection(code);
    QCOMPARE(e.document.history().count(), 1);
    QCOMPARE(e.table().row(0).direction, QStringLiteral("down"));
    e.document.history().undo();
    QCOMPARE(e.table().row(0).direction, QStringLiteral("n"));
    e.document.history().redo();
    for (int code : {2, 1, 0})
        e.commands.setDirection(code);
    QCOMPARE(e.document.history().count(), 0);
    QVERIFY(!e.document.isModified());
    // Another entry's direction, or another edit between, is a step of its own.
    e.commands.setDirection(1);
    e.select(1);
    e.commands.setDirection(1);
    e.commitName("01x");
    e.commands.setDirection(2);
    QCOMPARE(e.document.history().count(), 4);
}

// A long session keeps the last steps only, never fewer than a hundred.
void TestDocument::historyIsBounded()
{
    Editor e(makeTable(false, 0, 2));
    for (int i = 0; i < Document::HistoryLimit + 50; ++i)
        e.commitName(QStringLiteral("%1").arg(i % 2 ? "01a" : "01b"));
    QVERIFY(Document::HistoryLimit >= 100);
    QCOMPARE(e.document.history().count(), Document::HistoryLimit);
    int undone = 0;
    while (e.document.history().canUndo()) {
        e.document.history().undo();
        ++undone;
    }
    QCOMPARE(undone, Document::HistoryLimit);
    // The saved point fell out of the history: the document stays modified.
    QVERIFY(e.document.isModified());
}

void TestDocument::replaceStartsAFreshHistory()
{
    Editor e(makeTable(false, 0, 2));
    QSignalSpy modified(&e.document, &Document::modifiedChanged);
    e.commands.add();
    QCOMPARE(modified.size(), 1);
    QVERIFY(e.document.isModified());
    e.document.replace(SignTable::splitTemplate(), Section::Types, "/a.madt", "/", "tail");
    QVERIFY(!e.document.isModified());
    QVERIFY(!e.document.history().canUndo());
    QCOMPARE(e.document.section(), Section::Types);
    QCOMPARE(e.document.tail(), QByteArray("tail"));
    QCOMPARE(e.entries(), (QStringList{"00空白", "種別ここまで"}));
    // A single table shows its destinations, whatever was asked.
    e.document.replace(SignTable::singleTemplate(), Section::Types, "/a.madt", "/", QByteArray());
    QCOMPARE(e.document.section(), Section::Destinations);
}

void TestDocument::typedNameSettledBeforeEachChange_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("kept"); // an edit of the same entry: the name stays typed
    QTest::addColumn<bool>("refused"); // the typed name is one no face may have

    for (const char *road : {"select", "select in a view", "show section", "add", "move", "header items", "undo",
                             "redo", "replace", "delete as an action", "names replaced as an action", "action"}) {
        QTest::addRow("%s", road) << road << false << false;
        QTest::addRow("%s, refused", road) << road << false << true;
    }
    for (const char *road : {"same entry", "direction", "picture"}) {
        QTest::addRow("%s", road) << road << true << false;
        QTest::addRow("%s, refused", road) << road << true << true;
    }
}

// A name typed for the selected entry is settled by the document itself,
// whichever road leaves the entry or changes the document: stored as its
// own step before the change, or refused with the reason told once and the
// change not made. Only the entry's own direction and picture leave it typed.
void TestDocument::typedNameSettledBeforeEachChange()
{
    QFETCH(QString, road);
    QFETCH(bool, kept);
    QFETCH(bool, refused);

    const SignTable table = makeTable(true, 2, 3);
    Editor e(table);
    const int row = e.document.rowOf(0);
    const QString typed = refused ? QStringLiteral("01設定不可") : QStringLiteral("01東京駅");
    e.typedName.setText(typed);
    QVERIFY(e.typedName.isPending());
    QVERIFY(e.document.isNamePending());

    bool acted = false;
    if (road == "select") {
        e.document.select(EntrySelection::one(1));
    } else if (road == "select in a view") {
        e.document.select(EntrySelection::one(1), TypedName::Telling::AfterEvent);
        // Told once the click or key is over, however often it asked.
        e.document.select(EntrySelection::one(2), TypedName::Telling::AfterEvent);
        QVERIFY(e.host.notices.isEmpty());
    } else if (road == "show section") {
        e.switchView();
    } else if (road == "add") {
        e.commands.add();
    } else if (road == "move") {
        e.commands.moveDown();
    } else if (road == "header items") {
        ChangeHeaderItems::pushChanges(e.document, "全体の設定", {{SignTable::StartDestination, "2"}});
    } else if (road == "undo") {
        e.document.undo();
    } else if (road == "redo") {
        e.document.redo();
    } else if (road == "replace") {
        e.document.replace(makeTable(false, 0, 2), Section::Destinations, QString(), QString(), QByteArray());
    } else if (road == "delete as an action") {
        e.host.answers = {true};
        e.document.act([&] {
            acted = true;
            e.commands.remove();
        });
    } else if (road == "names replaced as an action") {
        NameReplace replace(e.document, e.host);
        e.document.act([&] {
            acted = true;
            replace.replaceAll({QStringLiteral("d"), true}, QStringLiteral("x"));
        });
    } else if (road == "action") {
        e.document.act([&] { acted = true; });
    } else if (road == "same entry") {
        e.document.select(EntrySelection::one(0));
    } else if (road == "direction") {
        e.commands.setDirection(2);
    } else if (road == "picture") {
        QVERIFY(e.document.push(new ChangeRowItems(e.document, "画像の変更", row, &SignRow::image, "\\p.png")));
    }
    QCoreApplication::processEvents();
    QUndoStack &history = e.document.history();

    if (kept) {
        QVERIFY(e.typedName.isPending());
        QVERIFY(e.host.notices.isEmpty());
        for (int i = 0; i < history.count(); ++i)
            QCOMPARE_NE(history.command(i)->text(), QStringLiteral("名前の変更"));
        // Still the newest step: undo takes it back first (a refused one
        // stops the undo), and the edit of the entry stays.
        const SignTable edited = e.table();
        const int steps = history.count();
        e.document.undo();
        QCOMPARE(e.table(), edited);
        QCOMPARE(e.host.notices.size(), refused ? 1 : 0);
        if (!refused) {
            QCOMPARE(history.count(), steps + 1);
            QCOMPARE(history.redoText(), QStringLiteral("名前の変更"));
        }
        return;
    }
    if (refused) {
        QCOMPARE(e.table(), table);
        QCOMPARE(history.count(), 0);
        QCOMPARE(e.host.notices.size(), 1);
        QVERIFY(e.host.notices.first().contains("設定不可"));
        QCOMPARE(e.document.section(), Section::Destinations);
        QCOMPARE(e.document.selection(), EntrySelection::one(0));
        QVERIFY(e.host.questions.isEmpty());
        QVERIFY(!acted);
        QVERIFY(e.typedName.isPending());
        return;
    }
    QVERIFY(e.host.notices.isEmpty());
    QVERIFY(!e.typedName.isPending());
    QCOMPARE(acted, road.endsWith("action"));
    if (road == "replace") {
        // Stored in the document it was typed for, which then went.
        QCOMPARE(e.table(), makeTable(false, 0, 2));
        QCOMPARE(history.count(), 0);
        return;
    }
    QVERIFY(history.count() >= 1);
    QCOMPARE(history.command(0)->text(), QStringLiteral("名前の変更"));
    if (road == "undo") {
        QCOMPARE(e.table(), table);
        QCOMPARE(history.redoText(), QStringLiteral("名前の変更"));
        return;
    }
    // Stored in its own entry before the change that followed, which takes
    // back alone.
    history.setIndex(1);
    SignTable named = table;
    named.setRowField(row, &SignRow::name, typed);
    QCOMPARE(e.table(), named);
}

QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"
