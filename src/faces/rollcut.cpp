#include "faces/rollcut.h"

#include "faces/facefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSet>
#include <QTextStream>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <cstring>

namespace {

// How many faces are written at once.
constexpr int writers = 8;

// The rows of a picture, each either of one colour (its raw pixel value) or
// not.
struct Rows
{
    QList<bool> uniform;
    QList<quint64> colour;
};

// Compared as the picture stores its pixels, so that no copy of a film
// that fills memory is made; only formats of less than a byte a pixel, or
// of more than eight, are converted first.
QImage comparable(const QImage &picture)
{
    switch (picture.depth()) {
    case 8:
    case 16:
    case 24:
    case 32:
    case 64: return picture;
    default: return picture.convertToFormat(QImage::Format_RGB32);
    }
}

Rows rowsOf(const QImage &picture)
{
    const int bytes = picture.depth() / 8;
    const int width = picture.width();
    Rows rows;
    rows.uniform.resize(picture.height());
    rows.colour.resize(picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        const uchar *line = picture.constScanLine(y);
        bool same = true;
        for (int x = 1; x < width && same; ++x)
            same = std::memcmp(line, line + qsizetype(x) * bytes, bytes) == 0;
        quint64 value = 0;
        std::memcpy(&value, line, bytes);
        rows.uniform[y] = same;
        rows.colour[y] = value;
    }
    return rows;
}

// A stretch of rows of one colour, bounded by rows of another or by rows
// that are not of one colour.
struct Run
{
    int start = 0;
    int length = 0;
    quint64 colour = 0;
};

QList<Run> runsOf(const Rows &rows)
{
    QList<Run> runs;
    const int height = int(rows.uniform.size());
    for (int y = 0; y < height;) {
        if (!rows.uniform.at(y)) {
            ++y;
            continue;
        }
        Run run{y, 0, rows.colour.at(y)};
        while (y < height && rows.uniform.at(y) && rows.colour.at(y) == run.colour) {
            ++run.length;
            ++y;
        }
        runs.append(run);
    }
    return runs;
}

// Gaps of this colour and height, one pitch apart, followed from one of
// them up and down the picture as far as they go. A face that shares the
// gap's colour at its edge makes a longer run there, so each further gap is
// only asked to be of the colour, not to end where the face begins.
RollCut::Cuts followGaps(const Rows &rows, quint64 colour, int gap, int pitch, int seed)
{
    if (gap < 1 || pitch <= gap)
        return {};
    const int height = int(rows.uniform.size());
    // Rows all of the gap's colour: a gap, or a margin of that colour.
    const auto isBlank = [&](int start, int end) {
        for (int y = start; y < end; ++y) {
            if (!rows.uniform.at(y) || rows.colour.at(y) != colour)
                return false;
        }
        return true;
    };
    const auto isGap = [&](int start) { return start >= 0 && start + gap <= height && isBlank(start, start + gap); };
    int first = seed;
    while (isGap(first - pitch))
        first -= pitch;
    int last = seed;
    while (isGap(last + pitch))
        last += pitch;
    // A margin of the gap's colour taller than a face holds "gaps" too: the
    // faces at either end that are all of that colour are margin.
    while (first < last && isBlank(first + gap, first + pitch))
        first += pitch;
    while (last > first && isBlank(last - pitch + gap, last))
        last -= pitch;
    RollCut::Cuts cuts;
    cuts.height = pitch - gap;
    cuts.gap = gap;
    cuts.count = (last - first) / pitch; // the faces between two gaps
    // Above the first gap, a face when one fits; else the margin ends there.
    if (first - cuts.height >= 0 && !isBlank(first - cuts.height, first)) {
        cuts.top = first - cuts.height;
        ++cuts.count;
    } else {
        cuts.top = first + gap;
    }
    if (last + gap + cuts.height <= height && !isBlank(last + gap, last + gap + cuts.height))
        ++cuts.count;
    return cuts;
}

// Of two ways to cut, the one with more faces; of as many, the one that
// leaves fewer rows over, then the one with the thinner gap.
bool isBetter(const RollCut::Cuts &a, const RollCut::Cuts &b, int height)
{
    if (a.count != b.count)
        return a.count > b.count;
    const auto leftOver
        = [height](const RollCut::Cuts &cuts) { return height - (cuts.count * cuts.pitch() - cuts.gap); };
    if (leftOver(a) != leftOver(b))
        return leftOver(a) < leftOver(b);
    return a.gap < b.gap;
}

} // namespace

