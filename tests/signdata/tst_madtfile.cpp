/*
 * Checks that MadtFile turns a SignTable into CP932 bytes with CR LF line ends, and parses such
 * bytes back into a table, reporting Read, WrongVersion or Failed. On the last two results the
 * caller's table is left unchanged. Helpers build tables with chosen row counts, move bytes to and
 * from disk, and run a save as an unprivileged user. The cases cover round trips, tolerated line
 * ends and trailing data, the tail kept behind the rows, other byte forms of untouched items,
 * refusals by reader and writer, and failed saves that leave the old file alone. Every slot works
 * in one temporary directory, which init checks before each test.
 */
#include "signdata/cp932.h"
#include "signdata/madtfile.h"
#include "signdata/signtable.h"

#include <QtTest>

#include <QStringEncoder>
#include <QTemporaryDir>

#include <csignal>
#include <grp.h>
#include <iconv.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds expected bytes with Qt's own windows-31j codec rather than the writer under test.
// Q_ASSERT only checks in debug builds, so callers pass only text that has a form in that code
// page.
QByteArray cp932(const QString &text)
{
    QStringEncoder encoder("windows-31j");
    QByteArray bytes = encoder.encode(text);
    Q_ASSERT(!encoder.hasError());
    return bytes;
}

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Opening WriteOnly truncates an existing file, and the result is true only if every byte went out
// in the one write call.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A table whose rows match its counts, with names the code page and the
// display program care about.
SignTable makeTable(bool split, int types, int destinations)
{
    // The first name mixes a full-width tilde, a circled digit, 髙, half-width kana and kanji, so
    // round trips reach the code page's awkward ranges. "02" has nothing after its number.
    const QStringList names{"00～①髙ｶﾅ行き", "01普通", "02", "03快速"};
    SignTable table = split ? SignTable::splitTemplate() : SignTable::singleTemplate();
    // Keeps the template's header items but drops its rows, so only the rows added below exist.
    table.clearRows();
    // n counts every generated row across both sections, so numbering carries on. With 2 types,
    // the first destination is "\dest2.bmp", named "02", with "up" (2 % 5) and "n" (2 is even).
    int n = 0;
    auto entry = [&](const QString &prefix) {
        table.appendRow({QString("\\%1%2.bmp").arg(prefix).arg(n), names.at(n % names.size()),
                         QStringList{"n", "out", "up", "down", "f"}.at(n % 5), n % 2 ? "x" : "n"});
        ++n;
    };
    if (split) {
        for (int i = 0; i < types; ++i)
            entry("type");
        table.appendRow({"\\shiro.BMP", "99設定不可", "n", "n"});
    }
    for (int i = 0; i < destinations; ++i)
        entry("dest");
    // Two marker rows close the destinations in both layouts. Split 40 types and 158 destinations
    // gives 40 + 1 + 158 + 2 = 201 rows. Single with 199 destinations gives 201 too.
    table.appendRow({"\\shiro.BMP", "99設定不可", "n", "n"});
    table.appendRow({"\\shiro.BMP", "99設定不可", "n", "n"});
    // The header stores last indices, hence the minus one. The single layout always stores 0 here,
    // so callers pass at least one destination.
    table.setHeader(SignTable::LastTypeIndex, QString::number(split ? types - 1 : 0));
    table.setHeader(SignTable::LastDestinationIndex, QString::number(destinations - 1));
    // A negative value, so the round trip has to carry a signed number through the header.
    table.setHeader(SignTable::TypeSignX, "-12");
    return table;
}

// Runs a step as an unprivileged user: under root in a child process that
// drops to "nobody", since root writes wherever the permissions say not to.
// The step's result is its exit status.
int runUnprivileged(const std::function<bool()> &step)
{
    // Without root the step runs in this process, and its bool maps to status 0 or 1.
    if (::geteuid() != 0)
        return step() ? 0 : 1;
    const pid_t child = ::fork();
    // The child ends through _exit, which skips atexit handlers and stdio flushing inherited from
    // the parent.
    if (child == 0) {
        const uid_t nobody = 65534;
        // Groups are dropped before the user, since after setuid the process may no longer change
        // them. Exit code 3 keeps a failed drop apart from the step's own 0 or 1.
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(3);
        ::_exit(step() ? 0 : 1);
    }
    int status = 0;
    // A failed fork, a failed wait or a child killed by a signal all give -1. Callers expect 0, so
    // these count as failures.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// Each private slot is one Qt Test function. Those with a _data companion run once per row the
// companion adds.
class TestMadtFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writesStartupTableExactly();
    void roundTrip_data();
    void roundTrip();
    void wrongVersionLeavesTable_data();
    void wrongVersionLeavesTable();
    void readsVariants_data();
    void readsVariants();
    void readFailures_data();
    void readFailures();
    void keepsTail_data();
    void keepsTail();
    void keepsBytesOfUntouchedItems();
    void keepsBytesOfTheHeaderAlone();
    void everyOtherCodeIsLookedFor();
    void refusesFilesOnDisk();
    void writerRefusals_data();
    void writerRefusals();
    void writesRowsBehindEmptyImage();
    void failedSaveKeepsOldFile();
    void savesInPlaceWhereFolderRefusesNewFiles();
    void oversizedOlderFileIsWrongVersion();
    void windowsFormsOfTypedCharacters();
    void controlBytesKeepTheirMeaning();
    void encodesAsTheCLibraryTable();

private:
    // Created with the test object and shared by every test. Tests reuse fixed file names in it
    // and overwrite them.
    QTemporaryDir m_dir;
};

