/*
 * Tests the dialog and commands that draw sign faces as BMP pictures into the folder of the open
 * file. Each test gets a fresh temporary folder and a sign file written there from a split table,
 * opened in a new MainWindow with a FakeHost. The host's queued answers and colours stand in for
 * the user, and its recorded questions and notices are what the tests read back. Single faces go
 * through makum and the dialog's sakusei button, missing faces through matomem or makeMissing. The
 * tests check the files written, the table's image cells, and that undo takes a change back as one
 * step.
 */
#include "editor/editcommands.h"
#include "editor/tables.h"
#include "faces/facefonts.h"
#include "faces/facerenderer.h"
#include "host/fakehost.h"
#include "signdata/madtfile.h"
#include "windows/facemakerdialog.h"
#include "windows/filecommands.h"
#include "windows/mainwindow.h"

#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file never matches expected
// content.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Aborts the whole run if a fixture cannot be written in full, since every later check would rest
// on it.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
}

// A plain grey fill, so a picture left untouched reads gray at its corner while a redrawn one does
// not.
void writePicture(const QString &path, const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    if (!picture.save(path, "BMP"))
        qFatal("cannot write the fixture picture");
}

// Reads the bits-per-pixel field of a BMP header, a little-endian 16-bit value at byte offset 28.
// A file shorter than 30 bytes, such as the short text files some tests write, gives 0.
int bitsPerPixel(const QString &path)
{
    const QByteArray bytes = readBytes(path);
    return bytes.size() > 29 ? int(quint8(bytes.at(28))) | int(quint8(bytes.at(29))) << 8 : 0;
}

} // namespace

// The split sign every test starts from: types 01普通 and 02快速 have
// pictures of 200×60, 03急行's is missing; destinations 01東京 and 02品川
// have pictures of 400×120, 03横浜 names the blank template (missing too),
// 04大船's is missing.
class TestFaceMaker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void defaultsForTheSelectedEntry();
    void makesTheFaceAsOneStep();
    void replacingAsks_data();
    void replacingAsks();
    void replacesTheFileWhateverItsCase();
    void replacingNeverNamesTheFaceItself();
    void textOfTheGroundsColourAsks();
    void longNameFitsTheWindowAndAFileName();
    void nothingWithoutDataFolder();
    void neverForAnEndMarker();
    void styleIsKeptForTheNextFace();
    void makesAllMissingFaces();
    void makingAllAsksOnceBeforeReplacing();
    void makingAllDrawsEachFileOnce();
    void stoppingKeepsWhatWasMade();
    void makesEachSelectedFace();
    void latinSecondLine();

private:
    template<typename T>
    T *find(const char *name) const
    {
        return m_window->findChild<T *>(QLatin1String(name));
    }
    QAction *action(const char *name) const { return find<QAction>(name); }
    FaceMakerDialog *dialog() const { return m_window->findChild<FaceMakerDialog *>(); }
    void selectEntry(Section section, int index);
    QString picture(const char *name) const { return m_dir->filePath(QString::fromUtf8(name)); }
    QString imageOf(int row) const { return m_window->document().table().row(row).image; }

    QTemporaryDir *m_dir = nullptr;
    FakeHost *m_host = nullptr;
    MainWindow *m_window = nullptr;
};

void TestFaceMaker::initTestCase()
{
    // Made faces are compared pixel for pixel with rendered ones, so the run requires the
    // preferred font to be installed.
    QVERIFY2(FaceFonts::isInstalled(QString::fromLatin1(FaceFonts::preferredFamily)),
             "the tests draw in Noto Sans CJK JP (fonts-noto-cjk)");
}

