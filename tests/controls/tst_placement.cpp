#include "controls/placement.h"

#include <QtTest>

// Where a window working beside the main window opens: beside it where the
// screen has room, else where it hides least of the main window.
class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void besideTheMainWindow_data();
    void besideTheMainWindow();
};

void TestPlacement::besideTheMainWindow_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QPoint>("placed");

    // The window is 810×600 with its frame, the main window 360×300.
    const QRect large(0, 0, 1920, 1040);
    QTest::newRow("large screen: to the right") << large << QRect(100, 100, 360, 300) << QPoint(460, 100);
    QTest::newRow("no room right: to the left") << large << QRect(1500, 100, 360, 300) << QPoint(690, 100);
    QTest::newRow("beside, moved up into the screen") << large << QRect(100, 700, 360, 300) << QPoint(460, 440);
    QTest::newRow("screen not at the origin")
        << QRect(1920, 24, 1920, 1056) << QRect(2020, 100, 360, 300) << QPoint(2380, 100);
    // 1024×768: room on neither side; the corner hides least of it.
    const QRect small(0, 0, 1024, 768);
    QTest::newRow("small screen, main at the top left") << small << QRect(0, 0, 360, 300) << QPoint(214, 168);
    QTest::newRow("small screen, main at the bottom right") << small << QRect(664, 468, 360, 300) << QPoint(0, 0);
    QTest::newRow("small screen, main at the top right: below it")
        << small << QRect(664, 0, 360, 168) << QPoint(214, 168);
}

void TestPlacement::besideTheMainWindow()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, main);
    QFETCH(QPoint, placed);

    const QRect place = Placement::beside(screen, main, {main}, QSize(810, 600));
    QCOMPARE(place.topLeft(), placed);
    QCOMPARE(place.size(), QSize(810, 600));
    QVERIFY(screen.contains(place));
}

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
