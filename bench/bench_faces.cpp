// Faces made from their names: one full-HD face drawn and written (what a
// user waits for when the editor makes one), and every missing picture of
// a sign with 200 entries made, as `makuedit --make-faces` does; and a film
// of 200 faces of 400×100 cut back into its faces, as `makuedit --cut-roll`
// does (read, the cuts found, 200 bitmaps written). Wall time,
// the median of several runs. Runs on the offscreen platform unless
// QT_QPA_PLATFORM names another.
#include "faces/facefile.h"
#include "faces/facefonts.h"
#include "faces/faceplan.h"
#include "faces/facerenderer.h"
#include "faces/rollcut.h"

#include <QPainter>
#include <QTextStream>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <memory>

namespace {

FaceStyle benchStyle(const QSize &size)
{
    FaceStyle style;
    style.family = FaceFonts::defaultFamily();
    style.size = size;
    return style;
}

// Names short and long, so that some faces are squeezed to the width.
const char *const stationNames[] = {"東京",
                                    "新宿",
                                    "横浜",
                                    "品川・羽田空港方面",
                                    "高尾",
                                    "大宮・川越方面",
                                    "中央林間",
                                    "上野",
                                    "京急蒲田経由 羽田空港第１・第２ターミナル"};

QString nameOf(int index)
{
    return QStringLiteral("%1%2")
        .arg(index % 100, 2, 10, QChar(u'0'))
        .arg(QString::fromUtf8(stationNames[index % std::size(stationNames)]));
}

// 40 type faces and 160 destination faces, none with its picture.
SignTable signWith200Entries()
{
    SignTable table = SignTable::splitTemplate();
    table.clearRows();
    const SignRow marker{QString::fromLatin1(FacePlan::templateName), QStringLiteral("99設定不可"), QStringLiteral("n"),
                         QStringLiteral("n")};
    for (int r = 0; r < 40; ++r)
        table.appendRow({QStringLiteral("\\type%1.bmp").arg(r), nameOf(r), QStringLiteral("up"), QStringLiteral("n")});
    table.appendRow(marker);
    for (int r = 0; r < 160; ++r)
        table.appendRow(
            {QStringLiteral("\\dest%1.bmp").arg(r), nameOf(r + 3), QStringLiteral("down"), QStringLiteral("n")});
    table.appendRow(marker);
    table.appendRow(marker);
    table.setHeader(SignTable::LastTypeIndex, QStringLiteral("39"));
    table.setHeader(SignTable::LastDestinationIndex, QStringLiteral("159"));
    return table;
}

void BM_FullHdFace(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("01東京.bmp"));
    const FaceStyle style = benchStyle(QSize(1920, 540));
    const FaceText text{QStringLiteral("快速 東京"), QStringLiteral("Rapid Tokyo")};
    for (auto _ : state) {
        QString error;
        if (!FaceFile::write(FaceRenderer::render(text, style), path, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
}

void BM_MakeSign(benchmark::State &state)
{
    const SignTable table = signWith200Entries();
    const FaceStyle style = benchStyle(QSize(400, 100));
    qint64 made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<QTemporaryDir>();
        state.ResumeTiming();
        const FacePlan plan = FacePlan::missingFaces(table, dir->path(), FacePlan::Naming::KeepNames);
        for (const FacePlan::Job &job : plan.jobs) {
            QString error;
            if (!FacePlan::make(job, style, &error)) {
                state.SkipWithError(qPrintable(error));
                return;
            }
        }
        made = plan.jobs.size();
        state.PauseTiming();
        dir.reset();
        state.ResumeTiming();
    }
    state.counters["faces"] = double(made);
}

// The film the editor writes: faces one under the other, a gap line of two
// rows between two.
void BM_CutRoll(benchmark::State &state)
{
    QTemporaryDir dir;
    const FaceStyle style = benchStyle(QSize(400, 100));
    constexpr int faces = 200;
    QImage film(400, faces * 102 - 2, QImage::Format_RGB32);
    film.fill(QColor(0x40, 0x40, 0x40));
    {
        QPainter painter(&film);
        for (int i = 0; i < faces; ++i)
            painter.drawImage(0, i * 102, FaceRenderer::render({FaceText::fromName(nameOf(i)), {}}, style));
    }
    const QString picture = dir.filePath(QStringLiteral("roll.png"));
    if (!film.save(picture)) {
        state.SkipWithError("the film cannot be written");
        return;
    }
    QString told;
    QTextStream out(&told);
    QTextStream err(&told);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = dir.filePath(QStringLiteral("out%1").arg(round++));
        told.clear();
        state.ResumeTiming();
        if (RollCut::run(picture, folder, {}, out, err) != 0) {
            state.SkipWithError(qPrintable(told));
            return;
        }
    }
    state.counters["faces"] = double(told.count(u'\n'));
}

} // namespace

BENCHMARK(BM_CutRoll)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FullHdFace)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_MakeSign)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (FaceFonts::defaultFamily().isEmpty()) {
        fprintf(stderr, "no font holding Japanese is installed\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
