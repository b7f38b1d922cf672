// The pictures a user waits for: the tip of an entry in List1, the first
// time (read from disk, scaled, shown) and again from the cache, the
// position window opened over a full-HD background with two sign pictures
// (up to its first paint, the pictures read meanwhile),
// and a sign dragged over that background in a full-HD picture area.
// Runs on the offscreen platform unless QT_QPA_PLATFORM names another.
#include "controls/zoomarea.h"
#include "editor/document.h"
#include "editor/facecommands.h"
#include "host/picturereader.h"
#include "host/qthost.h"
#include "settings/signpositionwindow.h"
#include "windows/mainwindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A face with detail all over, so that a compressed format has work to do.
QImage drawnPicture(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::darkGreen);
    painter.fillRect(image.rect(), gradient);
    QRandomGenerator random(seed);
    for (int i = 0; i < 400; ++i) {
        painter.fillRect(random.bounded(width), random.bounded(height), random.bounded(200), random.bounded(100),
                         QColor::fromRgb(random.generate()));
    }
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("IPAPGothic"), height / 6));
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("01東京 快速"));
    return image;
}

// Two data folders holding the same pictures: switching between them
// empties the tip cache, so every hover is a first one.
struct Folders
{
    QTemporaryDir dirs[2];
    Folders()
    {
        const QImage face = drawnPicture(1920, 1080, 1);
        const QImage background = drawnPicture(1920, 1080, 2);
        const QImage typeSign = drawnPicture(1920, 540, 3);
        const QImage destinationSign = drawnPicture(1920, 540, 4);
        for (QTemporaryDir &dir : dirs) {
            for (const char *format : {"bmp", "png"}) {
                const QString suffix = QLatin1String(format);
                bool ok = face.save(dir.filePath("face." + suffix)) && background.save(dir.filePath("bg." + suffix))
                    && typeSign.save(dir.filePath("type." + suffix))
                    && destinationSign.save(dir.filePath("destination." + suffix));
                if (!ok)
                    qFatal("cannot prepare the benchmark pictures");
            }
        }
    }
};

Folders &folders()
{
    static Folders f;
    return f;
}

// Rests the pointer on the first entry, then moves it off the list.
void hoverFirstEntry(QAbstractItemView *list)
{
    const QPoint pos = list->visualRect(list->model()->index(0, 0)).center();
    QHelpEvent help(QEvent::ToolTip, pos, list->viewport()->mapToGlobal(pos));
    QCoreApplication::sendEvent(list->viewport(), &help);
    // Until the picture, read in the background, is on show.
    auto *tip = list->window()->findChild<QLabel *>(QStringLiteral("pictureTip"));
    while (tip && tip->pixmap().isNull())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void leave(QAbstractItemView *list)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(list->viewport(), &leave);
}

void tipBenchmark(benchmark::State &state, const char *format, bool cached)
{
    QtHost host;
    MainWindow window(host);
    SignTable table = SignTable::singleTemplate();
    table.setRowField(0, &SignRow::image, QStringLiteral("\\face.") + QLatin1String(format));
    window.document().replace(table, Section::Destinations, QString(), folders().dirs[0].path(), QByteArray());
    window.show();
    QCoreApplication::processEvents();
    auto *list = window.findChild<QAbstractItemView *>(QStringLiteral("List1"));
    hoverFirstEntry(list);
    auto *tip = window.findChild<QLabel *>(QStringLiteral("pictureTip"));
    if (!tip || tip->pixmap().isNull())
        state.SkipWithError("no picture tip");
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        leave(list);
        if (!cached)
            window.document().markSaved(QString(), folders().dirs[++turn % 2].path());
        state.ResumeTiming();
        hoverFirstEntry(list);
    }
    if (!tip->isVisible() || tip->pixmap().size() != QSize(355, 200))
        state.SkipWithError("the tip did not show the scaled picture");
}

void BM_TipFirstHover(benchmark::State &state, const char *format)
{
    tipBenchmark(state, format, false);
}

void BM_TipCachedHover(benchmark::State &state, const char *format)
{
    tipBenchmark(state, format, true);
}

