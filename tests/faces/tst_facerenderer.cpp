/*
 * Qt Test cases for the face renderer and the face file writer, run from the executable's own
 * main. Each case draws pictures through FaceRenderer::render with a style from testStyle, then
 * measures them with inkBounds against FaceRenderer::textArea. Checks cover margins, centring,
 * squeezing, even spreading, bold, repeatability, size limits and parsing, names taken from
 * entries, file names, and bitmap output. initTestCase runs first and stops the run unless the
 * preferred font family is installed and is the default, so every measured pixel comes from one
 * family.
 */
#include "faces/facefile.h"
#include "faces/facefonts.h"
#include "faces/facerenderer.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>

#include <sys/resource.h>

namespace {

// Builds the style that every picture here is drawn with: the preferred family at the given size,
// white on navy. Bold is left at FaceStyle's own default, which sameInputsSamePixels depends on.
FaceStyle testStyle(const QSize &size = QSize(400, 100))
{
    FaceStyle style;
    style.family = QString::fromLatin1(FaceFonts::preferredFamily);
    style.size = size;
    style.foreground = QColor(255, 255, 255);
    style.background = QColor(0, 0, 128);
    return style;
}

// The box around every pixel that is not the background.
QRect inkBounds(const QImage &picture, const QColor &background)
{
    // A default QRect is null, and joining a null rect with a pixel gives that pixel, so the first
    // hit starts the box. A picture that is all background returns a null rect, which callers
    // catch with isEmpty.
    QRect bounds;
    const QRgb plain = background.rgb();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != plain)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

class TestFaceRenderer : public QObject
{
    Q_OBJECT

private slots:
    // Stops the whole run when the family is missing, since every pixel bound below depends on its
    // glyph metrics.
    void initTestCase()
    {
        QVERIFY2(FaceFonts::isInstalled(QString::fromLatin1(FaceFonts::preferredFamily)),
                 "the tests draw in Noto Sans CJK JP (fonts-noto-cjk)");
        QCOMPARE(FaceFonts::defaultFamily(), QString::fromLatin1(FaceFonts::preferredFamily));
    }

