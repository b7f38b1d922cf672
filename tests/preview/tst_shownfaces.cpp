/*
 * Checks ShownFaces, which keeps track of the face that each of the two signs, types and
 * destinations, stands on. Sign stands in for the editor's document: a table, the list on view,
 * its selected rows, and a script of steps. The steps call ShownFaces in the order the window
 * would: follow(…, true, …) to open, selectionChanged on a click, and rowsRemoved, rowsInserted or
 * rowsMoved before the table changes, then follow(…, false) after it. Each data row ends by
 * comparing the faces shown, written as "tN dM".
 */
#include "editor/tables.h"
#include "preview/shownfaces.h"

#include <QtTest>

namespace {

DirectionFilter filterNamed(const QString &name)
{
    // Any other name, "all" included, gives All.
    if (name == QLatin1String("up"))
        return DirectionFilter::Up;
    if (name == QLatin1String("down"))
        return DirectionFilter::Down;
    if (name == QLatin1String("out"))
        return DirectionFilter::Out;
    return DirectionFilter::All;
}

Section sectionNamed(const QString &name)
{
    // Only "t" names the types; anything else means the destinations.
    return name == QLatin1String("t") ? Section::Types : Section::Destinations;
}

// The main list and the table beside the faces shown, as the editor's
// document would have them.
struct Sign
{
    SignTable table;
    Section onView = Section::Destinations;
    // Table rows, not positions in a section; select() and the move step convert between the two.
    QList<int> selected;
    ShownFaces faces;

    void select(int position)
    {
        // effectiveSection maps the list on view to a section the table has; the single-layout row
        // expects "show t" then "click 3" to show d3.
        selected = {int(table.rowOf(table.effectiveSection(onView), position))};
        faces.selectionChanged(table, selected, onView);
    }

    // One step of a script: "turn d 2", "last t", "first d", "filter up",
    // "click 3" (an entry of the list on view), "show t" (the other list,
    // its first entry selected), "remove d 3", "start" (the table opened
    // anew with the selection as it stands).
    void run(const QString &step)
    {
        const QStringList words = step.split(QLatin1Char(' '));
        const QString &verb = words.constFirst();
        if (verb == QLatin1String("turn")) {
            faces.turn(sectionNamed(words.at(1)), words.at(2).toInt());
        } else if (verb == QLatin1String("last") || verb == QLatin1String("first")) {
            faces.turnToEnd(sectionNamed(words.at(1)), verb == QLatin1String("last"));
        } else if (verb == QLatin1String("filter")) {
            faces.setFilter(table, filterNamed(words.at(1)));
        } else if (verb == QLatin1String("click")) {
            select(words.at(1).toInt());
        } else if (verb == QLatin1String("show")) {
            onView = sectionNamed(words.at(1));
            select(0);
        } else if (verb == QLatin1String("remove")) {
            // As the window is told: the rows first, while they stand.
            const Section section = sectionNamed(words.at(1));
            const int position = words.at(2).toInt();
            // The row is taken while the entry still stands; after removeEntry the same position
            // names the entry that followed.
            faces.rowsRemoved(int(table.rowOf(section, position)), 1);
            table.removeEntry(section, position);
            faces.follow(table, false);
        } else if (verb == QLatin1String("insert")) {
            const Section section = sectionNamed(words.at(1));
            const int position = words.at(2).toInt();
            // The row is where the new entry will go, taken before the insert, as rowsInserted is
            // told it.
            faces.rowsInserted(int(table.rowOf(section, position)), 1);
            table.insertEntries(section, position,
                                {SignRow{QStringLiteral("\\new.bmp"), QStringLiteral("new"), QStringLiteral("n"), {}}});
            faces.follow(table, false);
        } else if (verb == QLatin1String("move")) {
            // "move d 1 2 4": the two entries at 1 put back so that the first stands
            // at 4, the selection going with them.
            const Section section = sectionNamed(words.at(1));
            const int from = words.at(2).toInt();
            const int count = words.at(3).toInt();
            const int to = words.at(4).toInt();
            // Both rows are taken from positions before the move, because rowsMoved is told them
            // before the table changes.
            faces.rowsMoved(int(table.rowOf(section, from)), count, int(table.rowOf(section, to)));
            QList<int> positions;
            for (int i = 0; i < count; ++i)
                positions.append(from + i);
            table.moveEntries(section, positions, to);
            faces.follow(table, false);
            // The selection goes with the entries it was on.
            if (selected.size() == 1 && selected.constFirst() >= int(table.rowOf(section, from))
                && selected.constFirst() < int(table.rowOf(section, from + count))) {
                selected = {int(table.rowOf(section, to + (selected.constFirst() - int(table.rowOf(section, from)))))};
                faces.selectionChanged(table, selected, onView);
            }
        } else if (verb == QLatin1String("start")) {
            // Opens the table anew: the start headers choose the faces, and the selection is
            // handed over as it stands.
            faces.follow(table, true, selected, onView);
        } else {
            QFAIL(qPrintable(QStringLiteral("no such step: ") + step));
        }
    }

