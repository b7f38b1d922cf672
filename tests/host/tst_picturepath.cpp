/*
 * Tests how a stored picture name, written with backslashes, is turned into a file below a data
 * folder by PicturePath::resolve, joined into a shown path by PicturePath::join, and loaded or
 * refused by QtHost::loadPicture and PictureReader::read. initTestCase builds one tree of files
 * and folders, which the resolve rows, the twin-name check and the format tests all read and add
 * to. Resolve must return an empty path for any name that climbs out, names a folder, matches two
 * files by case, or starts with a drive or network prefix. Its Match out-parameter tells whether
 * case folding or the Windows character form was needed, and whether the name led to something
 * that is not a regular file. The loading tests write their own bytes and compare the exact
 * problem text.
 */
#include "host/picturepath.h"
#include "host/picturereader.h"
#include "host/qthost.h"

#include <QtTest>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <sys/stat.h>

// The data-driven slots come in pairs, each _data slot filling the table that its test slot reads
// one row at a time.
class TestPicturePath : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resolve_data();
    void resolve();
    void ambiguousCaseMatchIsMissing();
    void join_data();
    void join();
    void loadsFormats_data();
    void loadsFormats();
    void refusesUnloadable_data();
    void refusesUnloadable();
    void onlyRegularFilesArePictures_data();
    void onlyRegularFilesArePictures();

private:
    // Makes an empty file below the data folder; any subfolder in the name must already exist.
    void touch(const QString &name);
    // Holds the data folder and, next to it, outside.bmp, which no stored name may reach.
    QTemporaryDir m_dir;
    QString m_data;
};

