/*
 * Runs the built program as a child process with no display or runtime folder. Each test checks
 * the exit code, standard output and standard error: first for the answers that need no display,
 * then for --check over fixture files, each fault's report compared whole. Other tests call
 * CommandLine::parse and DataChecker::check in process. They cover toolkit options that Qt takes
 * and that are kept out of the file list, odd headers and fuzz inputs that must never name a line
 * outside the file, and pipes or devices that are reported rather than opened. initTestCase fills
 * the shared temporary folder with the fixtures and the pictures they name; it is the working
 * directory of every run.
 */
#include "app/commandline.h"
#include "check/datachecker.h"

#include <QtTest>

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

// The program as a shell runs it: the answers that need no display, and
// `--check` over one small fixture file for each fault, whole output
// compared.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs initTestCase first and the slots in the order declared; each _data slot supplies
    // the rows for the slot after it.
    void initTestCase();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void check_data();
    void check();
    void checkSeveralFiles();
    void checkTellsTheMissingTemplateOnce();
    void checkerSurvivesOddData();
    void checkerNeverOpensWhatIsNoFile();
    void toolkitOptionsAreLeftToQt_data();
    void toolkitOptionsAreLeftToQt();
    void editorStartsWithToolkitOptions();
    void helpFitsATerminal();
    void quietWithoutRuntimeFolder_data();
    void quietWithoutRuntimeFolder();

private:
    // The defaults (exit code -1, empty text) are what run returns for a run that timed out or
    // crashed, so any expected status then fails.
    struct Result
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Result run(const QStringList &arguments) const;

    // Removed with its contents when the test object goes; it holds the fixtures, the pictures and
    // every file the tests write.
    QTemporaryDir m_dir;
};

