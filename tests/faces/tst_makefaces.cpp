#include "faces/facefonts.h"
#include "faces/facerenderer.h"

#include <QtTest>

#include <QColor>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below a folder with its bytes, to tell that nothing changed.
QMap<QString, QByteArray> contentsOf(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        contents.insert(QDir(folder).relativeFilePath(path), info.isFile() ? bytesOf(path) : QByteArray("-"));
    }
    return contents;
}

void savePicture(const QString &path, const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY2(picture.save(path), qPrintable(path));
}

} // namespace

// `makuedit --make-faces` as a shell runs it, without a display, over a
// fresh copy of small data folders each time: what it makes, what it leaves
// alone, what it cannot make, and the options it refuses; whole output
// compared.
class TestMakeFaces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void makesWhatIsMissing_data();
    void makesWhatIsMissing();
    void drawsInTheFontGiven();
    void latinSecondLines();
    void tellsWhatItCannotMake();
    void drawsEachFileOnce();
    void warnsOfTextOfTheGroundsColour();
    void unreadableFiles_data();
    void unreadableFiles();
    void wrongOptions_data();
    void wrongOptions();
    void noJapaneseFont();

private:
    struct Result
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Result run(const QStringList &arguments, const QString &fontConfig = QString()) const;
    QString folder() const { return m_dir->filePath(QStringLiteral("data")); }
    QString path(const QString &name) const { return QDir(folder()).filePath(name); }

    QTemporaryDir m_runtime; // the session's runtime folder, that Qt GUI asks for
    std::unique_ptr<QTemporaryDir> m_dir;
};

TestMakeFaces::Result TestMakeFaces::run(const QStringList &arguments, const QString &fontConfig) const
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    if (!fontConfig.isEmpty())
        env.insert(QStringLiteral("FONTCONFIG_FILE"), fontConfig);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder());
    process.start(QStringLiteral(MAKUEDIT_BINARY), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void TestMakeFaces::initTestCase()
{
    QVERIFY(m_runtime.isValid());
}

// The data folder lies one below the temporary one, so that a picture
// named outside it would land where the test can see it.
void TestMakeFaces::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("data")));
    const QDir fixtures(QStringLiteral(MAKUEDIT_TEST_DATA));
    for (const char *name : {"faces/missing.madt", "faces/cannot.madt", "faces/shared.madt", "check/older.madt",
                             "check/not-sign-data.madt", "check/cut-short.madt"})
        QVERIFY(QFile::copy(fixtures.filePath(QLatin1String(name)), path(QFileInfo(QLatin1String(name)).fileName())));
    // The pictures there: each section's size comes from them.
    savePicture(path("t02.bmp"), QSize(320, 80));
    savePicture(path("d04.bmp"), QSize(480, 120));
    // Where a subfolder is needed, a file: no folder can be made there,
    // not even by root.
    QFile blocked(path("blocked"));
    QVERIFY(blocked.open(QIODevice::WriteOnly));
    blocked.close();
    QCOMPARE(mkfifo(QFile::encodeName(path("pipe.bmp")).constData(), 0600), 0);
}

void TestMakeFaces::makesWhatIsMissing_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QSize>("typeSize");
    QTest::addColumn<QSize>("destinationSize");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");

    QTest::newRow("each section in the size of its pictures, white on black")
        << QStringList{} << QSize(320, 80) << QSize(480, 120) << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("size and colours given")
        << QStringList{"--size", "200x50", "--foreground", "yellow", "--background", "#000080"} << QSize(200, 50)
        << QSize(200, 50) << QColor(Qt::yellow) << QColor(0, 0, 128);
}