QImage RollCut::read(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        *error = info.exists() ? QStringLiteral("「%1」は画像ファイルではありません").arg(path)
                               : QStringLiteral("「%1」が見つかりません").arg(path);
        return {};
    }
    QImageReader reader(path);
    // A film of a long roll of full-HD faces is far beyond the reader's
    // guard against pictures of unknown origin, and is what this is for.
    reader.setAllocationLimit(0);
    const QSize size = reader.size();
    QImage picture = reader.read();
    if (picture.isNull()) {
        *error = size.isValid()
            ? QStringLiteral("「%1」（%2×%3）を読めませんでした: %4")
                  .arg(path)
                  .arg(size.width())
                  .arg(size.height())
                  .arg(reader.error() == QImageReader::UnknownError ? QStringLiteral("メモリが足りません")
                                                                    : reader.errorString())
            : QStringLiteral("「%1」を画像として読めませんでした: %2").arg(path, reader.errorString());
        return {};
    }
    return picture;
}

RollCut::Cuts RollCut::findCuts(const QImage &picture)
{
    if (picture.isNull())
        return {};
    const QImage comparedPicture = comparable(picture);
    const Rows rows = rowsOf(comparedPicture);
    const int height = picture.height();
    const QList<Run> runs = runsOf(rows);

    // Runs of one colour and height: where the gap lines may be.
    QHash<QPair<quint64, int>, QList<int>> startsOf;
    for (const Run &run : runs)
        startsOf[{run.colour, run.length}].append(run.start);

    Cuts best;
    const auto consider = [&](const Cuts &cuts) {
        if (cuts.count >= 2 && cuts.height > 0 && (best.isEmpty() || isBetter(cuts, best, height)))
            best = cuts;
    };
    for (auto group = startsOf.cbegin(); group != startsOf.cend(); ++group) {
        const QList<int> &starts = group.value();
        const int gap = group.key().second;
        if (starts.size() < 2)
            continue;
        // The spacing most of them keep; of spacings as common, the smaller.
        QHash<int, int> spacings;
        for (qsizetype i = 1; i < starts.size(); ++i)
            ++spacings[starts.at(i) - starts.at(i - 1)];
        int pitch = 0;
        int most = 0;
        for (auto spacing = spacings.cbegin(); spacing != spacings.cend(); ++spacing) {
            if (spacing.value() > most || (spacing.value() == most && spacing.key() < pitch)) {
                pitch = spacing.key();
                most = spacing.value();
            }
        }
        if (pitch <= gap)
            continue;
        for (qsizetype i = 1; i < starts.size(); ++i) {
            if (starts.at(i) - starts.at(i - 1) == pitch) {
                consider(followGaps(rows, group.key().first, gap, pitch, starts.at(i - 1)));
                break;
            }
        }
    }
    // Two faces have one gap, and no spacing to show: it must halve the
    // picture.
    for (const Run &run : runs) {
        if (run.start > 0 && 2 * run.start + run.length == height)
            consider({run.start, run.length, 0, 2});
    }
    return best;
}

RollCut::Cuts RollCut::fixedCuts(int pictureHeight, int height, int gap, int top)
{
    if (height < 1 || gap < 0 || top < 0 || pictureHeight - top < height)
        return {};
    return {height, gap, top, (pictureHeight - top + gap) / (height + gap)};
}

int RollCut::heightForCount(int pictureHeight, int count, int gap, int top)
{
    if (count < 1 || gap < 0 || top < 0)
        return 0;
    const qint64 room = qint64(pictureHeight) - top - qint64(count - 1) * gap;
    return room < count ? 0 : int(room / count);
}

QList<QRect> RollCut::places(const Cuts &cuts, int width)
{
    QList<QRect> places;
    for (int face = 0; face < cuts.count; ++face)
        places.append(QRect(0, cuts.top + face * cuts.pitch(), width, cuts.height));
    return places;
}