// As cron or runuser run it: no display, no runtime folder.
TestCommandLine::Result TestCommandLine::run(const QStringList &arguments) const
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM, Qt has no display to open; without
    // XDG_RUNTIME_DIR, quietWithoutRuntimeFolder can check that Qt's note about that folder stays
    // off the terminal.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        env.remove(QLatin1String(name));
    process.setProcessEnvironment(env);
    // Relative fixture names in the arguments resolve against the temporary folder.
    process.setWorkingDirectory(m_dir.path());
    process.start(QStringLiteral(MAKUEDIT_BINARY), arguments);
    // A run that lasts over 30 seconds, or one ended by a signal, yields the default Result.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void TestCommandLine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Only the *.madt fixtures are copied; the pictures they name are made below.
    const QDir fixtures(MAKUEDIT_TEST_DATA "/check");
    for (const QString &name : fixtures.entryList({"*.madt"}, QDir::Files))
        QVERIFY(QFile::copy(fixtures.filePath(name), m_dir.filePath(name)));
    // Holds img/d1.png, which picture-case names as \IMG\D1.PNG.
    QVERIFY(QDir(m_dir.path()).mkdir("img"));
    // The faces of a section share a size; wide.png stands out.
    const struct
    {
        const char *name;
        int width;
        int height;
    } pictures[] = {{"t0.png", 8, 4},     {"d0.png", 16, 4},        {"d1.png", 16, 4},
                    {"shiro.bmp", 16, 4}, {"bg.png", 40, 20},       {"img/d1.png", 16, 4},
                    {"wide.png", 32, 4},  {"東京〜新宿.png", 16, 4}}; // named on Linux, with the JIS wave dash
    for (const auto &p : pictures) {
        QImage image(p.width, p.height, QImage::Format_RGB32);
        image.fill(Qt::white);
        // QImage::save picks the format from the suffix, so shiro.bmp is written as a bitmap and
        // the rest as PNG; 東京〜新宿.png is the name picture-form and picture-case-form reach through
        // ～.
        QVERIFY(image.save(m_dir.filePath(QString::fromUtf8(p.name))));
    }
    // Pictures cut short: the bitmap's reader would show the rows it has,
    // libpng would tell in English.
    QImage noisy(64, 16, QImage::Format_RGB32);
    // Each pixel differs with x and y, so the encoded data after the header is not one repeated
    // value.
    for (int y = 0; y < noisy.height(); ++y) {
        for (int x = 0; x < noisy.width(); ++x)
            noisy.setPixel(x, y, qRgb(x * 37, y * 91, x ^ y));
    }
    for (const char *format : {"png", "bmp"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(noisy.save(&buffer, format));
        QFile cut(m_dir.filePath(QStringLiteral("cut.") + QLatin1String(format)));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // Only the first half of each encoding is written: cut.png and cut.bmp start like valid
        // files and end early, and picture-unreadable expects a different message for each format.
        QVERIFY(cut.write(bytes.left(bytes.size() / 2)) > 0);
    }
    QFile big(m_dir.filePath("too-large.madt"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // One header line, then the file is grown to 17 MiB without the bytes being written; the too
    // large row expects status 2 and only the size message, with no line number.
    QVERIFY(big.write("ma2,0,0,0,1,0,1,0,39,141,39,0\r\n") > 0);
    QVERIFY(big.resize(17 * 1024 * 1024)); // sparse
}

void TestCommandLine::answersWithoutDisplay_data()
{
    // out and err are parts to find. An empty out also requires standard output to be empty; an
    // empty err asks nothing of standard error.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("version") << QStringList{"--version"} << 0 << "makuedit 1.0\n"
                             << "";
    QTest::newRow("help") << QStringList{"--help"} << 0 << "--check"
                          << "";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                    << "makuedit: '--bogus' は未知のオプションです。\n";
    // An unknown option after --check is refused with status 2, and no file is checked, so nothing
    // is printed.
    QTest::newRow("unknown option with a value") << QStringList{"--check", "--bogus=3", "clean.madt"} << 2 << ""
                                                 << "'--bogus' は未知のオプションです。";
    // -xy is taken as two short options, named together in one message.
    QTest::newRow("unknown short options") << QStringList{"-xy"} << 2 << ""
                                           << "makuedit: 未知のオプションです: '-x', '-y'。\n";
    QTest::newRow("two files") << QStringList{"a.madt", "b.madt"} << 2 << ""
                               << "一つだけ";
    QTest::newRow("check without a file") << QStringList{"--check"} << 2 << ""
                                          << "--check";
    // Qt's options, with their value in the next argument or after =, are passed over wherever
    // they stand, so --version still answers with status 0.
    QTest::newRow("version with Qt's options")
        << QStringList{"-platform", "offscreen", "--version", "-style=fusion"} << 0 << "makuedit 1.0\n"
        << "";
    // Qt's options mixed in around the file leave --check over clean.madt with status 0 and no
    // output.
    QTest::newRow("check with Qt's options")
        << QStringList{"--check", "-style", "fusion", "clean.madt", "-reverse"} << 0 << ""
        << "";
}

void TestCommandLine::answersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const Result result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.out.contains(out), qPrintable(result.out));
    QVERIFY2(result.err.contains(err), qPrintable(result.err));
    // contains("") always holds, so only this line makes an empty expected output mean none at
    // all.
    if (out.isEmpty())
        QCOMPARE(result.out, QString());
}

