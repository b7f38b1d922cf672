/*
 * Tests cutting a tall roll picture, with faces stacked one under another, back into single faces.
 * film() builds synthetic rolls out of face() pictures whose cuts are known in advance (face
 * height, gap, top margin, count), and findCuts must recover them, both from the image in memory
 * and from the image saved and read back. fixedCuts and heightForCount are checked against worked
 * numbers. The makuedit binary runs as a child process with --cut-roll, and its exit status,
 * output and written files are compared. A last test exports a film with --export-roll and cuts it
 * back into the same pixels.
 */
#include "editor/tables.h"
#include "faces/facefonts.h"
#include "faces/facerenderer.h"
#include "faces/rollcut.h"
#include "signdata/madtfile.h"

#include <QtTest>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A face as the editor draws them: text in the middle of a plain ground,
// whose rows above and below the text are all of one colour.
QImage face(const QSize &size, int number, const QColor &ground = Qt::black)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(ground);
    QPainter painter(&picture);
    // For a 100-row face the margin is 12, so rows 0–11 and 88–99 stay all ground, and the strokes
    // start at x = 12 + number % 7 and repeat every 9 + number % 5 pixels: face 0 starts at 12
    // with a step of 9, face 1 at 13 with a step of 10.
    const int margin = size.height() / 8;
    // Strokes at places of the face's own, so that no two faces are alike.
    for (int x = margin + number % 7; x < size.width() - margin; x += 9 + number % 5)
        painter.fillRect(x, margin, 3, size.height() - 2 * margin, QColor(255, 255, 255));
    return picture;
}

// Faces one under the other, gap rows of gapColour between two, margin rows
// above the first (of marginColour) and below the last; the third face is
// blank, all ground.
QImage film(const QSize &size, int count, int gap, const QColor &gapColour, int top, const QColor &marginColour,
            int bottom = 0)
{
    // The height is top + count·h + (count−1)·gap + bottom: eight 100-row faces with 2-row gaps
    // and no margins make 814 rows.
    QImage picture(size.width(), top + count * size.height() + (count - 1) * gap + bottom, QImage::Format_RGB32);
    // The whole picture is filled with the gap colour first, so whatever no face or margin covers
    // stays gap.
    picture.fill(gapColour);
    QPainter painter(&picture);
    painter.fillRect(0, 0, size.width(), top, marginColour);
    // With bottom 0 this rectangle is empty, and so is the one above when top is 0.
    painter.fillRect(0, picture.height() - bottom, size.width(), bottom, marginColour);
    for (int i = 0; i < count; ++i) {
        // The third face is blank, and the expected counts include it, so a face that is all
        // ground must still count as a face.
        const QImage one = i == 2 ? FaceRenderer::plain(size, Qt::black) : face(size, i);
        painter.drawImage(0, top + i * (size.height() + gap), one);
    }
    return picture;
}

