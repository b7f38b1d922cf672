// 表示の確認 and 幕の書き出し on a full sign: the preview's first paint over a
// full-HD background with 1920×540 faces while its pictures are still being
// read, every face read in the background and the memory kept for them,
// one frame of a roll at 100 %, and the film of 200 faces of 1920×540
// written beside decoding its faces one after the other. Runs on the offscreen platform unless QT_QPA_PLATFORM
// names another.
#include "controls/zoom.h"
#include "editor/document.h"
#include "host/qthost.h"
#include "preview/filmjob.h"
#include "preview/filmwriter.h"
#include "preview/rollfilm.h"
#include "windows/previewwindow.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <algorithm>

#include <sys/resource.h>

namespace {

constexpr int faceCount = 200;

// A picture with detail all over, so that PNG has work to do.
QImage drawnPicture(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::darkGreen);
    painter.fillRect(image.rect(), gradient);
    QRandomGenerator random(seed);
    for (int i = 0; i < 200; ++i) {
        painter.fillRect(random.bounded(width), random.bounded(height), random.bounded(width / 8 + 1),
                         random.bounded(height / 4 + 1), QColor::fromRgb(random.generate()));
    }
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("IPAPGothic"), height / 3));
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("%1 東京").arg(seed));
    return image;
}

void save(const QImage &image, const QString &path)
{
    if (!image.save(path))
        qFatal("cannot prepare the benchmark pictures");
}

// A data folder with a full-HD background and 200 faces (twenty drawings,
// each file copied to ten names, so that every face is a file of its own).
struct Folder
{
    QTemporaryDir dir;
    Folder()
    {
        save(drawnPicture(1920, 1080, 1000), dir.filePath("bg.png"));
        for (int i = 0; i < 20; ++i)
            save(drawnPicture(1920, 540, quint32(i)), dir.filePath(QStringLiteral("drawn%1.png").arg(i)));
        for (int i = 0; i < faceCount; ++i) {
            if (!QFile::copy(dir.filePath(QStringLiteral("drawn%1.png").arg(i % 20)),
                             dir.filePath(QStringLiteral("f%1.png").arg(i, 3, 10, QLatin1Char('0')))))
                qFatal("cannot prepare the benchmark pictures");
        }
    }
};

Folder &folder()
{
    static Folder f;
    return f;
}

