/*
 * Tests FacePlan over fixture data folders: which faces of a SignTable lack a picture there, what
 * size new pictures should take, and making one picture from a job. initTestCase builds every
 * folder once under a single temporary directory, so the data rows only need to name one.
 * described() flattens a plan into one line per job and then one per skipped row, so each row
 * compares the whole plan at once; missingFaces also checks that each job's path is the folder
 * joined with its stored name. The make tests build their jobs by hand, and named pipes come from
 * mkfifo, so a POSIX system is needed.
 */
#include "faces/facefonts.h"
#include "faces/faceplan.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Rows with this name are end markers, not faces.
const QString marker = QStringLiteral("99設定不可");

// Rows written as the file writes them, "picture,name".
SignRow rowOf(const QString &text)
{
    // Splits at the first comma only, so ",02b" gives an empty picture; direction and conversion
    // are both n.
    const qsizetype comma = text.indexOf(u',');
    return {text.left(comma), text.mid(comma + 1), QStringLiteral("n"), QStringLiteral("n")};
}

// A table with these entries, its counts and end markers in place (naming
// a picture that is there); types only in the split layout.
SignTable tableOf(bool split, const QStringList &types, const QStringList &destinations)
{
    // Starts from a template and clears its rows. In the split layout, types come first, then one
    // end row, and the last type index is set to their count minus one; destinations get two end
    // rows after them. For example, two types and one destination make rows 0 and 1 types, row 2
    // the end and row 3 the destination.
    SignTable table = split ? SignTable::splitTemplate() : SignTable::singleTemplate();
    table.clearRows();
    // End rows name \present.bmp, which bare, template and pipeTemplate all hold.
    const SignRow end{QStringLiteral("\\present.bmp"), marker, QStringLiteral("n"), QStringLiteral("n")};
    if (split) {
        for (const QString &row : types)
            table.appendRow(rowOf(row));
        table.appendRow(end);
        table.setHeader(SignTable::LastTypeIndex, QString::number(types.size() - 1));
    }
    for (const QString &row : destinations)
        table.appendRow(rowOf(row));
    table.appendRow(end);
    table.appendRow(end);
    table.setHeader(SignTable::LastDestinationIndex, QString::number(destinations.size() - 1));
    return table;
}

// A plan in one line a picture, to compare whole.
QStringList described(const FacePlan &plan)
{
    QStringList lines;
    for (const FacePlan::Job &job : plan.jobs) {
        QStringList rows;
        for (const int row : job.rows)
            rows.append(QString::number(row));
        // A line reads section, stored name, kind, the drawn text in 「」, the rows using that
        // picture (or - when none), then sets and replaces when flagged; skipped rows follow as
        // skipped, row and name.
        const char *kind = job.kind == FacePlan::Job::Kind::Face ? "face"
            : job.kind == FacePlan::Job::Kind::Plain             ? "plain"
                                                                 : "template";
        lines.append(QStringLiteral("%1 %2 %3 「%4」 rows %5%6%7")
                         .arg(job.section == Section::Types ? "types" : "destinations", job.storedName, kind,
                              job.text.line, rows.isEmpty() ? QStringLiteral("-") : rows.join(u','),
                              job.setsPicture ? " sets" : "", job.replaces ? " replaces" : ""));
    }
    for (const FacePlan::Skipped &skipped : plan.skipped)
        lines.append(QStringLiteral("skipped %1 %2").arg(skipped.row).arg(skipped.storedName));
    return lines;
}