void TestPicturePath::touch(const QString &name)
{
    QFile file(QDir(m_data).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TestPicturePath::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QDir root(m_dir.path());
    // data/C: lets the drive-letter rows show that refusal is deliberate, since a real
    // C:/shiro.bmp exists below the data folder; dir.bmp is a folder named like a picture; Pair
    // and PAIR make a case-insensitive match ambiguous.
    for (const char *folder :
         {"data/sub", "data/Img/Deep", "data/etc", "data/C:", "data/dir.bmp", "data/Pair", "data/PAIR"})
        QVERIFY(root.mkpath(folder));
    m_data = m_dir.filePath("data");
    touch("shiro.bmp");
    touch("Kyuko.PNG");
    touch("sub/inner.bmp");
    touch("Img/Deep/Bg.BMP");
    touch("etc/passwd");
    touch("C:/shiro.bmp");
    touch("Pair/x.bmp");
    touch("PAIR/x.bmp");
    touch(QString::fromUtf8("東京〜新宿.bmp")); // named on Linux, with the JIS wave dash
    // Lies one level above the data folder, so an empty result for the parent-folder rows shows
    // ".." is refused, not merely unmatched.
    QFile outside(m_dir.filePath("outside.bmp"));
    QVERIFY(outside.open(QIODevice::WriteOnly));
}

void TestPicturePath::resolve_data()
{
    QTest::addColumn<QString>("stored");
    // Relative to the data folder with forward slashes; empty means resolve must return a null
    // string.
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("help"); // what the match needed: "case", "form" or both

    QTest::newRow("exact") << "\\shiro.bmp"
                           << "shiro.bmp"
                           << "";
    // Differs from shiro.bmp only in case, so the match needs case folding and help says so.
    QTest::newRow("case differs") << "\\shiro.BMP"
                                  << "shiro.bmp"
                                  << "case";
    QTest::newRow("case differs both ways") << "\\kyuko.png"
                                            << "Kyuko.PNG"
                                            << "case";
    QTest::newRow("no leading backslash") << "shiro.bmp"
                                          << "shiro.bmp"
                                          << "";
    QTest::newRow("missing") << "\\nothing.bmp"
                             << ""
                             << "";
    // outside.bmp does exist, so following the ".." part would have found it.
    QTest::newRow("parent folder") << "\\..\\outside.bmp"
                                   << ""
                                   << "";
    QTest::newRow("parent with slash") << "\\../outside.bmp"
                                       << ""
                                       << "";
    QTest::newRow("dot dot") << "\\.."
                             << ""
                             << "";
    QTest::newRow("folder itself") << "\\sub"
                                   << ""
                                   << "";
    QTest::newRow("folder named like a picture") << "\\dir.bmp"
                                                 << ""
                                                 << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("backslash only") << "\\"
                                    << ""
                                    << "";
    // A trailing NUL must not be dropped to reach shiro.bmp.
    QTest::newRow("nul in the name") << QString("\\shiro.bmp") + QChar(0) << ""
                                     << "";

    QTest::newRow("subfolder") << "\\sub\\inner.bmp"
                               << "sub/inner.bmp"
                               << "";
    QTest::newRow("subfolder with slashes") << "/sub/inner.bmp"
                                            << "sub/inner.bmp"
                                            << "";
    QTest::newRow("mixed separators") << "\\sub/inner.bmp"
                                      << "sub/inner.bmp"
                                      << "";
    QTest::newRow("subfolder, case differs") << "\\SUB\\Inner.BMP"
                                             << "sub/inner.bmp"
                                             << "case";
    QTest::newRow("two levels, case differs") << "\\img\\deep\\bg.bmp"
                                              << "Img/Deep/Bg.BMP"
                                              << "case";
    // data/etc/passwd exists, so a leading slash is read as the data folder's root and nothing
    // outside it is looked at.
    QTest::newRow("rooted at slash stays inside") << "/etc/passwd"
                                                  << "etc/passwd"
                                                  << "";
    QTest::newRow("missing in subfolder") << "\\sub\\nothing.bmp"
                                          << ""
                                          << "";
    QTest::newRow("missing subfolder") << "\\nowhere\\inner.bmp"
                                       << ""
                                       << "";
    // shiro.bmp is a file, so it cannot be walked into as a folder.
    QTest::newRow("file taken as folder") << "\\shiro.bmp\\inner.bmp"
                                          << ""
                                          << "";
    // pair folds to both Pair and PAIR, so resolve reports nothing rather than picking one.
    QTest::newRow("subfolder, case matches two") << "\\pair\\x.bmp"
                                                 << ""
                                                 << "";
    // An exact spelling is taken even while another folder matches it by case.
    QTest::newRow("subfolder, exact among two") << "\\Pair\\x.bmp"
                                                << "Pair/x.bmp"
                                                << "";
    // A parent part is refused even when the path would end up inside the data folder again.
    QTest::newRow("parent inside subfolder") << "\\sub\\..\\shiro.bmp"
                                             << ""
                                             << "";
    QTest::newRow("current folder part") << "\\.\\shiro.bmp"
                                         << "shiro.bmp"
                                         << "";
    QTest::newRow("doubled separator") << "\\sub\\\\inner.bmp"
                                       << "sub/inner.bmp"
                                       << "";
    QTest::newRow("trailing separator") << "\\sub\\"
                                        << ""
                                        << "";
    // A leading pair of separators is refused rather than collapsed: sub/inner.bmp exists, yet the
    // double-slash row finds nothing.
    QTest::newRow("network path") << "\\\\server\\share\\shiro.bmp"
                                  << ""
                                  << "";
    QTest::newRow("double slash") << "//sub/inner.bmp"
                                  << ""
                                  << "";
    QTest::newRow("drive letter") << "C:\\shiro.bmp"
                                  << ""
                                  << "";
    // The table holds the Windows form of what a Linux input method typed.
    QTest::newRow("Windows form of a JIS character")
        << QString::fromUtf8("\\東京～新宿.BMP") << QString::fromUtf8("東京〜新宿.bmp") << "case form";
    // Only the wave-dash form differs and the case matches, so help is "form" alone.
    QTest::newRow("Windows form only") << QString::fromUtf8("\\東京～新宿.bmp") << QString::fromUtf8("東京〜新宿.bmp")
                                       << "form";
    // Windows passes over current folder parts and doubled separators.
    QTest::newRow("current folder parts and doubled separators, case differs") << "\\.\\SUB\\\\.//inner.bmp"
                                                                               << "sub/inner.bmp"
                                                                               << "case";
    // Ending in a current-folder part leaves the folder sub itself, which is no picture.
    QTest::newRow("current folder as the last part") << "\\sub\\."
                                                     << ""
                                                     << "";
    QTest::newRow("doubled trailing separator") << "\\sub\\\\"
                                                << ""
                                                << "";
    // A slash followed by a backslash counts as a network prefix too.
    QTest::newRow("network path, mixed separators") << "/\\server\\shiro.bmp"
                                                    << ""
                                                    << "";
    // A drive letter is refused even behind a skipped current-folder part, and in lower case
    // below.
    QTest::newRow("drive letter after a current folder part") << "\\.\\C:\\shiro.bmp"
                                                              << ""
                                                              << "";
    QTest::newRow("drive letter after backslash") << "\\c:\\shiro.bmp"
                                                  << ""
                                                  << "";
}

void TestPicturePath::resolve()
{
    QFETCH(QString, stored);
    QFETCH(QString, found);
    QFETCH(QString, help);

    PicturePath::Match match;
    // Both flags start true, so comparing them afterwards shows resolve clears whatever it did not
    // need rather than leaving it as given.
    match.ignoringCase = match.windowsForm = true;
    const QString path = PicturePath::resolve(m_data, stored, &match);
    // QDir::filePath joins with "/", so "sub/inner.bmp" is expected as the data folder followed by
    // "/sub/inner.bmp".
    QCOMPARE(path, found.isEmpty() ? QString() : QDir(m_data).filePath(found));
    // The flags are compared only when something was found; for a missing name their values are
    // not checked.
    if (!found.isEmpty()) {
        QCOMPARE(match.ignoringCase, help.contains("case"));
        QCOMPARE(match.windowsForm, help.contains("form"));
        QCOMPARE(match.exact(), help.isEmpty());
    }
    QCOMPARE(PicturePath::resolve(QString(), stored), QString()); // no data folder yet
}

// The twins are made here, after the resolve rows, so those rows never see them.
void TestPicturePath::ambiguousCaseMatchIsMissing()
{
    touch("Twin.bmp");
    touch("TWIN.bmp");
    // twin.bmp folds to both files and is reported missing; the exact spelling still finds its one
    // file.
    QCOMPARE(PicturePath::resolve(m_data, "\\twin.bmp"), QString());
    QCOMPARE(PicturePath::resolve(m_data, "\\Twin.bmp"), QDir(m_data).filePath("Twin.bmp"));
}

void TestPicturePath::join_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");

    // Only the joined text is compared.
    QTest::newRow("plain name") << "/data/signs"
                                << "\\haikei.bmp"
                                << "/data/signs/haikei.bmp";
    QTest::newRow("subfolder") << "/data/signs"
                               << "\\img\\bg.bmp"
                               << "/data/signs/img/bg.bmp";
    // The leading backslash does not double the folder's own separator: "/" with "\img\bg.bmp"
    // gives "/img/bg.bmp".
    QTest::newRow("folder ending in a separator") << "/"
                                                  << "\\img\\bg.bmp"
                                                  << "/img/bg.bmp";
}

