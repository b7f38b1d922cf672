// What a picture may be named is one rule: a name the editor stores from
// pasted text or the picture chooser is one the checker takes, and a name
// the checker calls broken is refused on the way in, in the same words.
#include "check/datachecker.h"
#include "editor/editorfixture.h"
#include "editor/tables.h"
#include "signdata/cp932.h"

#include <QtTest>

#include <QImage>
#include <QTemporaryDir>

// sharedRule sends each picture name in three ways (text paste, the picture chooser, and the
// checker reading a data file) and expects the same problem text from each that applies.
class TestPictureNames : public QObject
{
    Q_OBJECT

private slots:
    void sharedRule_data();
    void sharedRule();
};

void TestPictureNames::sharedRule_data()
{
    QTest::addColumn<QString>("stored"); // the name as the table holds it
    QTest::addColumn<QString>("problem"); // empty when it may be stored
    QTest::addColumn<bool>("chosen"); // the chooser can name it (a file below the data folder)
    QTest::addColumn<bool>("inFile"); // a data file can hold it, for the checker

    QTest::newRow("a plain name") << "\\ok.bmp"
                                  << "" << true << true;
    QTest::newRow("in a subfolder") << "\\sub\\ok.bmp"
                                    << "" << true << true;
    QTest::newRow("a double quote")
        << "\\\"q\".bmp"
        << "「\\\"q\".bmp」にダブルクォーテーション(\")があります。表示プログラムでは別の値として読まれます" << true
        << true;
    QTest::newRow("a control character") << QStringLiteral("\\a\u0001b.bmp")
                                         << QStringLiteral("画像「\\a\u0001b.bmp」の名前に制御文字(U+0001)は使えません")
                                         << true << true;
    // No file can be made above the data folder for the chooser, yet a data file can still name
    // it.
    QTest::newRow("a parent folder") << "\\..\\x.bmp"
                                     << "画像「\\..\\x.bmp」はデータフォルダの外を指すか、ファイル名になっていません"
                                     << false << true;
    QTest::newRow("a drive") << "\\C:\\x.bmp"
                             << "画像「\\C:\\x.bmp」はデータフォルダの外を指すか、ファイル名になっていません" << false
                             << true;
    // Data file rows are comma-separated, so no file is written for a comma, nor for characters
    // CP932 cannot encode.
    QTest::newRow("a comma") << "\\a,b.bmp"
                             << "画像「\\a,b.bmp」の名前にコンマ(,)は使えません" << true << false;
    QTest::newRow("outside CP932") << QStringLiteral("\\\U0001F600.bmp")
                                   << QStringLiteral("画像「\\\U0001F600.bmp」の名前に文字「\U0001F600」(U+1F600)は"
                                                     "データファイルに保存できません")
                                   << true << false;
    // Written as 87 82, which reads back as №.
    QTest::newRow("held one way only") << QStringLiteral("\\\uF86F.bmp")
                                       << QStringLiteral("画像「\\\uF86F.bmp」の名前に文字「\uF86F」(U+F86F)は"
                                                         "データファイルに保存できません")
                                       << true << false;
}

void TestPictureNames::sharedRule()
{
    QFETCH(QString, stored);
    QFETCH(QString, problem);
    QFETCH(bool, chosen);
    QFETCH(bool, inFile);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path();
    // Drop the leading backslash and switch separators to get a path below the folder, so
    // \sub\ok.bmp becomes sub/ok.bmp.
    QString relative = stored.mid(1);
    relative.replace(u'\\', u'/');
    // shiro.BMP is written for every row because the file's marker rows name it; the chosen
    // picture is written only where chosen is true.
    QImage face(16, 4, QImage::Format_RGB32);
    face.fill(Qt::white);
    QVERIFY(face.save(dir.filePath("shiro.BMP"), "BMP"));
    if (chosen) {
        QVERIFY(QDir(folder).mkpath(QFileInfo(dir.filePath(relative)).absolutePath()));
        QVERIFY(face.save(dir.filePath(relative), "BMP"));
    }

    // Pasted as text.
    {
        Editor e(makeTable(false, 0, 1));
        e.document.markSaved(dir.filePath("a.madt"), folder);
        e.host.putTextOnClipboard(QStringLiteral("01a\t") + stored);
        e.commands.paste();
        if (problem.isEmpty()) {
            // The pasted face lands at row 1, after the entry already there.
            QCOMPARE(e.table().row(1).image, stored);
            QVERIFY(e.host.notices.isEmpty());
        } else {
            // A refused line adds no row, and the notice carries the header and the line number.
            QCOMPARE(e.table().rowCount(), 3);
            QCOMPARE(e.host.notices, QStringList{QStringLiteral("次の行は貼り付けませんでした。\n1行目：") + problem});
        }
    }

    // Chosen with 画像.
    if (chosen) {
        Editor e(makeTable(false, 0, 1));
        e.document.markSaved(dir.filePath("a.madt"), folder);
        // choices answers the chooser, and setPicture then sets the picture of entry 0.
        e.host.choices = {dir.filePath(relative)};
        e.commands.setPicture();
        QVERIFY(e.host.questions.isEmpty());
        // A refused name leaves the row's previous picture, \d0.bmp, and its notice is the bare
        // problem, with no header or line number.
        QCOMPARE(e.table().row(0).image, problem.isEmpty() ? stored : QStringLiteral("\\d0.bmp"));
        QCOMPARE(e.host.notices, problem.isEmpty() ? QStringList{} : QStringList{problem});
    }

    // Named in a file, checked.
    if (inFile) {
        QByteArray bytes;
        // The file holds a header line, one row naming the picture and two marker rows; encode
        // fails for characters CP932 cannot hold, so those rows skip this part.
        QVERIFY(Cp932::encode(QStringLiteral("ma2,0,0,0,0,0,0,0,39,141,39,0\r\n%1,01a,n,n\r\n"
                                             "\\shiro.BMP,99設定不可,n,n\r\n\\shiro.BMP,99設定不可,n,n\r\n")
                                  .arg(stored),
                              &bytes));
        QFile file(dir.filePath("c.madt"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        const DataChecker::Report report = DataChecker::check(file.fileName());
        QVERIFY(report.readable);
        QStringList errors;
        for (const DataChecker::Problem &p : report.problems) {
            if (!p.warning)
                errors.append(QStringLiteral("%1: %2").arg(p.line).arg(p.message));
        }
        QCOMPARE(errors, problem.isEmpty() ? QStringList{} : QStringList{QStringLiteral("2: ") + problem});
    }
}

QTEST_GUILESS_MAIN(TestPictureNames)
#include "tst_picturenames.moc"
