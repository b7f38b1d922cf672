// Faces through the clipboard: from one document to another in the
// editor's own form, with their pictures offered for copying; as plain text
// to and from a spreadsheet or a text editor.
#include "editor/editorfixture.h"
#include "editor/faceclipboard.h"
#include "editor/tables.h"

#include <QtTest>

#include <QMimeData>
#include <QTemporaryDir>

// Qt Test runs each private slot as one test; a slot ending in _data fills a table whose rows its
// namesake reads with QFETCH, so that slot runs once per row.
class TestFaceClipboard : public QObject
{
    Q_OBJECT

private slots:
    void betweenDocuments_data();
    void betweenDocuments();
    void throughPlainText();
    void plainTextFromOtherPrograms_data();
    void plainTextFromOtherPrograms();
    void ownFormRefusesWhatNoFaceHolds();
    void ownFormRefusesWhatTheFileCannotCarry_data();
    void ownFormRefusesWhatTheFileCannotCarry();
};

namespace {

// Faces with what a round trip must keep: CP932-only characters, a code the
// direction chooser does not know, a conversion item, a picture in a
// subfolder.
QList<SignRow> sampleFaces()
{
    // Fields go picture, name, direction, conversion. betweenDocuments writes only the first two
    // pictures to disk, so \shiro.BMP lies in no folder and is never counted among the pictures
    // offered for copying.
    return {{QStringLiteral("\\01.bmp"), QStringLiteral("01髙島屋～①ｶﾅ"), QStringLiteral("up"), QStringLiteral("n")},
            {QStringLiteral("\\sub\\02.png"), QStringLiteral("02大阪　南"), QStringLiteral("sideways"),
             QStringLiteral("x")},
            {QStringLiteral("\\shiro.BMP"), QStringLiteral("03京都"), QStringLiteral("f"), QStringLiteral("n")}};
}

// Parent folders are made first because fixtures name pictures in subfolders; the seven bytes only
// make the file exist and are no image. Any failure ends the whole run with qFatal instead of
// failing one row.
void writeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("picture") != 7)
        qFatal("cannot write the fixture");
}

} // namespace

// Rows vary where the pasting document keeps its data and the answer to the copy question;
// pictures lists each face's expected picture afterward. Names change only when pictures are
// copied into another folder: the copy lands at that folder's top, so \sub\02.png becomes \02.png.
void TestFaceClipboard::betweenDocuments_data()
{
    QTest::addColumn<QString>("to"); // the pasting document's data folder: other, same, none
    QTest::addColumn<bool>("copy"); // the answer to 画像のコピー
    QTest::addColumn<QStringList>("pictures");

    QTest::newRow("another folder, copied") << "other" << true << QStringList{"\\01.bmp", "\\02.png", "\\shiro.BMP"};
    QTest::newRow("another folder, not copied")
        << "other" << false << QStringList{"\\01.bmp", "\\sub\\02.png", "\\shiro.BMP"};
    QTest::newRow("the same folder") << "same" << true << QStringList{"\\01.bmp", "\\sub\\02.png", "\\shiro.BMP"};
    QTest::newRow("a document never saved")
        << "none" << true << QStringList{"\\01.bmp", "\\sub\\02.png", "\\shiro.BMP"};
}