void TestFaceMaker::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // The names array fills rows 0 to 2 and 4 to 7 and leaves row 3 as it comes. Row 6 alone gets
    // shiro.BMP, and pictures are written only for t0, t1, d0 and d1, so t2, d3 and shiro.BMP stay
    // missing.
    SignTable table = makeTable(true, 3, 4);
    const char *names[] = {"01普通", "02快速", "03急行", nullptr, "01東京", "02品川", "03横浜", "04大船"};
    for (int row = 0; row < 8; ++row) {
        if (names[row])
            table.setRowField(row, &SignRow::name, QString::fromUtf8(names[row]));
    }
    table.setRowField(6, &SignRow::image, QStringLiteral("\\shiro.BMP"));
    writePicture(m_dir->filePath("t0.bmp"), QSize(200, 60));
    writePicture(m_dir->filePath("t1.bmp"), QSize(200, 60));
    writePicture(m_dir->filePath("d0.bmp"), QSize(400, 120));
    writePicture(m_dir->filePath("d1.bmp"), QSize(400, 120));
    QString error;
    QVERIFY(MadtFile::write(m_dir->filePath("sign.madt"), table, &error));

    m_host = new FakeHost;
    m_window = new MainWindow(*m_host);
    m_window->show();
    m_window->fileCommands().openFile(m_dir->filePath("sign.madt"));
    // Makes sure the file reads back as written, so any later difference comes from the commands
    // under test.
    QCOMPARE(m_window->document().table(), table);
}

void TestFaceMaker::cleanup()
{
    // The window goes before the host it was given, and the folder last.
    delete m_window;
    delete m_host;
    delete m_dir;
}

// The index counts entries within the shown section, not table rows; tests use rowOf to turn it
// back into a row.
void TestFaceMaker::selectEntry(Section section, int index)
{
    m_window->document().showSection(section);
    QCOMPARE(m_window->document().section(), section);
    m_window->document().select(EntrySelection::one(index));
}

void TestFaceMaker::defaultsForTheSelectedEntry()
{
    selectEntry(Section::Types, 1);
    action("makum")->trigger();
    QVERIFY(dialog() && dialog()->isVisible());
    // The offered text is the entry name without its two leading digits: 02快速 gives 快速.
    QCOMPARE(find<QLineEdit>("mojiT")->text(), QStringLiteral("快速"));
    QCOMPARE(find<QLineEdit>("eijiT")->text(), QString());
    QCOMPARE(find<QComboBox>("shotaiC")->currentText(), QString::fromLatin1(FaceFonts::preferredFamily));
    QVERIFY(find<QCheckBox>("futoC")->isChecked());
    // The size most common among the section's pictures.
    QCOMPARE(dialog()->faceStyle().size, QSize(200, 60));
    // The preview is already drawn at that size before anything is made.
    QCOMPARE(dialog()->previewPicture().size(), QSize(200, 60));
    // modoru closes the dialog without making anything. The next trigger then shows the new
    // entry's text and its own section's size.
    find<QPushButton>("modoru")->click();
    QVERIFY(!dialog()->isVisible());

    selectEntry(Section::Destinations, 3);
    action("makum")->trigger();
    QCOMPARE(find<QLineEdit>("mojiT")->text(), QStringLiteral("大船"));
    QCOMPARE(dialog()->faceStyle().size, QSize(400, 120));
}

void TestFaceMaker::makesTheFaceAsOneStep()
{
    selectEntry(Section::Destinations, 3);
    action("makum")->trigger();
    find<QLineEdit>("eijiT")->setText(QStringLiteral("Ofuna"));
    // The width moves from the section's 400 while the height stays at 120, as the made file
    // shows.
    find<QSpinBox>("habaS")->setValue(480);
    // Taken before sakusei, to prove that the file is the very picture the preview showed.
    const QImage preview = dialog()->previewPicture();
    find<QPushButton>("sakusei")->click();
    QVERIFY(!dialog()->isVisible());
    QCOMPARE(m_host->notices, QStringList());

    const QString made = picture("04大船.bmp");
    // Written as a 24-bit BMP.
    QCOMPARE(bitsPerPixel(made), 24);
    const QImage face = QImage(made).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(face.size(), QSize(480, 120));
    QCOMPARE(face, preview.convertToFormat(QImage::Format_RGB32)); // what the preview showed
    // rowOf maps destination index 3 to the table row whose image cell is read.
    const int row = m_window->document().rowOf(3);
    QCOMPARE(imageOf(row), QStringLiteral("\\04大船.bmp"));
    QVERIFY(m_window->document().isModified());

    // One step; the picture file stays when it is undone.
    action("undom")->trigger();
    QCOMPARE(imageOf(row), QStringLiteral("\\d3.bmp"));
    // With no edit before it, undo returns the document to unmodified.
    QVERIFY(!m_window->document().isModified());
    QVERIFY(QFile::exists(made));
    action("redom")->trigger();
    QCOMPARE(imageOf(row), QStringLiteral("\\04大船.bmp"));
}

