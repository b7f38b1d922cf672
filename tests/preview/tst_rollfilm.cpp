/*
 * Checks FilmJob, which stacks every face of a section into one film and writes it as a PNG, and
 * checks the command that runs it from a shell. The faces are placed 2 pixels apart at the width
 * of the widest face. Before each test, init() makes a fresh temporary folder with a data file and
 * solid-colour pictures, so a pixel's colour shows which face or fill it belongs to. A face
 * without a readable picture becomes a framed box and is reported as a problem by row. A film too
 * tall for PNG is refused from the picture headers before anything is decoded. PngRows reads a
 * long result back one row at a time through libpng.
 */
#include "editor/tables.h"
#include "preview/filmjob.h"
#include "preview/rollfilm.h"
#include "preview/rollorder.h"
#include "signdata/madtfile.h"

#include <QtTest>

#include <QBuffer>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <png.h>

namespace {

void savePicture(const QString &path, const QSize &size, const QColor &colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    // QVERIFY2 in a helper returns only from the helper: the calling test is marked failed but
    // goes on.
    QVERIFY2(picture.save(path), qPrintable(path));
}

void saveBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The fill expected in the 2-row gaps and to the right of a face narrower than the film.
const QColor gap(0x40, 0x40, 0x40);

// A PNG read a row at a time through libpng, its limit of a million rows
// raised, as a viewer of long pictures reads one; rows as QRgb.
class PngRows
{
public:
    // A file that does not open leaves the libpng structs null and the size empty, so next() gives
    // nothing and the destructor frees only what exists.
    explicit PngRows(const QString &path) : m_file(std::fopen(QFile::encodeName(path).constData(), "rb"))
    {
        if (!m_file)
            return;
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        m_info = png_create_info_struct(m_png);
        // A libpng error while the header is read jumps back here, and the empty size then makes
        // next() give no rows.
        if (setjmp(png_jmpbuf(m_png)))
            return;
        png_init_io(m_png, m_file);
        // libpng refuses more than a million rows by default; raising both limits to the largest
        // int lets the long film be read.
        png_set_user_limits(m_png, 0x7fffffff, 0x7fffffff);
        png_read_info(m_png, m_info);
        // BGR order with an opaque filler byte after each pixel gives B, G, R, 0xff, which is a
        // QRgb in memory on a little-endian host, so rows compare directly with QColor::rgb().
        png_set_bgr(m_png);
        png_set_filler(m_png, 0xff, PNG_FILLER_AFTER);
        png_read_update_info(m_png, m_info);
        m_size = QSize(int(png_get_image_width(m_png, m_info)), int(png_get_image_height(m_png, m_info)));
        m_row.resize(m_size.width());
    }
    ~PngRows()
    {
        if (m_png)
            png_destroy_read_struct(&m_png, &m_info, nullptr);
        if (m_file)
            std::fclose(m_file);
    }
    // The object holds an open FILE and libpng structs that its destructor frees, so a copy would
    // free them twice.
    PngRows(const PngRows &) = delete;
    PngRows &operator=(const PngRows &) = delete;

    QSize size() const { return m_size; }
    // The next row, or nothing past the end or when it does not read.
    const QRgb *next()
    {
        // A libpng error inside png_read_row jumps back to this setjmp, which then returns
        // non-zero, and null is returned.
        if (m_size.isEmpty() || m_read == m_size.height() || setjmp(png_jmpbuf(m_png)))
            return nullptr;
        // Each call overwrites the one row buffer, so a returned pointer holds good only until the
        // next call.
        png_read_row(m_png, reinterpret_cast<png_bytep>(m_row.data()), nullptr);
        ++m_read;
        return m_row.data();
    }

private:
    std::FILE *m_file;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    QSize m_size;
    std::vector<QRgb> m_row;
    int m_read = 0;
};
// The fill expected just inside the frame of a box drawn for a face with no readable picture.
const QColor box(0xd3, 0xd3, 0xd3);

} // namespace

// A section's whole film written as one PNG, drawn from small solid-colour
// faces in a fresh data folder, and `makuedit --export-roll` as a shell
// runs it.
class TestRollFilm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void facesOneUnderTheOther();
    void longFilmStripByStrip();
    void layout_data();
    void layout();
    void refusedFromHeaders();
    void commandLine_data();
    void commandLine();

private:
    // d0 red 40×10, d1 missing, d2 green 30×20, d3 the blank template (blue
    // 40×10), d4 not a picture; types t0 and t1 both red.
    void makeFolder();
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRollFilm::init()
{
    // init() runs before each test function, so each test gets a new folder, and the old one is
    // removed when the pointer is replaced.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    makeFolder();
}