void TestCommandLine::check_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("exitCode");
    // The output is compared whole, each line as file:line: message in the order found. The status
    // is 0 when there are no problems or only warnings, 1 when there are problems, and 2 when the
    // file cannot be read as sign data.
    QTest::addColumn<QString>("output");

    QTest::newRow("clean") << "clean.madt" << 0 << "";
    QTest::newRow("clean, single layout") << "clean-single.madt" << 0 << "";
    QTest::newRow("older version") << "older.madt" << 2
                                   << "older.madt:1: このデータファイルはVER.1です。編集できません\n";
    QTest::newRow("not CP932") << "invalid-cp932.madt" << 2
                               << "invalid-cp932.madt:3: ファイルにShift_JIS(CP932)として読めない文字があります\n";
    QTest::newRow("cut short") << "cut-short.madt" << 2
                               << "cut-short.madt:5: ファイルが途中で終わっています。データが壊れています\n";
    // A file refused by its size gives no line number, only the file name.
    QTest::newRow("too large")
        << "too-large.madt" << 2
        << QString("too-large.madt: ファイル「too-large.madt」は大きすぎます。データファイルではありません\n");
    // Two problems in one file are both reported, each on its own line, in line order.
    QTest::newRow("destination count")
        << "destination-count.madt" << 1
        << "destination-count.madt:6: 行先の終わりの印（設定不可）が行先の最後の番号（2）より前にあります\n"
           "destination-count.madt:8: 行が足りません。最後の番号からは7行のはずですが6行です\n";
    QTest::newRow("type count")
        << "type-count.madt" << 1
        << "type-count.madt:3: 種別の終わりの印（設定不可）が種別の最後の番号（1）より前にあります\n"
           "type-count.madt:6: 行先の終わりの印（設定不可）が行先の最後の番号（1）より前にあります\n"
           "type-count.madt:8: 行が足りません。最後の番号からは7行のはずですが6行です\n";
    QTest::newRow("rows beyond the counts")
        << "rows-beyond-counts.madt" << 1
        << "rows-beyond-counts.madt:8: 最後の番号から数えた行のあとにも行があります。これらは読み込まれません\n";
    QTest::newRow("start number") << "start-number.madt" << 1
                                  << "start-number.madt:1: 最初に表示する行先の番号5が行先の範囲（0〜1）の外です\n";
    QTest::newRow("direction code") << "direction.madt" << 1
                                    << "direction.madt:4: 方向「left」は n、out、up、down、f のどれでもありません\n";
    QTest::newRow("layout code") << "layout-code.madt" << 1
                                 << "layout-code.madt:1: 表示方式「3」は0、1、2のどれでもありません\n";
    // Picture names are written with a leading backslash, as in the data file, and reported as
    // written.
    QTest::newRow("picture missing") << "picture-missing.madt" << 1
                                     << "picture-missing.madt:5: 画像「\\nothing.png」がデータフォルダにありません\n";
    QTest::newRow("pictures that are there but do not read")
        << "picture-unreadable.madt" << 1
        << "picture-unreadable.madt:1: 画像「\\cut.png」を読めません（データが壊れているか、途中で切れています）\n"
           "picture-unreadable.madt:5: 画像「\\cut.bmp」を読めません（データが途中で切れています）\n";
    // The name differs only in case from img/d1.png, which initTestCase made, so this is a problem
    // and not just a missing picture.
    QTest::newRow("picture found ignoring case")
        << "picture-case.madt" << 1
        << "picture-case.madt:5: "
           "画像「\\IMG\\D1.PNG」は大文字と小文字の違いを無視したときだけ「\\img\\d1.png」と一致します。"
           "区別するシステムでは見つかりません\n";
    QTest::newRow("picture found only through the Windows form of a character")
        << "picture-form.madt" << 1
        << "picture-form.madt:5: "
           "画像「\\東京～新宿.png」は文字の形（〜と～など）の違いを無視したときだけ「\\東京〜新宿.png」と一致します。"
           "区別するシステムでは見つかりません\n";
    QTest::newRow("picture found ignoring case and the form of a character")
        << "picture-case-form.madt" << 1
        << "picture-case-form.madt:5: "
           "画像「\\東京～新宿.PNG」は大文字と小文字および文字の形（〜と～など）の違いを無視したときだけ"
           "「\\東京〜新宿.png」と一致します。区別するシステムでは見つかりません\n";
    QTest::newRow("picture not named") << "picture-empty.madt" << 1
                                       << "picture-empty.madt:5: 画像が指定されていません\n";
    // Windows passes over "." parts and doubled separators inside a name.
    QTest::newRow("picture names with a current folder part and a doubled separator") << "picture-dots.madt" << 0 << "";
    QTest::newRow("picture outside the folder")
        << "picture-outside.madt" << 1
        << "picture-outside.madt:1: 画像「\\..\\bg.png」はデータフォルダの外を指すか、ファイル名になっていません\n";
    QTest::newRow("position beyond 16 bits of twips")
        << "position.madt" << 1 << "position.madt:1: 行先幕の横位置 3000 ピクセルが範囲（-2184〜2184）の外です\n";
    QTest::newRow("quotes and blanks")
        << "quotes-blanks.madt" << 1
        << "quotes-blanks.madt:4: "
           "「\"00東京\"」にダブルクォーテーション(\")があります。表示プログラムでは別の値として読まれます\n"
           "quotes-blanks.madt:5: 「01新宿 "
           "」の前後に空白か制御文字があります。表示プログラムでは別の値として読まれます\n";
    QTest::newRow("more than 201 rows")
        << "too-many-rows.madt" << 1
        << "too-many-rows.madt:203: 行が202行あります。データファイルに入るのは201行までです\n";
    // With a negative count, every row counts as being beyond the counts.
    QTest::newRow("negative count")
        << "negative-count.madt" << 1
        << "negative-count.madt:1: 行先の最後の番号「-5」が負です\n"
           "negative-count.madt:2: 最後の番号から数えた行のあとにも行があります。これらは読み込まれません\n";
    QTest::newRow("negative counts, split layout")
        << "negative-counts-split.madt" << 1
        << "negative-counts-split.madt:1: 種別の最後の番号「-2」が負です\n"
           "negative-counts-split.madt:1: 行先の最後の番号「-4」が負です\n"
           "negative-counts-split.madt:2: 最後の番号から数えた行のあとにも行があります。これらは読み込まれません\n";
    // A count too long to read as a number is reported as too large, not as not a number.
    QTest::newRow("count beyond what numbers are read to")
        << "huge-count.madt" << 1
        << "huge-count.madt:1: "
           "行先の最後の番号「99999999999999999999」が大きすぎます。データファイルに入るのは201行までです\n";
    QTest::newRow("header numbers that are not numbers")
        << "not-numbers.madt" << 1
        << "not-numbers.madt:1: 最初に表示する行先の番号「x」が数ではありません\n"
           "not-numbers.madt:1: 最初に表示する種別の番号「y」が数ではありません\n"
           "not-numbers.madt:1: 種別の最後の番号「abc」が数ではありません\n"
           "not-numbers.madt:1: 行先の最後の番号「2z」が数ではありません\n"
           "not-numbers.madt:1: 種別幕の横位置「p」が数ではありません\n"
           "not-numbers.madt:1: 種別幕の縦位置「q」が数ではありません\n";
    // Shared by the two rows below; a note after the rows is only a warning, so the status stays
    // 0.
    const QString noteKept = "警告: 最後の番号から数えた行のあとに行の形でないデータがあります。"
                             "これは読み込まれませんが、保存するときにはそのまま残します\n";
    QTest::newRow("a note after the rows is a warning")
        << "note-after-rows.madt" << 0 << "note-after-rows.madt:8: " + noteKept;
    // The single layout's reader goes on past the trailing marker, into the note.
    QTest::newRow("a note after the rows is a warning, single layout")
        << "note-after-rows-single.madt" << 0 << "note-after-rows-single.madt:6: " + noteKept;
    QTest::newRow("items on lines of their own")
        << "field-lines.madt" << 1
        << "field-lines.madt:2: 行先幕の横位置 3000 ピクセルが範囲（-2184〜2184）の外です\n"
           "field-lines.madt:6: 方向「left」は n、out、up、down、f のどれでもありません\n";
    QTest::newRow("face of another size is a warning")
        << "face-size.madt" << 0
        << "face-size.madt:5: 警告: 画像「\\wide.png」の大きさ32×4が、同じ区間でいちばん多い幕の大きさ16×4と違います\n";
    // As the face maker takes it: of sizes as common, the first.
    QTest::newRow("faces split evenly between two sizes")
        << "face-size-even.madt" << 0
        << "face-size-even.madt:5: 警告: "
           "画像「\\wide.png」の大きさ32×4が、同じ区間でいちばん多い幕の大きさ16×4と違います\n";
    // Status 2, as for the other files that cannot be read as sign data.
    QTest::newRow("not a sign data file")
        << "not-sign-data.madt" << 2 << "not-sign-data.madt:1: 方向幕のデータファイルではありません\n";
}