void TestFaceMaker::replacingAsks_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("no keeps the file") << false;
    QTest::newRow("yes replaces it") << true;
}

void TestFaceMaker::replacingAsks()
{
    QFETCH(bool, answer);
    const QString existing = picture("04大船.bmp");
    writeBytes(existing, "not replaced");
    // 02品川 shows that file too: the question says so.
    m_window->document().push(new ChangeRowItems(m_window->document(), QStringLiteral("画像の変更"),
                                                 m_window->document().rowOf(1), &SignRow::image,
                                                 QStringLiteral("\\04大船.BMP")));
    // Empties the history after setting up 02品川, so the later check that a declined replacement
    // leaves the document unmodified concerns the face alone.
    m_window->document().history().clear();
    selectEntry(Section::Destinations, 3);
    action("makum")->trigger();
    // The answer is queued before the click, because the question is asked while the click is
    // handled.
    m_host->answers.push_back(answer);
    find<QPushButton>("sakusei")->click();
    QCOMPARE(m_host->questions.size(), 1);
    QCOMPARE(m_host->questions.constFirst().title, QStringLiteral("幕画像の作成"));
    // The question ends by naming 02品川, whose image cell names the same file in another letter
    // case.
    QVERIFY2(m_host->questions.constFirst().text.endsWith(
                 QStringLiteral("「02品川」もこの画像を使っています。置き換えると、その幕の画像も変わります。")),
             qPrintable(m_host->questions.constFirst().text));
    // The question offers No as its preset answer.
    QCOMPARE(m_host->questions.constFirst().preset, Host::Preset::No);
    const int row = m_window->document().rowOf(3);
    if (answer) {
        QCOMPARE(bitsPerPixel(existing), 24);
        QCOMPARE(imageOf(row), QStringLiteral("\\04大船.bmp"));
        QVERIFY(!dialog()->isVisible());
    } else {
        QCOMPARE(readBytes(existing), QByteArray("not replaced"));
        QCOMPARE(imageOf(row), QStringLiteral("\\d3.bmp"));
        QVERIFY(!m_window->document().isModified());
        QVERIFY(dialog()->isVisible()); // the user may choose again
    }
}

void TestFaceMaker::replacesTheFileWhateverItsCase()
{
    // Windows would not tell the two apart: the one there is replaced and
    // named as it is, never a second made beside it.
    writeBytes(picture("04大船.BMP"), "old");
    selectEntry(Section::Destinations, 3);
    action("makum")->trigger();
    m_host->answers.push_back(true);
    find<QPushButton>("sakusei")->click();
    QCOMPARE(m_host->questions.size(), 1);
    // Replaced in place under its upper-case name.
    QCOMPARE(bitsPerPixel(picture("04大船.BMP")), 24);
    QVERIFY(!QDir(m_dir->path()).entryList(QDir::Files).contains(QStringLiteral("04大船.bmp")));
    // The image cell takes the case of the file that was already there.
    QCOMPARE(imageOf(m_window->document().rowOf(3)), QStringLiteral("\\04大船.BMP"));
}

// A type face of the same name shows the picture too: the question names
// no face of the name being made.
void TestFaceMaker::replacingNeverNamesTheFaceItself()
{
    writeBytes(picture("04大船.bmp"), "old");
    Document &document = m_window->document();
    // Row 2, a type entry, gets the same name and image as the face about to be made.
    document.push(
        new ChangeRowItems(document, QStringLiteral("名前の変更"), 2, &SignRow::name, QStringLiteral("04大船")));
    document.push(
        new ChangeRowItems(document, QStringLiteral("画像の変更"), 2, &SignRow::image, QStringLiteral("\\04大船.bmp")));
    selectEntry(Section::Destinations, 3);
    action("makum")->trigger();
    m_host->answers.push_back(false);
    find<QPushButton>("sakusei")->click();
    QCOMPARE(m_host->questions.size(), 1);
    // Only the plain replace question, with no sentence about other entries, although row 2 shows
    // that file.
    QCOMPARE(m_host->questions.constFirst().text, QStringLiteral("「04大船.bmp」はすでにあります。置き換えますか？"));
}