void TestRollFilm::makeFolder()
{
    SignTable table = makeTable(true, 2, 5);
    const int first = int(table.sectionRows(Section::Destinations).first);
    // Image paths are stored with backslashes, relative to the data folder, so "\pics\green.png"
    // must resolve into the subfolder.
    table.setRowField(first + 0, &SignRow::image, QStringLiteral("\\red.png"));
    table.setRowField(first + 2, &SignRow::image, QStringLiteral("\\pics\\green.png"));
    table.setRowField(first + 3, &SignRow::image, QStringLiteral("\\shiro.BMP"));
    table.setRowField(first + 4, &SignRow::image, QStringLiteral("\\broken.png"));
    // Rows 0 and 1 are the two types of the split table, both pointing at the red picture.
    table.setRowField(0, &SignRow::image, QStringLiteral("\\red.png"));
    table.setRowField(1, &SignRow::image, QStringLiteral("\\red.png"));
    QString error;
    QVERIFY2(MadtFile::write(path("k.madt"), table, {}, &error), qPrintable(error));
    // A single-layout sign with no types, for the command-line refusal of --section types.
    QVERIFY2(MadtFile::write(path("single.madt"), makeTable(false, 0, 2), {}, &error), qPrintable(error));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("pics")));
    savePicture(path("red.png"), {40, 10}, Qt::red);
    savePicture(path("pics/green.png"), {30, 20}, Qt::green);
    savePicture(path("shiro.BMP"), {40, 10}, Qt::blue);
    // A picture cut short: the library that reads it complains on its own.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage cut(40, 10, QImage::Format_RGB32);
    cut.fill(Qt::yellow);
    QVERIFY(cut.save(&buffer, "PNG"));
    // Dropping the last 20 bytes of a valid PNG leaves a file that exists but cannot be decoded,
    // for the unreadable face d4.
    saveBytes(path("broken.png"), png.left(png.size() - 20));
}

void TestRollFilm::facesOneUnderTheOther()
{
    SignTable table;
    QString error;
    QCOMPARE(MadtFile::read(path("k.madt"), table, &error), MadtFile::Read);
    const RollOrder order(table, Section::Destinations);
    PictureStore store(PictureStore::readFile);
    FilmJob job(order, store, m_dir->path(), path("out.png"));
    const FilmJob::Result film = job.run();
    QVERIFY2(film.written(), qPrintable(film.error));

    // Missing and unreadable faces take the size most of the pictures have.
    const QList<QRect> places = {{0, 0, 40, 10}, {0, 12, 40, 10}, {0, 24, 30, 20}, {0, 46, 40, 10}, {0, 58, 40, 10}};
    QCOMPARE(film.places, places);
    // 10 + 2 + 10 + 2 + 20 + 2 + 10 + 2 + 10 = 68 rows, 40 wide after the widest face.
    QCOMPARE(film.size, QSize(40, 68));
    const QImage written(path("out.png"));
    QCOMPARE(written.size(), QSize(40, 68));
    const auto at = [&](int x, int y) { return QColor(written.pixel(x, y)); };
    QCOMPARE(at(20, 5), QColor(Qt::red));
    QCOMPARE(at(1, 13), box); // inside the box's frame, clear of its text
    QCOMPARE(at(15, 34), QColor(Qt::green));
    QCOMPARE(at(20, 51), QColor(Qt::blue));
    QCOMPARE(at(1, 59), box);
    // The gap lines, and the film beside a narrower face.
    for (const int y : {10, 11, 22, 23, 44, 45, 56, 57})
        QCOMPARE(at(20, y), gap);
    // Column 35 lies right of the 30-pixel green face, so it shows gap fill.
    QCOMPARE(at(35, 30), gap);

    QCOMPARE(film.problems.size(), 2);
    // Problems come in face order and carry the table row: d1, which is missing, then d4, which is
    // unreadable. Each text is matched on a part of the program's own wording.
    QCOMPARE(film.problems.at(0).row, order.faces().at(1).row);
    QVERIFY2(film.problems.at(0).text.contains(QStringLiteral("がありません")), qPrintable(film.problems.at(0).text));
    QCOMPARE(film.problems.at(1).row, order.faces().at(4).row);
    QVERIFY2(film.problems.at(1).text.contains(QStringLiteral("を読めません")), qPrintable(film.problems.at(1).text));
}