bool samePixels(const QImage &a, const QImage &b)
{
    // Sizes are compared first, then both images are converted to RGB32, so a bitmap read back
    // from disk compares by pixels with a picture rendered in memory.
    return a.size() == b.size() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// A roll picture cut into its faces: the cuts found in films of several
// kinds, `makuedit --cut-roll` as a shell runs it, and the round trip from
// `makuedit --export-roll` back to the faces.
class TestRollCut : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void findsCuts_data();
    void findsCuts();
    void fixedCuts();
    void commandLine_data();
    void commandLine();
    void roundTripFromExportedFilm();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // `makuedit` with @ in its arguments standing for the folder.
    int runMakuedit(const QStringList &arguments, QString *out = nullptr, QString *err = nullptr);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRollCut::init()
{
    // init runs before every test and every data row, so each row gets a fresh, empty folder;
    // replacing the pointer drops the folder of the row before.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

int TestRollCut::runMakuedit(const QStringList &arguments, QString *out, QString *err)
{
    QStringList filled;
    for (const QString &argument : arguments)
        filled.append(QString(argument).replace(u'@', m_dir->path()));
    QProcess process;
    process.start(QStringLiteral(MAKUEDIT_BINARY), filled);
    // A run that does not end within 60 seconds returns -1, which matches no expected status.
    if (!process.waitForFinished(60000))
        return -1;
    if (out)
        *out = QString::fromUtf8(process.readAllStandardOutput());
    if (err)
        *err = QString::fromUtf8(process.readAllStandardError());
    // A crash also gives -1, since exitCode only means something after a normal exit.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void TestRollCut::findsCuts_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<RollCut::Cuts>("cuts");

    const QColor editorGap(0x40, 0x40, 0x40);
    // Expected cuts are written as {height, gap, top, count}: eight 100-row faces, 2-row grey
    // gaps, no margin.
    QTest::newRow("the editor's film, 400×100")
        << film({400, 100}, 8, 2, editorGap, 0, Qt::black) << RollCut::Cuts{100, 2, 0, 8};
    QTest::newRow("full-HD faces") << film({1920, 540}, 4, 2, editorGap, 0, Qt::black) << RollCut::Cuts{540, 2, 0, 4};
    QTest::newRow("thick white gaps") << film({400, 100}, 6, 12, Qt::white, 0, Qt::black)
                                      << RollCut::Cuts{100, 12, 0, 6};
    QTest::newRow("one red row between small faces")
        << film({40, 16}, 12, 1, Qt::red, 0, Qt::black) << RollCut::Cuts{16, 1, 0, 12};
    QTest::newRow("a margin above, its own colour")
        << film({400, 100}, 5, 2, editorGap, 30, Qt::gray) << RollCut::Cuts{100, 2, 30, 5};
    // A margin in the gaps' own colour must still come out as a top of 17 rows and not be taken
    // for a gap.
    QTest::newRow("a margin above in the gaps' colour")
        << film({400, 100}, 5, 3, Qt::blue, 17, Qt::blue) << RollCut::Cuts{100, 3, 17, 5};
    // Margins of 150 and 250 rows are taller than a face, yet the count stays 5.
    QTest::newRow("margins above and below in the gaps' colour, taller than a face")
        << film({400, 100}, 5, 3, Qt::blue, 150, Qt::blue, 250) << RollCut::Cuts{100, 3, 150, 5};
    QTest::newRow("margins above and below")
        << film({300, 80}, 5, 2, Qt::yellow, 9, Qt::white, 23) << RollCut::Cuts{80, 2, 9, 5};
    QTest::newRow("two faces") << film({400, 100}, 2, 2, editorGap, 0, Qt::black) << RollCut::Cuts{100, 2, 0, 2};

    QImage noise(200, 500, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y) % 256, (x + y) % 256));
    }
    QTest::newRow("no rows of one colour") << noise << RollCut::Cuts{};
    QImage plain(200, 500, QImage::Format_RGB32);
    plain.fill(Qt::black);
    QTest::newRow("all one colour") << plain << RollCut::Cuts{};
    QImage oneLine = noise.copy();
    // A single 2-row band at row 120 of a 500-row picture does not split it into equal faces, so
    // no cuts are expected.
    QPainter(&oneLine).fillRect(0, 120, 200, 2, editorGap);
    QTest::newRow("one line, not halfway") << oneLine << RollCut::Cuts{};
}

void TestRollCut::findsCuts()
{
    QFETCH(QImage, picture);
    QFETCH(RollCut::Cuts, cuts);
    const RollCut::Cuts found = RollCut::findCuts(picture);
    // Any empty result is accepted when none is expected, because an empty Cuts may still carry
    // other fields. The message prints what was found.
    QVERIFY2(found == cuts || (cuts.isEmpty() && found.isEmpty()),
             qPrintable(QStringLiteral("height %1 gap %2 top %3 count %4")
                            .arg(found.height)
                            .arg(found.gap)
                            .arg(found.top)
                            .arg(found.count)));
    // The same faces come out of the picture saved and read back as a file.
    if (!cuts.isEmpty()) {
        // PNG is lossless, so RollCut::read must give back pixels that cut the same way.
        QVERIFY(picture.save(path("roll.png")));
        QString error;
        QCOMPARE(RollCut::findCuts(RollCut::read(path("roll.png"), &error)), cuts);
    }
}