// Text of the ground's colour cannot be seen: asked first, No makes nothing.
void TestFaceMaker::textOfTheGroundsColourAsks()
{
    selectEntry(Section::Destinations, 3);
    action("makum")->trigger();
    // The chooser returns black, the same as the default ground, so hidesText turns true.
    m_host->colours.push_back(QStringLiteral("#000000"));
    find<QPushButton>("mojiiroB")->click();
    QVERIFY(dialog()->faceStyle().hidesText());
    const QString question = QStringLiteral("文字の色と背景の色が同じなので、文字が見えません。このまま作りますか？");
    // No comes first: nothing is written and the dialog stays open for another try.
    m_host->answers.push_back(false);
    find<QPushButton>("sakusei")->click();
    QCOMPARE(m_host->questions.size(), 1);
    QCOMPARE(m_host->questions.constFirst().text, question);
    QCOMPARE(m_host->questions.constFirst().title, QStringLiteral("幕画像の作成"));
    QCOMPARE(m_host->questions.constFirst().preset, Host::Preset::No);
    QVERIFY(!QFile::exists(picture("04大船.bmp")));
    QVERIFY(dialog()->isVisible());
    m_host->answers.push_back(true);
    find<QPushButton>("sakusei")->click();
    QVERIFY(QFile::exists(picture("04大船.bmp")));

    // The look is kept: making all missing faces asks the same.
    const QStringList before = QDir(m_dir->path()).entryList(QDir::Files);
    m_host->questions.clear();
    action("matomem")->trigger();
    QCOMPARE(m_host->questions.size(), 1);
    QCOMPARE(m_host->questions.constFirst().text, question);
    QCOMPARE(m_host->questions.constFirst().title, QStringLiteral("画像のない幕をまとめて作成"));
    // The batch was declined too, so the folder holds no new file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), before);
}

// A name of 120 kanji: the window stays on the screen, and the picture is
// made under a file name cut to what a file name may hold.
void TestFaceMaker::longNameFitsTheWindowAndAFileName()
{
    selectEntry(Section::Destinations, 0);
    // Measures the dialog's preferred width with an ordinary name, to compare with it once the
    // name is long.
    const int width = [this] {
        action("makum")->trigger();
        const int shown = dialog()->sizeHint().width();
        find<QPushButton>("modoru")->click();
        return shown;
    }();
    // Two digits followed by 120 copies of one kanji.
    const QString longName = QStringLiteral("01") + QString(120, QChar(0x99c5)); // 駅…
    find<QLineEdit>("komeH")->setText(longName);
    find<QPushButton>("komeK")->click();
    QCOMPARE(m_window->document().table().row(m_window->document().rowOf(0)).name, longName);
    action("makum")->trigger();
    QCOMPARE(dialog()->sizeHint().width(), width);
    // The offered text drops the two leading digits, as it does for shorter names.
    QCOMPARE(find<QLineEdit>("mojiT")->text(), longName.mid(2));
    find<QPushButton>("sakusei")->click();
    QCOMPARE(m_host->notices, QStringList());
    // The file name keeps the first 68 characters of the name, the 2 digits and 66 kanji, then
    // adds .bmp.
    const QString file = longName.left(2 + 66) + QStringLiteral(".bmp");
    QCOMPARE(bitsPerPixel(m_dir->filePath(file)), 24);
    QCOMPARE(imageOf(m_window->document().rowOf(0)), QStringLiteral("\\") + file);
}

void TestFaceMaker::nothingWithoutDataFolder()
{
    const SignTable table = m_window->document().table();
    // Puts back the same table with empty strings, which leaves the document in a state where both
    // commands only tell the user to save first.
    m_window->document().replace(table, Section::Destinations, QString(), QString(), {});
    const QStringList before = QDir(m_dir->path()).entryList(QDir::Files);
    // Each command must show exactly one notice and write nothing.
    for (const char *name : {"makum", "matomem"}) {
        m_host->notices.clear();
        action(name)->trigger();
        QCOMPARE(m_host->notices.size(), 1);
        QVERIFY(m_host->notices.constFirst().contains(QStringLiteral("先にデータを保存してください")));
    }
    QVERIFY(!dialog() || !dialog()->isVisible());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), before);
    QCOMPARE(m_window->document().table(), table);
}