void TestMadtFile::init()
{
    // Qt Test calls init before every test function, so a directory that could not be made fails
    // each test rather than writing elsewhere.
    QVERIFY(m_dir.isValid());
}

void TestMadtFile::writesStartupTableExactly()
{
    const QString path = m_dir.filePath("startup.madt");
    QString error;
    QVERIFY2(MadtFile::write(path, SignTable::startupTable(), &error), qPrintable(error));
    // MAKUEDIT_TEST_DATA must be a string literal defined at build time; it is joined to
    // "/startup.madt" by literal concatenation.
    QCOMPARE(readBytes(path), readBytes(MAKUEDIT_TEST_DATA "/startup.madt"));
    // count("\r\n") only sees full pairs, so this pins the number of CR LF line ends regardless of
    // what the reference file holds.
    QCOMPARE(readBytes(path).count("\r\n"), 6);
}

void TestMadtFile::roundTrip_data()
{
    QTest::addColumn<bool>("split");
    QTest::addColumn<int>("types");
    QTest::addColumn<int>("destinations");

    // The smallest valid tables: single needs one destination, and split needs one type and one
    // destination.
    QTest::newRow("single smallest") << false << 0 << 1;
    QTest::newRow("single 201 rows") << false << 0 << 199;
    QTest::newRow("split smallest") << true << 1 << 1;
    QTest::newRow("split 201 rows") << true << 40 << 158;
}

void TestMadtFile::roundTrip()
{
    QFETCH(bool, split);
    QFETCH(int, types);
    QFETCH(int, destinations);

    const SignTable table = makeTable(split, types, destinations);
    const QString path = m_dir.filePath("round.madt");
    QString error;
    QVERIFY2(MadtFile::write(path, table, &error), qPrintable(error));
    const QByteArray bytes = readBytes(path);
    // Qt's encoding of the whole odd name must appear verbatim, and 165 pins the bytes of 髙 on
    // their own.
    QVERIFY(bytes.contains(cp932("00～①髙ｶﾅ行き")));
    QVERIFY(bytes.contains("\xfb\xfc")); // 髙 as Windows writes it
    QVERIFY(bytes.endsWith("\r\n"));
    // Every LF belongs to a CR LF pair, so no bare line feed slipped in.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));

    SignTable back;
    // Equality of SignTable covers header items and rows, so every field survives the disk round
    // trip.
    QCOMPARE(MadtFile::read(path, back, &error), MadtFile::Read);
    QCOMPARE(back, table);
}

void TestMadtFile::wrongVersionLeavesTable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A later tag is refused as firmly as an older one.
    QTest::newRow("ma3") << QByteArray("ma3,0,0,0,1,0,0,0,39,141,39,0\r\n");
    QTest::newRow("older") << QByteArray("ma,0,0\r\n");
    // The tag must be the whole first field. Leading blanks, a suffix (183) or a byte order mark
    // (184) all change it.
    QTest::newRow("blank before tag") << QByteArray(" ma2,0,0,0,1,0,0,0,39,141,39,0\r\n");
    // The first field decides before any later byte can make the file fail.
    QTest::newRow("older, then bytes not CP932") << QByteArray("ma1,\xff\xfe,0\r\n\\a,\x82");
    QTest::newRow("older, cut inside header") << QByteArray("ma,0");
    QTest::newRow("tag with more behind it") << QByteArray("ma2x,0,0,0,1,0,0,0,39,141,39,0\r\n");
    QTest::newRow("UTF-8 byte order mark") << QByteArray("\xef\xbb\xbfma2,0,0,0,1,0,0,0,39,141,39,0\r\n");
}

void TestMadtFile::wrongVersionLeavesTable()
{
    QFETCH(QByteArray, bytes);
    SignTable table = makeTable(true, 2, 3);
    const SignTable before = table;
    QString error;
    // The table was filled beforehand and compared after, proving that WrongVersion touches
    // nothing.
    QCOMPARE(MadtFile::readData(bytes, table, &error), MadtFile::WrongVersion);
    QCOMPARE(table, before);
}

