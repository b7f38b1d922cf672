/*
 * Tests the zoom arithmetic and the scrolled, layered view built on it. Zoom maps picture
 * rectangles, points and distances to a 447×145 area for each zoom choice, and ZoomArea uses it to
 * show a background and coloured layers, some of them movable. Most tests size the area, set a
 * background and layers, pick a zoom, then show the area and wait until it is exposed. Only then
 * do they read coordinates or grab pixels, because the scroll bars and the viewport size settle
 * only once the area is shown. The index that addLayer returns is the handle for every later call
 * on that layer.
 */
#include "controls/zoom.h"
#include "controls/zoomarea.h"

#include <QtTest>

#include <QPainter>
#include <QScrollBar>

namespace {

// Gives the area a background of one colour at the given size, for tests that need only its extent
// for scrolling and layout, not its content.
void setPlainBackground(ZoomArea &area, QSize size)
{
    QPixmap background(size);
    background.fill(Qt::darkGreen);
    area.setBackground(background);
}

} // namespace

class TestZoomArea : public QObject
{
    Q_OBJECT

private slots:
    void arithmetic_data();
    void arithmetic();
    void defaultChoice();
    void fitShowsWholeBackground_data();
    void fitShowsWholeBackground();
    void layersOutsideStayWithinReach();
    void layerDrawnByItsPainter();
    void dragInWholePicturePixels_data();
    void dragInWholePicturePixels();
    void hiddenLayerTakesNoArrowKeys();
    void zoomKeepsTheMiddle();
};

void TestZoomArea::arithmetic_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QSize>("content");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("picture");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<int>("screenMove");
    QTest::addColumn<int>("pictureMove");

    // Both ends are scaled and the fraction dropped. At 50 % the left edge 141 becomes 70.5, kept
    // as 70, and the end 278 becomes 139, so the width is 69; the top 39 gives 19 and the end 80
    // gives 40, a height of 21. Going back, one screen pixel is two picture pixels.
    QTest::newRow("50 %") << int(Zoom::Half) << QSize(900, 400) << 0.5 << QRect(141, 39, 137, 41)
                          << QRect(70, 19, 69, 21) << 1 << 2;
    QTest::newRow("100 %") << int(Zoom::Actual) << QSize(900, 400) << 1.0 << QRect(-5, 39, 137, 41)
                           << QRect(-5, 39, 137, 41) << -7 << -7;
    // 200 % doubles both ends exactly, and a move of 3 screen pixels is 1.5 picture pixels, kept
    // as 1. The next row shows the same for negative values: the rectangle at -3 maps to -6, and a
    // move of -3 gives -1, toward zero.
    QTest::newRow("200 %") << int(Zoom::Double) << QSize(900, 400) << 2.0 << QRect(141, 39, 137, 41)
                           << QRect(282, 78, 274, 82) << 3 << 1;
    QTest::newRow("200 % back") << int(Zoom::Double) << QSize(900, 400) << 2.0 << QRect(-3, 0, 1, 1)
                                << QRect(-6, 0, 2, 2) << -3 << -1;
    // 145 / 400 is less than 447 / 900: the height decides.
    QTest::newRow("fit 900×400") << int(Zoom::Fit) << QSize(900, 400) << 145.0 / 400 << QRect(0, 0, 900, 400)
                                 << QRect(0, 0, 326, 145) << 10 << 27;
    // Here the width decides, since 447 / 4096 is less than 145 / 1024. So 4096 becomes exactly
    // 447 and 1024 becomes 111.75, shown as 111. A move of 1 screen pixel back is 9.16 picture
    // pixels, kept as -9.
    QTest::newRow("fit 4096×1024") << int(Zoom::Fit) << QSize(4096, 1024) << 447.0 / 4096 << QRect(0, 0, 4096, 1024)
                                   << QRect(0, 0, 447, 111) << -1 << -9;
    // A tiny sign far smaller than a screen pixel still shows as one.
    QTest::newRow("fit, one pixel at least") << int(Zoom::Fit) << QSize(4096, 1024) << 447.0 / 4096
                                             << QRect(4095, 1023, 1, 1) << QRect(446, 111, 1, 1) << 0 << 0;
}