void TestFaceMaker::neverForAnEndMarker()
{
    selectEntry(Section::Destinations, 4); // the end marker
    QVERIFY(!m_window->faceCommands().canMakeFace());
    // makeFace refuses as well, so the guard does not depend on the menu alone.
    QVERIFY(!m_window->faceCommands().makeFace({QStringLiteral("x"), {}}, m_window->faceCommands().style()));
    // No picture named after the marker is written.
    QCOMPARE(QDir(m_dir->path()).entryList({"*設定不可*"}, QDir::Files), QStringList());
    QMenu *editMenu = find<QMenu>("edm");
    // Enabled states are refreshed when the menu is about to show, so the signal is emitted by
    // hand before they are read.
    emit editMenu->aboutToShow();
    QVERIFY(!action("makum")->isEnabled());
    action("makum")->trigger();
    QVERIFY(!dialog() || !dialog()->isVisible());
    selectEntry(Section::Destinations, 0);
    emit editMenu->aboutToShow();
    QVERIFY(action("makum")->isEnabled());
}

void TestFaceMaker::styleIsKeptForTheNextFace()
{
    selectEntry(Section::Destinations, 0);
    action("makum")->trigger();
    auto *presets = find<QComboBox>("iroC");
    QCOMPARE(presets->currentIndex(), 0); // white on black
    m_host->colours.push_back(QStringLiteral("#123456"));
    find<QPushButton>("haikeiB")->click();
    // The host records the title of each colour chooser it was asked to show.
    QCOMPARE(m_host->colourTitles, QStringList{QStringLiteral("背景の色")});
    // A colour outside the presets moves the preset box to its other-colour entry.
    QCOMPARE(presets->currentText(), QStringLiteral("ほかの色"));
    QCOMPARE(dialog()->previewPicture().pixelColor(0, 0), QColor("#123456"));
    find<QCheckBox>("futoC")->setChecked(false);
    // A cancelled chooser changes nothing.
    find<QPushButton>("mojiiroB")->click();
    QCOMPARE(dialog()->faceStyle().foreground, QColor(255, 255, 255));
    find<QPushButton>("modoru")->click();

    // A new dialog for another entry keeps the ground colour and the unticked bold box, but takes
    // its text from that entry.
    selectEntry(Section::Destinations, 1);
    action("makum")->trigger();
    QCOMPARE(dialog()->faceStyle().background, QColor("#123456"));
    QVERIFY(!find<QCheckBox>("futoC")->isChecked());
    QCOMPARE(find<QLineEdit>("mojiT")->text(), QStringLiteral("品川"));
    // A preset sets both colours.
    const int orange = presets->findText(QStringLiteral("橙地に黒文字"));
    QVERIFY(orange >= 0);
    presets->setCurrentIndex(orange);
    // setCurrentIndex alone does not emit activated, which is the signal for a user's pick, so it
    // is emitted by hand.
    emit presets->activated(orange);
    QCOMPARE(dialog()->faceStyle().foreground, QColor(0, 0, 0));
    // The preset's ground colour shows at the preview's corner.
    QCOMPARE(dialog()->previewPicture().pixelColor(0, 0), QColor(0xf0, 0x83, 0x00));
}