// The single-layout sign of 200 destination faces named by prefix, at
// (100, 100) over the background, shown as a roll.
SignTable fullSign(const QString &prefix)
{
    SignTable table = SignTable::singleTemplate();
    table.clearRows();
    for (int i = 0; i < faceCount; ++i)
        table.appendRow({QStringLiteral("\\%1%2.png").arg(prefix).arg(i, 3, 10, QLatin1Char('0')),
                         QStringLiteral("%1東京").arg(i % 100, 2, 10, QLatin1Char('0')), "n", "n"});
    table.appendRow({"\\shiro.BMP", "99設定不可", "n", "n"});
    table.appendRow({"\\shiro.BMP", "99設定不可", "n", "n"});
    table.setHeader(SignTable::LastDestinationIndex, QString::number(faceCount - 1));
    table.setHeader(SignTable::Background, "\\bg.png");
    table.setHeader(SignTable::DestinationSignX, "100");
    table.setHeader(SignTable::DestinationSignY, "100");
    return table;
}

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void waitForReads(PreviewWindow &window)
{
    while (window.picturesReading() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void BM_PreviewFirstPaint(benchmark::State &state)
{
    QtHost host;
    Document document;
    document.replace(fullSign("f"), Section::Destinations, QString(), folder().dir.path(), QByteArray());
    double loading = 0;
    for (auto _ : state) {
        auto window = std::make_unique<PreviewWindow>(host, document);
        PaintCounter counter;
        window->findChild<QAbstractScrollArea *>(QStringLiteral("hyojiBG"))->viewport()->installEventFilter(&counter);
        window->show();
        while (counter.paints == 0)
            QCoreApplication::processEvents();
        state.PauseTiming();
        loading += window->picturesReading();
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        state.ResumeTiming();
    }
    // Pictures still being read when the first paint was done.
    state.counters["reading"] = benchmark::Counter(loading, benchmark::Counter::kAvgIterations);
}

// One frame of a roll at 100 %: the whole viewport of a full-HD window
// painted again, the background and the sign between two faces.
void BM_PreviewRollFrame(benchmark::State &state)
{
    QtHost host;
    Document document;
    SignTable table = fullSign("f");
    table.setHeader(SignTable::LayoutCode, "1");
    document.replace(table, Section::Destinations, QString(), folder().dir.path(), QByteArray());
    PreviewWindow window(host, document);
    window.resize(1920, 1200);
    window.setZoom(Zoom::Actual);
    window.show();
    QWidget *viewport = window.findChild<QAbstractScrollArea *>(QStringLiteral("hyojiBG"))->viewport();
    // The faces the roll passes, read beforehand.
    for (int face = 0; face <= 10; face += 2) {
        window.turnTo(Section::Destinations, face);
        viewport->repaint();
        waitForReads(window);
    }
    while (window.isRolling())
        QCoreApplication::processEvents();
    int frames = 0;
    int between = 0;
    for (auto _ : state) {
        if (!window.isRolling()) {
            state.PauseTiming();
            window.turnTo(Section::Destinations, window.currentFace(Section::Destinations) == 0 ? 10 : 0);
            state.ResumeTiming();
        }
        viewport->repaint();
        ++frames;
        const double place = window.filmPlace(Section::Destinations);
        between += place != std::floor(place);
    }
    if (window.zoomFactor() != 1.0)
        state.SkipWithError("not at 100 %");
    state.counters["between_faces"] = benchmark::Counter(double(between) / qMax(frames, 1));
    // The part of the layout painted each frame.
    state.counters["viewport_w"] = viewport->width();
    state.counters["viewport_h"] = viewport->height();
}

// The window opened on 200 faces of 1920×540 over a full-HD background
// until every face is read, as it reads them all in the background; the
// pictures it keeps, decoded at the size 全体 shows them, against what the
// faces would take at their own size.
void BM_PreviewReadsEveryFace(benchmark::State &state)
{
    QtHost host;
    Document document;
    document.replace(fullSign("f"), Section::Destinations, QString(), folder().dir.path(), QByteArray());
    const RollOrder order(document.table(), Section::Destinations);
    const auto allRead = [&order](const PreviewWindow &window) {
        return std::all_of(order.faces().begin(), order.faces().end(),
                           [&window](const RollOrder::Face &face) { return window.picture(face.image); });
    };
    double kept = 0;
    for (auto _ : state) {
        auto window = std::make_unique<PreviewWindow>(host, document);
        window->show();
        while (!allRead(*window))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.PauseTiming();
        kept = 0;
        for (const RollOrder::Face &face : order.faces())
            kept += double(window->picture(face.image)->image.sizeInBytes());
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        state.ResumeTiming();
    }
    state.counters["kept_MiB"] = kept / (1024 * 1024);
    state.counters["own_size_MiB"] = double(faceCount) * 1920 * 540 * 4 / (1024 * 1024);
}

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024; // KiB on Linux
}

// The processor time of every thread of the process so far, in ms.
double processMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The floor of 幕の書き出し: the 200 faces of 1920×540 decoded one after the
// other, as the film must at least do.
void BM_DecodeFacesOneAfterAnother(benchmark::State &state)
{
    const SignTable table = fullSign("f");
    const RollOrder order(table, Section::Destinations);
    const QString dataFolder = folder().dir.path();
    const double before = processMs();
    for (auto _ : state) {
        for (const RollOrder::Face &face : order.faces()) {
            const PictureStore::Picture picture = PictureStore::readFile(dataFolder, face.image, {});
            if (picture.state != PictureStore::State::Picture)
                state.SkipWithError("a face did not read");
            benchmark::DoNotOptimize(picture.image.constBits());
        }
    }
    state.counters["cpu_ms"] = benchmark::Counter(processMs() - before, benchmark::Counter::kAvgIterations);
}

// 幕の書き出し of 200 faces of 1920×540 (a film of 1920×108,398): the
// headers read, each face decoded, drawn into its strip and written at the
// PNG compression level given. The peak memory is the process's: run it
// alone (--benchmark_filter=ExportFilm) for the film's own.
void BM_ExportFilm(benchmark::State &state)
{
    const SignTable table = fullSign("f");
    const RollOrder order(table, Section::Destinations);
    const QString dataFolder = folder().dir.path();
    const QString out = folder().dir.filePath("film.png");
    const int level = int(state.range(0));
    // Each film reads its pictures anew: none is held between two.
    PictureStore store(PictureStore::readFile);
    const double before = processMs();
    for (auto _ : state) {
        FilmJob job(order, store, dataFolder, out, nullptr, level);
        const FilmJob::Result &film = job.run();
        if (!film.written() || !film.problems.isEmpty())
            state.SkipWithError("the film was not written");
    }
    if (QImageReader(out).size() != QSize(1920, faceCount * 540 + (faceCount - 1) * RollFilm::GapHeight))
        state.SkipWithError("the film has not the size of its faces");
    // Every thread's: the decoding side by side, the writing beside it.
    state.counters["cpu_ms"] = benchmark::Counter(processMs() - before, benchmark::Counter::kAvgIterations);
    state.counters["peak_MiB"] = peakMiB();
    state.counters["film_MiB"] = double(QFileInfo(out).size()) / (1024 * 1024);
}

// The writing alone, on one thread as the film writes: the 200 faces,
// decoded beforehand, written as the film's rows with the gaps between
// them. The part of 幕の書き出し that no other core can take; the faces
// are decoded beside it.
void BM_WriteFilmRows(benchmark::State &state)
{
    QList<QImage> drawings;
    for (int i = 0; i < 20; ++i)
        drawings.append(PictureStore::readFile(folder().dir.path(), QStringLiteral("\\drawn%1.png").arg(i), {}).image);
    QImage gap(1920, RollFilm::GapHeight, QImage::Format_RGB32);
    gap.fill(RollFilm::GapColour);
    const QString out = folder().dir.filePath("rows.png");
    for (auto _ : state) {
        FilmWriter writer(int(state.range(0)));
        QString error;
        bool written = writer.open(out, QSize(1920, faceCount * 540 + (faceCount - 1) * RollFilm::GapHeight), &error);
        for (int i = 0; written && i < faceCount; ++i)
            written = writer.write(drawings.at(i % 20).convertToFormat(QImage::Format_RGB32), &error)
                && (i + 1 == faceCount || writer.write(gap, &error));
        if (!written || !writer.finish(&error))
            state.SkipWithError("the rows were not written");
    }
}

} // namespace

// Wall time: pictures are read on worker threads.
BENCHMARK(BM_PreviewFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewRollFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewReadsEveryFace)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DecodeFacesOneAfterAnother)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// zlib's fastest level, the one the editor writes at, and zlib's default.
BENCHMARK(BM_ExportFilm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Arg(1)->Arg(6);
// Without compression (level 0) the writing is hardly faster and the film
// forty times larger: the rows' own handling costs most.
BENCHMARK(BM_WriteFilmRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Arg(0)->Arg(1);