// QVERIFY2 in a helper returns from the helper only, but it still marks the running test as
// failed.
void savePicture(const QString &path, const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QVERIFY2(picture.save(path), qPrintable(path));
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Which faces lack a picture, the size to make them, and making one, over
// small data folders: one without the blank template, one with it, one
// where its name is a named pipe.
class TestFacePlan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void missingFaces_data();
    void missingFaces();
    void commonSize_data();
    void commonSize();
    void makesEachKind_data();
    void makesEachKind();
    void makesTheSubfolder();
    void failsWhereAFolderIsAFile();
    void replacesOnlyWhenTold();

private:
    // m_dir lives as long as the test object, so folders made in initTestCase last through every
    // slot.
    QString folder(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestFacePlan::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The drawing tests depend on the preferred font being installed.
    QVERIFY(FaceFonts::isInstalled(QString::fromLatin1(FaceFonts::preferredFamily)));
    // bare, template and pipeTemplate get the same pictures and a named pipe, pipe.bmp; they
    // differ only in what stands at the blank template's name.
    for (const char *name : {"bare", "template", "pipeTemplate"}) {
        const QDir dir(folder(QLatin1String(name)));
        QVERIFY(dir.mkpath(QStringLiteral("img")));
        savePicture(dir.filePath("present.bmp"), QSize(16, 4));
        savePicture(dir.filePath("img/inside.png"), QSize(16, 4));
        savePicture(dir.filePath("05既存.bmp"), QSize(16, 4));
        QCOMPARE(mkfifo(QFile::encodeName(dir.filePath("pipe.bmp")).constData(), 0600), 0);
    }
    // The lookup ignores case, as Windows does.
    savePicture(folder("template/shiro.bmp"), QSize(16, 4));
    // mkfifo returns 0 when the pipe is made.
    QCOMPARE(mkfifo(QFile::encodeName(folder("pipeTemplate/shiro.BMP")).constData(), 0600), 0);

    const QDir sizes(folder("sizes"));
    QVERIFY(sizes.mkpath("."));
    // Sizes: a and b are 32×8, c is 64×16, tiny is 4×4 and the template is 48×12.
    savePicture(sizes.filePath("a.png"), QSize(32, 8));
    savePicture(sizes.filePath("b.png"), QSize(32, 8));
    savePicture(sizes.filePath("c.png"), QSize(64, 16));
    savePicture(sizes.filePath("tiny.png"), QSize(4, 4));
    savePicture(sizes.filePath("shiro.BMP"), QSize(48, 12));
    QCOMPARE(mkfifo(QFile::encodeName(sizes.filePath("pipe.bmp")).constData(), 0600), 0);
}

void TestFacePlan::missingFaces_data()
{
    QTest::addColumn<bool>("split");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QStringList>("destinations");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("newNames");
    QTest::addColumn<QStringList>("plan");

    // \PRESENT.BMP matches present.bmp ignoring case, and img\inside.png exists; 01東京.bmp on row 2
    // and img\new.png on row 4 are missing. The drawn text drops the leading number, so 03東京 draws
    // 東京 and 05d draws d.
    QTest::newRow("missing made, present and found ignoring case left")
        << false << QStringList{}
        << QStringList{"\\present.bmp,01a", "\\PRESENT.BMP,02b", "\\01東京.bmp,03東京", "\\img\\inside.png,04c",
                       "\\img\\new.png,05d"}
        << "bare" << false
        << QStringList{"destinations \\01東京.bmp face 「東京」 rows 2",
                       "destinations \\img\\new.png face 「d」 rows 4"};
    // Rows count through the whole table: two types and their end row fill rows 0 to 2, so the
    // destination is row 3, and \present.bmp on row 1 is there.
    QTest::newRow("split layout, both sections in order")
        << true << QStringList{"\\t0.bmp,01普通", "\\present.bmp,02快速"} << QStringList{"\\d0.bmp,01東京"} << "bare"
        << false << QStringList{"types \\t0.bmp face 「普通」 rows 0", "destinations \\d0.bmp face 「東京」 rows 3"};
    // 00空白 is drawn plain with its text kept, and 01, with nothing after its number, is drawn
    // plain with no text.
    QTest::newRow("blank faces drawn plain")
        << false << QStringList{} << QStringList{"\\blank.bmp,00空白", "\\digits.bmp,01"} << "bare" << false
        << QStringList{"destinations \\blank.bmp plain 「空白」 rows 0", "destinations \\digits.bmp plain 「」 rows 1"};
    QTest::newRow("one file named in several spellings, made once")
        << false << QStringList{}
        << QStringList{"\\twice.bmp,01a", "\\present.bmp,02b", "/TWICE.bmp,03a", "\\.\\twice.bmp,04a", "twice.bmp,05a"}
        << "bare" << false << QStringList{"destinations \\twice.bmp face 「a」 rows 0,2,3,4"};
    // Drawn from the first face naming it; a later one that would draw
    // other text into it is left out.
    QTest::newRow("a face naming another face's picture")
        << false << QStringList{} << QStringList{"\\02品川.bmp,02品川", "\\02品川.bmp,26新横浜", "\\02品川.bmp,00空白"}
        << "bare" << false
        << QStringList{"destinations \\02品川.bmp face 「品川」 rows 0", "skipped 1 \\02品川.bmp",
                       "skipped 2 \\02品川.bmp"};
    // The empty-text face 01 shares the plain picture first drawn for 00空白; 02東京 would draw text
    // into it and is skipped.
    QTest::newRow("a blank face first, a face with text after it")
        << false << QStringList{} << QStringList{"\\x.bmp,00空白", "\\x.bmp,01", "\\x.bmp,02東京"} << "bare" << false
        << QStringList{"destinations \\x.bmp plain 「空白」 rows 0,1", "skipped 2 \\x.bmp"};
    QTest::newRow("a marker among the entries is no face")
        << false << QStringList{} << QStringList{"\\a.bmp,01a", "\\m.bmp,99設定不可", "\\b.bmp,02b"} << "bare" << false
        << QStringList{"destinations \\a.bmp face 「a」 rows 0", "destinations \\b.bmp face 「b」 rows 2"};
    // The template's name in any case, here also Shiro.bmp on row 2, makes one white template job
    // with no text.
    QTest::newRow("template named and missing: white")
        << false << QStringList{} << QStringList{"\\shiro.BMP,00空白", "\\present.bmp,01a", "\\Shiro.bmp,02b"} << "bare"
        << false << QStringList{"destinations \\shiro.BMP template 「」 rows 0,2"};
    // An end marker row naming the missing template is enough to make it.
    QTest::newRow("template named by an end marker only")
        << false << QStringList{} << QStringList{"\\present.bmp,01a", "\\shiro.BMP,99設定不可", "\\present.bmp,02b"}
        << "bare" << false << QStringList{"destinations \\shiro.BMP template 「」 rows 1"};
    QTest::newRow("template named and there")
        << false << QStringList{} << QStringList{"\\shiro.BMP,00空白"} << "template" << false << QStringList{};
    // An empty picture name asks for nothing.
    QTest::newRow("template not named, nothing named")
        << false << QStringList{} << QStringList{"\\present.bmp,01a", ",02b"} << "bare" << false << QStringList{};
    // The template's name is a pipe here, so it is skipped once, at its first row.
    QTest::newRow("template named, a named pipe")
        << false << QStringList{} << QStringList{"\\shiro.BMP,00空白", "\\shiro.BMP,01a"} << "pipeTemplate" << false
        << QStringList{"skipped 0 \\shiro.BMP"};
    QTest::newRow("names leading outside")
        << false << QStringList{} << QStringList{"\\..\\up.bmp,01a", "C:\\x.bmp,02b", "\\\\server\\x.bmp,03c"} << "bare"
        << false << QStringList{"skipped 0 \\..\\up.bmp", "skipped 1 C:\\x.bmp", "skipped 2 \\\\server\\x.bmp"};
    // Both spellings of the GIF, a format that is not written, are reported once, at the first
    // row.
    QTest::newRow("a format not written, told once")
        << false << QStringList{} << QStringList{"\\anim.gif,01a", "\\ANIM.GIF,02b"} << "bare" << false
        << QStringList{"skipped 0 \\anim.gif"};
    // CON and lpt1 name devices even with an extension or in a subfolder, while console is an
    // ordinary name.
    QTest::newRow("a device's name, which no picture can have on Windows")
        << false << QStringList{} << QStringList{"\\img\\CON.bmp,01a", "\\lpt1.txt.bmp,02b", "\\console.bmp,03c"}
        << "bare" << false
        << QStringList{"destinations \\console.bmp face 「c」 rows 2", "skipped 0 \\img\\CON.bmp",
                       "skipped 1 \\lpt1.txt.bmp"};
    QTest::newRow("a named pipe") << false << QStringList{} << QStringList{"\\present.bmp,01a", "\\pipe.bmp,02b"}
                                  << "bare" << false << QStringList{"skipped 1 \\pipe.bmp"};

    // With new names, faces naming the template get a name built from their own: 01東京 gives
    // \01東京.bmp and sets it, the empty picture of 02A/B gives \02A_B.bmp with / turned to _, and
    // 05既存, whose file exists, is replaced as well. gone.bmp keeps its name, and the template is
    // still made for bare, with no rows.
    QTest::newRow("new names after the face, the template made too")
        << false << QStringList{}
        << QStringList{"\\shiro.BMP,01東京", ",02A/B", "\\present.bmp,03c", "\\shiro.BMP,05既存", "\\gone.bmp,06d"}
        << "bare" << true
        << QStringList{"destinations \\01東京.bmp face 「東京」 rows 0 sets",
                       "destinations \\02A_B.bmp face 「A/B」 rows 1 sets",
                       "destinations \\05既存.bmp face 「既存」 rows 3 sets replaces",
                       "destinations \\gone.bmp face 「d」 rows 4", "destinations \\shiro.BMP template 「」 rows -"};
    QTest::newRow("new names, the template there")
        << true << QStringList{"\\shiro.BMP,01普通"} << QStringList{"\\present.bmp,01a"} << "template" << true
        << QStringList{"types \\01普通.bmp face 「普通」 rows 0 sets"};
    // Row 1's new name equals row 0's missing picture, so one job covers both rows.
    QTest::newRow("a new name shared with a missing picture still names it")
        << false << QStringList{} << QStringList{"\\01東京.bmp,01東京", "\\shiro.BMP,01東京"} << "template" << true
        << QStringList{"destinations \\01東京.bmp face 「東京」 rows 0,1 sets"};
    QTest::newRow("a new name for a file there in another case: that file, as it is named")
        << false << QStringList{} << QStringList{"\\shiro.BMP,PRESENT"} << "template" << true
        << QStringList{"destinations \\present.bmp face 「PRESENT」 rows 0 sets replaces"};
    // A/B and A:B both become 01A_B.bmp, and Tokyo and TOKYO become one name ignoring case, so
    // rows 1 and 3 are skipped; the two 00空白 rows draw the same and share one job.
    QTest::newRow("faces whose file names would be one: the second left")
        << false << QStringList{} << QStringList{"\\shiro.BMP,01A/B",   "\\shiro.BMP,01A:B",  "\\shiro.BMP,02Tokyo",
                                                 "\\shiro.BMP,02TOKYO", "\\shiro.BMP,00空白", "\\shiro.BMP,00空白"}
        << "template" << true
        << QStringList{"destinations \\01A_B.bmp face 「A/B」 rows 0 sets",
                       "destinations \\02Tokyo.bmp face 「Tokyo」 rows 2 sets",
                       "destinations \\00空白.bmp plain 「空白」 rows 4,5 sets", "skipped 1 \\01A_B.bmp",
                       "skipped 3 \\02TOKYO.bmp"};
    // Row 0 already claims 02品川.bmp for the text 新横浜, so row 1's own name is taken and row 1 is
    // skipped.
    QTest::newRow("a face's own name that another face named first")
        << false << QStringList{} << QStringList{"\\02品川.bmp,26新横浜", "\\shiro.BMP,02品川"} << "template" << true
        << QStringList{"destinations \\02品川.bmp face 「新横浜」 rows 0", "skipped 1 \\02品川.bmp"};
    // The blank template's own file is never a face's; a name that leaves
    // no file name falls back to the row's number; devices get "_".
    QTest::newRow("names that are no file names of their own")
        << false << QStringList{}
        << QStringList{"\\shiro.BMP,shiro", "\\shiro.BMP,Shiro. ", ",", "\\shiro.BMP,con", "\\shiro.BMP,01a"} << "bare"
        << true
        << QStringList{
               "destinations \\shiro_.bmp face 「shiro」 rows 0 sets", "destinations \\幕2.bmp plain 「」 rows 2 sets",
               "destinations \\con_.bmp face 「con」 rows 3 sets",     "destinations \\01a.bmp face 「a」 rows 4 sets",
               "destinations \\shiro.BMP template 「」 rows -",        "skipped 1 \\Shiro_.bmp"};
    // A new name that lands on a pipe is skipped, not written.
    QTest::newRow("a new name leading to a named pipe") << false << QStringList{} << QStringList{"\\shiro.BMP,pipe"}
                                                        << "template" << true << QStringList{"skipped 0 \\pipe.bmp"};
}

void TestFacePlan::missingFaces()
{
    QFETCH(bool, split);
    QFETCH(QStringList, types);
    QFETCH(QStringList, destinations);
    QFETCH(QString, folder);
    QFETCH(bool, newNames);
    QFETCH(QStringList, plan);

    const SignTable table = tableOf(split, types, destinations);
    // this-> is needed because the fetched QString folder hides the member function of the same
    // name.
    const FacePlan found = FacePlan::missingFaces(table, this->folder(folder),
                                                  newNames ? FacePlan::Naming::NewNames : FacePlan::Naming::KeepNames);
    QCOMPARE(described(found), plan);
    // Every job's path is the folder joined to its stored name, with the leading backslash dropped
    // and separators turned to /.
    for (const FacePlan::Job &job : found.jobs)
        QCOMPARE(job.path, this->folder(folder) + u'/' + QString(job.storedName).replace(u'\\', u'/').mid(1));
}

void TestFacePlan::commonSize_data()
{
    QTest::addColumn<bool>("split");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QStringList>("destinations");
    QTest::addColumn<int>("section");
    QTest::addColumn<QSize>("size");

    // The section travels through the data table as an int and is cast back with Section(section).
    const int types = int(Section::Types);
    const int destinations = int(Section::Destinations);
    // a and b, both 32×8, outnumber c at 64×16.
    QTest::newRow("the most common") << false << QStringList{}
                                     << QStringList{"\\c.png,01a", "\\a.png,02b", "\\b.png,03c"} << destinations
                                     << QSize(32, 8);
    // The template's 48×12 is not counted in any spelling, which leaves c's 64×16.
    QTest::newRow("the template left out, however often named")
        << false << QStringList{} << QStringList{"\\shiro.BMP,01a", "\\shiro.bmp,02b", "\\SHIRO.BMP,03c", "\\c.png,04d"}
        << destinations << QSize(64, 16);
    // There is one each of 64×16 and 32×8, and the first named, c, wins.
    QTest::newRow("a tie goes to the first")
        << false << QStringList{} << QStringList{"\\c.png,01a", "\\a.png,02b"} << destinations << QSize(64, 16);
    // tiny's 4×4, though named twice, is a size that cannot be made and is passed over.
    QTest::newRow("sizes that cannot be made left out")
        << false << QStringList{} << QStringList{"\\tiny.png,01a", "\\tiny.png,02b", "\\c.png,03c"} << destinations
        << QSize(64, 16);
    // A missing file, a pipe that is never read and an empty name leave nothing to measure, so the
    // default size is given.
    QTest::newRow("none found, a named pipe never read")
        << false << QStringList{} << QStringList{"\\missing.png,01a", "\\pipe.bmp,02b", ",03c"} << destinations
        << FaceStyle::DefaultSize;
    // In the split layout, the types section takes its size from a.png alone, whatever the
    // destinations use.
    QTest::newRow("each section its own")
        << true << QStringList{"\\a.png,01a"} << QStringList{"\\c.png,01a", "\\c.png,02b"} << types << QSize(32, 8);
    // With no types section, asking for types measures the destinations.
    QTest::newRow("single layout: types are the destinations")
        << false << QStringList{} << QStringList{"\\c.png,01a"} << types << QSize(64, 16);
}

void TestFacePlan::commonSize()
{
    QFETCH(bool, split);
    QFETCH(QStringList, types);
    QFETCH(QStringList, destinations);
    QFETCH(int, section);
    QFETCH(QSize, size);

    QCOMPARE(FacePlan::commonSize(tableOf(split, types, destinations), folder("sizes"), Section(section)), size);
}

void TestFacePlan::makesEachKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("corner");
    QTest::addColumn<bool>("hasText");

    // A face draws yellow text on navy, a plain picture is navy with no text, and a template is
    // all white whatever the style says.
    QTest::newRow("face") << int(FacePlan::Job::Kind::Face) << "東京" << QColor(0, 0, 128) << true;
    QTest::newRow("plain") << int(FacePlan::Job::Kind::Plain) << "東京" << QColor(0, 0, 128) << false;
    QTest::newRow("template: white, whatever the style")
        << int(FacePlan::Job::Kind::Template) << "東京" << QColor(255, 255, 255) << false;
}