void TestFaceMaker::makesAllMissingFaces()
{
    // Row 6 is 03横浜, whose image cell names the blank template shiro.BMP.
    const int shiroRow = 6;
    action("matomem")->trigger();
    // No file stands in the way, so nothing is asked. One notice counts the three faces (t2, 03横浜,
    // d3) and the blank.
    QCOMPARE(m_host->questions.size(), 0);
    QCOMPARE(m_host->notices.size(), 1);
    QVERIFY2(m_host->notices.constFirst().startsWith(QStringLiteral("幕画像を3枚と白紙の画像を作りました。")),
             qPrintable(m_host->notices.constFirst()));

    // Named and missing: made where the names say, each section in its size.
    QCOMPARE(QImageReader(picture("t2.bmp")).size(), QSize(200, 60));
    QCOMPARE(QImageReader(picture("d3.bmp")).size(), QSize(400, 120));
    // The template's entry gets a picture of its own, the template a white face.
    QCOMPARE(imageOf(shiroRow), QStringLiteral("\\03横浜.bmp"));
    QCOMPARE(bitsPerPixel(picture("03横浜.bmp")), 24);
    // shiro.BMP is made at the destinations' size and all white; the checked pixel is its middle.
    const QImage blank(picture("shiro.BMP"));
    QCOMPARE(blank.size(), QSize(400, 120));
    QCOMPARE(blank.pixelColor(200, 60), QColor(255, 255, 255));
    // Pictures that were there are left as they were.
    QCOMPARE(QImage(picture("d0.bmp")).pixelColor(0, 0), QColor(Qt::gray));

    // One step, the files staying when it is undone.
    QCOMPARE(m_window->document().history().count(), 1);
    action("undom")->trigger();
    // Undo restores the image cell but leaves the made files in place.
    QCOMPARE(imageOf(shiroRow), QStringLiteral("\\shiro.BMP"));
    QVERIFY(QFile::exists(picture("03横浜.bmp")));

    // Nothing left to make: told so.
    action("redom")->trigger();
    m_host->notices.clear();
    action("matomem")->trigger();
    QCOMPARE(m_host->notices, QStringList{QStringLiteral("画像のない幕はありません")});
}

void TestFaceMaker::makingAllAsksOnceBeforeReplacing()
{
    // 03横浜.bmp already exists, so the batch asks once; the queued No keeps the file and leaves row
    // 6 on shiro.BMP.
    writeBytes(picture("03横浜.bmp"), "kept");
    m_host->answers.push_back(false);
    // No progress window over the question or the summary: it would take
    // their clicks.
    QStringList progressOverBox;
    // Runs while a box is shown and records any progress dialog open at that moment.
    m_host->whileShowingBox = [&] {
        if (auto *progress = m_window->findChild<QProgressDialog *>())
            progressOverBox.append(progress->labelText());
    };
    action("matomem")->trigger();
    QCOMPARE(progressOverBox, QStringList());
    QCOMPARE(m_host->questions.size(), 1);
    QCOMPARE(m_host->questions.constFirst().preset, Host::Preset::No);
    QVERIFY(m_host->questions.constFirst().text.contains(QStringLiteral("03横浜.bmp")));
    // Unlike the single-face question, it mentions no other entry using the file.
    QVERIFY(!m_host->questions.constFirst().text.contains(QStringLiteral("使っています")));
    QCOMPARE(readBytes(picture("03横浜.bmp")), QByteArray("kept"));
    QCOMPARE(imageOf(6), QStringLiteral("\\shiro.BMP"));
    const QString summary = m_host->notices.value(0);
    // Two faces, t2 and d3, plus the blank; 03横浜 is left out and named in the summary.
    QVERIFY2(summary.startsWith(QStringLiteral("幕画像を2枚と白紙の画像を作りました。")), qPrintable(summary));
    QVERIFY2(summary.contains(QStringLiteral("03横浜: 「03横浜.bmp」がすでにあるので残しました")), qPrintable(summary));
}

// 04大船 names 02品川's picture, which is missing: it is drawn once, from
// 02品川, the first face naming it, and 04大船 is told as left out.
void TestFaceMaker::makingAllDrawsEachFileOnce()
{
    Document &document = m_window->document();
    // Rows 5 and 7, 02品川 and 04大船, both point at 02品川.bmp, which does not exist.
    for (const int row : {5, 7})
        document.push(new ChangeRowItems(document, QStringLiteral("画像の変更"), row, &SignRow::image,
                                         QStringLiteral("\\02品川.bmp")));
    action("matomem")->trigger();
    const QString summary = m_host->notices.value(0);
    QVERIFY2(summary.contains(QStringLiteral("04大船: 画像「\\02品川.bmp」はほかの幕（02品川）の文字で作るので、"
                                             "この幕の文字では作りませんでした")),
             qPrintable(summary));
    // The file must equal a face rendered from 02品川's text in the current style at the
    // destinations' size.
    FaceStyle style = m_window->faceCommands().style();
    style.size = QSize(400, 120);
    QCOMPARE(QImage(picture("02品川.bmp")).convertToFormat(QImage::Format_RGB32),
             FaceRenderer::render({QStringLiteral("品川"), {}}, style));
}