// Copied in one document and pasted in another, faces arrive as they were;
// their pictures outside the pasting document's data folder are offered for
// copying once for all, and named as they lie there once copied.
void TestFaceClipboard::betweenDocuments()
{
    QFETCH(QString, to);
    QFETCH(bool, copy);
    QFETCH(QStringList, pictures);

    // Both data folders sit in one temporary folder that is removed when dir goes out of scope;
    // second is made empty so copied pictures have a place to land.
    QTemporaryDir dir;
    const QString first = dir.filePath("first");
    const QString second = dir.filePath("second");
    writeFile(first + "/01.bmp");
    writeFile(first + "/sub/02.png");
    QDir().mkpath(second);

    SignTable table = makeTable(false, 0, 1);
    table.insertEntries(Section::Destinations, 1, sampleFaces());
    Editor a(table);
    a.document.markSaved(first + "/a.madt", first);
    // The three faces just inserted after the first entry are selected and copied, and the copy
    // must leave data on a's clipboard.
    a.document.select(EntrySelection::range(1, 3, 1));
    a.commands.copy();
    QVERIFY(a.host.clipboard);

    // b starts with its first entry selected, as the undo below shows, so the pasted faces take
    // positions 1 to 3 after it.
    Editor b(makeTable(true, 1, 2));
    const QString folder = to == "other" ? second : to == "same" ? first : QString();
    // With to == "none", markSaved is skipped, so b has no data folder and nothing is offered for
    // copying.
    if (!folder.isEmpty())
        b.document.markSaved(folder + "/b.madt", folder);
    // release() hands the clipboard's contents to b and leaves a's empty; answers queues the one
    // reply the copy question should get.
    b.host.putOnClipboard(a.host.clipboard.release());
    b.host.answers = {copy};
    b.commands.paste();
    // Exactly one question, for all pictures at once, and only when the folders differ; a
    // never-saved document and the same folder ask nothing.
    QCOMPARE(b.host.questions.size(), to == "other" ? 1 : 0);
    if (to == "other") {
        QCOMPARE(b.host.questions.constFirst().title, QStringLiteral("画像のコピー"));
        // The count in the text is 2: 01.bmp and sub/02.png exist in the first folder, while
        // \shiro.BMP was never written there.
        QVERIFY(b.host.questions.constFirst().text.startsWith(QStringLiteral("2個の画像は")));
        // Copies land at the top of the second folder, even the one from a subfolder, and only
        // when the answer was yes.
        QCOMPARE(QFile::exists(second + "/01.bmp"), copy);
        QCOMPARE(QFile::exists(second + "/02.png"), copy);
    }
    QVERIFY(b.host.notices.isEmpty());
    // The faces land between b's two entries, their names kept character for character.
    QCOMPARE(b.entries(), (QStringList{"d0", "01髙島屋～①ｶﾅ", "02大阪　南", "03京都", "d1", "行先ここまで"}));
    const QList<SignRow> faces = sampleFaces();
    for (int i = 0; i < 3; ++i) {
        // rowOf turns a position in the list into a table row, so each pasted face is read from
        // the table itself.
        const SignRow &row = b.table().row(b.document.rowOf(1 + i));
        QCOMPARE(row.name, faces.at(i).name);
        QCOMPARE(row.direction, faces.at(i).direction);
        QCOMPARE(row.conversion, faces.at(i).conversion);
        QCOMPARE(row.image, pictures.at(i));
    }
    // There are now five destinations (d0, three faces, d1), so the last destination index is 4;
    // the types index is untouched.
    QCOMPARE(b.table().lastDestinationIndex(), 4);
    QCOMPARE(b.table().lastTypeIndex(), 0);
    // One step, the pasted faces selected.
    QCOMPARE(b.highlights(), (QList<int>{1, 2, 3}));
    // The paste is one history step: a single undo gives back a table equal to a fresh
    // makeTable(true, 1, 2) and puts the selection back on entry 0.
    QCOMPARE(b.document.history().count(), 1);
    b.document.history().undo();
    QCOMPARE(b.table(), makeTable(true, 1, 2));
    QCOMPARE(b.highlights(), QList<int>{0});
}