void TestPicturePath::join()
{
    QFETCH(QString, folder);
    QFETCH(QString, stored);
    QFETCH(QString, shown);

    QCOMPARE(PicturePath::join(folder, stored), shown);
}

void TestPicturePath::loadsFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("BMP") << "bmp";
    QTest::newRow("PNG") << "png";
    QTest::newRow("JPEG") << "jpg";
    QTest::newRow("GIF") << "gif";
}

void TestPicturePath::loadsFormats()
{
    QFETCH(QString, format);

    const QString name = "face." + format;
    // The GIF is copied from the test data and is expected at 1×1; the others are drawn here at
    // 7×5 and saved in the format QImage picks from the extension.
    if (format == "gif") {
        QVERIFY(QFile::copy(MAKUEDIT_TEST_DATA "/dot.gif", QDir(m_data).filePath(name)));
    } else {
        QImage image(7, 5, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(QDir(m_data).filePath(name)));
    }
    QtHost host;
    QImage picture;
    // The stored name is upper-cased, for example "\FACE.JPG", so loading passes through the
    // case-folding lookup before the reader.
    QVERIFY(host.loadPicture(m_data, "\\" + name.toUpper(), &picture));
    QCOMPARE(picture.size(), format == "gif" ? QSize(1, 1) : QSize(7, 5));
}

namespace {

// A picture whose pixels differ, so that its compressed data is long.
QByteArray encoded(const char *format)
{
    // Colours vary with both x and y, so the encoded data is long and cutting it in half lands
    // well inside the pixel data.
    QImage image(400, 100, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7, y * 13, x ^ y));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

// A picture that is there but does not read is told with its reason, the
// same words wherever it is shown.
void TestPicturePath::refusesUnloadable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    // Read from the test data; the expected reason carries its size of 60000×60000.
    QFile huge(MAKUEDIT_TEST_DATA "/huge.bmp");
    QVERIFY(huge.open(QIODevice::ReadOnly));
    QTest::newRow("60000 x 60000 bitmap") << "huge.bmp" << huge.readAll() << "大きすぎます（60000×60000）";
    // An all-white picture that is 20000 pixels wide but only 10 pixels high is refused for its
    // width, as the expected reason shows.
    QImage wide(20000, 10, QImage::Format_RGB32);
    wide.fill(Qt::white);
    QByteArray widePng;
    QBuffer buffer(&widePng);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(wide.save(&buffer, "png"));
    QTest::newRow("PNG wider than the reader takes") << "wide.png" << widePng << "大きすぎます（20000×10）";
    const QByteArray png = encoded("png");
    // Half of a PNG expects a different reason from a cut bitmap or JPEG.
    QTest::newRow("PNG cut short") << "cut.png" << png.left(png.size() / 2)
                                   << "データが壊れているか、途中で切れています";
    const QByteArray bmp = encoded("bmp");
    // The bitmap loses only its last byte and is still refused.
    QTest::newRow("bitmap cut short") << "cut.bmp" << bmp.left(bmp.size() - 1) << "データが途中で切れています";
    // libjpeg fills in what is missing and only warns.
    const QByteArray jpeg = encoded("jpg");
    QTest::newRow("JPEG cut short") << "cut.jpg" << jpeg.left(jpeg.size() / 2) << "データが途中で切れています";
    // A header for a format that has no reader here; the test skips this row where one is
    // installed.
    QTest::newRow("a format without a reader") << "face.webp" << QByteArray("RIFF\x24\0\0\0WEBPVP8 \x18\0\0\0", 24)
                                               << "この形式（.webp）の画像には対応していません";
    // Text stored under a picture extension.
    QTest::newRow("not a picture") << "text.bmp" << QByteArray("ma2,0,0,0,1\r\n")
                                   << "画像のファイルではないか、対応していない形式です";
    // A file with no bytes gets a reason of its own.
    QTest::newRow("empty file") << "empty.png" << QByteArray() << "ファイルが空です";
}