void TestZoomArea::arithmetic()
{
    QFETCH(int, choice);
    QFETCH(QSize, content);
    QFETCH(double, scale);
    QFETCH(QRect, picture);
    QFETCH(QRect, screen);
    QFETCH(int, screenMove);
    QFETCH(int, pictureMove);

    // The Zoom is built for a 447×145 screen area, and the scale and the expected rectangles of
    // every row depend on that size.
    const Zoom zoom(Zoom::Choice(choice), content, QSize(447, 145));
    QCOMPARE(zoom.scale(), scale);
    QCOMPARE(zoom.toScreen(picture), screen);
    // The picture pixel told for a screen pixel is one whose span holds it.
    for (int x : {screen.left(), screen.left() + 1, screen.right()}) {
        // For the leftmost column, the next one and the rightmost one, the picture pixel returned
        // must have a screen span, from toScreen(p) up to toScreen(p + 1), that contains x.
        const int shown = zoom.toPicture(x);
        QVERIFY2(zoom.toScreen(shown) <= x && x < zoom.toScreen(shown + 1), qPrintable(QString::number(x)));
    }
    // Only at 100 % and above does each screen pixel map back to one picture pixel. Only there
    // must the top-left corner come back exactly; below 100 %, toPicture may return another pixel
    // of the span.
    if (scale >= 1)
        QCOMPARE(zoom.toPicture(screen.topLeft()), picture.topLeft());
    // Screen distances become picture distances by dividing by the scale and dropping the fraction
    // toward zero; the rows show this for both signs.
    QCOMPARE(zoom.pictureDistance(screenMove), pictureMove);
}

void TestZoomArea::defaultChoice()
{
    const QSize area(447, 145);
    // A picture larger than the 447×145 area in either direction defaults to 全体, even one that is
    // only one row too tall, as 300×146 is. One that fits exactly, or an empty size, stays at 100
    // %.
    QCOMPARE(Zoom::defaultFor(QSize(900, 400), area), Zoom::Fit);
    QCOMPARE(Zoom::defaultFor(QSize(300, 146), area), Zoom::Fit);
    QCOMPARE(Zoom::defaultFor(QSize(447, 145), area), Zoom::Actual);
    QCOMPARE(Zoom::defaultFor(QSize(), area), Zoom::Actual);
    QCOMPARE(Zoom::caption(Zoom::Fit), QStringLiteral("全体"));
}

void TestZoomArea::fitShowsWholeBackground_data()
{
    QTest::addColumn<QSize>("background");
    QTest::newRow("900×400") << QSize(900, 400);
    QTest::newRow("4096×1024") << QSize(4096, 1024);
}

// Each corner of the background, painted in a colour of its own, is on
// screen at 全体, also with a sign beyond the background, which is then
// fitted in too.
void TestZoomArea::fitShowsWholeBackground()
{
    QFETCH(QSize, background);

    // Red fills the top-left quarter and green the bottom-right one, so the corner pixels read
    // below show whether both ends of the background reach the screen.
    QImage picture(background, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const int w = background.width() / 4;
    const int h = background.height() / 4;
    QPainter(&picture).fillRect(0, 0, w, h, Qt::red);
    QPainter(&picture).fillRect(background.width() - w, background.height() - h, w, h, Qt::green);

    ZoomArea area;
    area.resize(447, 145);
    area.setBackground(QPixmap::fromImage(picture));
    // The area's own default for this background must be 全体 before it is applied.
    QCOMPARE(area.defaultZoom(), Zoom::Fit);
    area.setZoom(area.defaultZoom());
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));

    // The second pass adds a sign outside the background. The fit must then take the sign in as
    // well, with no scroll bars, while the corners of the background stay on screen.
    for (bool signOutside : {false, true}) {
        const QRect sign(-300, background.height() + 100, 2000, 500);
        if (signOutside) {
            area.addLayer(sign, Qt::white);
            // Lets the area redo its fit and its scroll bars for the new layer before its position
            // is read.
            QCoreApplication::processEvents();
            QVERIFY(area.viewport()->rect().contains(area.toViewport(sign)));
        }
        const QRect shown = area.toViewport(QRect(QPoint(), background));
        QVERIFY2(area.viewport()->rect().contains(shown), qPrintable(QStringLiteral("%1").arg(signOutside)));
        QVERIFY(!area.horizontalScrollBar()->isVisible() && !area.verticalScrollBar()->isVisible());
        const QImage grabbed = area.viewport()->grab().toImage();
        // One pixel in from each corner, so rounding at the mapped edges cannot land on the
        // neighbouring colour or outside the background.
        QCOMPARE(grabbed.pixelColor(shown.topLeft() + QPoint(1, 1)), QColor(Qt::red));
        QCOMPARE(grabbed.pixelColor(shown.bottomRight() - QPoint(1, 1)), QColor(Qt::green));
        // Beyond the background: the area's own colour.
        const QPoint beyond
            = shown.right() + 2 < grabbed.width() ? QPoint(shown.right() + 2, 2) : QPoint(2, shown.bottom() + 2);
        // The sample point lies two pixels to the right of the background if the viewport is wide
        // enough, otherwise two pixels below it. There the viewport must show the palette's Mid
        // colour, not the background.
        QCOMPARE(grabbed.pixel(beyond), area.palette().color(QPalette::Mid).rgb());
    }
}