void TestMadtFile::readsVariants_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("lastName");

    // Twelve comma-separated items, the tag included, which the reader is expected to report as
    // headerCount 12.
    const QByteArray header = "ma2,0,0,0,0,0,1,0,39,141,39,n";
    // Two destination rows and two marker rows: the four rows each variant below should yield.
    const QByteArray single = "\\a.bmp,00A,n,n\r\n\\b.bmp,01B,up,n\r\n\\s.bmp,99" + cp932("設定不可")
        + ",n,n\r\n\\s.bmp,99" + cp932("設定不可") + ",n,n\r\n";
    QTest::newRow("single N6+3 rows") << header + "\r\n" + single << 4 << "99設定不可";
    QByteArray lf = header + "\n" + single;
    // The header already ends in a bare LF, and replacing CR LF turns every row end into LF as
    // well. The CR variant below does the same with CR.
    lf.replace("\r\n", "\n");
    QTest::newRow("bare LF") << lf << 4 << "99設定不可";
    QByteArray cr = header + "\r" + single;
    cr.replace("\r\n", "\r");
    QTest::newRow("bare CR") << cr << 4 << "99設定不可";
    QByteArray noEnd = header + "\r\n" + single;
    // chop(2) removes only the final CR LF, so the last marker row ends at EOF.
    noEnd.chop(2);
    QTest::newRow("no final line end") << noEnd << 4 << "99設定不可";
    // Empty lines behind the rows add no rows.
    QTest::newRow("empty lines after") << header + "\r\n" + single + "\r\n\r\n\n" << 4 << "99設定不可";
    // The reader takes two rows beyond the counted four, so X1 and X2 become rows 5 and 6. X3 does
    // not.
    QTest::newRow("two extra lines become rows")
        << header + "\r\n" + single + "\\x,X1,n,n\r\n\\y,X2,n,n\r\n\\z,X3,n,n\r\n"
        << 6 << "X2";
    // A file that ends cleanly between rows is read with the rows it has, not failed.
    QTest::newRow("stops between rows") << header + "\r\n\\a.bmp,00A,n,n\r\n" << 1 << "00A";
    // Line ends separate fields like commas, so four fields make a row however they are spread
    // over lines. Here that gives two rows.
    QTest::newRow("fields across lines") << header + "\r\n\\a.bmp\r\n00A,n\r\nn,\\b.bmp,01B,n,n\r\n" << 2 << "01B";
    QTest::newRow("header only") << header + "\r\n" << 0 << "";
    // Quotes and blanks stay part of the field; there is no CSV quoting or trimming.
    QTest::newRow("quotes kept") << header + "\r\n\\a.bmp,\"00A\", n ,n\r\n" << 1 << "\"00A\"";
    // Counts far beyond the rows present do not make the read fail; the one row present is taken.
    QTest::newRow("huge counts") << QByteArray("ma2,0,0,0,1,0,2000000000,0,39,141,39,n\r\n\\a,00A,n,n\r\n") << 1
                                 << "00A";
    // Count fields too large for 64 bits still read.
    QTest::newRow("saturated counts") << QByteArray(
        "ma2,0,0,0,1,99999999999999999999,5555555555555555555,0,39,141,39,n\r\n\\a,00A,n,n\r\n")
                                      << 1 << "00A";
    // What old Windows editors and other tools leave behind the last row.
    QTest::newRow("end-of-file mark") << header + "\r\n" + single + "\x1a" << 4 << "99設定不可";
    // Once the end-of-file mark is seen, nothing behind it is decoded, so bytes that are not CP932
    // there do no harm.
    QTest::newRow("bytes behind the end-of-file mark")
        << header + "\r\n" + single + "\x1a\xff\xfe,,\x82" << 4 << "99設定不可";
    // Blank-only lines after the last row are not read as rows.
    QTest::newRow("blanks and tabs behind the last row")
        << header + "\r\n" + single + "  \t\r\n \r\n\t" << 4 << "99設定不可";
    // A UTF-8 note after the two extra rows is neither decoded as CP932 nor failed on; the table
    // stops at six rows.
    QTest::newRow("UTF-8 memo behind the counted rows") << header + "\r\n" + single + "\\x,X1,n,n\r\n\\y,X2,n,n\r\n"
            + QString("メモ：2024年改訂 東京〜新宿\r\n").toUtf8()
                                                        << 6 << "X2";
    // Negative counts describe no rows, so both rows present stay unread and the table is empty.
    QTest::newRow("negative counts") << QByteArray("ma2,0,0,0,1,-5,-9,0,39,141,39,n\r\n\\a,00A,n,n\r\n\\b,00B,n,n\r\n")
                                     << 0 << "";
}

void TestMadtFile::readsVariants()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rows);
    QFETCH(QString, lastName);

    SignTable table;
    QString error;
    QCOMPARE(MadtFile::readData(bytes, table, &error), MadtFile::Read);
    QCOMPARE(table.headerCount(), 12);
    QCOMPARE(table.rowCount(), rows);
    // For a table without rows this asks for row(-1) and expects an empty name, as the data rows
    // with 0 rows say.
    QCOMPARE(table.row(rows - 1).name, lastName);
}

void TestMadtFile::readFailures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    // Each case names a fragment the error message must contain, not the whole message.
    QTest::newRow("empty") << QByteArray() << "空";
    QTest::newRow("inside header") << QByteArray("ma2,0,0,0,1,0\r\n") << "途中で終わって";
    QTest::newRow("inside row") << QByteArray("ma2,0,0,0,1,0,0,0,39,141,39,0\r\n\\a,00A,n") << "途中で終わって";
    QTest::newRow("invalid CP932") << QByteArray("ma2,0,0,0,1,0,0,0,39,141,39,0\r\n\\a,\xff\xfe,n,n\r\n") << "CP932";
    // A lead byte at EOF with no trail byte is a CP932 error, not a row cut short.
    QTest::newRow("cut inside character") << QByteArray("ma2,0,0,0,1,0,0,0,39,141,39,0\r\n\\a,n,n,\x82") << "CP932";
    // A lead byte followed by a comma fails as CP932; the comma is not taken as its trail byte.
    QTest::newRow("lead byte before a comma")
        << QByteArray("ma2,0,0,0,1,0,0,0,39,141,39,0\r\n\\a,\x82,n,n\r\n") << "CP932";
    QTest::newRow("invalid CP932 in header") << QByteArray("ma2,0,0,\xff,1,0,0,0,39,141,39,0\r\n") << "CP932";
    // 0x1A inside a row ends the data there, so the row counts as cut short.
    QTest::newRow("end-of-file mark inside a row")
        << QByteArray("ma2,0,0,0,1,0,0,0,39,141,39,0\r\n\\a,00A\x1a,n,n\r\n") << "途中で終わって";
    QTest::newRow("end-of-file mark right after the tag") << QByteArray("ma2\x1a") << "途中で終わって";
    // The single layout's last described row is its trailing marker; only
    // after it may a row be cut short.
    const QByteArray single = "ma2,0,0,0,0,0,1,0,39,141,39,0\r\n\\a,00A,n,n\r\n\\b,01B,n,n\r\n\\s,99S,n,n\r\n";
    QTest::newRow("single, inside the trailing marker") << single + "\\s,99S,n"
                                                        << "途中で終わって";
    QTest::newRow("single, end-of-file mark inside the trailing marker") << single + "\\s,99S\x1a,n,n\r\n"
                                                                         << "途中で終わって";
    QTest::newRow("single, trailing marker not CP932") << single + "\\s,99\xff,n,n\r\n"
                                                       << "CP932";
}