void TestRollCut::fixedCuts()
{
    // As many whole faces as fit; what is left below is passed over.
    QCOMPARE(RollCut::fixedCuts(1000, 100, 2, 0), (RollCut::Cuts{100, 2, 0, 9}));
    // 1018 rows hold exactly 10·100 + 9·2, so a tenth face fits.
    QCOMPARE(RollCut::fixedCuts(1018, 100, 2, 0), (RollCut::Cuts{100, 2, 0, 10}));
    // With a 50-row top and no gaps, 9 faces end at row 950, and a tenth would end at 1050.
    QCOMPARE(RollCut::fixedCuts(1000, 100, 0, 50), (RollCut::Cuts{100, 0, 50, 9}));
    QVERIFY(RollCut::fixedCuts(99, 100, 0, 0).isEmpty());
    // A height of zero yields no cuts at all rather than endless faces.
    QVERIFY(RollCut::fixedCuts(1000, 0, 0, 0).isEmpty());
    // The count sets the height, and the height the count back.
    const int height = RollCut::heightForCount(1018, 10, 2, 0);
    QCOMPARE(height, 100);
    QCOMPARE(RollCut::fixedCuts(1018, height, 2, 0).count, 10);
    // 10 rows cannot hold 11 faces, so the height is 0.
    QCOMPARE(RollCut::heightForCount(10, 11, 0, 0), 0);
}

void TestRollCut::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("written");

    // roll.png holds three faces. The files written take the picture's base name and a three-digit
    // number from 001.
    const QStringList three{"roll_001.bmp", "roll_002.bmp", "roll_003.bmp"};
    QTest::newRow("found") << QStringList{"--cut-roll", "@/roll.png", "@/out"} << 0 << three;
    QTest::newRow("given") << QStringList{"--cut-roll", "@/roll.png", "@/out", "--height", "100", "--gap", "2"} << 0
                           << three;
    // The picture is 3·100 + 2·2 = 304 rows. A 102-row top skips the first face and its gap,
    // leaving 202 rows, room for only two faces.
    QTest::newRow("given, a margin above")
        << QStringList{"--cut-roll", "@/roll.png", "@/out", "--height", "100", "--gap", "2", "--top", "102"} << 0
        << QStringList{"roll_001.bmp", "roll_002.bmp"};
    QTest::newRow("no regular cuts") << QStringList{"--cut-roll", "@/noise.png", "@/out"} << 1 << QStringList{};
    // Only the case differs from roll_002.bmp, yet the run is expected to stop with status 2, name
    // that file, and leave ROLL_002.bmp as the only file in taken.
    QTest::newRow("a file of a face's name there")
        << QStringList{"--cut-roll", "@/roll.png", "@/taken"} << 2 << QStringList{"ROLL_002.bmp"};
    QTest::newRow("not a picture") << QStringList{"--cut-roll", "@/roll.txt", "@/out"} << 2 << QStringList{};
    QTest::newRow("no such picture") << QStringList{"--cut-roll", "@/none.png", "@/out"} << 2 << QStringList{};
    QTest::newRow("no folder") << QStringList{"--cut-roll", "@/roll.png"} << 2 << QStringList{};
    QTest::newRow("a gap alone") << QStringList{"--cut-roll", "@/roll.png", "@/out", "--gap", "2"} << 2
                                 << QStringList{};
    QTest::newRow("height zero") << QStringList{"--cut-roll", "@/roll.png", "@/out", "--height", "0"} << 2
                                 << QStringList{};
    QTest::newRow("height not a number") << QStringList{"--cut-roll", "@/roll.png", "@/out", "--height", "x"} << 2
                                         << QStringList{};
    // 400 rows is taller than the 304-row roll.
    QTest::newRow("taller than the picture")
        << QStringList{"--cut-roll", "@/roll.png", "@/out", "--height", "400"} << 2 << QStringList{};
    QTest::newRow("height without cut-roll") << QStringList{"--height", "100", "@/roll.png"} << 2 << QStringList{};
}