void TestMakeFaces::makesWhatIsMissing()
{
    QFETCH(QStringList, options);
    QFETCH(QSize, typeSize);
    QFETCH(QSize, destinationSize);
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);

    const QMap<QString, QByteArray> before = contentsOf(folder());
    const Result result = run(QStringList{"--make-faces", "missing.madt"} + options);
    const auto size = [](const QSize &s) { return QStringLiteral("%1×%2").arg(s.width()).arg(s.height()); };
    QCOMPARE(result.out,
             QStringLiteral("missing.madt:2: 「\\t01.bmp」を作りました（%1）\n"
                            "missing.madt:5: 「\\01東京.bmp」を作りました（%2）\n"
                            "missing.madt:6: 「\\shiro.BMP」を作りました（%2）\n"
                            "missing.madt:7: 「\\img\\02新宿.png」を作りました（%2）\n")
                 .arg(size(typeSize), size(destinationSize)));
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, 0);

    // Made: 24-bit bitmaps (a PNG where the name says so), each the face
    // the renderer draws for the row's name in that style, the blank
    // template white.
    FaceStyle style;
    style.family = QString::fromLatin1(FaceFonts::preferredFamily);
    style.foreground = foreground;
    style.background = background;
    const auto face = [&](const char *text, const QSize &size) {
        style.size = size;
        return FaceRenderer::render({QString::fromUtf8(text), {}}, style);
    };
    const struct
    {
        const char *name;
        QImage picture;
    } made[] = {{"t01.bmp", face("普通", typeSize)},
                {"01東京.bmp", face("東京", destinationSize)},
                {"shiro.BMP", FaceRenderer::plain(destinationSize, Qt::white)},
                {"img/02新宿.png", face("新宿 Shinjuku", destinationSize)}};
    for (const auto &m : made) {
        const QString file = path(QString::fromUtf8(m.name));
        const QByteArray bytes = bytesOf(file);
        if (file.endsWith(".bmp", Qt::CaseInsensitive)) {
            QCOMPARE(bytes.left(2), QByteArray("BM"));
            QCOMPARE(int(quint8(bytes.at(28))), 24); // bits a pixel
        } else {
            QCOMPARE(QImageReader(file).format(), QByteArray("png"));
        }
        const QImage picture = QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(picture == m.picture, m.name);
    }
    // Everything that was there is as it was: the sign data file, the
    // pictures, the named pipe, the file in the way.
    QMap<QString, QByteArray> after = contentsOf(folder());
    for (const char *name : {"t01.bmp", "01東京.bmp", "shiro.BMP", "img", "img/02新宿.png"})
        QVERIFY2(after.remove(QString::fromUtf8(name)) == 1, name);
    QCOMPARE(after, before);

    // Once more: nothing is missing now, and nothing is touched.
    const QMap<QString, QByteArray> made1 = contentsOf(folder());
    const Result again = run(QStringList{"--make-faces", "missing.madt"} + options);
    QCOMPARE(again.out, QString());
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(contentsOf(folder()), made1);
}

// The Latin letters tell the font given from the one Qt falls back to.
void TestMakeFaces::drawsInTheFontGiven()
{
    const Result result = run({"--make-faces", "missing.madt", "--font", "IPAGothic"});
    QCOMPARE(result.exitCode, 0);
    FaceStyle style;
    style.family = QStringLiteral("IPAGothic");
    style.size = QSize(480, 120);
    const FaceText text{QStringLiteral("新宿 Shinjuku"), {}};
    const QImage inIpa = FaceRenderer::render(text, style);
    style.family = QString::fromLatin1(FaceFonts::preferredFamily);
    QVERIFY(inIpa != FaceRenderer::render(text, style));
    QCOMPARE(QImage(path("img/02新宿.png")).convertToFormat(QImage::Format_RGB32), inIpa);
}

// What it cannot make is told on its line, and the rest is made all the
// same; a named pipe is never opened (the run would never end). The
// header takes two lines, so that a row's line is the file's, not its
// place in the table.
void TestMakeFaces::tellsWhatItCannotMake()
{
    const Result result = run({"--make-faces", "cannot.madt"});
    QCOMPARE(
        result.out,
        QStringLiteral("cannot.madt:3: 「\\01東京.bmp」を作りました（400×100）\n"
                       "cannot.madt:4: 「\\anim.gif」は作れません。作れる画像は .bmp、.png、.jpg です\n"
                       "cannot.madt:5: 「\\..\\up.bmp」はデータフォルダの外を指すか、ファイル名になっていません\n"
                       "cannot.madt:6: 「\\blocked\\04新宿.bmp」を作れませんでした: フォルダ「%1」を作れません\n"
                       "cannot.madt:7: 「\\pipe.bmp」が画像ファイルではありません（名前付きパイプやデバイスなど）\n"
                       // Named by the end markers only: made all the same.
                       "cannot.madt:8: 「\\shiro.BMP」を作りました（400×100）\n")
            .arg(path("blocked")));
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(QImageReader(path("01東京.bmp")).size(), QSize(400, 100));
    QVERIFY(QFileInfo(path("blocked")).isFile());
    QVERIFY(!QFileInfo::exists(path("anim.gif")));
    QVERIFY(!QFileInfo::exists(m_dir->filePath("up.bmp")));

    // With the file out of the way the face is made; what cannot be made
    // still is not, and is told again.
    QVERIFY(QFile::remove(path("blocked")));
    const Result again = run({"--make-faces", "cannot.madt"});
    QCOMPARE(
        again.out,
        QStringLiteral("cannot.madt:4: 「\\anim.gif」は作れません。作れる画像は .bmp、.png、.jpg です\n"
                       "cannot.madt:5: 「\\..\\up.bmp」はデータフォルダの外を指すか、ファイル名になっていません\n"
                       "cannot.madt:6: 「\\blocked\\04新宿.bmp」を作りました（400×100）\n"
                       "cannot.madt:7: 「\\pipe.bmp」が画像ファイルではありません（名前付きパイプやデバイスなど）\n"));
    QCOMPARE(again.exitCode, 1);
}