void TestFaceMaker::stoppingKeepsWhatWasMade()
{
    // Stopped before the third: the first two made, as one step.
    QList<int> calls;
    // The callback gets the count made so far and returns whether to go on; returning false at 2
    // stops the batch before the third file.
    m_window->faceCommands().makeMissing([&calls](int done, int) {
        calls.append(done);
        return done < 2;
    });
    // It is called before each file: it saw 0 and 1 and went on, then saw 2 and stopped.
    QCOMPARE(calls, (QList<int>{0, 1, 2}));
    const QString summary = m_host->notices.value(0);
    QVERIFY2(summary.startsWith(QStringLiteral("幕画像を2枚作りました。\n途中で取りやめました。")),
             qPrintable(summary));
    // In table order: 03急行's named picture, then 03横浜's own; 04大船's
    // and the template were not reached.
    QVERIFY(QFile::exists(picture("t2.bmp")));
    QVERIFY(QFile::exists(picture("03横浜.bmp")));
    QVERIFY(!QFile::exists(picture("d3.bmp")));
    QVERIFY(!QFile::exists(picture("shiro.BMP")));
    QCOMPARE(imageOf(6), QStringLiteral("\\03横浜.bmp"));
    // Even the stopped batch is one undo step.
    QCOMPARE(m_window->document().history().count(), 1);
}

// With several entries selected each face is drawn from its own name, in
// the look chosen once; the files there already are asked about once, and
// the pictures change as one step.
void TestFaceMaker::makesEachSelectedFace()
{
    writeBytes(picture("03横浜.bmp"), "old");
    m_window->document().select(EntrySelection::range(1, 3, 1)); // 02品川, 03横浜, 04大船
    action("makum")->trigger();
    QVERIFY(dialog()->isVisible());
    // The label names the first selected entry and counts the others. The text boxes are disabled
    // because each face takes its own name.
    QCOMPARE(find<QLabel>("makuL")->text(), QStringLiteral("02品川 ほか2個"));
    QCOMPARE(find<QLineEdit>("mojiT")->text(), QStringLiteral("品川"));
    QVERIFY(!find<QLineEdit>("mojiT")->isEnabled());
    QVERIFY(!find<QLineEdit>("eijiT")->isEnabled());
    find<QSpinBox>("habaS")->setValue(300);
    // One answer, for the single question about the file that is already there.
    m_host->answers = {true};
    find<QPushButton>("sakusei")->click();
    QVERIFY(!dialog()->isVisible());
    QCOMPARE(m_host->questions.size(), 1);
    // The count in brackets is the number of files already there.
    QVERIFY(m_host->questions.constFirst().text.startsWith(QStringLiteral("「03横浜.bmp」はすでにあります（1個）")));
    QCOMPARE(m_host->notices, QStringList{"幕画像を3枚作りました。"});
    for (const char *name : {"02品川.bmp", "03横浜.bmp", "04大船.bmp"}) {
        QCOMPARE(bitsPerPixel(picture(name)), 24);
        QCOMPARE(QImageReader(picture(name)).size(), QSize(300, 120));
    }
    // Each face its own text: 品川 and 大船 differ.
    QVERIFY(QImage(picture("02品川.bmp")) != QImage(picture("04大船.bmp")));
    QCOMPARE(imageOf(m_window->document().rowOf(1)), QStringLiteral("\\02品川.bmp"));
    QCOMPARE(imageOf(m_window->document().rowOf(2)), QStringLiteral("\\03横浜.bmp"));
    QCOMPARE(imageOf(m_window->document().rowOf(3)), QStringLiteral("\\04大船.bmp"));
    QCOMPARE(m_window->document().history().count(), 1);
    action("undom")->trigger();
    QCOMPARE(imageOf(m_window->document().rowOf(1)), QStringLiteral("\\d1.bmp"));
    // 03横浜 goes back to shiro.BMP, and undo also restores the three-entry selection.
    QCOMPARE(imageOf(m_window->document().rowOf(2)), QStringLiteral("\\shiro.BMP"));
    QCOMPARE(m_window->document().selection().positions, (QList<int>{1, 2, 3}));

    // One alone: the text typed is the face's, as before.
    m_window->document().select(EntrySelection::one(0));
    action("makum")->trigger();
    QVERIFY(find<QLineEdit>("mojiT")->isEnabled());
    QCOMPARE(find<QLabel>("makuL")->text(), QStringLiteral("01東京"));
    find<QPushButton>("modoru")->click();
}