void TestFacePlan::makesEachKind()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QColor, corner);
    QFETCH(bool, hasText);

    QTemporaryDir dir;
    FacePlan::Job job;
    job.kind = FacePlan::Job::Kind(kind);
    job.text = {text, {}};
    // Only kind, text and path are set on the job; the style fixes the colours, the font and a
    // 120×30 size.
    job.path = dir.filePath("face.bmp");
    FaceStyle style;
    style.family = QString::fromLatin1(FaceFonts::preferredFamily);
    style.foreground = QColor(255, 255, 0);
    style.background = QColor(0, 0, 128);
    style.size = QSize(120, 30);
    QString error;
    QVERIFY2(FacePlan::make(job, style, &error), qPrintable(error));

    const QImage picture = QImageReader(job.path).read();
    QCOMPARE(picture.size(), style.size);
    // The corners are (0, 0) and (119, 29), the last pixel of 120×30, and they must show the
    // background or white.
    QCOMPARE(QColor(picture.pixel(0, 0)), corner);
    QCOMPARE(QColor(picture.pixel(119, 29)), corner);
    // foreground records whether any pixel is exactly the text colour, and uniform whether every
    // pixel equals the corner colour. With text, the first must be true and the second false.
    bool foreground = false;
    bool uniform = true;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            foreground = foreground || QColor(picture.pixel(x, y)) == style.foreground;
            uniform = uniform && QColor(picture.pixel(x, y)) == corner;
        }
    }
    QCOMPARE(foreground, hasText);
    QCOMPARE(uniform, !hasText);
}