// 26新横浜 names 02品川's picture: it is drawn once, from 02品川, and
// 26新横浜 is told on its line as left out. A face named like the blank
// template changes nothing of the template: it is made white.
void TestMakeFaces::drawsEachFileOnce()
{
    const Result result = run({"--make-faces", "shared.madt"});
    QCOMPARE(result.out,
             QStringLiteral("shared.madt:2: 「\\02品川.bmp」を作りました（400×100）\n"
                            "shared.madt:3: 画像「\\02品川.bmp」はほかの幕（02品川）の文字で作るので、"
                            "この幕の文字では作りませんでした\n"
                            "shared.madt:4: 「\\shiro.BMP」を作りました（400×100）\n"));
    QCOMPARE(result.exitCode, 1);
    FaceStyle style;
    style.family = QString::fromLatin1(FaceFonts::preferredFamily);
    QCOMPARE(QImage(path("02品川.bmp")).convertToFormat(QImage::Format_RGB32),
             FaceRenderer::render({QStringLiteral("品川"), {}}, style));
    QCOMPARE(QImage(path("shiro.BMP")).convertToFormat(QImage::Format_RGB32),
             FaceRenderer::plain(style.size, Qt::white));
}

// Made all the same, as asked, with a warning.
void TestMakeFaces::warnsOfTextOfTheGroundsColour()
{
    const Result result = run({"--make-faces", "shared.madt", "--foreground", "navy", "--background", "#000080"});
    QCOMPARE(result.err, QStringLiteral("makuedit: 警告: 文字の色と地の色が同じ（#000080）なので、文字が見えません\n"));
    QCOMPARE(result.exitCode, 1);
    QVERIFY(QFile::exists(path("02品川.bmp")));
    // Nothing with text to make: nothing to warn of.
    const Result again = run({"--make-faces", "shared.madt", "--foreground", "navy", "--background", "#000080"});
    QCOMPARE(again.err, QString());
}

void TestMakeFaces::unreadableFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("output");

    QTest::newRow("older version") << "older.madt"
                                   << "older.madt:1: このデータファイルはVER.1です。編集できません\n";
    QTest::newRow("not a sign data file") << "not-sign-data.madt"
                                          << "not-sign-data.madt:1: 方向幕のデータファイルではありません\n";
    QTest::newRow("cut short") << "cut-short.madt"
                               << "cut-short.madt:5: ファイルが途中で終わっています。データが壊れています\n";
    QTest::newRow("no such file") << "nothing.madt"
                                  << "nothing.madt: ファイル「nothing.madt」が見つかりません\n";
}

void TestMakeFaces::unreadableFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, output);

    const QMap<QString, QByteArray> before = contentsOf(folder());
    const Result result = run({"--make-faces", file});
    QCOMPARE(result.out, output);
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(contentsOf(folder()), before);
}