// As text, one face a line: the picture as stored and the direction as the
// chooser shows it, back to the same faces.
void TestFaceClipboard::throughPlainText()
{
    // "sideways" has no label and comes back refused, so the round trip uses a known code here.
    QList<SignRow> faces = sampleFaces();
    faces[1].direction = QStringLiteral("down"); // a code the chooser shows
    // Each face becomes one line: name, picture as stored and direction label, separated by tabs
    // and ending in LF. Conversion is not written, so only those three fields are compared after
    // decoding. For example, up, down and f come out as 上り, 下り and 上下.
    const QString text = FaceClipboard::plainText(faces);
    QCOMPARE(text,
             QStringLiteral("01髙島屋～①ｶﾅ\t\\01.bmp\t上り\n02大阪　南\t\\sub\\02.png\t下り\n"
                            "03京都\t\\shiro.BMP\t上下\n"));
    QMimeData data;
    data.setText(text);
    // Plain text decodes to faces with ownForm false, against the data folder given.
    const std::optional<FaceClipboard::Pasted> pasted = FaceClipboard::decode(&data, QStringLiteral("/data"));
    QVERIFY(pasted);
    QVERIFY(!pasted->ownForm);
    QVERIFY(pasted->refused.isEmpty());
    QCOMPARE(pasted->faces.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(pasted->faces.at(i).name, faces.at(i).name);
        QCOMPARE(pasted->faces.at(i).image, faces.at(i).image);
        QCOMPARE(pasted->faces.at(i).direction, faces.at(i).direction);
    }
    // A code the chooser does not know goes as it is, and comes back refused.
    QCOMPARE(FaceClipboard::plainText({sampleFaces().at(1)}), QStringLiteral("02大阪　南\t\\sub\\02.png\tsideways\n"));
}

