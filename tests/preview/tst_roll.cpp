/*
 * Checks the order in which a sign turns through its faces, and the motion of the film between
 * them. A RollOrder is built from a table, a section and a direction filter. It is walked forward
 * from first() with next() and back from last() with previous(), and each of these stays put at
 * its end. RollMotion gives a fractional face position for a time in milliseconds, and
 * RollFilm::paintSign draws that position. One test paints frame after frame and reads the middle
 * pixel back. The turning cases use the table from directedTable.
 */
#include "editor/tables.h"
#include "preview/rollfilm.h"
#include "preview/rollmotion.h"
#include "preview/rollorder.h"

#include <QtTest>

#include <QImage>
#include <QPainter>

// Lets QTest::addColumn and QFETCH carry these enums as data columns.
Q_DECLARE_METATYPE(DirectionFilter)
Q_DECLARE_METATYPE(Section)

namespace {

// The names of the faces at the given indexes.
QStringList namesOf(const RollOrder &order, const QList<int> &indexes)
{
    QStringList names;
    for (const int index : indexes)
        names.append(index < 0 ? QStringLiteral("-") : order.faces().at(index).name);
    return names;
}

// Every stop from the first, turned by next() until it stays.
QList<int> stopsForward(const RollOrder &order)
{
    QList<int> stops;
    int at = order.first();
    // The walk ends when next() returns the index it was given, which is how the last stop is
    // reported, or when it returns a negative index; with stops d1, d3, d5 it ends once next(d5)
    // returns d5.
    while (at >= 0 && (stops.isEmpty() || stops.constLast() != at)) {
        stops.append(at);
        at = order.next(at);
    }
    return stops;
}

// The same walk from last() with previous(), prepended so that the result reads forward and
// matches the same expected list as stopsForward.
QList<int> stopsBackward(const RollOrder &order)
{
    QList<int> stops;
    int at = order.last();
    while (at >= 0 && (stops.isEmpty() || stops.constFirst() != at)) {
        stops.prepend(at);
        at = order.previous(at);
    }
    return stops;
}

// The sign of three types and six destinations d0 … d5, running n, up,
// down, f (both ways), out, up.
SignTable directedTable()
{
    SignTable table = makeTable(true, 3, 6);
    const QStringList directions = {"n", "up", "down", "f", "out", "up"};
    // Each direction is set at the section's first row plus i, because the destinations do not
    // start at row 0 of the split table.
    const int first = int(table.sectionRows(Section::Destinations).first);
    for (int i = 0; i < directions.size(); ++i)
        table.setRowField(first + i, &SignRow::direction, directions.at(i));
    return table;
}

} // namespace

// The faces a sign turns through, where it starts, and the film rolling
// between two of them as a function of time.
class TestRoll : public QObject
{
    Q_OBJECT

private slots:
    void turningOrder_data();
    void turningOrder();
    void rollTiming_data();
    void rollTiming();
    void rollShowsEveryFaceBetween();
    void turnDuringARollIsNotLost();
};

void TestRoll::turningOrder_data()
{
    QTest::addColumn<Section>("section");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("markerRenamed"); // a destination entry named as an end marker
    QTest::addColumn<DirectionFilter>("filter");
    QTest::addColumn<QString>("startFace");
    QTest::addColumn<QStringList>("stops");

    const QStringList all = {"d0", "d1", "d2", "d3", "d4", "d5"};
    const auto D = Section::Destinations;
    QTest::newRow("start face") << D << "2"
                                << "" << DirectionFilter::All << "d2" << all;
    QTest::newRow("start past the section starts first") << D << "6"
                                                         << "" << DirectionFilter::All << "d0" << all;
    QTest::newRow("negative start starts first") << D << "-1"
                                                 << "" << DirectionFilter::All << "d0" << all;
    // Renaming d3 to the marker name takes it out of the faces, leaving five, and a start at its
    // position gives d0.
    QTest::newRow("entry named as marker is no face")
        << D << "3"
        << "d3" << DirectionFilter::All << "d0" << QStringList{"d0", "d1", "d2", "d4", "d5"};
    // Up keeps d1, d3 and d5 (up, f, up); the start at 2 runs down, so start() moves on to d3.
    QTest::newRow("up: f counts, start passed over goes on")
        << D << "2"
        << "" << DirectionFilter::Up << "d3" << QStringList{"d1", "d3", "d5"};
    // Down keeps d2 and d3; the start at 5 lies past both, so start() goes back to d3.
    QTest::newRow("down: f counts, start past the last goes back")
        << D << "5"
        << "" << DirectionFilter::Down << "d3" << QStringList{"d2", "d3"};
    QTest::newRow("out") << D << "0"
                         << "" << DirectionFilter::Out << "d4" << QStringList{"d4"};
    QTest::newRow("types stop before their marker")
        << Section::Types << "1"
        << "" << DirectionFilter::All << "t1" << QStringList{"t0", "t1", "t2"};
    // No type face runs up, so there are no stops: start() is negative and both walks are empty.
    QTest::newRow("no face runs that way") << Section::Types << "0"
                                           << "" << DirectionFilter::Up << "-" << QStringList{};
}