    // "t1 d3": the face each sign stands on, "-" where it has none.
    QString shown() const
    {
        QStringList names;
        for (const Section section : {Section::Types, Section::Destinations}) {
            const int face = faces.face(section);
            // face() is an index into that sign's order, negative when the sign has none, as for
            // the types in a single layout.
            names.append(face < 0 ? QStringLiteral("-") : faces.order(section).faces().at(face).name);
        }
        return names.join(QLatin1Char(' '));
    }
};

} // namespace

// Which face each sign shows through turns, clicks in the main list,
// switches of list, edits and direction filters.
class TestShownFaces : public QObject
{
    Q_OBJECT

private slots:
    void facesShown_data();
    void facesShown();
    void onlyTheUsersChoiceTurnsASign();
};

void TestShownFaces::facesShown_data()
{
    QTest::addColumn<bool>("split");
    QTest::addColumn<int>("startDestination"); // a position, as the file stores it
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("shown");

    // Three types, all 設定なし; destinations d0 … d5 running
    // n, up, down, f (both ways), out, up.
    QTest::newRow("start faces") << true << 3 << QStringList{} << "t0 d3";
    QTest::newRow("single layout: no type sign, it does not turn")
        << false << 1 << QStringList{"turn t 1", "last t"} << "- d1";
    // The Up stops are d1, d3 and d5; start 2 runs down, so d3.
    QTest::newRow("start passed over by the filter: the next stop")
        << true << 2 << QStringList{"filter up", "start"} << "t0 d3";
    // Start 9 lies past all six faces, so the first Up stop, d1.
    QTest::newRow("start beyond the faces: the first stop")
        << true << 9 << QStringList{"filter up", "start"} << "t0 d1";
    QTest::newRow("turning stops at the filter's faces, and not past the last")
        << true << 0 << QStringList{"filter down", "turn d 1", "turn d 1"} << "t0 d3";
    QTest::newRow("first and last stops") << true << 0 << QStringList{"filter down", "last d"} << "t0 d3";
    QTest::newRow("first stop") << true << 5 << QStringList{"filter down", "first d"} << "t0 d2";
    // From d0, four on gives d4 and one back gives d3; the types go from t0 to t2.
    QTest::newRow("several stops at once") << true << 0 << QStringList{"turn d 4", "turn t 2", "turn d -1"} << "t2 d3";
    QTest::newRow("a click shows a face the filter passes over, through an edit elsewhere")
        << true << 0 << QStringList{"filter up", "click 2", "remove d 5"} << "t0 d2";
    QTest::newRow("a new filter moves on from a clicked face it passes over")
        << true << 0 << QStringList{"filter up", "click 2", "filter down", "filter up"} << "t0 d3";
    // Removing the shown d3 puts the entry that was d4 at position 3, and the sign shows it.
    QTest::newRow("the face removed gives way to the face now in its place")
        << true << 0 << QStringList{"turn d 3", "remove d 3"} << "t0 d4";
    QTest::newRow("a face removed before it: the sign keeps its face")
        << true << 0 << QStringList{"turn d 3", "remove d 0"} << "t0 d3";
    QTest::newRow("a face put in before it: the sign keeps its face")
        << true << 0 << QStringList{"turn d 3", "insert d 1"} << "t0 d3";
    QTest::newRow("a type face put in or removed: the destination keeps its face")
        << true << 0 << QStringList{"turn d 3", "turn t 1", "insert t 0", "remove t 0"} << "t1 d3";
    QTest::newRow("its own face moved: the sign goes with it")
        << true << 0 << QStringList{"turn d 1", "move d 1 2 3"} << "t0 d1";
    QTest::newRow("faces moved past it: the sign keeps its face")
        << true << 0 << QStringList{"turn d 3", "move d 0 2 4", "move d 4 2 0"} << "t0 d3";
    QTest::newRow("the selected entry moved before it: the sign keeps its face")
        << true << 0 << QStringList{"click 1", "turn d 3", "move d 1 1 2", "move d 2 1 0"} << "t0 d4";
    // The last Up stop is d5; with d5 gone, the nearest Up stop before it is d3, because d4 runs
    // out.
    QTest::newRow("the last face removed: the nearest stop before")
        << true << 0 << QStringList{"filter up", "last d", "remove d 5"} << "t0 d3";
    QTest::newRow("the last face removed: the one before")
        << true << 0 << QStringList{"last d", "remove d 5"} << "t0 d4";
    // No type face runs out, so the types keep t1 and turn no further, while the destinations move
    // to d4, the only out face.
    QTest::newRow("a filter no face of a sign passes: it stays on its face")
        << true << 0 << QStringList{"turn t 1", "filter out", "turn t 1"} << "t1 d4";
    // show t and show d select the first entry of a list without turning anything; only the click
    // on t2 turns the types.
    QTest::newRow("a switch of list turns nothing, a click there does")
        << true << 0 << QStringList{"turn t 1", "turn d 2", "show t", "show d", "show t", "click 2"} << "t2 d2";
    // start keeps the d4 selection but shows d0 from the header; clicking d4 again is no new
    // choice, so d0 stays.
    QTest::newRow("the selection a sign starts with is no choice")
        << true << 0 << QStringList{"click 4", "start", "click 4"} << "t0 d0";
    QTest::newRow("single layout: a click in the only list")
        << false << 0 << QStringList{"show t", "click 3"} << "- d3";
}