void TestFaceClipboard::plainTextFromOtherPrograms_data()
{
    QTest::addColumn<QString>("text"); // DATA stands for the data folder
    QTest::addColumn<QStringList>("faces"); // name|picture|direction
    QTest::addColumn<QString>("notice"); // empty for none

    // Every notice starts with this header line; each refused line follows as its line number plus
    // a reason, joined by LF.
    const QString refused = QStringLiteral("次の行は貼り付けませんでした。\n");
    const QString outside = QStringLiteral("画像「%1」はデータフォルダの外を指すか、ファイル名になっていません");

    // An empty picture field falls back to \shiro.BMP, and labels turn into codes: 上り becomes up
    // and 下り becomes down. CR LF ends lines as well as LF does.
    QTest::newRow("a spreadsheet's rows, CR LF") << "01東京\t\\01.bmp\t上り\r\n02大阪\t\t下り\r\n"
                                                 << QStringList{"01東京|\\01.bmp|up", "02大阪|\\shiro.BMP|down"} << "";
    QTest::newRow("a spreadsheet's column, CR LF") << "01東京\r\n02大阪\r\n"
                                                   << QStringList{"01東京|\\shiro.BMP|n", "02大阪|\\shiro.BMP|n"} << "";
    // The last line needs no line end to count.
    QTest::newRow("names only, a text editor's lines")
        << "01東京\n02大阪" << QStringList{"01東京|\\shiro.BMP|n", "02大阪|\\shiro.BMP|n"} << "";
    QTest::newRow("old Mac line ends") << "01a\r02b\r" << QStringList{"01a|\\shiro.BMP|n", "02b|\\shiro.BMP|n"} << "";
    // Relative pictures gain a leading backslash and backslash separators, whichever separator
    // they were written with.
    QTest::newRow("pictures without the backslash, in a folder")
        << "01a\t01.png\n02b\tpics/02.png\n03c\t\\pics\\03.png"
        << QStringList{"01a|\\01.png|n", "02b|\\pics\\02.png|n", "03c|\\pics\\03.png|n"} << "";
    QTest::newRow("current folder parts and doubled separators")
        << "01a\t.\\y.bmp\n02b\t./y.bmp\n03c\tsub/./y.bmp\n04d\tsub//y.bmp"
        << QStringList{"01a|\\y.bmp|n", "02b|\\y.bmp|n", "03c|\\sub\\y.bmp|n", "04d|\\sub\\y.bmp|n"} << "";
    // An absolute path under the data folder is stored relative to it; pics/01.bmp exists there
    // and new.bmp does not, and both are taken.
    QTest::newRow("a path of this system inside the data folder, there or not")
        << "01a\tDATA/pics/01.bmp\n02b\tDATA/new.bmp" << QStringList{"01a|\\pics\\01.bmp|n", "02b|\\new.bmp|n"} << "";
    // Parent steps, drives, home, server paths and other absolute paths are each refused on their
    // own line; with no line left, nothing is pasted.
    QTest::newRow("places outside the data folder")
        << "01a\t/tmp/x/outside.bmp\n02b\tC:\\pics\\a.bmp\n03c\t..\\a.png\n04d\tpics/../../a.png\n05e\t~/x.bmp\n"
           "06f\t\\\\server\\a.bmp"
        << QStringList{}
        << refused
            + QStringList{"1行目：" + outside.arg("/tmp/x/outside.bmp"),
                          "2行目：" + outside.arg("C:\\pics\\a.bmp"),
                          "3行目：" + outside.arg("..\\a.png"),
                          "4行目：" + outside.arg("pics/../../a.png"),
                          "5行目：" + outside.arg("~/x.bmp"),
                          "6行目：" + outside.arg("\\\\server\\a.bmp")}
                  .join(u'\n');
    QTest::newRow("pictures the checker calls broken")
        << QStringLiteral("01a\t\"q\".bmp\n02b\ta,b.bmp\n03c\ta\u0001b.bmp\n04d\t\U0001F600.bmp\n05e\t\uF86F.bmp")
        << QStringList{}
        << refused
            + QStringList{QStringLiteral("1行目：「\"q\".bmp」にダブルクォーテーション(\")があります。"
                                         "表示プログラムでは別の値として読まれます"),
                          QStringLiteral("2行目：画像「a,b.bmp」の名前にコンマ(,)は使えません"),
                          QStringLiteral("3行目：画像「a\u0001b.bmp」の名前に制御文字(U+0001)は使えません"),
                          QStringLiteral("4行目：画像「\U0001F600.bmp」の名前に文字「\U0001F600」(U+1F600)は"
                                         "データファイルに保存できません"),
                          QStringLiteral("5行目：画像「\uF86F.bmp」の名前に文字「\uF86F」(U+F86F)は"
                                         "データファイルに保存できません")}
                  .join(u'\n');
    // A blank is a space or an ideographic space at either end of a name, picture or direction; a
    // picture field of one space is refused rather than taken as empty.
    QTest::newRow("blanks at a field's ends")
        << QStringLiteral("01a\t  sp.bmp  \n02b\t\t up\n03c\t　x.bmp\n04d\t \n05e \t\\e.bmp") << QStringList{}
        << refused
            + QStringList{"1行目：画像の最初と最後に空白や制御文字は使えません",
                          "2行目：方向の最初と最後に空白や制御文字は使えません",
                          "3行目：画像の最初と最後に空白や制御文字は使えません",
                          "4行目：画像の最初と最後に空白や制御文字は使えません",
                          "5行目：名前の最初と最後に空白や制御文字は使えません"}
                  .join(u'\n');
    QTest::newRow("direction codes in any case")
        << "01a\t\tout\n02b\t\tF\n03c\t\tUP\n04d\t\tUp\n05e\t\tDown"
        << QStringList{"01a|\\shiro.BMP|out", "02b|\\shiro.BMP|f", "03c|\\shiro.BMP|up", "04d|\\shiro.BMP|up",
                       "05e|\\shiro.BMP|down"}
        << "";
    // Worked through: the first line holds only empty fields and is skipped, yet still counted.
    // The second reads 回送 as out and loses "more" with a note. The third's empty extra fields go
    // unmentioned. The fourth loses x and y with a note. The fifth is refused for its comma.
    // Refusals come first, then an empty line, then the notes.
    QTest::newRow("more than three fields")
        << "\t\t\n01a\t\t回送\tmore\n02b\ta.bmp\tup\t\t\n03c\t\t\tx\ty\n04d,\t\t\tmore"
        << QStringList{"01a|\\shiro.BMP|out", "02b|\\a.bmp|up", "03c|\\shiro.BMP|n"}
        << refused
            + "5行目：名前にコンマ(,)は使えません\n\n2行目：4つめからの項目は使いませんでした\n"
              "4行目：4つめからの項目は使いませんでした";
    // The wave dash U+301C is stored as the fullwidth tilde U+FF5E in names and pictures alike,
    // while characters held only in CP932, such as ①, pass unchanged.
    QTest::newRow("CP932-only characters and JIS forms")
        << QStringLiteral("00髙島屋～①ｶﾅ\t\\①.bmp\n01東京〜新宿\t東京〜新宿.bmp")
        << QStringList{"00髙島屋～①ｶﾅ|\\①.bmp|n", "01東京～新宿|\\東京～新宿.bmp|n"} << "";
    // Only 02ok survives: a comma, the marker 設定不可 after two characters, and characters CP932
    // cannot hold each get their line refused.
    QTest::newRow("names the file cannot carry")
        << QStringLiteral("01a,b\n02ok\n99設定不可\n03駅\U0001F600\n04\uF86F") << QStringList{"02ok|\\shiro.BMP|n"}
        << refused
            + QStringList{"1行目：名前にコンマ(,)は使えません",
                          "3行目：「設定不可」だけの名前や、2文字のあとに「設定不可」が続く名前は、"
                          "区切りの印になるので使えません",
                          QStringLiteral("4行目：名前に文字「\U0001F600」(U+1F600)はデータファイルに保存できません"),
                          QStringLiteral("5行目：名前に文字「\uF86F」(U+F86F)はデータファイルに保存できません")}
                  .join(u'\n');
    // Unknown directions are refused with the list of accepted labels, and upward is refused even
    // though it starts with up.
    QTest::newRow("an unknown direction") << "01a\t\t右\n02b\t\tupward" << QStringList{}
                                          << refused
            + "1行目：方向「右」はありません（設定なし、回送、上り、下り、上下のどれかです）\n"
              "2行目：方向「upward」はありません（設定なし、回送、上り、下り、上下のどれかです）";
}