void TestFacePlan::makesTheSubfolder()
{
    QTemporaryDir dir;
    FacePlan::Job job;
    job.storedName = QStringLiteral("\\img\\new\\01東京.bmp");
    job.path = dir.filePath("img/new/01東京.bmp");
    job.text = {QStringLiteral("東京"), {}};
    FaceStyle style;
    style.family = QString::fromLatin1(FaceFonts::preferredFamily);
    QString error;
    QVERIFY2(FacePlan::make(job, style, &error), qPrintable(error));
    // With no size set, the picture is made at the default size, and the img/new folders are
    // created for it.
    QCOMPARE(QImageReader(job.path).size(), FaceStyle::DefaultSize);

    // A size the renderer refuses is refused before anything is written.
    job.path = dir.filePath("img/other/02.bmp");
    // A width of 4097 is refused: make fails with sizeProblem's message before img/other is made.
    style.size = QSize(4097, 100);
    QVERIFY(!FacePlan::make(job, style, &error));
    QCOMPARE(error, FaceStyle::sizeProblem(style.size));
    QVERIFY(!QFileInfo::exists(dir.filePath("img/other")));
}

// Even for root, who may write anywhere: a folder cannot be made where a
// file stands.
void TestFacePlan::failsWhereAFolderIsAFile()
{
    QTemporaryDir dir;
    // A plain file named img stands where the picture's folder would go.
    QFile blocker(dir.filePath("img"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    FacePlan::Job job;
    job.path = dir.filePath("img/01.bmp");
    job.text = {QStringLiteral("東京"), {}};
    FaceStyle style;
    style.family = QString::fromLatin1(FaceFonts::preferredFamily);
    QString error;
    QVERIFY(!FacePlan::make(job, style, &error));
    QCOMPARE(error, QStringLiteral("フォルダ「%1」を作れません").arg(dir.filePath("img")));
    // Nothing else, hidden files included, is left in the folder after the failure.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"img"});
}

// A picture that came since the plan was made stays, and so does a named
// pipe of that name; only a job told to replace does.
void TestFacePlan::replacesOnlyWhenTold()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("01.bmp");
    savePicture(path, QSize(16, 4));
    const QByteArray before = bytesOf(path);
    const QString pipe = dir.filePath("pipe.bmp");
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    FacePlan::Job job;
    job.text = {QStringLiteral("東京"), {}};
    FaceStyle style;
    style.family = QString::fromLatin1(FaceFonts::preferredFamily);
    QString error;
    job.path = path;
    // A picture already at the path makes make fail with this message, and its bytes stay as they
    // were.
    QVERIFY(!FacePlan::make(job, style, &error));
    QCOMPARE(error, QStringLiteral("「%1」がもうあります。置き換えません").arg(path));
    QCOMPARE(bytesOf(path), before);
    job.path = pipe;
    // A pipe at the path is refused too, and it is still a pipe afterward.
    QVERIFY(!FacePlan::make(job, style, &error));
    QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());

    job.path = path;
    // replaces lets make write over the picture; the result has the default size because the style
    // sets none.
    job.replaces = true;
    QVERIFY2(FacePlan::make(job, style, &error), qPrintable(error));
    QCOMPARE(QImageReader(path).size(), FaceStyle::DefaultSize);
}

int main(int argc, char *argv[])
{
    // A QGuiApplication must exist before fonts and text drawing are used, so main builds one and
    // runs the tests with qExec.
    QGuiApplication app(argc, argv);
    TestFacePlan test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_faceplan.moc"