void TestMakeFaces::wrongOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("err");

    const QString usage = QStringLiteral("使い方は makuedit --help で表示します\n");
    const QString range = QStringLiteral("幅も高さも 8 から 4096 ピクセルまでです\n");
    QTest::newRow("too narrow") << QStringList{"--make-faces", "missing.madt", "--size", "7x100"}
                                << "makuedit: 幕画像の大きさ 7×100 は作れません。" + range + usage;
    QTest::newRow("far too large, refused before it is allocated")
        << QStringList{"--make-faces", "missing.madt", "--size=999999999x999999999"}
        << "makuedit: 幕画像の大きさ 999999999×999999999 は作れません。" + range + usage;
    QTest::newRow("not a size") << QStringList{"--make-faces", "missing.madt", "--size", "400"}
                                << "makuedit: --size の「400」は大きさ（幅x高さ、例 400x100）になっていません\n"
            + usage;
    QTest::newRow("a colour not known")
        << QStringList{"--make-faces", "--foreground", "ultraviolet", "missing.madt"}
        << "makuedit: --foreground の色「ultraviolet」が読めません。white などの色の名前か #rrggbb "
           "で指定してください\n"
            + usage;
    QTest::newRow("a colour not opaque")
        << QStringList{"--make-faces", "--background", "#80ff0000", "missing.madt"}
        << "makuedit: --background の色「#80ff0000」は透けています。幕の色には透けない色を指定してください\n" + usage;
    QTest::newRow("no font named") << QStringList{"--make-faces", "--font", " ", "missing.madt"}
                                   << "makuedit: --font にはフォントの名前を指定してください\n" + usage;
    QTest::newRow("no file") << QStringList{"--make-faces", "--size", "400x100"}
                             << "makuedit: --make-faces には画像を作るデータファイルを指定してください\n" + usage;
    QTest::newRow("two files") << QStringList{"--make-faces", "missing.madt", "cannot.madt"}
                               << "makuedit: --make-faces に指定できるファイルは一つだけです（2個指定されました）\n"
            + usage;
    QTest::newRow("an option of --make-faces alone")
        << QStringList{"--check", "missing.madt", "--background", "black"}
        << "makuedit: --background は --make-faces といっしょに指定してください\n" + usage;
    QTest::newRow("with --check") << QStringList{"--check", "--make-faces", "missing.madt"}
                                  << "makuedit: --check と --make-faces はいっしょに指定できません\n" + usage;
    // Known only once the fonts are: told without the hint on usage.
    QTest::newRow("a font not installed") << QStringList{"--make-faces", "--font", "No Such Font", "missing.madt"}
                                          << "makuedit: フォント「No Such Font」はインストールされていません\n";
}

void TestMakeFaces::wrongOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);

    const QMap<QString, QByteArray> before = contentsOf(folder());
    const Result result = run(arguments);
    QCOMPARE(result.err, err);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(contentsOf(folder()), before);
}

// A machine with no font that holds Japanese: told, and nothing made in
// whatever font Qt would fall back to.
void TestMakeFaces::noJapaneseFont()
{
    const QString config = m_dir->filePath(QStringLiteral("fonts.conf"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig></fontconfig>\n");
    file.close();

    const QMap<QString, QByteArray> before = contentsOf(folder());
    const Result result = run({"--make-faces", "missing.madt"}, config);
    QVERIFY2(result.err.endsWith("makuedit: 日本語の文字があるフォントが見つかりません。fonts-noto-cjk "
                                 "をインストールするか、--font でフォントを指定してください\n"),
             qPrintable(result.err));
    QCOMPARE(result.out, QString());
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(contentsOf(folder()), before);
}

// With --latin each face made gets its name's reading in Latin letters
// under it, and says so; a name whose reading is not known (髙 is outside
// the dictionary's characters) gets one line, and is no failure.
void TestMakeFaces::latinSecondLines()
{
    QFile file(path("missing.madt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    bytes.replace(QByteArray("\x89\xa1\x95\x6c"), QByteArray("\xee\xe0\x93\x87")); // 横浜 → 髙島, in CP932
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    QVERIFY(QFile::remove(path("d04.bmp")));

    const Result result = run({"--make-faces", "missing.madt", "--latin", "--size", "400x100"});
    QCOMPARE(result.out,
             QStringLiteral("missing.madt:2: 「\\t01.bmp」を作りました（400×100、二行目「Futsu」）\n"
                            "missing.madt:5: 「\\01東京.bmp」を作りました（400×100、二行目「Tokyo」）\n"
                            "missing.madt:6: 「\\shiro.BMP」を作りました（400×100）\n"
                            "missing.madt:7: 「\\img\\02新宿.png」を作りました（400×100）\n"
                            "missing.madt:9: 「\\d04.bmp」を作りました（400×100）\n"));
    QCOMPARE(result.exitCode, 0);
    FaceStyle style;
    style.family = QString::fromLatin1(FaceFonts::preferredFamily);
    QCOMPARE(QImage(path("01東京.bmp")).convertToFormat(QImage::Format_RGB32),
             FaceRenderer::render({QStringLiteral("東京"), QStringLiteral("Tokyo")}, style));
    QCOMPARE(QImage(path("d04.bmp")).convertToFormat(QImage::Format_RGB32),
             FaceRenderer::render({QStringLiteral("髙島"), {}}, style));
}

QTEST_MAIN(TestMakeFaces)
#include "tst_makefaces.moc"