// A sign far outside the background, left, right, above or below, can be
// scrolled into view at every zoom.
void TestZoomArea::layersOutsideStayWithinReach()
{
    ZoomArea area;
    area.resize(447, 145);
    setPlainBackground(area, QSize(600, 200));
    // One sign far to the left, one to the right and above, and one below, each beyond the 600×200
    // background.
    const QList<QRect> signs{{-800, 20, 120, 40}, {700, -300, 120, 40}, {100, 900, 120, 40}};
    for (const QRect &sign : signs)
        area.addLayer(sign, Qt::white);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    for (Zoom::Choice choice : Zoom::choices()) {
        area.setZoom(choice);
        // Scroll bars are shown or hidden after the event loop runs, so the event loop runs here.
        QCoreApplication::processEvents(); // scroll bars shown or hidden
        for (int i = 0; i < signs.size(); ++i) {
            const QRect screen = area.toViewport(signs.at(i));
            QScrollBar *h = area.horizontalScrollBar();
            QScrollBar *v = area.verticalScrollBar();
            // Scrolling by the sign's offset in the viewport should bring its top-left corner to
            // the viewport's origin. If the scroll range does not reach that far, the check below
            // fails.
            h->setValue(h->value() + screen.x());
            v->setValue(v->value() + screen.y());
            QVERIFY2(area.viewport()->rect().contains(area.toViewport(signs.at(i)).topLeft()),
                     qPrintable(QStringLiteral("%1 sign %2").arg(Zoom::caption(choice)).arg(i)));
        }
    }
}

// A user of the area draws a layer itself, clipped to the layer.
void TestZoomArea::layerDrawnByItsPainter()
{
    ZoomArea area;
    area.resize(300, 200);
    // No background is set, so everything outside the layer shows the Mid colour.
    const int layer = area.addLayer(QRect(10, 20, 50, 30), Qt::white);
    QRect given;
    double givenScale = 0;
    // The painter records what it is handed and fills the whole viewport, more than the layer, so
    // the grab shows whether the area clips it.
    area.setLayerPainter(layer, [&](QPainter &painter, const QRect &screen, double scale) {
        given = screen;
        givenScale = scale;
        painter.fillRect(area.viewport()->rect(), Qt::magenta); // more than the layer
    });
    area.setZoom(Zoom::Double);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    const QImage grabbed = area.viewport()->grab().toImage();
    // At 200 % the layer at (10,20), sized 50×30, is handed over as (20,40) sized 100×60, with the
    // scale passed alongside.
    QCOMPARE(given, QRect(20, 40, 100, 60));
    QCOMPARE(givenScale, 2.0);
    QCOMPARE(grabbed.pixelColor(20, 40), QColor(Qt::magenta));
    // (119,99) is the layer's last pixel on screen. (120,99) and (19,40) are the first pixels
    // outside it, to the right and to the left, so the magenta has to stop exactly at the clip.
    QCOMPARE(grabbed.pixelColor(119, 99), QColor(Qt::magenta));
    QCOMPARE(grabbed.pixel(120, 99), area.palette().color(QPalette::Mid).rgb());
    QCOMPARE(grabbed.pixel(19, 40), area.palette().color(QPalette::Mid).rgb());
}

void TestZoomArea::dragInWholePicturePixels_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QPoint>("mouse");
    QTest::addColumn<QPoint>("moved");
    // The mouse moves in screen pixels and the layer in picture pixels. At 50 % each screen pixel
    // is two picture pixels. At 200 % the moves 7 and -3 halve to 3.5 and -1.5, kept toward zero
    // as 3 and -1.
    QTest::newRow("50 %") << int(Zoom::Half) << QPoint(7, -3) << QPoint(14, -6);
    QTest::newRow("100 %") << int(Zoom::Actual) << QPoint(7, -3) << QPoint(7, -3);
    QTest::newRow("200 %") << int(Zoom::Double) << QPoint(7, -3) << QPoint(3, -1);
    // 145 / 400: 27.6 and 8.3 picture pixels.
    QTest::newRow("全体") << int(Zoom::Fit) << QPoint(10, -3) << QPoint(27, -8);
}