void TestPicturePath::refusesUnloadable()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    // Where the image plugins read WebP, the file would load, so its refusal cannot be checked.
    if (name.endsWith(".webp") && QImageReader::supportedImageFormats().contains("webp"))
        QSKIP("this system reads WebP");
    QFile file(QDir(m_data).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QtHost host;
    QImage picture;
    QString problem;
    // The problem quotes the stored name with its backslash, so "\cut.png" appears in the message.
    QVERIFY(!host.loadPicture(m_data, "\\" + name, &picture, &problem));
    // A refused load leaves the picture null as well as returning false.
    QVERIFY(picture.isNull());
    QCOMPARE(problem, QStringLiteral("画像「\\%1」を読めません（%2）").arg(name, reason));
}

void TestPicturePath::onlyRegularFilesArePictures_data()
{
    QTest::addColumn<QString>("name"); // made in a folder of its own by the test
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("notAFile");

    QTest::newRow("regular file") << "face.png" << true << false;
    QTest::newRow("link to a regular file") << "link.png" << true << false;
    // Its target lies outside the folder but is a regular file, so it still counts as a picture.
    QTest::newRow("link to a file outside the folder") << "outside.png" << true << false;
    QTest::newRow("named pipe") << "pipe.png" << false << true;
    // Reaches pipe.png only through case folding, and notAFile is still reported.
    QTest::newRow("named pipe, another case") << "PIPE.png" << false << true;
    // A folder is no picture, yet it is not flagged as notAFile either.
    QTest::newRow("folder") << "folder.png" << false << false;
    // A link to nothing is no picture and is not flagged either.
    QTest::newRow("dangling link") << "dangling.png" << false << false;
    // A link to a device is flagged like the pipe.
    QTest::newRow("link to /dev/zero") << "zero.png" << false << true;
}

// A name that leads to anything but a regular file is no picture: the
// lookup finds none and nothing ever opens it, so a named pipe cannot hold
// the editor up (CTest's timeout fails a test that hangs).
void TestPicturePath::onlyRegularFilesArePictures()
{
    QFETCH(QString, name);
    QFETCH(bool, picture);
    QFETCH(bool, notAFile);

    // Each row gets a fresh folder, so the pipe and links never reach the shared tree.
    QTemporaryDir dir;
    const QDir folder(dir.path());
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(folder.filePath("face.png")));
    // Saved one level up in the shared root, outside this row's folder, as the target of
    // outside.png.
    QVERIFY(image.save(m_dir.filePath("elsewhere.png")));
    QVERIFY(QFile::link(folder.filePath("face.png"), folder.filePath("link.png")));
    QVERIFY(QFile::link(m_dir.filePath("elsewhere.png"), folder.filePath("outside.png")));
    // mkfifo returns 0 when the pipe is made.
    QCOMPARE(mkfifo(QFile::encodeName(folder.filePath("pipe.png")).constData(), 0600), 0);
    QVERIFY(folder.mkdir("folder.png"));
    QVERIFY(QFile::link(folder.filePath("nothing.png"), folder.filePath("dangling.png")));
    QVERIFY(QFile::link("/dev/zero", folder.filePath("zero.png")));

    PicturePath::Match match;
    const QString found = PicturePath::resolve(dir.path(), "\\" + name, &match);
    QCOMPARE(!found.isEmpty(), picture);
    QCOMPARE(match.notAFile, notAFile);
    QtHost host;
    QImage loaded;
    QString problem;
    // loadPicture succeeds exactly where the lookup found a picture.
    QCOMPARE(host.loadPicture(dir.path(), "\\" + name, &loaded, &problem), picture);
    QVERIFY(problem.isEmpty()); // no picture there, rather than one that does not read
    QString reason;
    // Reading by full path bypasses the lookup, and PictureReader::read is expected to give the
    // same answer.
    QCOMPARE(PictureReader::read(folder.filePath(name), &loaded, &reason), picture);
}

QTEST_MAIN(TestPicturePath)
#include "tst_picturepath.moc"