// Each non-empty line of text is a face, judged as the checker judges a
// file: what cannot be one is told with its line in one notice after the
// paste, and so are fields beyond the third; the rest is taken.
void TestFaceClipboard::plainTextFromOtherPrograms()
{
    QFETCH(QString, text);
    QFETCH(QStringList, faces);
    QFETCH(QString, notice);

    // Only pics/01.bmp is written, so the DATA row can show one path that exists and one that does
    // not.
    QTemporaryDir dir;
    const QString folder = dir.filePath("data");
    writeFile(folder + "/pics/01.bmp");
    Editor e(makeTable(false, 0, 1));
    e.document.markSaved(folder + "/a.madt", folder);
    // replace() rewrites text in place, putting this run's real folder where DATA stands.
    e.host.putTextOnClipboard(text.replace("DATA", folder));
    // Pasting is offered for every row, even one whose lines are all refused.
    QVERIFY(e.commands.canPaste());
    e.commands.paste();

    QStringList got;
    // Position 0 holds the entry that was already there; the pasted faces follow it, and the walk
    // stops at the first position that is not an entry.
    for (int position = 1; e.document.isEntry(position); ++position) {
        const SignRow &face = e.table().row(e.document.rowOf(position));
        got.append(face.name + u'|' + face.image + u'|' + face.direction);
        // Text carries no conversion, so every face pasted from it gets n.
        QCOMPARE(face.conversion, QStringLiteral("n"));
    }
    QCOMPARE(got, faces);
    // All refusals and notes arrive as one notice, or there is none.
    QCOMPARE(e.host.notices, notice.isEmpty() ? QStringList{} : QStringList{notice});
    // Text never leads to the copy question.
    QVERIFY(e.host.questions.isEmpty());
}