void TestCommandLine::check()
{
    QFETCH(QString, file);
    QFETCH(int, exitCode);
    QFETCH(QString, output);

    const Result result = run({"--check", file});
    // Comparing the output before the status means a wrong report fails with both texts shown.
    QCOMPARE(result.out, output);
    QCOMPARE(result.exitCode, exitCode);
    // The report alone: nothing the libraries say reaches the terminal.
    QCOMPARE(result.err, QString());
}

void TestCommandLine::checkSeveralFiles()
{
    // A problem makes the status 1, an unreadable file 2, whatever the order.
    Result result = run({"--check", "face-size.madt", "direction.madt", "clean.madt"});
    QCOMPARE(result.exitCode, 1);
    // face-size gives one warning and direction one problem, clean none: two lines, and status 1
    // from the problem.
    QCOMPARE(result.out.count('\n'), 2);
    // older.madt cannot be read (status 2), yet the file after it is still checked and reported
    // after it.
    result = run({"--check", "older.madt", "direction.madt"});
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.out.startsWith("older.madt:1:"));
    QVERIFY(result.out.contains("\ndirection.madt:4:"));
}

// A sign as the editor makes it, in a folder without the blank template:
// one problem, where the template is first named, saying how to make it.
void TestCommandLine::checkTellsTheMissingTemplateOnce()
{
    QVERIFY(QDir(m_dir.path()).mkpath("fresh"));
    QFile file(m_dir.filePath("fresh/sign.madt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray blank = "\\shiro.BMP,00\x8b\xf3\x94\x92,n,n\r\n"; // 00空白
    const QByteArray end = "\\SHIRO.bmp,99\x90\xdd\x92\xe8\x95s\x89\xc2,n,n\r\n"; // 99設定不可
    file.write("ma2,0,0,0,1,0,1,0,39,141,39,n\r\n" + blank + end + blank + "\\nothing.png,01a,n,n\r\n" + end + end);
    file.close();
    const Result result = run({"--check", "fresh/sign.madt"});
    QCOMPARE(result.out,
             QStringLiteral("fresh/sign.madt:2: 白紙の画像「\\shiro.BMP」がデータフォルダにありません"
                            "（「画像のない幕をまとめて作成」か --make-faces で作れます）\n"
                            "fresh/sign.madt:5: 画像「\\nothing.png」がデータフォルダにありません\n"));
    QCOMPARE(result.exitCode, 1);
}

// In process, over the fuzz-found inputs, every fixture and headers with
// counts at and beyond every edge: the checker never crashes and every line
// it names is in the file.
void TestCommandLine::checkerSurvivesOddData()
{
    QStringList paths;
    for (const QString &folder : {QStringLiteral(MAKUEDIT_TEST_DATA), QStringLiteral(MAKUEDIT_TEST_DATA "/check")}) {
        for (const QString &name : QDir(folder).entryList({"*.madt"}, QDir::Files))
            paths.append(QDir(folder).filePath(name));
    }
    // Values at and beyond every edge, plus an empty field, a word and a lone minus: 16 values, so
    // 2 layouts × 16 × 16 × 3 row counts make 1536 files.
    const QStringList counts{
        "-99999999999999999999", "-1000000000000000",    "-9", "-5", "-4", "-3", "-1", "0", "1", "200", "201",
        "1000000000000000",      "99999999999999999999", "",   "x",  "-"};
    const QByteArray row = "\\t0.png,00a,n,n\r\n";
    int made = 0;
    for (const QString &layout : QStringList{"0", "1"}) {
        for (const QString &n5 : counts) {
            for (const QString &n6 : counts) {
                for (int rows : {0, 3, 8}) {
                    const QString path = m_dir.filePath(QStringLiteral("extreme%1.madt").arg(made++));
                    QFile file(path);
                    QVERIFY(file.open(QIODevice::WriteOnly));
                    // The multi-argument arg fills %1 to %5 with n6, n5, layout, n5, n6, so each
                    // count stands in several header fields at once.
                    file.write(QStringLiteral("ma2,%1,%2,0,%3,%4,%5,%1,%2,%1,%2,0\r\n")
                                   .arg(n6, n5, layout, n5, n6)
                                   .toLatin1());
                    for (int r = 0; r < rows; ++r)
                        file.write(r == rows / 2 ? QByteArray("\\shiro.bmp,99\x90\xdd\x92\xe8\x95s\x89\xc2,n,n\r\n")
                                                 : row);
                    if (rows == 8)
                        file.write("memo\r\n");
                }
            }
        }
    }
    for (int i = 0; i < made; ++i)
        paths.append(m_dir.filePath(QStringLiteral("extreme%1.madt").arg(i)));

    for (const QString &path : std::as_const(paths)) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        // Counts breaks written as LF, CR or CRLF, a CRLF once, plus the last line: "a\r\nb\n"
        // gives 2 + 1 − 1 + 1 = 3.
        const int lines = int(data.count('\n') + data.count('\r') - data.count("\r\n")) + 1;
        const DataChecker::Report report = DataChecker::check(path);
        for (const DataChecker::Problem &problem : report.problems)
            QVERIFY2(problem.line >= 0 && problem.line <= lines,
                     qPrintable(QStringLiteral("%1:%2: %3").arg(path).arg(problem.line).arg(problem.message)));
    }
}

void TestCommandLine::toolkitOptionsAreLeftToQt_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("files");

    // Actions are compared as int so the data column can be a plain int.
    const int edit = int(CommandLine::Action::Edit);
    QTest::newRow("platform") << QStringList{"-platform", "offscreen", "f.madt"} << edit << QStringList{"f.madt"};
    // Two dashes are taken as Qt's option too.
    QTest::newRow("two dashes") << QStringList{"--platform", "offscreen", "f.madt"} << edit << QStringList{"f.madt"};
    QTest::newRow("style") << QStringList{"-style", "fusion", "f.madt"} << edit << QStringList{"f.madt"};
    QTest::newRow("style with =") << QStringList{"-style=fusion", "f.madt"} << edit << QStringList{"f.madt"};
    QTest::newRow("after the file") << QStringList{"f.madt", "-stylesheet", "a.qss", "-reverse"} << edit
                                    << QStringList{"f.madt"};
    QTest::newRow("window options") << QStringList{"-qwindowgeometry", "640x480+0+0", "-qwindowtitle", "題", "f.madt"}
                                    << edit << QStringList{"f.madt"};
    QTest::newRow("X11 options") << QStringList{"-display", ":1", "-geometry", "100x100", "-session", "s1", "f.madt"}
                                 << edit << QStringList{"f.madt"};
    // Options without a value leave the next argument alone.
    for (const char *flag : {"-reverse", "-widgetcount", "-testability", "-nograb", "-dograb"})
        QTest::addRow("%s before the file", flag) << QStringList{flag, "f.madt"} << edit << QStringList{"f.madt"};
    // Qt's options alone leave the editor with no file to open.
    QTest::newRow("options alone") << QStringList{"-platform", "offscreen"} << edit << QStringList{};
    QTest::newRow("check") << QStringList{"--check", "-platform", "offscreen", "a.madt", "b.madt"}
                           << int(CommandLine::Action::Check) << QStringList{"a.madt", "b.madt"};
    QTest::newRow("make-faces") << QStringList{"--make-faces", "-style", "fusion", "a.madt", "--size", "400x100"}
                                << int(CommandLine::Action::MakeFaces) << QStringList{"a.madt"};
    // A near miss of a Qt option name is not taken for it and fails.
    QTest::newRow("an unknown option still fails")
        << QStringList{"-platforms", "f.madt"} << int(CommandLine::Action::Error) << QStringList{};
    // -style=fusion passes, but -platform=offscreen is an error, with no files.
    QTest::newRow("= only where Qt takes it")
        << QStringList{"-platform=offscreen", "f.madt"} << int(CommandLine::Action::Error) << QStringList{};
}