void TestMadtFile::readFailures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    // Starting from the split template lets the check after the failure prove the table was left
    // as it was.
    SignTable table = SignTable::splitTemplate();
    QString error;
    QCOMPARE(MadtFile::readData(bytes, table, &error), MadtFile::Failed);
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(table, SignTable::splitTemplate());
}

void TestMadtFile::keepsTail_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("tail");
    // A tail is the bytes the reader leaves behind the rows it took. Writing with it must bring it
    // back.
    QTest::addColumn<QByteArray>("saved"); // the file written again: header and rows with CR LF

    const QByteArray marker = "\\s.bmp,99" + cp932("設定不可") + ",n,n\r\n";
    const QByteArray destinations = "\\a.bmp,00A,n,n\r\n\\b.bmp,01B,up,n\r\n" + marker + marker;
    const QByteArray single = "ma2,0,0,0,0,0,1,0,39,141,39,n\r\n" + destinations;
    const QByteArray split = "ma2,0,0,0,1,0,1,0,39,141,39,n\r\n\\t.bmp,00T,n,n\r\n" + marker + destinations;
    auto row = [](const char *name, const QByteArray &file, const QByteArray &tail, const QByteArray &saved) {
        QTest::newRow(name) << file << tail << saved;
    };

    const struct
    {
        const char *name;
        QByteArray bytes;
    } notes[] = {
        {"ASCII note", "memo: revised 2024\r\n"},
        {"UTF-8 note", QString("メモ：2024年改訂 東京〜新宿\r\n").toUtf8()},
        {"CP932 note", cp932("メモ：2024年改訂 東京～新宿\r\n")},
        {"blank lines", "\r\n \t\r\n\r\n"},
        {"end-of-file mark, bytes after it", "\x1a\xff\xfe,,\x82\r\nmemo,a,b,c\r\n"},
    };
    // Each note follows the rows of both layouts. The tail is exactly the note, and saving
    // reproduces the file unchanged.
    for (const auto &[layout, rows] : {std::pair{"single", single}, std::pair{"split", split}}) {
        for (const auto &note : notes)
            QTest::addRow("%s, %s", layout, note.name) << rows + note.bytes << note.bytes << rows + note.bytes;
    }

    // In the single layout the reader goes on past the trailing marker; a
    // row there that it cannot read is a note.
    row("single, part of a row", single + "\\x.bmp,01X", "\\x.bmp,01X", single + "\\x.bmp,01X");
    // A row past the marker that is not CP932 becomes tail rather than a failure. Everything after
    // it, the valid-looking \y row too, is tail as well.
    row("single, row-shaped note not CP932", single + "\\x.bmp,01\xff,n,n\r\n\\y,X,n,n\r\n",
        "\\x.bmp,01\xff,n,n\r\n\\y,X,n,n\r\n", single + "\\x.bmp,01\xff,n,n\r\n\\y,X,n,n\r\n");
    // The two rows beyond the counts are taken and only the third is left as tail.
    row("single, note after the two rows beyond the counts", single + "\\x,X1,n,n\r\n\\y,X2,n,n\r\n\\z,X3,n,n\r\n",
        "\\z,X3,n,n\r\n", single + "\\x,X1,n,n\r\n\\y,X2,n,n\r\n\\z,X3,n,n\r\n");
    // The header's own CR LF belongs to the header, so the tail starts with the empty line's CR
    // LF.
    row("header only", "ma2,0,0,0,0,0,1,0,39,141,39,n\r\n\r\n\x1a", "\r\n\x1a",
        "ma2,0,0,0,0,0,1,0,39,141,39,n\r\n\r\n\x1a");

    // The line end that closes the last row is the writer's own.
    const QByteArray unended = single.chopped(2);
    // An unended last row gives an empty tail, and the save adds the CR LF the writer always ends
    // rows with.
    row("no line end after the last row", unended, "", single);
    // The tail starts at the mark itself. The saved file puts the writer's CR LF between the last
    // row and the mark.
    row("end-of-file mark right after the last row", unended + "\x1amemo", "\x1amemo", single + "\x1amemo");
    QByteArray lf = single + "\nmemo\n";
    lf.replace("\r\n", "\n");
    // The LF ending the last row belongs to the row, so the tail starts at the blank line's LF.
    // The rows are saved with CR LF and the tail keeps its bare LFs.
    row("line feeds alone", lf, "\nmemo\n", single + "\nmemo\n");
    QByteArray packed = split + "memo\r\n";
    // The header also ends in ",n\r\n", so it runs into the rows, and the last row ends in a
    // comma. The reader takes that comma as the row's end, so the tail starts at "memo".
    packed.replace(",n\r\n", ",n,");
    row("rows several to a line", packed, "memo\r\n", split + "memo\r\n");
}