void TestRoll::turningOrder()
{
    QFETCH(Section, section);
    QFETCH(QString, start);
    QFETCH(QString, markerRenamed);
    QFETCH(DirectionFilter, filter);
    QFETCH(QString, startFace);
    QFETCH(QStringList, stops);

    SignTable table = directedTable();
    // The start is stored as header text, as in the file, so "6" and "-1" test how out-of-range
    // text is read.
    table.setHeader(table.startItem(section), start);
    if (!markerRenamed.isEmpty()) {
        for (int row = 0; row < table.rowCount(); ++row) {
            if (table.row(row).name == markerRenamed)
                table.setRowField(row, &SignRow::name, QStringLiteral("99設定不可"));
        }
    }
    const RollOrder order(table, section, filter);
    QCOMPARE(namesOf(order, {order.start()}), QStringList{startFace});
    QCOMPARE(namesOf(order, stopsForward(order)), stops);
    // The backward walk must give the same stops, so next() and previous() agree on which faces
    // the filter keeps.
    QCOMPARE(namesOf(order, stopsBackward(order)), stops);
    // Home and End, and no turn past either.
    if (!stops.isEmpty()) {
        QCOMPARE(namesOf(order, {order.first(), order.last()}), (QStringList{stops.constFirst(), stops.constLast()}));
        QCOMPARE(order.next(order.last()), order.last());
        QCOMPARE(order.previous(order.first()), order.first());
    }
    // The film holds every face whatever the filter.
    QCOMPARE(order.count(), section == Section::Types ? 3 : markerRenamed.isEmpty() ? 6 : 5);
}

void TestRoll::rollTiming_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("msPerFace");
    QTest::addColumn<qint64>("at");
    QTest::addColumn<double>("position");

    // Three faces at 300 ms take 900 ms, so 450 ms is halfway: 2 + 1.5 = 3.5.
    QTest::newRow("2 to 5, halfway") << 2.0 << 5.0 << 300 << qint64(450) << 3.5;
    QTest::newRow("2 to 5, ended") << 2.0 << 5.0 << 300 << qint64(900) << 5.0;
    QTest::newRow("backwards") << 5.0 << 2.0 << 300 << qint64(300) << 4.0;
    QTest::newRow("faster") << 0.0 << 3.0 << 100 << qint64(150) << 1.5;
    // 200 faces at 300 ms would take 60 s; the capped rows expect 100 faces at 1500 ms and the end
    // at MaxRollMs.
    QTest::newRow("200 faces capped, halfway") << 0.0 << 200.0 << 300 << qint64(1500) << 100.0;
    QTest::newRow("200 faces capped, ended") << 0.0 << 200.0 << 300 << qint64(RollMotion::MaxRollMs) << 200.0;
}

void TestRoll::rollTiming()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, msPerFace);
    QFETCH(qint64, at);
    QFETCH(double, position);

    // The roll starts at 1000 ms, so the times in the data are offsets from the call to rollTo.
    RollMotion motion(from);
    motion.rollTo(to, 1000, msPerFace);
    QCOMPARE(motion.position(1000), from);
    QCOMPARE(motion.position(1000 + at), position);
    QCOMPARE(motion.isRolling(1000 + at), position != to);
}

// Frames of a roll from face 2 to face 5, drawn as the preview draws them:
// the middle of the sign shows 2, 3, 4 and 5 in this order, none skipped.
void TestRoll::rollShowsEveryFaceBetween()
{
    // Face i is painted in colours[i]. Black, the frame's fill, is not in the list, so a middle
    // pixel that shows no face gives -1 and breaks the comparison.
    const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::white};
    const RollFilm::FacePainter paintFace
        = [&](QPainter &painter, const QRect &box, int face) { painter.fillRect(box, colours.at(face)); };
    RollMotion motion(2);
    motion.rollTo(5, 0, RollMotion::DefaultMsPerFace);
    QList<int> shown;
    for (qint64 now = 0; now <= 1000; now += 16) {
        QImage frame(40, 10, QImage::Format_RGB32);
        frame.fill(Qt::black);
        QPainter painter(&frame);
        RollFilm::paintSign(painter, frame.rect(), motion.position(now), int(colours.size()), paintFace);
        painter.end();
        // Only changes of face are kept: a face held over many frames counts once, and a face
        // skipped between frames is missing from the list.
        const int face = int(colours.indexOf(QColor(frame.pixel(20, 5))));
        if (shown.isEmpty() || shown.constLast() != face)
            shown.append(face);
    }
    QCOMPARE(shown, (QList<int>{2, 3, 4, 5}));
}

// ↓ pressed twice while the film rolls: the second turn goes on from where
// the film stands, towards the face after the one asked for first.
void TestRoll::turnDuringARollIsNotLost()
{
    RollMotion motion(0);
    motion.rollTo(1, 0, 300);
    // Asked at 150 ms, halfway to 1, for target() + 1 = 2, the new roll starts from 0.5 rather
    // than from 0 or 1.
    motion.rollTo(motion.target() + 1, 150, 300);
    QCOMPARE(motion.position(150), 0.5);
    QVERIFY(motion.position(300) > 0.5 && motion.position(300) < 2);
    // The 1.5 faces left, at 300 ms a face, take 450 ms, so the film reaches 2 at 600 ms.
    QCOMPARE(motion.position(150 + 450), 2.0);
    QVERIFY(!motion.isRolling(600));
}

QTEST_GUILESS_MAIN(TestRoll)
#include "tst_roll.moc"