// A film taller than a million rows (libpng's own limit) and larger than
// QImageReader takes by default, each face in its place: every row of each
// face's strip, the film beside a narrower face, and the gaps, read back a
// row at a time.
void TestRollFilm::longFilmStripByStrip()
{
    // Five pictures, cycled with a face without a picture (a box of the
    // size two pictures share, 100×7000): over a million rows, and more
    // pixels than QImageReader takes.
    struct Picture
    {
        QString name;
        QSize size;
        QColor colour;
    };
    const QList<Picture> pictures
        = {{"a.png", {100, 7000}, Qt::red}, {"b.png", {70, 6000}, Qt::green},  {"c.png", {100, 6500}, Qt::blue},
           {"none.png", {100, 7000}, {}},   {"d.png", {80, 7000}, Qt::yellow}, {"e.png", {100, 7000}, Qt::cyan}};
    for (const Picture &picture : pictures) {
        if (picture.colour.isValid())
            savePicture(path(picture.name), picture.size, picture.colour);
    }
    constexpr int faceCount = 150;
    SignTable table = makeTable(false, 0, faceCount);
    for (int i = 0; i < faceCount; ++i)
        table.setRowField(i, &SignRow::image, "\\" + pictures.at(i % pictures.size()).name);
    const RollOrder order(table, Section::Destinations);
    QCOMPARE(order.count(), faceCount);
    PictureStore store(PictureStore::readFile);
    FilmJob job(order, store, m_dir->path(), path("long.png"));
    int progressed = 0;
    connect(&job, &FilmJob::progressed, this, [&](int written) { progressed = written; });
    const FilmJob::Result film = job.run();
    QVERIFY2(film.written(), qPrintable(film.error));
    QCOMPARE(progressed, faceCount);
    QCOMPARE(film.problems.size(), faceCount / int(pictures.size()));

    PngRows rows(path("long.png"));
    // 25 × 40500 + 149 × 2 = 1012798 rows, 100 wide.
    const int height
        = faceCount / int(pictures.size()) * (7000 + 6000 + 6500 + 7000 + 7000 + 7000) + (faceCount - 1) * 2;
    QCOMPARE(rows.size(), QSize(100, height));
    QVERIFY(height > 1000000);
    // 100 × 1012798 × 4 bytes is over 400 million; allocationLimit() is in megabytes, hence the
    // two factors of 1024.
    QVERIFY(qint64(100) * height * 4 > qint64(QImageReader().allocationLimit()) * 1024 * 1024);

    // Each row read once, in order.
    const QRgb gapColour = gap.rgb();
    const auto rowIs = [](const QRgb *row, int from, int to, QRgb colour) {
        return std::all_of(row + from, row + to, [colour](QRgb pixel) { return pixel == colour; });
    };
    // y moves through the film once, in step with rows.next(), so each row is checked exactly
    // where the layout puts it.
    int y = 0;
    for (int i = 0; i < faceCount; ++i) {
        const Picture &picture = pictures.at(i % pictures.size());
        QCOMPARE(film.places.at(i), QRect(QPoint(0, y), picture.size));
        for (int end = y + picture.size.height(); y < end; ++y) {
            const QRgb *row = rows.next();
            QVERIFY(row);
            // A box face is checked at a single pixel, in its second row and second column, inside
            // the frame.
            if (!picture.colour.isValid()) {
                if (y == end - picture.size.height() + 1)
                    QCOMPARE(QColor(row[1]), box); // inside the box's frame
                continue;
            }
            QVERIFY2(rowIs(row, 0, picture.size.width(), picture.colour.rgb()),
                     qPrintable(QStringLiteral("face %1, row %2").arg(i).arg(y)));
            QVERIFY2(rowIs(row, picture.size.width(), 100, gapColour),
                     qPrintable(QStringLiteral("beside face %1, row %2").arg(i).arg(y)));
        }
        // Two gap rows follow every face but the last.
        for (int end = i + 1 < faceCount ? y + 2 : y; y < end; ++y) {
            const QRgb *row = rows.next();
            QVERIFY(row);
            QVERIFY2(rowIs(row, 0, 100, gapColour), qPrintable(QStringLiteral("gap after face %1").arg(i)));
        }
    }
    // The rows counted must add up to the height the file reports.
    QCOMPARE(y, height);
}

void TestRollFilm::layout_data()
{
    QTest::addColumn<QList<QSize>>("faces");
    QTest::addColumn<QSize>("film"); // invalid: refused

    // Width 60 from the widest face; height 10 + 5 + 20 + 2 × 2 = 39.
    QTest::newRow("widest face, gaps between") << QList<QSize>{{40, 10}, {60, 5}, {30, 20}} << QSize(60, 39);
    QTest::newRow("one face, no gap") << QList<QSize>{{400, 100}} << QSize(400, 100);
    // 1073741822 + 1073741823 + 2 = 2147483647, the largest height PNG allows, 2³¹ − 1.
    QTest::newRow("the most rows PNG holds") << QList<QSize>{{1, 1073741822}, {1, 1073741823}} << QSize(1, 2147483647);
    // One row more makes 2147483648, which fits neither an int nor PNG, so the film is refused.
    QTest::newRow("a row more") << QList<QSize>{{1, 1073741823}, {1, 1073741823}} << QSize();
    QTest::newRow("no faces") << QList<QSize>{} << QSize();
}