void TestMadtFile::keepsTail()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, tail);
    QFETCH(QByteArray, saved);

    SignTable table;
    QByteArray readTail;
    QString error;
    // The last argument receives the tail; reading itself behaves as without it.
    QCOMPARE(MadtFile::readData(file, table, &error, nullptr, &readTail), MadtFile::Read);
    QCOMPARE(readTail, tail);

    // Through the disk: the reader maps the file only while it reads.
    const QString path = m_dir.filePath("tail.madt");
    // This write overload puts the tail behind the rows and their final line end.
    QVERIFY2(MadtFile::write(path, table, readTail, &error), qPrintable(error));
    QCOMPARE(readBytes(path), saved);
    SignTable back;
    QByteArray backTail;
    QCOMPARE(MadtFile::read(path, back, &error, nullptr, &backTail), MadtFile::Read);
    QCOMPARE(back, table);
    QCOMPARE(backTail, tail);
}

// CP932 has two codes for some characters; a file made elsewhere keeps the
// ones it has wherever the user changed nothing.
void TestMadtFile::keepsBytesOfUntouchedItems()
{
    // ⅰ as EE EF (the writer's is FA 40), ∵ as FA 5B (81 E6), ≒ as 87 90
    // (81 E0), 福 as EE 65 (FB 82); the second row repeats the first's
    // picture name, as rows often do.
    const QByteArray marker = "\\shiro.BMP,99" + cp932("設定不可") + ",n,n\r\n";
    // The background name in the header and the reserved last item both hold characters in their
    // other byte forms.
    const QByteArray header = "ma2,0,0,\\\xee\xef.bmp,0,0,1,0,39,141,39,\xfa\x5b\r\n";
    const QByteArray first = "\\\x87\x90.bmp,00\x87\x90" + cp932("東京") + ",n,n\r\n";
    const QByteArray second = "\\\x87\x90.bmp,01\xee\x65" + cp932("岡") + ",up,n\r\n";
    const QByteArray file = header + first + second + marker + marker;

    SignTable table;
    QString error;
    QCOMPARE(MadtFile::readData(file, table, &error), MadtFile::Read);
    // The read text is plain Unicode; the bytes read are kept beside it for the save.
    QCOMPARE(table.row(0).name, QString::fromUtf8("00≒東京"));
    QCOMPARE(table.row(1).name, QStringLiteral("01") + QChar(0xfa1b) + QStringLiteral("岡")); // 福 of the extensions
    QCOMPARE(table.header(SignTable::Reserved), QString::fromUtf8("∵"));
    // Saved with no edit: byte for byte.
    QCOMPARE(MadtFile::encode(table, &error), file);

    // Another item changed: only that item is written anew.
    table.setRowField(1, &SignRow::direction, QStringLiteral("down"));
    QByteArray expected = file;
    // Row 1's name keeps its EE 65 bytes, since only its direction field changed.
    expected.replace(",up,n", ",down,n");
    QCOMPARE(MadtFile::encode(table, &error), expected);

    // The rows keep their bytes when they move (the start face, the first,
    // moves along).
    table.moveEntry(Section::Destinations, 0, 1);
    // Both rows keep their bytes in their new places. The header's second item follows the moved
    // row from 0 to 1.
    QCOMPARE(MadtFile::encode(table, &error),
             QByteArray(header).replace("ma2,0,", "ma2,1,") + QByteArray(second).replace(",up,n", ",down,n") + first
                 + marker + marker);
    // Moving back restores the order, so the edits below start from the expected bytes again.
    table.moveEntry(Section::Destinations, 1, 0);

    // An edited item is written in the writer's form, the others as read;
    // its text back as it was read (an undo) brings back its bytes.
    table.setRowField(0, &SignRow::name, QString::fromUtf8("00≒新宿"));
    table.setHeader(SignTable::Reserved, QString::fromUtf8("∵∵"));
    QByteArray edited = expected;
    // The edited name and reserved item are written in the writer's forms, 81 E0 for ≒ and 81 E6
    // for each ∵.
    edited.replace("00\x87\x90" + cp932("東京"), "00\x81\xe0" + cp932("新宿"));
    edited.replace("\xfa\x5b\r\n", "\x81\xe6\x81\xe6\r\n");
    QCOMPARE(MadtFile::encode(table, &error), edited);
    // Setting the text as read restores the read bytes too, so an undo makes the file byte for
    // byte again.
    table.setRowField(0, &SignRow::name, QString::fromUtf8("00≒東京"));
    table.setHeader(SignTable::Reserved, QString::fromUtf8("∵"));
    QCOMPARE(MadtFile::encode(table, &error), expected);
}