void TestCommandLine::toolkitOptionsAreLeftToQt()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QStringList, files);

    // parse takes the program name first, as in argv.
    const CommandLine command = CommandLine::parse(QStringList{"makuedit"} + arguments);
    QCOMPARE(int(command.action), action);
    QCOMPARE(command.files, files);
}

// The whole command line reaches the application object: without a display
// the editor starts only if Qt took "-platform offscreen" for itself.
void TestCommandLine::editorStartsWithToolkitOptions()
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(m_dir.path());
    // XDG_RUNTIME_DIR is kept here; only the display variables are removed.
    process.start(QStringLiteral(MAKUEDIT_BINARY), {"-platform", "offscreen", "-style", "fusion", "clean.madt"});
    QVERIFY(process.waitForStarted());
    // Still running after 3 seconds counts as started; an early exit fails with its standard error
    // shown. The process is killed either way.
    const bool ended = process.waitForFinished(3000);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    process.kill();
    process.waitForFinished();
    QVERIFY2(!ended, qPrintable(err));
}

// Pictures that lead to a named pipe or a device are errors on their own
// line, and the checker returns (a pipe opened would never end).
void TestCommandLine::checkerNeverOpensWhatIsNoFile()
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(folder.filePath("face.png")));
    // The pipe is made as pipe.png and named \PIPE.png in the file, and zero.png links to a
    // device.
    QCOMPARE(mkfifo(QFile::encodeName(folder.filePath("pipe.png")).constData(), 0600), 0);
    QVERIFY(QFile::link("/dev/zero", folder.filePath("zero.png")));
    QVERIFY(QFile::link(folder.filePath("face.png"), folder.filePath("link.png")));
    QFile file(folder.filePath("signs.madt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ma2,0,0,0,0,0,3,0,39,141,39,n\r\n"
               "\\face.png,01a,n,n\r\n\\PIPE.png,02b,n,n\r\n\\zero.png,03c,n,n\r\n\\link.png,04d,n,n\r\n"
               "\\face.png,99\x90\xdd\x92\xe8\x95s\x89\xc2,n,n\r\n\\face.png,99\x90\xdd\x92\xe8\x95s\x89\xc2,n,n\r\n");
    file.close();

    const DataChecker::Report report = DataChecker::check(file.fileName());
    QVERIFY(report.readable);
    QStringList lines;
    for (const DataChecker::Problem &problem : report.problems)
        lines.append(QString::number(problem.line) + ": " + problem.message);
    QCOMPARE(lines,
             (QStringList{"3: 画像「\\PIPE.png」は画像ファイルではありません（名前付きパイプやデバイスなど）",
                          "4: 画像「\\zero.png」は画像ファイルではありません（名前付きパイプやデバイスなど）"}));
}