// The area tells where a drag puts a movable layer; it moves when its
// user places it.
void TestZoomArea::dragInWholePicturePixels()
{
    QFETCH(int, choice);
    QFETCH(QPoint, mouse);
    QFETCH(QPoint, moved);

    ZoomArea area;
    area.resize(447, 145);
    setPlainBackground(area, QSize(900, 400));
    const QRect sign(100, 60, 120, 40);
    const int layer = area.addLayer(sign, Qt::white);
    area.setLayerMovable(layer, true);
    // The area only reports the new position through layerDragged. This connection applies it;
    // without it the layer stays where it was.
    connect(&area, &ZoomArea::layerDragged, &area,
            [&area](int dragged, QPoint position) { area.setLayerPosition(dragged, position); });
    area.setZoom(Zoom::Choice(choice));
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    const QPoint start = area.toViewport(sign).center();
    QTest::mousePress(area.viewport(), Qt::LeftButton, {}, start);
    // Pressing on the middle of the sign picks it, and the drag needs that.
    QCOMPARE(area.pickedLayer(), layer);
    // In steps, as a hand moves: nothing of the way is lost to rounding.
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(area.viewport(), start + mouse * i / 4);
    QTest::mouseRelease(area.viewport(), Qt::LeftButton, {}, start + mouse);
    // The end position must equal the whole mouse distance converted in one go, for example 10
    // screen pixels at 全体 as 27 picture pixels.
    QCOMPARE(area.layerRect(layer).topLeft(), sign.topLeft() + moved);
}

// A picked layer that is hidden (the type sign of a sign that became
// single) is no longer picked: the arrow keys move nothing, also once it
// shows again.
void TestZoomArea::hiddenLayerTakesNoArrowKeys()
{
    ZoomArea area;
    area.resize(447, 145);
    const QRect sign(100, 20, 120, 40);
    const int picked = area.addLayer(sign, Qt::white);
    const int other = area.addLayer(QRect(250, 20, 120, 40), Qt::white);
    area.setLayerMovable(picked, true);
    area.setLayerMovable(other, true);
    area.setZoom(Zoom::Actual);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // Counts the nudges from arrow keys, which go to the area itself, not to its viewport.
    QSignalSpy nudged(&area, &ZoomArea::layerNudged);
    QTest::mouseClick(area.viewport(), Qt::LeftButton, {}, area.toViewport(sign).center());
    QCOMPARE(area.pickedLayer(), picked);
    QTest::keyClick(&area, Qt::Key_Right);
    // One Right key on the picked layer gives one nudge, which shows that the keys reach it before
    // it is hidden.
    QCOMPARE(nudged.size(), 1);

    area.setLayerVisible(picked, false);
    // Hiding the picked layer unpicks it at once. The four keys that follow must nudge nothing,
    // and showing the layer again does not pick it back, so the last Right leaves the count at 1.
    QCOMPARE(area.pickedLayer(), -1);
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
        QTest::keyClick(&area, key);
    area.setLayerVisible(picked, true);
    QTest::keyClick(&area, Qt::Key_Right);
    QCOMPARE(nudged.size(), 1);
}

// 50 %, 100 % and 200 % in turn: the picture point in the middle of the view
// stays there (to within the picture pixels a screen pixel spans at 50 %).
void TestZoomArea::zoomKeepsTheMiddle()
{
    ZoomArea area;
    // At 2000×1200 the background stays larger than the view even at 50 %, where it is 1000×600,
    // so scrolling remains possible at every zoom used.
    area.resize(447, 300);
    setPlainBackground(area, QSize(2000, 1200));
    area.setZoom(Zoom::Actual);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // Scrolled away from the origin, so that keeping the middle is more than keeping the top-left
    // corner.
    area.horizontalScrollBar()->setValue(500);
    area.verticalScrollBar()->setValue(300);
    const QPoint middle(area.viewport()->width() / 2, area.viewport()->height() / 2);
    const QPoint kept = area.toPicture(middle);
    for (const Zoom::Choice choice : {Zoom::Double, Zoom::Half, Zoom::Actual, Zoom::Half, Zoom::Double}) {
        area.setZoom(choice);
        QCoreApplication::processEvents();
        // The viewport size, and with it the middle point, must stay the same at every zoom;
        // otherwise the check below would compare different points.
        QCOMPARE(QPoint(area.viewport()->width() / 2, area.viewport()->height() / 2), middle);
        const QPoint shown = area.toPicture(middle);
        // A Manhattan distance of 2 allows for the two picture pixels that one screen pixel spans
        // at 50 %.
        QVERIFY2((shown - kept).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1: %2,%3 in the middle, not %4,%5")
                                .arg(Zoom::caption(choice))
                                .arg(shown.x())
                                .arg(shown.y())
                                .arg(kept.x())
                                .arg(kept.y())));
    }
}

QTEST_MAIN(TestZoomArea)
#include "tst_zoomarea.moc"