    // The squeezed column says whether the line must fill the area's width (true) or stand centred
    // with room to spare (false). The 8×8 row is the smallest size sizeProblem allows.
    void textStaysInsideTheMargin_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("subLine");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("squeezed");
        QTest::newRow("short, centred at its width") << "普通"
                                                     << "" << QSize(400, 100) << false;
        QTest::newRow("long, squeezed to the width") << "新宿・渋谷・横浜方面行き各駅停車"
                                                     << "" << QSize(400, 100) << true;
        QTest::newRow("two lines") << "東京"
                                   << "Tokyo" << QSize(400, 100) << false;
        QTest::newRow("two lines, long second") << "東京"
                                                << "Tokyo Metropolitan Government" << QSize(400, 100) << true;
        QTest::newRow("full HD") << "快速"
                                 << "" << QSize(1920, 540) << false;
        QTest::newRow("tallest letters and descenders") << "Ågypj"
                                                        << "" << QSize(300, 100) << false;
        QTest::newRow("smallest") << "急"
                                  << "" << QSize(8, 8) << false;
    }
    // Every face must keep background corners, keep all ink inside textArea, and, above 16 px
    // wide, be either full width or centred and reach the area's top.
    void textStaysInsideTheMargin()
    {
        QFETCH(QString, line);
        QFETCH(QString, subLine);
        QFETCH(QSize, size);
        QFETCH(bool, squeezed);
        const FaceStyle style = testStyle(size);
        const QImage face = FaceRenderer::render({line, subLine}, style);
        QCOMPARE(face.size(), size);
        // Corners must stay background, so nothing is drawn on the outer frame at any size.
        for (const QPoint corner : {QPoint(0, 0), QPoint(size.width() - 1, 0), QPoint(0, size.height() - 1),
                                    QPoint(size.width() - 1, size.height() - 1)})
            QCOMPARE(QColor(face.pixel(corner)), style.background);

        const QRect area = FaceRenderer::textArea(size);
        const QRect ink = inkBounds(face, style.background);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(area.contains(ink),
                 qPrintable(QStringLiteral("ink %1,%2 %3×%4 outside the area %5,%6 %7×%8")
                                .arg(ink.x())
                                .arg(ink.y())
                                .arg(ink.width())
                                .arg(ink.height())
                                .arg(area.x())
                                .arg(area.y())
                                .arg(area.width())
                                .arg(area.height())));
        // At 8 px the text area is too small for the width and centring tolerances of a few pixels
        // to mean anything, so only the containment checks apply.
        if (size.width() < 16)
            return;
        // A squeezed line fills the width; a short one stands in the middle.
        if (squeezed) {
            QVERIFY(ink.width() >= area.width() - 2);
        } else {
            QVERIFY(ink.width() < area.width() - 4);
            // Compares the left and right margins inside the area. QRect::right is left + width −
            // 1 on both rects, so the off-by-one cancels. For example, ink 100..299 in an area
            // 10..389 gives margins 90 and 90.
            QVERIFY(qAbs(ink.left() - area.left() - (area.right() - ink.right())) <= 2);
        }
        // At full height: the first line reaches the top of the area, and a
        // line of kanji alone its bottom too; a second line reaches the bottom.
        QVERIFY(ink.top() <= area.top() + 2);
        // Code points from U+3000 up count as kanji here, so "Ågypj" is not kanji-only and its
        // bottom is not checked. Its descenders may sit anywhere below the baseline.
        const bool kanjiOnly = std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() >= 0x3000; });
        // The bottom may fall short by up to a tenth of the area's height. For an area 80 high,
        // the ink must end no more than 8 px above its bottom.
        if (!subLine.isEmpty() || kanjiOnly)
            QVERIFY2(ink.bottom() >= area.bottom() - area.height() / 10,
                     qPrintable(QStringLiteral("ink ends at %1, the area at %2").arg(ink.bottom()).arg(area.bottom())));
    }

    // One glyph must stay about as wide as it is tall, with a slack of 2 px. Ten glyphs must come
    // out narrower than ten separate ones while keeping the same height within 1 px. That means
    // the long line is squeezed across only, never made taller or shorter.
    void neverStretched()
    {
        // Two faces of one height: the short name keeps its glyphs' shape,
        // the long one is only narrower. Glyph height is the same in both.
        const FaceStyle style = testStyle();
        const QRect one = inkBounds(FaceRenderer::render({QStringLiteral("国"), {}}, style), style.background);
        const QRect wide
            = inkBounds(FaceRenderer::render({QStringLiteral("国国国国国国国国国国"), {}}, style), style.background);
        QVERIFY(qAbs(one.height() - wide.height()) <= 1);
        QVERIFY(one.width() <= one.height() + 2);
        QVERIFY(wide.width() < 10 * one.width());
    }

    // 均等割り: a short name takes three quarters of the width, its
    // characters evenly apart; one character and a long name do not.
    void shortNamesAreSpread_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("subLine");
        QTest::addColumn<QSize>("size");
        QTest::newRow("two") << "国国"
                             << "" << QSize(400, 100);
        QTest::newRow("three") << "国国国"
                               << "" << QSize(400, 100);
        QTest::newRow("four") << "国国国国"
                              << "" << QSize(640, 100);
        QTest::newRow("four, wide face") << "国国国国"
                                         << "" << QSize(1920, 270);
        QTest::newRow("two over a Latin line") << "国国"
                                               << "Kokoku" << QSize(400, 100);
        QTest::newRow("two typed with a blank between") << "国　国"
                                                        << "" << QSize(400, 100);
    }
    // The first line's ink must span three quarters of the area within 3 px and be centred within
    // 2 px. The blank columns between characters must be exactly one run fewer than the
    // characters, and all runs must be within 2 px of each other.
    void shortNamesAreSpread()
    {
        QFETCH(QString, line);
        QFETCH(QString, subLine);
        QFETCH(QSize, size);
        const FaceStyle style = testStyle(size);
        const QImage face = FaceRenderer::render({line, subLine}, style);
        const QRect area = FaceRenderer::textArea(size);
        // The first line alone: above the second line's place.
        const QImage first
            = face.copy(0, 0, size.width(), subLine.isEmpty() ? size.height() : area.top() + area.height() * 64 / 100);
        const QRect ink = inkBounds(first, style.background);
        // Truncates like the renderer's own expected span. For an area 380 wide, int(285.0) = 285.
        const int span = int(area.width() * 0.75);
        QVERIFY2(qAbs(ink.width() - span) <= 3,
                 qPrintable(QStringLiteral("ink %1 wide, three quarters %2").arg(ink.width()).arg(span)));
        QVERIFY(qAbs(ink.left() - area.left() - (area.right() - ink.right())) <= 2);
        // The blank columns between the characters, one run between two.
        QList<int> gaps;
        int run = 0;
        // The scan starts and ends on inked columns of the box, so a run is only appended when ink
        // follows it. No leading or trailing margin is counted.
        for (int x = ink.left(); x <= ink.right(); ++x) {
            bool blank = true;
            // The && blank stops each column's scan at its first inked pixel.
            for (int y = ink.top(); y <= ink.bottom() && blank; ++y)
                blank = first.pixel(x, y) == style.background.rgb();
            if (blank) {
                ++run;
            } else if (run > 0) {
                gaps.append(run);
                run = 0;
            }
        }
        const qsizetype characters = QString(line).remove(QStringLiteral("　")).size();
        QCOMPARE(gaps.size(), characters - 1);
        const auto [least, most] = std::minmax_element(gaps.begin(), gaps.end());
        QVERIFY2(*most - *least <= 2, qPrintable(QStringLiteral("gaps from %1 to %2").arg(*least).arg(*most)));
        // Spread, not stretched: each character keeps its shape.
        QVERIFY(*least > ink.height() / 4);
        const QRect one = inkBounds(FaceRenderer::render({QStringLiteral("国"), {}}, style), style.background);
        if (subLine.isEmpty())
            QVERIFY(qAbs((ink.width() - *least * int(gaps.size())) / int(characters) - one.width()) <= 2);
    }

    // Rendering must be deterministic, so one text and style give equal images twice. The
    // inequality after bold = false passes only if testStyle's style was not already non-bold.
    void sameInputsSamePixels()
    {
        FaceStyle style = testStyle();
        const FaceText text{QStringLiteral("区間快速"), QStringLiteral("Section Rapid")};
        const QImage first = FaceRenderer::render(text, style);
        QCOMPARE(FaceRenderer::render(text, style), first);
        style.bold = false;
        QVERIFY(FaceRenderer::render(text, style) != first);
    }

    // A family with no bold face of its own (IPAGothic) is thickened when
    // bold is asked, and still stands inside the margin at full height.
    void boldOfAFamilyWithoutABoldFace()
    {
        const QString family = QStringLiteral("IPAGothic");
        QVERIFY2(FaceFonts::isInstalled(family), "the editor's list font (fonts-ipafont-gothic)");
        FaceStyle style = testStyle();
        style.family = family;
        const FaceText text{QStringLiteral("東京"), {}};
        // The foreground's red alone: the ground (navy) has none.
        const auto ink = [](const QImage &face) {
            qint64 sum = 0;
            for (int y = 0; y < face.height(); ++y) {
                for (int x = 0; x < face.width(); ++x)
                    sum += qRed(face.pixel(x, y));
            }
            return sum;
        };
        style.bold = false;
        const QImage regular = FaceRenderer::render(text, style);
        style.bold = true;
        const QImage bold = FaceRenderer::render(text, style);
        // Integer math: the bold sum must exceed 110% of the regular sum. For example, a regular
        // sum of 1000000 needs more than 1100000.
        QVERIFY2(ink(bold) > ink(regular) * 11 / 10,
                 qPrintable(QStringLiteral("bold %1, regular %2").arg(ink(bold)).arg(ink(regular))));
        const QRect area = FaceRenderer::textArea(style.size);
        const QRect bounds = inkBounds(bold, style.background);
        QVERIFY(area.contains(bounds));
        // Thickening may add up to 2 px of height, yet the glyphs must still fit the margin
        // checked just above.
        QVERIFY(qAbs(bounds.height() - inkBounds(regular, style.background).height()) <= 2);
    }

    // The limits are 8 to 4096 on each side, both ends allowed. The 1 << 30 row tests that sizes
    // far past the limit are refused and not multiplied into an overflowing pixel count.
    void sizesOutsideTheLimitsAreRefused_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("smallest") << QSize(8, 8) << true;
        QTest::newRow("largest") << QSize(4096, 4096) << true;
        QTest::newRow("too narrow") << QSize(7, 100) << false;
        QTest::newRow("too tall") << QSize(400, 4097) << false;
        QTest::newRow("empty") << QSize(0, 0) << false;
        QTest::newRow("negative") << QSize(-400, 100) << false;
        QTest::newRow("huge") << QSize(1 << 30, 1 << 30) << false;
    }
    void sizesOutsideTheLimitsAreRefused()
    {
        QFETCH(QSize, size);
        QFETCH(bool, allowed);
        QCOMPARE(FaceStyle::sizeProblem(size).isEmpty(), allowed);
        // A refused size must also make render return a null image, not a picture of some other
        // size.
        if (!allowed)
            QVERIFY(FaceRenderer::render({QStringLiteral("普通"), {}}, testStyle(size)).isNull());
    }

    // Width and height may be split by x or ×, with blanks around them. Anything else, including
    // one number or a minus sign, gives QSize(), which is invalid.
    void sizeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        QTest::newRow("x") << "400x100" << QSize(400, 100);
        QTest::newRow("times sign and blanks") << " 1920 × 540 " << QSize(1920, 540);
        QTest::newRow("one number") << "400" << QSize();
        QTest::newRow("negative") << "-4x100" << QSize();
        QTest::newRow("words") << "widexhigh" << QSize();
    }
    void sizeText()
    {
        QFETCH(QString, text);
        QFETCH(QSize, size);
        QCOMPARE(FaceStyle::parseSize(text), size);
    }

    // Exactly two leading digits, ASCII or full-width, are dropped. One digit is kept as text, and
    // a name of only two digits leaves an empty string.
    void textFromName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("two digits") << "03東京"
                                    << "東京";
        QTest::newRow("one digit") << "3東京"
                                   << "3東京";
        QTest::newRow("wide digits") << "０３東京"
                                     << "東京";
        QTest::newRow("only digits") << "12"
                                     << "";
    }
    void textFromName()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QCOMPARE(FaceText::fromName(name), text);
    }

    // Expectations for FaceFile::fileNameFor: path and reserved marks become "_", trailing dots
    // and blanks are dropped, and a leading dot gets a "_" in front. When nothing is left, the
    // name falls back to a fixed prefix plus the number passed, 12 here.
    void fileNames_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "01東京"
                               << "01東京.bmp";
        QTest::newRow("separators and marks") << "02A/B\\C:D*E?F\"G<H>I|J"
                                              << "02A_B_C_D_E_F_G_H_I_J.bmp";
        QTest::newRow("control character") << QStringLiteral("03a\tb") << "03a_b.bmp";
        QTest::newRow("trailing dot") << "04ab."
                                      << "04ab.bmp";
        QTest::newRow("blanks before the extension") << QStringLiteral("05東京\u3000 \t") << "05東京.bmp";
        QTest::newRow("hidden") << ".x"
                                << "_.x.bmp";
        // Cut to what a file name may hold: 66 of the 120 characters.
        QTest::newRow("long name") << QStringLiteral("06") + QString(120, QChar(0x99c5))
                                   << QStringLiteral("06") + QString(66, QChar(0x99c5)) + ".bmp";
        // Never empty: the row's number.
        QTest::newRow("empty") << ""
                               << "幕12.bmp";
        QTest::newRow("dots only") << ".."
                                   << "幕12.bmp";
        QTest::newRow("leading blanks the cut leaves nothing of") << QString(240, u' ') + "東京"
                                                                  << "幕12.bmp";
        // The blank template's file is every template entry's picture.
        QTest::newRow("the template's name") << "shiro"
                                             << "shiro_.bmp";
        QTest::newRow("the template's name, another case, trailing dots and blanks") << "ShIrO. ."
                                                                                     << "ShIrO_.bmp";
        QTest::newRow("the template's name and more") << "shiro2"
                                                      << "shiro2.bmp";
        // Names Windows keeps for devices, with or without an extension.
        QTest::newRow("CON") << "CON"
                             << "CON_.bmp";
        QTest::newRow("nul in lower case") << "nul"
                                           << "nul_.bmp";
        // Device names are matched on the part before the first dot, so "Com1.txt" is marked too,
        // while COM10 and CONSOLE are left as they are.
        QTest::newRow("COM1 with an extension") << "Com1.txt"
                                                << "Com1_.txt.bmp";
        QTest::newRow("LPT9") << "LPT9"
                              << "LPT9_.bmp";
        QTest::newRow("aux in lower case") << "aux"
                                           << "aux_.bmp";
        QTest::newRow("PRN") << "PRN"
                             << "PRN_.bmp";
        QTest::newRow("not a device: COM10") << "COM10"
                                             << "COM10.bmp";
        QTest::newRow("not a device: CONSOLE") << "CONSOLE"
                                               << "CONSOLE.bmp";
    }
    void fileNames()
    {
        QFETCH(QString, face);
        QFETCH(QString, file);
        QCOMPARE(FaceFile::fileNameFor(face, 12), file);
    }

    // 321 × 87 is chosen so that each 24-bit row, 963 bytes, needs padding to 964 in the BMP
    // format. A writer that skipped padding would fail the read-back comparison.
    void writesA24BitBitmap()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("01東京.bmp"));
        const QImage face = FaceRenderer::render({QStringLiteral("東京"), {}}, testStyle(QSize(321, 87)));
        QString error;
        QVERIFY2(FaceFile::write(face, path, &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.left(2), QByteArray("BM"));
        // In a BMP with the usual 40-byte info header, the bits-per-pixel field is a little-endian
        // 16-bit value at byte 28 (14 for the file header plus 14).
        QCOMPARE(int(quint8(bytes.at(28))) | int(quint8(bytes.at(29))) << 8, 24); // bits a pixel
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("bmp"));
        const QImage back = reader.read();
        QCOMPARE(back.size(), QSize(321, 87));
        // Both sides are converted to RGB32 so the check compares pixels, not the reader's chosen
        // format.
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32), face.convertToFormat(QImage::Format_RGB32));
    }

    void failedWritesLeaveNothing()
    {
        QTemporaryDir dir;
        const QImage face = FaceRenderer::render({QStringLiteral("東京"), {}}, testStyle());
        QString error;
        // A folder that takes no files (even for root: it is a file).
        const QString notAFolder = dir.filePath(QStringLiteral("file"));
        // A plain file stands where the folder should be, so creating a file inside it fails
        // whatever the permissions are.
        QFile plain(notAFolder);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY(!FaceFile::write(face, notAFolder + QStringLiteral("/a.bmp"), &error));
        QVERIFY(error.contains(QStringLiteral("書き込めません")));
        // An existing picture is never left half-replaced: a write that
        // fails part-way (here the process may write no more than 4 KiB a
        // file, as a full disk would stop it) leaves the old bytes and no
        // temporary file.
        const QString existing = dir.filePath(QStringLiteral("old.bmp"));
        QVERIFY(FaceFile::write(face, existing, &error));
        // Reads the old picture once so it can be compared byte for byte after the failed
        // overwrite. It is empty if the read fails.
        const QByteArray before = [&] {
            QFile f(existing);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // With SIGXFSZ ignored, writing past the size limit fails with an error instead of the
        // signal killing the test process.
        const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool written = FaceFile::write(face, existing, &error);
        // The old limit and handler are restored before any QVERIFY, because a failing check
        // returns at once and would leave the process limited to 4 KiB files.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, oldHandler);
        QVERIFY(!written);
        QVERIFY2(error.contains(QStringLiteral("ファイルが大きすぎます")), qPrintable(error));
        QFile after(existing);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
        // Hidden files are listed too, so a temporary file left behind under a dot name would also
        // make the list differ.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"file", "old.bmp"}));
        // A format the editor does not write.
        QVERIFY(!FaceFile::write(face, dir.filePath(QStringLiteral("a.gif")), &error));
        QVERIFY(error.contains(QStringLiteral(".bmp")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("a.gif"))));
    }
};

int main(int argc, char *argv[])
{
    // Text drawing and font lookup need a QGuiApplication, so a plain QTest main is not enough.
    // argc and argv are passed on so single cases can be chosen from the command line.
    QGuiApplication app(argc, argv);
    TestFaceRenderer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_facerenderer.moc"