QStringList RollCut::fileNames(const QString &picturePath, int count)
{
    const QString base = QFileInfo(picturePath).completeBaseName();
    const int digits = qMax(3, int(QString::number(count).size()));
    QStringList names;
    for (int number = 1; number <= count; ++number)
        names.append(
            FaceFile::fileNameFor(QStringLiteral("%1_%2").arg(base).arg(number, digits, 10, QLatin1Char('0')), number));
    return names;
}

bool RollCut::write(const QImage &picture, const Cuts &cuts, const QStringList &paths, QString *error,
                    const std::function<void(int face, const QString &path)> &written)
{
    const QList<QRect> faces = places(cuts, picture.width()).mid(0, paths.size());
    std::atomic<bool> failed{false};
    // Each file is written through to the disk before the next one is
    // told: the waits are the disk's, so several files are written at once,
    // by a pool of their own that the picture readers' pool never waits on.
    // They are told in order; after a failure no further face is begun.
    QThreadPool pool;
    pool.setMaxThreadCount(writers);
    QList<QFuture<QString>> results;
    for (qsizetype face = 0; face < faces.size(); ++face) {
        results.append(QtConcurrent::run(&pool, [&, face]() -> QString {
            if (failed)
                return QStringLiteral("-");
            QString problem;
            if (!FaceFile::write(picture.copy(faces.at(face)), paths.at(face), &problem)) {
                failed = true;
                return problem;
            }
            return {};
        }));
    }
    for (qsizetype face = 0; face < results.size(); ++face) {
        const QString problem = results[face].result();
        if (!problem.isEmpty()) {
            // Those begun beside it end before what they use goes.
            pool.waitForDone();
            *error = problem;
            return false;
        }
        if (written)
            written(int(face), paths.at(face));
    }
    return true;
}

int RollCut::run(const QString &picturePath, const QString &folder, const Options &options, QTextStream &out,
                 QTextStream &err)
{
    const auto fail = [&err](int status, const QString &problem) {
        err << QCoreApplication::applicationName() << ": " << problem << '\n';
        err.flush();
        return status;
    };
    QString error;
    const QImage picture = read(picturePath, &error);
    if (picture.isNull())
        return fail(2, error);
    const Cuts cuts
        = options.height ? fixedCuts(picture.height(), *options.height, options.gap, options.top) : findCuts(picture);
    if (cuts.isEmpty() && !options.height)
        return fail(1,
                    QStringLiteral("「%1」に規則正しく並んだ区切りの線が見つかりません。--height で幕の高さを"
                                   "指定してください")
                        .arg(picturePath));
    if (cuts.isEmpty())
        return fail(2,
                    QStringLiteral("「%1」（高さ %2）には、その高さと余白の幕が入りません")
                        .arg(picturePath)
                        .arg(picture.height()));

    const QFileInfo target(folder);
    if (target.exists() && !target.isDir())
        return fail(2, QStringLiteral("「%1」はフォルダではありません").arg(folder));
    if (!QDir().mkpath(folder))
        return fail(2, QStringLiteral("フォルダ「%1」を作れません").arg(folder));

    // Nothing is replaced: names there already, in any case, are told and
    // nothing written.
    const QStringList names = fileNames(picturePath, cuts.count);
    QSet<QString> present;
    for (const QString &entry : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        present.insert(entry.toCaseFolded());
    QStringList taken;
    for (const QString &name : names) {
        if (present.contains(name.toCaseFolded()))
            taken.append(name);
    }
    if (!taken.isEmpty())
        return fail(2,
                    QStringLiteral("「%1」にはすでに「%2」%3があります（%4個）。何も書きませんでした")
                        .arg(folder, taken.mid(0, 3).join(QStringLiteral("」「")),
                             taken.size() > 3 ? QStringLiteral("など") : QString())
                        .arg(taken.size()));

    QStringList paths;
    for (const QString &name : names)
        paths.append(QDir(folder).filePath(name));
    const bool done = write(picture, cuts, paths, &error, [&](int, const QString &path) {
        out << QStringLiteral("「%1」を作りました（%2×%3）").arg(path).arg(picture.width()).arg(cuts.height) << '\n';
        out.flush();
    });
    return done ? 0 : fail(2, error);
}