// A file whose only characters of two codes stand in its header (the
// background's name, the reserved item) keeps them when saved, after an
// edit of a row too.
void TestMadtFile::keepsBytesOfTheHeaderAlone()
{
    const QByteArray marker = "\\shiro.BMP,99" + cp932("設定不可") + ",n,n\r\n";
    const QByteArray header = "ma2,0,0,\\\xee\xef.bmp,0,0,0,0,39,141,39,\xfa\x5b\r\n";
    const QByteArray file = header + "\\d0.bmp," + cp932("00東京") + ",n,n\r\n" + marker + marker;
    const QString path = m_dir.filePath("header.madt");
    QVERIFY(writeBytes(path, file));

    SignTable table;
    QString error;
    QCOMPARE(MadtFile::read(path, table, &error), MadtFile::Read);
    // Saves over the very file just read, so the header's kept bytes must survive the replacement.
    QVERIFY(MadtFile::write(path, table, &error));
    QCOMPARE(readBytes(path), file);
    table.setRowField(0, &SignRow::direction, QStringLiteral("up"));
    QVERIFY(MadtFile::write(path, table, &error));
    // Only the edited row's direction changes; the header keeps its other byte forms.
    QCOMPARE(readBytes(path), header + "\\d0.bmp," + cp932("00東京") + ",up,n\r\n" + marker + marker);
}

// The reader encodes again only items that may hold a character of two
// codes; over every character of one or two bytes, those are all such
// characters the encoder writes in other bytes.
void TestMadtFile::everyOtherCodeIsLookedFor()
{
    Cp932::Encoder encoder;
    QStringList missed;
    int rewritten = 0;
    for (int first = 0; first < 0x100; ++first) {
        // second == -1 stands for the single-byte sequence, so every one- and two-byte sequence is
        // tried.
        for (int second = -1; second < 0x100; ++second) {
            QByteArray bytes(1, char(first));
            if (second >= 0)
                bytes.append(char(second));
            // A decoder that met an error is not used again.
            QString text;
            QByteArray again;
            // Skips sequences that do not decode, text the encoder cannot write, and sequences
            // that come back unchanged.
            if (!Cp932::Decoder().decode(bytes, &text) || !encoder.encode(text, &again) || again == bytes)
                continue;
            ++rewritten;
            // Any sequence the encoder writes in other bytes must be flagged here. Otherwise an
            // unchanged item holding it would be saved in the encoder's form.
            if (!Cp932::mayHaveOtherCode(bytes))
                missed.append(QString::fromLatin1(bytes.toHex()));
        }
    }
    // A floor that fails the test if the loop ends up checking almost nothing.
    QVERIFY(rewritten > 300); // NEC's and IBM's extensions
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(u' ')));
}

void TestMadtFile::refusesFilesOnDisk()
{
    struct Case
    {
        QString path;
        QString message;
    };
    const QString big = m_dir.filePath("big.madt");
    {
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Only the header is real; resize extends the file past MaxFileSize without writing the
        // bytes.
        QVERIFY(file.write("ma2,0,0,0,1,0,0,0,39,141,39,0\r\n") > 0);
        QVERIFY(file.resize(MadtFile::MaxFileSize + 1)); // sparse: nothing to read into memory
    }
    const QString locked = m_dir.filePath("locked.madt");
    QVERIFY(writeBytes(locked, readBytes(MAKUEDIT_TEST_DATA "/startup.madt")));
    // Empty permissions, so nobody but root can read the file.
    QFile::setPermissions(locked, QFileDevice::Permissions());
    const bool root = ::geteuid() == 0;

    // A missing file, a directory, a file over the size limit and an unreadable file; each must
    // fail with its own message.
    const QList<Case> cases{{m_dir.filePath("missing.madt"), "見つかりません"},
                            {m_dir.path(), "フォルダ"},
                            {big, "大きすぎます"},
                            {locked, "開けません（読む許可がありません）"}};
    for (const Case &c : cases) {
        if (c.path == locked && root)
            continue; // root reads whatever the permissions say
        SignTable table = SignTable::splitTemplate();
        QString error;
        QCOMPARE(MadtFile::read(c.path, table, &error), MadtFile::Failed);
        QVERIFY2(error.contains(c.message), qPrintable(error));
        // After each failed read the table still equals a fresh template.
        QCOMPARE(table, SignTable::splitTemplate());
    }
}