void TestRollCut::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, written);

    // Every fixture is made afresh for each row in that row's new folder.
    QVERIFY(film({400, 100}, 3, 2, QColor(0x40, 0x40, 0x40), 0, Qt::black).save(path("roll.png")));
    QImage noise(50, 300, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y) % 256, 0));
    }
    QVERIFY(noise.save(path("noise.png")));
    QFile text(path("roll.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("taken")));
    QFile taken(path("taken/ROLL_002.bmp"));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();

    QString out;
    QString err;
    QCOMPARE(runMakuedit(arguments, &out, &err), status);
    // The taken row is the only one with status 2 and one expected file, so it alone is checked in
    // taken.
    const QString folder = path(status == 2 && written.size() == 1 ? "taken" : "out");
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files, written);
    if (status == 0) {
        // One line a face written, naming it, in the order of the faces.
        const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), written.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            QCOMPARE(lines.at(i),
                     QStringLiteral("「%1」を作りました（400×100）").arg(QDir(folder).filePath(written.at(i))));
        QVERIFY(err.isEmpty());
        QImage first(QDir(folder).filePath(written.constFirst()));
        QCOMPARE(first.size(), QSize(400, 100));
        QCOMPARE(first.depth(), 32); // read back as 32 bits from a 24-bit bitmap
    } else {
        QVERIFY(out.isEmpty());
        QVERIFY(!err.isEmpty());
        // The file in the way is named; nothing was put beside it.
        if (written.size() == 1)
            QVERIFY2(err.contains(QStringLiteral("roll_002.bmp")), qPrintable(err));
    }
}

void TestRollCut::roundTripFromExportedFilm()
{
    // Rendering the names needs a font with Japanese characters, so without one the round trip
    // cannot run.
    if (FaceFonts::defaultFamily().isEmpty())
        QSKIP("no Japanese font");
    // Faces as the editor draws them, a blank one and the blank template
    // among them; --export-roll makes the film, --cut-roll takes it apart.
    const QStringList names{"東京", "横浜", "", "品川", "新宿", "大船"};
    SignTable table = makeTable(false, 0, int(names.size()));
    FaceStyle style;
    style.family = FaceFonts::defaultFamily();
    QList<QImage> faces;
    for (qsizetype i = 0; i < names.size(); ++i) {
        QImage picture = names.at(i).isEmpty() ? FaceRenderer::plain(style.size, Qt::white)
                                               : FaceRenderer::render({names.at(i), QStringLiteral("Tokyo")}, style);
        // The faces are saved as d0.bmp to d5.bmp beside k.madt and kept in order, to be compared
        // with what the cut gives back.
        QVERIFY(picture.save(path(QStringLiteral("d%1.bmp").arg(i))));
        faces.append(picture);
    }
    QString error;
    QVERIFY2(MadtFile::write(path("k.madt"), table, {}, &error), qPrintable(error));
    QCOMPARE(runMakuedit({"--export-roll", "@/k.madt", "@/film.png"}), 0);
    QString out;
    QCOMPARE(runMakuedit({"--cut-roll", "@/film.png", "@/faces"}, &out), 0);
    const QStringList files = QDir(path("faces")).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), faces.size());
    for (qsizetype i = 0; i < faces.size(); ++i) {
        // The faces are named after film.png with a three-digit number: the first is film_001.bmp.
        QCOMPARE(files.at(i), QStringLiteral("film_%1.bmp").arg(i + 1, 3, 10, QLatin1Char('0')));
        // samePixels is used because the bitmap is read back in a different format from the
        // rendered picture.
        QVERIFY2(samePixels(QImage(path("faces/" + files.at(i))), faces.at(i)), qPrintable(files.at(i)));
    }
}

QTEST_MAIN(TestRollCut)
#include "tst_rollcut.moc"