// --help in a terminal of 80 columns, where each Japanese character takes
// two: no line wider, the descriptions in one column, the output format
// never broken across lines.
void TestCommandLine::helpFitsATerminal()
{
    const Result result = run({"--help"});
    QCOMPARE(result.exitCode, 0);
    const QStringList lines = result.out.split(u'\n');
    QVERIFY(lines.size() > 8);
    QVERIFY2(lines.first().startsWith("使い方: makuedit "), qPrintable(lines.first()));
    // Counts terminal columns: two for a wide or full-width character, one for any other.
    auto columns = [](const QString &text) {
        int width = 0;
        for (const char32_t c : text.toUcs4()) {
            // The East Asian wide and full-width ranges this text uses.
            const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF)
                || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
                || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6);
            width += wide ? 2 : 1;
        }
        return width;
    };
    int descriptionColumn = -1;
    for (const QString &line : lines) {
        QVERIFY2(columns(line) <= 80, qPrintable(QString::number(columns(line)) + ": " + line));
        // Only lines indented by two blanks hold options or continued descriptions; headings and
        // blank lines are passed over.
        if (!line.startsWith("  "))
            continue;
        // Where the description begins: after the option and two blanks or
        // more, or after the indent of a continued line.
        const QString trimmed = line.trimmed();
        const int gap = int(trimmed.indexOf(QStringLiteral("  ")));
        const QString before
            = gap < 0 ? line.left(line.size() - trimmed.size()) : line.left(line.indexOf(trimmed) + gap);
        int column = columns(before);
        if (gap >= 0)
            column += int(trimmed.mid(gap).size() - trimmed.mid(gap).trimmed().size());
        // The first option line sets the column that every later one must match.
        if (descriptionColumn < 0)
            descriptionColumn = column;
        QCOMPARE(column, descriptionColumn);
    }
    // --check's and --make-faces' output, each unbroken.
    QCOMPARE(result.out.count("「ファイル:行: 内容」"), 2);
    QVERIFY(result.out.contains("警告だけのときも 0"));
}