void TestRollFilm::layout()
{
    QFETCH(QList<QSize>, faces);
    QFETCH(QSize, film);
    const FilmJob::Result laidOut = FilmJob::layout(faces);
    QCOMPARE(laidOut.size, film);
    QCOMPARE(laidOut.error.isEmpty(), film.isValid());
    // A refused layout gives no places; an accepted one gives one place for each face.
    QCOMPARE(laidOut.places.size(), film.isValid() ? faces.size() : 0);
}

// A film PNG cannot hold is refused from the pictures' headers alone:
// nothing decoded, nothing written.
void TestRollFilm::refusedFromHeaders()
{
    std::atomic_int decoded{0};
    // The first function decodes and is counted; the second reads only a header and reports
    // 1920×1000000000 for every picture.
    PictureStore store(
        [&decoded](const QString &, const QString &, const PictureStore::Scale &) {
            ++decoded;
            PictureStore::Picture picture;
            picture.state = PictureStore::State::Picture;
            picture.image = QImage(10, 10, QImage::Format_RGB32);
            return picture;
        },
        [](const QString &, const QString &) {
            return PictureStore::Header{PictureStore::State::Picture, QSize(1920, 1000000000), {}};
        });
    const RollOrder order(makeTable(false, 0, 3), Section::Destinations);
    FilmJob job(order, store, m_dir->path(), path("out.png"));
    const FilmJob::Result film = job.run();
    QVERIFY(!film.written());
    // Three faces of a billion rows plus two gaps of 2 make 3000000004 rows.
    QVERIFY2(film.error.contains(QStringLiteral("1920×3000000004")), qPrintable(film.error));
    QVERIFY(film.places.isEmpty());
    QCOMPARE(decoded.load(), 0);
    QVERIFY(!QFileInfo::exists(path("out.png")));
}

void TestRollFilm::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments"); // "@" is the data folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QSize>("written"); // invalid: nothing written

    QTest::newRow("types, all there") << QStringList{"--export-roll", "@/k.madt", "--section", "types", "@/out.png"}
                                      << 0 << QSize(40, 22);
    QTest::newRow("destinations by default, faces missing")
        << QStringList{"--export-roll", "@/k.madt", "@/out.png"} << 1 << QSize(40, 68);
    QTest::newRow("no such data file") << QStringList{"--export-roll", "@/none.madt", "@/out.png"} << 2 << QSize();
    QTest::newRow("not a data file") << QStringList{"--export-roll", "@/red.png", "@/out.png"} << 2 << QSize();
    QTest::newRow("no output") << QStringList{"--export-roll", "@/k.madt"} << 2 << QSize();
    QTest::newRow("output not a png") << QStringList{"--export-roll", "@/k.madt", "@/out.bmp"} << 2 << QSize();
    QTest::newRow("output folder missing")
        << QStringList{"--export-roll", "@/k.madt", "@/none/out.png"} << 2 << QSize();
    QTest::newRow("types of a single-layout sign")
        << QStringList{"--export-roll", "@/single.madt", "--section", "types", "@/out.png"} << 2 << QSize();
    QTest::newRow("unknown section") << QStringList{"--export-roll", "--section", "up", "@/k.madt", "@/out.png"} << 2
                                     << QSize();
    QTest::newRow("section alone") << QStringList{"--section", "types", "@/k.madt", "@/out.png"} << 2 << QSize();
    QTest::newRow("with --check") << QStringList{"--export-roll", "--check", "@/k.madt", "@/out.png"} << 2 << QSize();
}

void TestRollFilm::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QSize, written);

    // Each "@" becomes the test's temporary folder.
    for (QString &argument : arguments)
        argument.replace(u'@', m_dir->path());
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No display: the command needs none.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    // MAKUEDIT_BINARY is defined outside this file, as the path of the program under test.
    process.start(QStringLiteral(MAKUEDIT_BINARY), arguments);
    QVERIFY(process.waitForFinished(30000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(process.exitCode() == exitCode,
             qPrintable(QStringLiteral("%1 (%2)\n%3%4").arg(process.exitCode()).arg(exitCode).arg(out, err)));
    const QImage film(path("out.png"));
    // A null image, meaning no file or no readable PNG, compares as an invalid size.
    QCOMPARE(film.isNull() ? QSize() : film.size(), written);
    // Every refusal says why, in the program's words.
    if (exitCode == 2)
        QVERIFY(!(out + err).trimmed().isEmpty());
    if (exitCode == 1)
        QCOMPARE(out.count(QStringLiteral("k.madt:")), 2);
    // Only the program's words: nothing a picture library writes on its own.
    QVERIFY2(!err.contains(QStringLiteral("libpng")), qPrintable(err));
}

QTEST_MAIN(TestRollFilm)
#include "tst_rollfilm.moc"