void TestShownFaces::facesShown()
{
    QFETCH(bool, split);
    QFETCH(int, startDestination);
    QFETCH(QStringList, steps);
    QFETCH(QString, shown);

    Sign sign;
    sign.table = makeTable(split, 3, 6);
    const QStringList directions = {"n", "up", "down", "f", "out", "up"};
    for (int i = 0; i < directions.size(); ++i)
        sign.table.setRowField(int(sign.table.rowOf(Section::Destinations, i)), &SignRow::direction, directions.at(i));
    // The start destination is stored as a position in the header text, as in the file; the types
    // start at 0.
    sign.table.setHeader(SignTable::StartDestination, QString::number(startDestination));
    sign.table.setHeader(SignTable::StartType, QStringLiteral("0"));
    // d0 is selected before start, so a later click on another entry counts as a change.
    sign.selected = {int(sign.table.rowOf(Section::Destinations, 0))};
    sign.run(QStringLiteral("start"));
    for (const QString &step : std::as_const(steps))
        sign.run(step);
    QCOMPARE(sign.shown(), shown);
}

// What the calls say: the sign turned by a choice, nothing for a switch of
// list or the same entry chosen again.
void TestShownFaces::onlyTheUsersChoiceTurnsASign()
{
    const SignTable table = makeTable(true, 3, 4);
    const auto row = [&table](Section section, int position) { return int(table.rowOf(section, position)); };
    ShownFaces faces;
    faces.follow(table, true, {row(Section::Destinations, 0)}, Section::Destinations);
    // selectionChanged names the sign it turned: a new destination entry turns the destinations.
    QCOMPARE(faces.selectionChanged(table, {row(Section::Destinations, 2)}, Section::Destinations),
             std::optional<Section>(Section::Destinations));
    // The same entry again turns nothing.
    QCOMPARE(faces.selectionChanged(table, {row(Section::Destinations, 2)}, Section::Destinations), std::nullopt);
    // Switching to the types list with t1 selected is no choice and turns nothing.
    QCOMPARE(faces.selectionChanged(table, {row(Section::Types, 1)}, Section::Types), std::nullopt);
    // Several entries chosen: none is shown.
    QCOMPARE(faces.selectionChanged(table, {row(Section::Types, 0), row(Section::Types, 2)}, Section::Types),
             std::nullopt);
    QCOMPARE(faces.selectionChanged(table, {row(Section::Types, 2)}, Section::Types),
             std::optional<Section>(Section::Types));
    // The types are on t2 from the last choice; the destinations are still on d2 from the first.
    QCOMPARE(faces.face(Section::Types), 2);
    QCOMPARE(faces.face(Section::Destinations), 2);
}

QTEST_MAIN(TestShownFaces)
#include "tst_shownfaces.moc"