void TestCommandLine::quietWithoutRuntimeFolder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // the start of its own first line

    QTest::newRow("help") << QStringList{"--help"} << 0 << "使い方: makuedit ";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "makuedit 1.0\n";
    QTest::newRow("check") << QStringList{"--check", "direction.madt"} << 1 << "direction.madt:";
    QTest::newRow("make-faces") << QStringList{"--make-faces", "quiet/sign.madt", "--size", "40x10"} << 0
                                << "quiet/sign.madt:2: 「\\01a.bmp」を作りました（40×10）";
    // export-roll's first line begins with 「.
    QTest::newRow("export-roll") << QStringList{"--export-roll", "clean.madt", "roll.png"} << 0 << "「";
}

// Run where no XDG_RUNTIME_DIR is set, each prints its own lines and
// nothing else: Qt's word about that folder stays off the terminal.
void TestCommandLine::quietWithoutRuntimeFolder()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);

    QVERIFY(QDir(m_dir.path()).mkpath("quiet"));
    QFile file(m_dir.filePath("quiet/sign.madt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray end = "\\01a.bmp,99\x90\xdd\x92\xe8\x95s\x89\xc2,n,n\r\n"; // 99設定不可
    file.write("ma2,0,0,0,0,0,0,0,39,141,39,n\r\n\\01a.bmp,01a,n,n\r\n" + end + end);
    file.close();
    // 01a.bmp is removed so make-faces makes it again on its row, whatever ran before.
    QFile::remove(m_dir.filePath("quiet/01a.bmp"));

    const Result result = run(arguments);
    // Standard error must be empty: Qt's note about the missing runtime folder would show there.
    QCOMPARE(result.err, QString());
    QVERIFY2(result.out.startsWith(out), qPrintable(result.out));
    QCOMPARE(result.exitCode, exitCode);
}

// A QCoreApplication runs the tests, so the test binary itself needs no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