// The editor's own form from elsewhere is checked as a typed name is: what
// a name cannot hold (a tab, which would end it as text) is refused.
void TestFaceClipboard::ownFormRefusesWhatNoFaceHolds()
{
    // A tab would end the name as text, and 03設定不可 is the marker, so the first and third faces
    // should be refused.
    QList<SignRow> faces = sampleFaces();
    faces[0].name = QStringLiteral("01a\tb");
    faces[2].name = QStringLiteral("03設定不可");
    // This is an own-form round trip, encoded and decoded with the same data folder, which comes
    // back as dataFolder.
    std::unique_ptr<QMimeData> data(FaceClipboard::encode(faces, QStringLiteral("/data")));
    const std::optional<FaceClipboard::Pasted> pasted = FaceClipboard::decode(data.get(), QStringLiteral("/data"));
    QVERIFY(pasted && pasted->ownForm);
    QCOMPARE(pasted->dataFolder, QStringLiteral("/data"));
    QCOMPARE(pasted->faces.size(), 1);
    QCOMPARE(pasted->faces.constFirst().name, faces.at(1).name);
    QCOMPARE(pasted->refused.size(), 2);
    // Refusals name the face's place among the copied faces, counted from 1.
    QCOMPARE(pasted->refused.constFirst(), QStringLiteral("1行目：名前にタブは使えません"));
    // Nothing to paste: neither form.
    QMimeData empty;
    // Empty data offers nothing to paste, and text made only of blank lines offers nothing either.
    QVERIFY(!FaceClipboard::canDecode(&empty));
    QVERIFY(!FaceClipboard::decode(&empty, QStringLiteral("/data")));
    empty.setText(QStringLiteral("\n \n"));
    QVERIFY(!FaceClipboard::canDecode(&empty));
}

void TestFaceClipboard::ownFormRefusesWhatTheFileCannotCarry_data()
{
    QTest::addColumn<int>("field"); // 0 picture, 1 direction, 2 conversion
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");

    // In the own form, the reason carries no field name, unlike the messages for pasted text.
    const QString comma = QStringLiteral("コンマ(,)は使えません");
    const QString emoji = QStringLiteral("文字「\U0001F600」(U+1F600)はデータファイルに保存できません");
    QTest::newRow("a comma in the picture") << 0 << "\\a,b.bmp" << comma;
    QTest::newRow("outside CP932 in the picture") << 0 << QStringLiteral("\\\U0001F600.bmp") << emoji;
    QTest::newRow("a comma in the direction") << 1 << "up,down" << comma;
    QTest::newRow("outside CP932 in the direction") << 1 << QStringLiteral("\U0001F600") << emoji;
    QTest::newRow("a comma in the conversion") << 2 << "n,x" << comma;
    QTest::newRow("outside CP932 in the conversion") << 2 << QStringLiteral("x\U0001F600") << emoji;
    // U+F86F encodes but reads back as another character, so it is refused like the others.
    QTest::newRow("held one way only, in the conversion")
        << 2 << QStringLiteral("\uF86F") << QStringLiteral("文字「\uF86F」(U+F86F)はデータファイルに保存できません");
}

// Faces from another editor's own form are pasted as they are, but an item
// the file could not carry would make the document unsavable: that face is
// refused, with its place among the faces.
void TestFaceClipboard::ownFormRefusesWhatTheFileCannotCarry()
{
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(QString, reason);

    QList<SignRow> faces = sampleFaces();
    // A pointer-to-member array lets the row's field number pick which field of the second face is
    // spoiled.
    QString SignRow::*const fields[] = {&SignRow::image, &SignRow::direction, &SignRow::conversion};
    faces[1].*fields[field] = value;
    std::unique_ptr<QMimeData> data(FaceClipboard::encode(faces, QStringLiteral("/data")));
    const std::optional<FaceClipboard::Pasted> pasted = FaceClipboard::decode(data.get(), QStringLiteral("/data"));
    QVERIFY(pasted && pasted->ownForm);
    // There is exactly one refusal, numbered 2 for the second face, and the first and third faces
    // pass in their order.
    QCOMPARE(pasted->refused, QStringList{QStringLiteral("2行目：") + reason});
    QCOMPARE(pasted->faces.size(), 2);
    QCOMPARE(pasted->faces.at(0).name, faces.at(0).name);
    QCOMPARE(pasted->faces.at(1).name, faces.at(2).name);
}

// QTEST_APPLESS_MAIN runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestFaceClipboard)
#include "tst_faceclipboard.moc"