void BM_PositionWindowOpen(benchmark::State &state, const char *format)
{
    QtHost host;
    QWidget mainWindow;
    Document document;
    SignTable table = SignTable::splitTemplate();
    const QString suffix = QLatin1String(format);
    table.setHeader(SignTable::Background, "\\bg." + suffix);
    table.setRowField(0, &SignRow::image, "\\type." + suffix);
    table.setRowField(2, &SignRow::image, "\\destination." + suffix);
    document.replace(table, Section::Destinations, QString(), folders().dirs[0].path(), QByteArray());
    FaceCommands faces(document, host);
    SignPositionWindow window(document, host, faces, mainWindow);
    mainWindow.show();
    int stillReading = 0;
    for (auto _ : state) {
        window.open();
        QCoreApplication::processEvents(); // the window's first paint
        state.PauseTiming();
        if (!window.isVisible())
            state.SkipWithError("the position window did not open");
        stillReading += host.pictures().readsUnderWay() > 0;
        // Each opening reads its pictures anew: they are let go between.
        host.pictures().waitForReads();
        QCoreApplication::processEvents();
        window.hide();
        mainWindow.show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    // How often the first paint came while pictures were still being read.
    state.counters["painted_reading"] = benchmark::Counter(stillReading, benchmark::Counter::kAvgIterations);
}

// One step of a drag of the destination sign with the mouse in a picture
// area of 1920×1080 at 100 %, the full-HD background under it: the move
// and the repaint of what it changed.
void BM_PositionWindowDrag(benchmark::State &state)
{
    QtHost host;
    QWidget mainWindow;
    Document document;
    SignTable table = SignTable::splitTemplate();
    table.setHeader(SignTable::Background, "\\bg.png");
    table.setRowField(0, &SignRow::image, "\\type.png");
    table.setRowField(2, &SignRow::image, "\\destination.png");
    table.setHeader(SignTable::DestinationSignY, "300");
    document.replace(table, Section::Destinations, QString(), folders().dirs[0].path(), QByteArray());
    FaceCommands faces(document, host);
    SignPositionWindow window(document, host, faces, mainWindow);
    mainWindow.show();
    window.open();
    auto *area = window.findChild<ZoomArea *>(QStringLiteral("makuBG"));
    window.resize(window.size() + QSize(1920, 1080) - area->maximumViewportSize());
    area->setZoom(Zoom::Actual);
    QCoreApplication::processEvents();
    if (area->maximumViewportSize() != QSize(1920, 1080))
        state.SkipWithError("the picture area is not full HD");

    QWidget *viewport = area->viewport();
    const QPoint start = area->toViewport(area->layerRect(SignPositionWindow::DestinationSign)).center();
    const auto send = [viewport](QEvent::Type type, QPoint at, Qt::MouseButton button) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    int step = 0;
    bool moved = false;
    for (auto _ : state) {
        // Back and forth over 40 pixels, as a hand places a sign.
        step = (step + 1) % 80;
        const int offset = step < 40 ? step : 80 - step;
        send(QEvent::MouseMove, start + QPoint(offset, offset / 2), Qt::NoButton);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // It may stand where it began after whole rounds.
        moved = moved || window.positions().at(SignPositionWindow::DestinationX) != 2115;
    }
    send(QEvent::MouseButtonRelease, start, Qt::LeftButton);
    if (!moved)
        state.SkipWithError("the sign did not move");
}

} // namespace

// The floor of opening the position window: reading its three pictures
// and nothing else.
void BM_PositionWindowFloor(benchmark::State &state, const char *format)
{
    const QString suffix = QLatin1String(format);
    for (auto _ : state) {
        for (const QString &name : {"bg." + suffix, "type." + suffix, "destination." + suffix}) {
            QImage picture;
            QString reason;
            if (!PictureReader::read(folders().dirs[0].filePath(name), &picture, &reason))
                state.SkipWithError("cannot read a picture");
            benchmark::DoNotOptimize(picture);
        }
    }
}

BENCHMARK_CAPTURE(BM_TipFirstHover, bmp, "bmp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_TipFirstHover, png, "png")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_TipCachedHover, bmp, "bmp")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TipCachedHover, png, "png")->Unit(benchmark::kMicrosecond);
// The pictures are read on worker threads: wall time is what counts.
BENCHMARK_CAPTURE(BM_PositionWindowOpen, bmp, "bmp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PositionWindowOpen, png, "png")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PositionWindowFloor, bmp, "bmp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PositionWindowFloor, png, "png")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PositionWindowDrag)->Unit(benchmark::kMillisecond)->UseRealTime();