void TestFaceMaker::latinSecondLine()
{
    selectEntry(Section::Destinations, 0);
    action("makum")->trigger();
    auto *text = find<QLineEdit>("mojiT");
    auto *latin = find<QLineEdit>("eijiT");
    QCOMPARE(latin->text(), QString());
    // Ticking romajiC fills the second line from the text: 東京 gives Tokyo.
    find<QCheckBox>("romajiC")->setChecked(true);
    QCOMPARE(latin->text(), QStringLiteral("Tokyo"));
    // It follows the text, until the user writes a line of their own.
    text->setText(QStringLiteral("品川"));
    QCOMPARE(latin->text(), QStringLiteral("Shinagawa"));
    // A text with no reading, then a line typed by hand: from then on the latin line is the user's
    // and is not overwritten.
    text->setText(QStringLiteral("鬱金香"));
    latin->setText(QStringLiteral("Tulip"));
    text->setText(QStringLiteral("東京"));
    QCOMPARE(latin->text(), QStringLiteral("Tulip"));
    // Clearing the line makes it follow the text again; ABC has no reading, so the line stays
    // empty.
    latin->clear();
    text->setText(QStringLiteral("ABC"));
    QCOMPARE(latin->text(), QString()); // nothing to read
    text->setText(QStringLiteral("東京"));
    QCOMPARE(latin->text(), QStringLiteral("Tokyo"));
    const QImage preview = dialog()->previewPicture();
    find<QPushButton>("sakusei")->click();
    QCOMPARE(m_host->notices, QStringList());
    // The name is the face's own; the picture has both lines.
    const int row = m_window->document().rowOf(0);
    // Making the face leaves the entry's name unchanged.
    QCOMPARE(m_window->document().table().row(row).name, QStringLiteral("01東京"));
    QCOMPARE(QImage(picture("01東京.bmp")).convertToFormat(QImage::Format_RGB32),
             preview.convertToFormat(QImage::Format_RGB32));

    // Kept for the next face, and for the faces made all at once.
    selectEntry(Section::Destinations, 2);
    action("makum")->trigger();
    QVERIFY(find<QCheckBox>("romajiC")->isChecked());
    QCOMPARE(latin->text(), QStringLiteral("Yokohama"));
    // Kept to render the pictures the batch is expected to make.
    FaceStyle style = dialog()->faceStyle();
    find<QPushButton>("modoru")->click();
    // The menu shows the choice the faces made all at once follow, and sets it.
    QVERIFY(action("romajim")->isCheckable());
    // Called by hand so the menu item's check state is refreshed from the kept choice.
    m_window->findChild<QMenu *>("edm")->aboutToShow();
    QVERIFY(action("romajim")->isChecked());
    // The first trigger turns the choice off, so the batch draws d3 with no second line.
    action("romajim")->trigger();
    action("matomem")->trigger();
    style.size = QSize(400, 120);
    QCOMPARE(QImage(picture("d3.bmp")).convertToFormat(QImage::Format_RGB32),
             FaceRenderer::render({QStringLiteral("大船"), QString()}, style));
    // Removed so the next batch finds d3 missing again, this time with the choice turned back on.
    QFile::remove(picture("d3.bmp"));
    action("romajim")->trigger();
    action("matomem")->trigger();
    QCOMPARE(QImage(picture("d3.bmp")).convertToFormat(QImage::Format_RGB32),
             FaceRenderer::render({QStringLiteral("大船"), QStringLiteral("Ofuna")}, style));
    // And 幕画像の作成 opens with the menu's choice.
    selectEntry(Section::Destinations, 2);
    // The dialog opens with the menu's choice, which is on again.
    action("makum")->trigger();
    QVERIFY(find<QCheckBox>("romajiC")->isChecked());
}

QTEST_MAIN(TestFaceMaker)
#include "tst_facemaker.moc"