void TestMadtFile::writerRefusals_data()
{
    // A SignTable column needs SignTable known to Qt's meta-type system.
    QTest::addColumn<SignTable>("table");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QString>("message");

    // One type, its marker, 198 destinations and two markers: one row over the writer's limit.
    SignTable tooLong = makeTable(true, 1, 198); // 202 rows
    QTest::newRow("202 rows") << tooLong << QByteArray() << "201";
    SignTable comma = SignTable::startupTable();
    // A comma in a name would split the field when read back.
    comma.setRowField(2, &SignRow::name, "00a,b");
    QTest::newRow("comma") << comma << QByteArray() << "コンマ";
    SignTable lineBreak = SignTable::startupTable();
    lineBreak.setRowField(0, &SignRow::image, "\\a\nb.bmp");
    QTest::newRow("line feed") << lineBreak << QByteArray() << "改行";
    SignTable cr = SignTable::startupTable();
    cr.setHeader(SignTable::Reserved, "a\rb");
    QTest::newRow("carriage return in header") << cr << QByteArray() << "改行";
    SignTable emoji = SignTable::startupTable();
    emoji.setRowField(2, &SignRow::name, QString::fromUtf8("00駅😀"));
    QTest::newRow("outside CP932") << emoji << QByteArray() << "2行目";
    SignTable hangul = SignTable::startupTable();
    hangul.setRowField(0, &SignRow::name, QString::fromUtf8("00한"));
    // Hangul has no CP932 form, and the message names its code point.
    QTest::newRow("no CP932 form") << hangul << QByteArray() << "U+D55C";
    SignTable endMark = SignTable::startupTable();
    // 0x1A in an item would end the data for the reader, so the writer refuses it.
    endMark.setRowField(0, &SignRow::name, QString("00a") + QChar(0x1a));
    QTest::newRow("end-of-file mark") << endMark << QByteArray() << "U+001A";

    // A tail that would not stay unread behind these rows. The single
    // layout's reader takes two rows past the trailing marker.
    QTest::newRow("tail read as a row") << makeTable(false, 0, 3) << QByteArray("\\x.bmp,X1,n,n\r\n")
                                        << "読み込まれないデータ";
    SignTable shortOfRows = makeTable(true, 1, 1);
    // Dropping the last marker leaves the reader one row short, so it would read the note as the
    // start of a row.
    shortOfRows.removeRow(shortOfRows.rowCount() - 1);
    QTest::newRow("tail read as a row cut short") << shortOfRows << QByteArray("memo\r\n") << "読み込まれないデータ";
    // A tail of MaxFileSize bytes plus the rows is more than the reader accepts, so the writer
    // refuses it.
    QTest::newRow("too large to read again")
        << SignTable::startupTable() << QByteArray(MadtFile::MaxFileSize, ' ') << "バイトまで";
}

void TestMadtFile::writerRefusals()
{
    QFETCH(SignTable, table);
    QFETCH(QByteArray, tail);
    QFETCH(QString, message);

    const QString path = m_dir.filePath("refused.madt");
    // "old" must still be there after the refusal, which shows nothing was written.
    QVERIFY(writeBytes(path, "old"));
    QString error;
    QVERIFY(!MadtFile::write(path, table, tail, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(readBytes(path), QByteArray("old"));
}

void TestMadtFile::writesRowsBehindEmptyImage()
{
    SignTable table = makeTable(false, 0, 3);
    // An empty image in a middle row must still be written as an empty field, or the later rows
    // would shift when read back.
    table.setRowField(1, &SignRow::image, QString());
    const QString path = m_dir.filePath("empty-image.madt");
    QString error;
    QVERIFY2(MadtFile::write(path, table, &error), qPrintable(error));
    SignTable back;
    QCOMPARE(MadtFile::read(path, back, &error), MadtFile::Read);
    QCOMPARE(back, table);
}

void TestMadtFile::failedSaveKeepsOldFile()
{
    const QString folder = m_dir.filePath("readonly");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/data.madt";
    const QByteArray old = readBytes(MAKUEDIT_TEST_DATA "/startup.madt");
    QVERIFY(writeBytes(path, old));

    QString error;
    // A folder where the file should be, and a folder that does not exist.
    QVERIFY(!MadtFile::write(folder, SignTable::splitTemplate(), &error));
    QVERIFY(error.contains("フォルダ"));
    QVERIFY(!MadtFile::write(m_dir.filePath("no/such/dir/x.madt"), SignTable::splitTemplate(), &error));
    QVERIFY(!error.isEmpty());

    // A disk that fills up while writing: the file size limit makes the
    // write fail part way, as a full disk would.
    struct rlimit saved;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // 200 bytes is far below a 201-row table, so the save fails part way through.
    small.rlim_cur = 200;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = MadtFile::write(path, makeTable(true, 40, 158), &error);
    // The limit is restored before any check, since a failing QVERIFY returns at once and would
    // leave the limit set for later tests.
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    QVERIFY(!written);
    QVERIFY(error.contains("保存できません"));
    QCOMPARE(readBytes(path), old);
    // Neither the old file nor a temporary copy was touched or left behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"data.madt"}); // no temporary left
}

void TestMadtFile::savesInPlaceWhereFolderRefusesNewFiles()
{
    // A folder that others may enter but where the unprivileged user can
    // create nothing, holding one file the user may write and one not.
    QTemporaryDir top;
    QVERIFY(top.isValid());
    // Others may enter top, so the unprivileged user can reach the folder inside it.
    QVERIFY(QFile::setPermissions(top.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                      | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    const QString folder = top.filePath("shared");
    QVERIFY(QDir().mkdir(folder));
    const QString writable = folder + "/data.madt";
    const QString locked = folder + "/locked.madt";
    const QByteArray old = readBytes(MAKUEDIT_TEST_DATA "/startup.madt");
    QVERIFY(writeBytes(writable, old));
    QVERIFY(writeBytes(locked, old));
    const auto readAll = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(writable, readAll | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    QVERIFY(QFile::setPermissions(locked, readAll));
    // Write permission on the folder is removed only after both files exist, so nobody can create
    // files in it.
    QVERIFY(QFile::setPermissions(folder, readAll | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));

    const SignTable table = makeTable(true, 3, 4);
    // The save cannot create anything in the folder, yet it succeeds by writing the writable file
    // in place.
    QCOMPARE(runUnprivileged([&] {
                 QString error;
                 return MadtFile::write(writable, table, &error);
             }),
             0);
    // With a null error pointer encode still gives the bytes that must now be on disk.
    QCOMPARE(readBytes(writable), MadtFile::encode(table, nullptr));

    // A new file, and a file the user may not write, still fail.
    for (const QString &path : {QString(folder + "/new.madt"), locked}) {
        QCOMPARE(runUnprivileged([&] {
                     QString error;
                     return !MadtFile::write(path, table, &error) && error.contains("保存できません");
                 }),
                 0);
    }
    QCOMPARE(readBytes(locked), old);
    // The failed saves left no new or temporary files in the folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{"data.madt", "locked.madt"}));
}

void TestMadtFile::oversizedOlderFileIsWrongVersion()
{
    const QString path = m_dir.filePath("big-older.madt");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("ma1,0,0,0,1,0,0,0,39,141,39,0\r\n") > 0);
        QVERIFY(file.resize(MadtFile::MaxFileSize + 1));
    }
    SignTable table = SignTable::splitTemplate();
    QString error;
    // The tag decides before the size does: an older file over the limit is WrongVersion, not
    // Failed.
    QCOMPARE(MadtFile::read(path, table, &error), MadtFile::WrongVersion);
    QCOMPARE(table, SignTable::splitTemplate());
}

void TestMadtFile::windowsFormsOfTypedCharacters()
{
    // What Linux input methods type, and the Windows characters the file
    // stores for them.
    const QString typed = QString::fromUtf8("00東京〜新宿−‖—¢£¬¥‾");
    const QString stored = QString::fromUtf8("00東京～新宿－∥―￠￡￢\\~");
    SignTable table = SignTable::startupTable();
    table.setRowField(2, &SignRow::name, typed);
    // The image path carries the same wave dash, so both kinds of item are mapped.
    table.setRowField(2, &SignRow::image, QString::fromUtf8("\\〜.bmp"));

    // An empty result means the item is accepted; the typed forms are mapped on write, not
    // refused.
    QCOMPARE(MadtFile::itemProblem(typed), QString());
    const QString path = m_dir.filePath("typed.madt");
    QString error;
    QVERIFY2(MadtFile::write(path, table, &error), qPrintable(error));
    QVERIFY(readBytes(path).contains(cp932(stored)));
    QVERIFY(readBytes(path).contains("\\\x81\x60.bmp"));
    SignTable back;
    QCOMPARE(MadtFile::read(path, back, &error), MadtFile::Read);
    // Reading gives the stored forms back; the typed ones are not restored.
    QCOMPARE(back.row(2).name, stored);
    QCOMPARE(back.row(2).image, QString::fromUtf8("\\～.bmp"));
}

void TestMadtFile::controlBytesKeepTheirMeaning()
{
    // DEL and 0x1C sit in the header, the image, the name and the last field, and only commas and
    // line ends separate fields.
    const QByteArray bytes = "ma2,0,0,0,0,0,0,0,39,141,39,\x7f\r\n\\a\x1c.bmp,00\x7f\x82\xa0\x1c,n,\x1c\r\n";
    SignTable table;
    QString error;
    QCOMPARE(MadtFile::readData(bytes, table, &error), MadtFile::Read);
    QCOMPARE(table.header(SignTable::Reserved), QString(QChar(0x7f)));
    QCOMPARE(table.row(0).image, QString("\\a") + QChar(0x1c) + ".bmp");
    QCOMPARE(table.row(0).name, QString("00") + QChar(0x7f) + QString::fromUtf8("あ") + QChar(0x1c));
    // The control bytes are read as their own code points and written back byte for byte.
    QCOMPARE(MadtFile::encode(table, &error), bytes);
}

void TestMadtFile::encodesAsTheCLibraryTable()
{
    // Wherever the C library's CP932 table stores a character of the Basic
    // Multilingual Plane, the writer stores the same bytes.
    iconv_t cd = ::iconv_open("CP932", "UTF-16LE");
    QVERIFY(cd != iconv_t(-1));
    QStringList differences;
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        char16_t in = char16_t(c);
        char out[8];
        char *inPtr = reinterpret_cast<char *>(&in);
        char *outPtr = out;
        size_t inLeft = sizeof in;
        size_t outLeft = sizeof out;
        ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Characters the C library cannot convert are not compared.
        if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1))
            continue;
        const QByteArray expected(out, outPtr - out);
        const QString text{QChar(char16_t(c))};
        // The writer refuses these, so they have no bytes to compare.
        if (text == "," || text == "\r" || text == "\n" || c == 0x1a)
            continue; // separators and the end-of-file mark
        SignTable table = SignTable::startupTable();
        // The reserved item is the header's last, so its bytes end the header line just after
        // "39,141,39,".
        table.setHeader(SignTable::Reserved, text);
        const QByteArray file = MadtFile::encode(table, nullptr);
        const QByteArray headerEnd = "39,141,39," + expected + "\r\n";
        // Differences are listed as U+ code points in four hex digits, so a failure shows every
        // mismatch at once.
        if (!file.contains(headerEnd))
            differences << QString("U+%1").arg(uint(c), 4, 16, QChar('0'));
    }
    ::iconv_close(cd);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(", ")));
}

// Runs the tests without creating a QApplication; the moc include is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_APPLESS_MAIN(TestMadtFile)
#include "tst_madtfile.moc"
