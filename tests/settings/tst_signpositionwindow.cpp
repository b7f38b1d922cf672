/*
 * Tests for SignPositionWindow, where the type and destination signs are placed over a background
 * picture. The window holds each position in twips, 15 to a pixel, and 決定 (Command8) writes them
 * to the table headers as whole pixels. init points FakeHost's picture reader at a real QtHost, so
 * pictures are read from the files initTestCase saves in a temporary folder; tests that only need
 * sizes or timing swap in pictureLoader. Reads run through the host's PictureStore on worker
 * threads, and openAndRead waits until none is under way. While open, the window hides the main
 * widget, and もどる, Esc or a close request writes nothing.
 */
#include "controls/zoomarea.h"
#include "editor/document.h"
#include "editor/facecommands.h"
#include "editor/tables.h"
#include "host/controlcheck.h"
#include "host/fakehost.h"
#include "host/qthost.h"
#include "settings/signpositionwindow.h"

#include <QtTest>

#include <QSemaphore>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <sys/stat.h>

class TestSignPositionWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void controls_data();
    void controls();
    void tabOrder();
    void openOnSplitTemplate();
    void oneRightPressStoresOne();
    void bigStepUpStoresNine();
    void negativePosition();
    void singleLayoutHidesTypeSign();
    void loadsPictures();
    void firstDestinationAfterTypeSection();
    void picturesAreReadSideBySide();
    void opensBeforePicturesAreRead();
    void missingPictures_data();
    void missingPictures();
    void newSignMakesTheTemplate_data();
    void newSignMakesTheTemplate();
    void unreadablePictures_data();
    void unreadablePictures();
    void eachOpeningShowsThisDocument();
    void positionsBeyondSixteenBits();
    void movesBackTowardSixteenBits_data();
    void movesBackTowardSixteenBits();
    void backAndCloseRequestWriteNothing();
    void stepsKeptBetweenOpenings();
    void opensOnFirstArrow();
    void growsWithTheWindow_data();
    void growsWithTheWindow();
    void wholePicturesAtFirst_data();
    void wholePicturesAtFirst();
    void dragAtEachZoom_data();
    void dragAtEachZoom();
    void dragKeepsTheOtherAxis();
    void arrowKeysMovePickedSign();
    void labelsTellPositions();
    void escapeGoesBack();

private:
    template<typename T>
    T *find(const char *name) const
    {
        return m_window->findChild<T *>(QLatin1String(name));
    }
    void press(const char *name, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            find<QPushButton>(name)->click();
    }
    // Saves a single-colour picture into the temporary folder under the given name, failing the
    // test if the save fails.
    void savePicture(const QString &name, QSize size, QColor colour);
    ZoomArea *area() const { return find<ZoomArea>("makuBG"); }
    // Opens the window and waits until the pictures read for it are in.
    void openAndRead()
    {
        m_window->open();
        // QTRY_COMPARE polls, letting the event loop run, so worker reads can report before the
        // checks that follow.
        QTRY_COMPARE(m_host.pictures().readsUnderWay(), 0);
    }
    QString label(const char *name) const { return find<QLabel>(name)->text(); }
    // setCurrentIndex does not emit activated, the signal a user's pick sends, so it is emitted by
    // hand to make the window apply the zoom.
    void chooseZoom(Zoom::Choice choice)
    {
        auto *chooser = find<QComboBox>("zoomC");
        const int index = chooser->findText(Zoom::caption(choice));
        chooser->setCurrentIndex(index);
        emit chooser->activated(index);
    }

    // Created once for the whole test case; initTestCase fills it, and some tests add files that
    // later tests reuse.
    QTemporaryDir m_dir;
    // Used only for its loadPicture, which does the real reading of files from disk.
    QtHost m_qtHost;
    // The document as a file opened would leave it.
    void load(const SignTable &table, const QString &dataFolder)
    {
        // The table is copied into the document; an empty dataFolder means no folder is known, so
        // no picture can be looked for.
        m_document->replace(table, Section::Destinations, QString(), dataFolder, QByteArray());
    }

    Document *m_document = nullptr;
    FakeHost m_host;
    FaceCommands *m_faces = nullptr;
    QWidget *m_main = nullptr;
    SignPositionWindow *m_window = nullptr;
};

void TestSignPositionWindow::savePicture(const QString &name, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(m_dir.filePath(name)));
}

void TestSignPositionWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Sizes the tests rely on: a 600×200 background, a 120×40 white destination face and an 80×30
    // red type face.
    savePicture("haikei.png", QSize(600, 200), Qt::darkGreen);
    savePicture("shiro.bmp", QSize(120, 40), Qt::white);
    savePicture("kaisoku.png", QSize(80, 30), Qt::red);
}

void TestSignPositionWindow::init()
{
    m_document = new Document;
    m_host = FakeHost();
    // Forwards each read to QtHost::loadPicture, so reads go to disk unless a test sets its own
    // pictureLoader.
    m_host.pictureReader = [this](const QString &folder, const QString &name, QImage *picture, QString *problem) {
        return m_qtHost.loadPicture(folder, name, picture, problem);
    };
    m_main = new QWidget;
    m_main->show();
    m_faces = new FaceCommands(*m_document, m_host);
    // The window keeps references to the document, host, face commands and main widget, which is
    // why cleanup deletes it first.
    m_window = new SignPositionWindow(*m_document, m_host, *m_faces, *m_main);
}

void TestSignPositionWindow::cleanup()
{
    delete m_window;
    delete m_faces;
    delete m_main;
    delete m_document;
}

void TestSignPositionWindow::controls_data()
{
    addControlColumns();
    // Rows give name, parent, caption and twips rectangle. The four buttons named Command4, Bup,
    // Command3 and Command5 form the destination pad, and Command6, Command1, Command2 and
    // Command7 form the type pad.
    addControlRow("Command8", "gatyo", "決定", 0, 0, 1575, 375);
    addControlRow("Command9", "gatyo", "もどる", 1560, 0, 1575, 375);
    addControlRow("Command10", "gatyo", "幕移動数１０", 3120, 0, 1575, 375);
    addControlRow("makuBG", "gatyo", "", 0, 360, 6700, 2170);
    addControlRow("makuS", "makuBG", "", 240, 720, 1575, 615);
    addControlRow("makuI", "makuBG", "", 3000, 840, 2055, 615);
    addControlRow("Label1", "gatyo", "", 6840, 360, 2175, 255);
    addControlRow("Command4", "gatyo", "←", 6840, 600, 615, 735);
    addControlRow("Bup", "gatyo", "↑", 7440, 600, 975, 375);
    addControlRow("Command3", "gatyo", "↓", 7440, 960, 975, 375);
    addControlRow("Command5", "gatyo", "→", 8400, 600, 615, 735);
    addControlRow("Label2", "gatyo", "", 6840, 1560, 2175, 255);
    addControlRow("Command6", "gatyo", "←", 6840, 1800, 615, 735);
    addControlRow("Command1", "gatyo", "↑", 7440, 1800, 975, 375);
    addControlRow("Command2", "gatyo", "↓", 7440, 2160, 975, 375);
    addControlRow("Command7", "gatyo", "→", 8400, 1800, 615, 735);
}

void TestSignPositionWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, text);
    QFETCH(QRect, twips);

    QCOMPARE(m_window->windowTitle(), QStringLiteral("位置調整"));
    // The window opens at a fixed 609×177 at (165, 165) and has no close button.
    QCOMPARE(m_window->geometry(), QRect(165, 165, 609, 177));
    QVERIFY(!(m_window->windowFlags() & Qt::WindowCloseButtonHint));
    checkControl(m_window, name, parent, text, twips);
}

void TestSignPositionWindow::tabOrder()
{
    // Reading order: the top row, the picture area, each pad left to right
    // and top to bottom, and round to the start.
    const QStringList order{"Command8", "Command9", "Command10", "zoomC",    "makuBG",   "Command4", "Bup",
                            "Command5", "Command3", "Command6",  "Command1", "Command7", "Command2", "Command8"};
    QWidget *widget = find<QWidget>("Command8");
    for (const QString &name : order) {
        QCOMPARE(widget->objectName(), name);
        // Advances at least once and steps over widgets that take no focus.
        do
            widget = widget->nextInFocusChain();
        while (widget->focusPolicy() == Qt::NoFocus);
    }
}

void TestSignPositionWindow::openOnSplitTemplate()
{
    {
        SignTable table = SignTable::splitTemplate();
        load(table, QString());
    }
    m_window->open();
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_main->isVisible());
    // The split template's positions in twips are type (0, 585) and destination (2115, 585), which
    // is (0, 39) and (141, 39) in pixels, where the labels are placed.
    QCOMPARE(m_window->positions(), (std::array<qint64, 4>{0, 585, 2115, 585}));
    // The step starts at 10 twips, two thirds of a pixel.
    QCOMPARE(m_window->step(), 10);
    QCOMPARE(find<QLabel>("makuS")->pos(), QPoint(0, 39));
    QCOMPARE(find<QLabel>("makuI")->pos(), QPoint(141, 39));
    // With no data folder and no background, no picture is asked for.
    QVERIFY(m_host.pictureRequests.isEmpty()); // no data folder yet, no background
    QVERIFY(m_host.notices.isEmpty());
}

void TestSignPositionWindow::oneRightPressStoresOne()
{
    {
        SignTable table = SignTable::splitTemplate();
        load(table, QString());
    }
    m_window->open();
    press("Command7");
    // One press moves by the 10-twip step; 10/15 of a pixel is stored as "1".
    QCOMPARE(m_window->positions().at(SignPositionWindow::TypeX), 10);
    press("Command8");
    QCOMPARE(m_document->table().header(SignTable::TypeSignX), QStringLiteral("1"));
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_main->isVisible());
}

void TestSignPositionWindow::bigStepUpStoresNine()
{
    {
        SignTable table = SignTable::splitTemplate();
        load(table, QString());
    }
    m_window->open();
    // Switches to the 150-twip step. The caption then names the step the next press switches back
    // to.
    press("Command10");
    QCOMPARE(find<QPushButton>("Command10")->text(), QStringLiteral("幕移動数１"));
    press("Bup", 3);
    // Three 150-twip steps up: 585 − 450 = 135 twips, which is 9 pixels.
    QCOMPARE(m_window->positions().at(SignPositionWindow::DestinationY), 135);
    QCOMPARE(find<QLabel>("makuI")->y(), 9);
    press("Command8");
    QCOMPARE(m_document->table().header(SignTable::DestinationSignY), QStringLiteral("9"));
    // The destination X that was not touched is written back as 2115/15 = 141.
    QCOMPARE(m_document->table().header(SignTable::DestinationSignX), QStringLiteral("141"));

    m_window->open();
    press("Command10");
    QCOMPARE(find<QPushButton>("Command10")->text(), QStringLiteral("幕移動数１０"));
    // Switching back gives a step of 15 twips, one whole pixel, not the 10 twips of the first
    // opening.
    QCOMPARE(m_window->step(), 15);
    // 135 + 2 × 15 = 165 twips, stored as 11.
    press("Command3", 2);
    press("Command8");
    QCOMPARE(m_document->table().header(SignTable::DestinationSignY), QStringLiteral("11"));
}

void TestSignPositionWindow::negativePosition()
{
    {
        SignTable table = SignTable::splitTemplate();
        load(table, QString());
    }
    m_window->open();
    // Type X goes 0 → −10 twips. Three destination presses take X to 2115 − 30 = 2085 twips,
    // stored as 139.
    press("Command6");
    press("Command4", 3);
    // -10 twips, two thirds of a pixel, shown one pixel left of the edge.
    QCOMPARE(area()->layerRect(SignPositionWindow::TypeSign).x(), -1);
    press("Command8");
    QCOMPARE(m_document->table().header(SignTable::TypeSignX), QStringLiteral("-1"));
    QCOMPARE(m_document->table().header(SignTable::DestinationSignX), QStringLiteral("139"));

    m_window->open();
    // Reopened from the stored "-1", type X is now a whole −15 twips.
    QCOMPARE(m_window->positions().at(SignPositionWindow::TypeX), -15);
    QCOMPARE(area()->layerRect(SignPositionWindow::TypeSign).x(), -1);
    // Nothing is out of sight: the picture moves right to show the sign.
    QCOMPARE(find<QLabel>("makuS")->x(), 0);
    // The area's origin sits one pixel in from its edge, so the sign at x −1 is drawn at the edge.
    QCOMPARE(area()->toViewport(QPoint(0, 0)), QPoint(1, 0));
}

void TestSignPositionWindow::singleLayoutHidesTypeSign()
{
    {
        SignTable table = SignTable::splitTemplate();
        load(table, QString());
    }
    m_window->open();
    press("Command9");
    {
        SignTable table = SignTable::singleTemplate();
        load(table, QString());
    }
    m_window->open();
    // A single table has no type sign: its label is hidden and the type pad disabled, while the
    // destination pad stays usable.
    QVERIFY(find<QLabel>("makuS")->isHidden());
    for (const char *name : {"Command6", "Command1", "Command2", "Command7"})
        QVERIFY(!find<QPushButton>(name)->isEnabled());
    for (const char *name : {"Command4", "Bup", "Command3", "Command5"})
        QVERIFY(find<QPushButton>(name)->isEnabled());
    press("Command9");

    {
        SignTable table = SignTable::splitTemplate();
        load(table, QString());
    }
    m_window->open();
    // Going back to a split table brings the type sign and its pad back.
    QVERIFY(!find<QLabel>("makuS")->isHidden());
    QVERIFY(find<QPushButton>("Command6")->isEnabled());
}

void TestSignPositionWindow::loadsPictures()
{
    {
        // A split table with one type row (row 0); its destination row follows at row 2.
        SignTable table = makeTable(true, 1, 1);
        table.setRowField(0, &SignRow::image, "\\kaisoku.png");
        // The name's case differs from the file's; the read succeeds, and the request keeps the
        // table's spelling.
        table.setRowField(2, &SignRow::image, "\\shiro.BMP"); // the file is shiro.bmp
        table.setHeader(SignTable::Background, "\\haikei.png");
        load(table, m_dir.path());
    }
    openAndRead();
    QVERIFY2(m_host.notices.isEmpty(), qPrintable(m_host.notices.join('\n')));
    // Reads finish in no fixed order, so the names are sorted before they are compared.
    QStringList requests = m_host.pictureRequests; // read side by side
    requests.sort();
    QCOMPARE(requests, (QStringList{"\\haikei.png", "\\kaisoku.png", "\\shiro.BMP"}));
    QVERIFY(m_window->isVisible());
    QCOMPARE(area()->layerRect(SignPositionWindow::TypeSign).size(), QSize(80, 30));
    QCOMPARE(area()->layerRect(SignPositionWindow::DestinationSign).size(), QSize(120, 40));
    QCOMPARE(area()->background().size(), QSize(600, 200));

    // Larger than the area, the background is shown whole, the signs over it.
    QCOMPARE(find<QComboBox>("zoomC")->currentText(), QStringLiteral("全体"));
    const QImage shown = m_window->grab().toImage();
    const QPoint areaAt = area()->pos();
    QCOMPARE(shown.pixelColor(areaAt + QPoint(5, 5)), QColor(Qt::darkGreen));
    QCOMPARE(shown.pixelColor(areaAt + area()->toViewport(QPoint(599, 199))), QColor(Qt::darkGreen));
    QCOMPARE(shown.pixelColor(areaAt + find<QLabel>("makuS")->geometry().center()), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(areaAt + find<QLabel>("makuI")->geometry().center()), QColor(Qt::white));
}

void TestSignPositionWindow::firstDestinationAfterTypeSection()
{
    // Three type entries: the type section ends at row 3 and the first
    // destination entry is row N5 + 2 = 4.
    {
        SignTable table = makeTable(true, 3, 2);
        table.setHeader(SignTable::Background, "\\haikei.png");
        load(table, m_dir.path());
    }
    // Whether they are there is asked of the disk; what they hold, of the host.
    for (const char *name : {"d0.bmp", "t0.bmp"})
        savePicture(name, QSize(1, 1), Qt::black);
    QCOMPARE(m_document->table().header(SignTable::LastTypeIndex), QStringLiteral("2"));
    // Gives the destination face 70×20 and every other picture 50×10, so the label sizes show
    // which picture went to which sign.
    m_host.pictureLoader = [](const QString &, const QString &name, QImage *picture) {
        *picture = QImage(name == "\\d0.bmp" ? QSize(70, 20) : QSize(50, 10), QImage::Format_RGB32);
        return true;
    };
    openAndRead();
    // Read side by side, in no particular order.
    QStringList requests = m_host.pictureRequests;
    requests.sort();
    QCOMPARE(requests, (QStringList{"\\d0.bmp", "\\haikei.png", "\\t0.bmp"}));
    QCOMPARE(find<QLabel>("makuI")->size(), QSize(70, 20));
    QCOMPARE(find<QLabel>("makuS")->size(), QSize(50, 10));
    QVERIFY(m_window->isVisible());
}

void TestSignPositionWindow::missingPictures_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("dataFolder");
    // The picture's description as the notice starts; the test adds the notice's fixed ending.
    QTest::addColumn<QString>("missing"); // what the notice names

    QTest::newRow("background missing") << "\\nothing.png"
                                        << "\\shiro.bmp"
                                        << "data"
                                        << "背景の画像「\\nothing.png」";
    // The file exists in the temporary folder, but with no data folder it cannot be looked for and
    // counts as missing.
    QTest::newRow("background without a data folder") << "\\haikei.png"
                                                      << "\\shiro.bmp"
                                                      << ""
                                                      << "背景の画像「\\haikei.png」";
    QTest::newRow("sign missing") << "0"
                                  << "\\nothing.bmp"
                                  << "data"
                                  << "行先「00空白」の画像「\\nothing.bmp」";
    // The file sits one level above the data folder, in the temporary folder, yet a name leading
    // out of the folder is still counted as missing.
    QTest::newRow("leading outside the folder") << "0"
                                                << "\\..\\shiro.bmp"
                                                << "data"
                                                << "行先「00空白」の画像「\\..\\shiro.bmp」";
    QTest::newRow("absolute name") << "/etc/passwd"
                                   << "\\shiro.bmp"
                                   << "data"
                                   << "背景の画像「/etc/passwd」";
    // Opened, these would hold the window up for ever.
    QTest::newRow("background a named pipe") << "\\pipe.png"
                                             << "\\shiro.bmp"
                                             << "data"
                                             << "背景の画像「\\pipe.png」";
    QTest::newRow("sign a link to a device") << "0"
                                             << "\\zero.bmp"
                                             << "data"
                                             << "行先「00空白」の画像「\\zero.bmp」";
}

void TestSignPositionWindow::missingPictures()
{
    QFETCH(QString, background);
    QFETCH(QString, destination);
    QFETCH(QString, dataFolder);
    QFETCH(QString, missing);

    // The data folder is the inner folder, so a name can lead out of it to the real shiro.bmp one
    // level up.
    QVERIFY(QDir(m_dir.path()).mkpath("inner"));
    {
        SignTable table = SignTable::singleTemplate();
        table.setHeader(SignTable::Background, background);
        table.setRowField(0, &SignRow::image, destination);
        load(table, dataFolder.isEmpty() ? QString() : m_dir.filePath("inner"));
    }
    if (!dataFolder.isEmpty()) {
        // A fresh copy for each row, so the destination picture is there whenever its row expects
        // it.
        QFile::remove(m_dir.filePath("inner/shiro.bmp"));
        QVERIFY(QFile::copy(m_dir.filePath("shiro.bmp"), m_dir.filePath("inner/shiro.bmp")));
        // The named pipe and the link to /dev/zero are made only once, since later rows reuse
        // them.
        if (!QFileInfo::exists(m_dir.filePath("inner/pipe.png")))
            QCOMPARE(mkfifo(QFile::encodeName(m_dir.filePath("inner/pipe.png")).constData(), 0600), 0);
        if (!QFileInfo(m_dir.filePath("inner/zero.bmp")).isSymLink())
            QVERIFY(QFile::link("/dev/zero", m_dir.filePath("inner/zero.bmp")));
    }
    const SignTable before = m_document->table();
    m_window->open();
    // Exactly one notice and no question. The window never opens, the main widget stays shown and
    // the table is untouched.
    QCOMPARE(m_host.notices, QStringList{missing + "が見つかりません。同じフォルダ内に登録した画像を入れてください"});
    QVERIFY(m_host.questions.isEmpty());
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_main->isVisible());
    QCOMPARE(m_document->table(), before);
}

void TestSignPositionWindow::newSignMakesTheTemplate_data()
{
    QTest::addColumn<bool>("split");
    // Empty for single rows; "\\shiro.BMP" makes the type face use the blank picture too.
    QTest::addColumn<QString>("typePicture"); // of the first type face, split only
    QTest::addColumn<bool>("answer");
    // With no notice, the window is expected to open once the template is made.
    QTest::addColumn<QString>("notice"); // after the template was made; empty: the window opens

    QTest::newRow("single, yes") << false << "" << true << "";
    QTest::newRow("single, no") << false << "" << false << "";
    QTest::newRow("split, yes: both signs show it") << true << "\\shiro.BMP" << true << "";
    QTest::newRow("split, no") << true << "\\shiro.BMP" << false << "";
    // The template comes first; the next missing picture is told after it.
    QTest::newRow("split, yes, the type face's picture missing")
        << true << "\\01普通.bmp" << true
        << "種別「01普通」の画像「\\01普通.bmp」が見つかりません。同じフォルダ内に登録した画像を入れてください";
}

// A new sign saved into a folder without the blank template: the window
// offers to make it, and opens on it once made; declined, nothing opens and
// nothing is written.
void TestSignPositionWindow::newSignMakesTheTemplate()
{
    QFETCH(bool, split);
    QFETCH(QString, typePicture);
    QFETCH(bool, answer);
    QFETCH(QString, notice);

    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    {
        SignTable table = split ? SignTable::splitTemplate() : SignTable::singleTemplate();
        if (split)
            table.setRowField(0, &SignRow::name, "01普通");
        // sectionRows(...).first is the index of the first destination row, which is named there.
        table.setRowField(int(table.sectionRows(Section::Destinations).first), &SignRow::name, "01東京");
        if (split)
            table.setRowField(0, &SignRow::image, typePicture);
        load(table, folder.path());
    }
    const SignTable before = m_document->table();
    // Held before it is made: the store reads it again once told it was
    // written.
    PictureStore::Handle blank = m_host.pictures().hold(folder.path(), QStringLiteral("\\shiro.BMP"));
    // wait() blocks until this read ends, so the window opens only after the store has recorded
    // the picture as missing.
    QCOMPARE(blank.wait().state, PictureStore::State::Missing);
    m_host.answers = {answer};
    m_window->open();

    QCOMPARE(m_host.questions.size(), 1);
    QCOMPARE(m_host.questions.first().text, QStringLiteral("白紙の画像「\\shiro.BMP」を作りますか？"));
    QCOMPARE(m_host.questions.first().title, QStringLiteral("白紙の画像"));
    // Yes is the preset answer to the question.
    QVERIFY(m_host.questions.first().preset == Host::Preset::Yes);
    QCOMPARE(m_document->table(), before);
    const QString made = QDir(folder.path()).filePath("shiro.BMP");
    if (!answer) {
        QVERIFY(m_host.notices.isEmpty());
        QVERIFY(!QFileInfo::exists(made));
        // A declined template leaves the folder empty: nothing else is written there.
        QVERIFY(QDir(folder.path()).isEmpty());
        QVERIFY(!m_window->isVisible());
        QVERIFY(m_main->isVisible());
        return;
    }
    // White, at the size faces are made in when there are none to follow.
    const QImage picture(made);
    // The blank is white and FaceStyle::DefaultSize, the size faces are made at when there are
    // none to follow.
    QCOMPARE(picture.size(), FaceStyle::DefaultSize);
    QCOMPARE(picture.pixelColor(5, 5), QColor(Qt::white));
    QTRY_COMPARE(blank.picture().state, PictureStore::State::Picture);
    if (!notice.isEmpty()) {
        QCOMPARE(m_host.notices, QStringList{notice});
        QVERIFY(!m_window->isVisible());
        QVERIFY(m_main->isVisible());
        return;
    }
    QVERIFY2(m_host.notices.isEmpty(), qPrintable(m_host.notices.join('\n')));
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_main->isVisible());
    // Both signs use the blank, so each layer takes its default size once the read arrives.
    QTRY_COMPARE(area()->layerRect(SignPositionWindow::DestinationSign).size(), FaceStyle::DefaultSize);
    if (split)
        QTRY_COMPARE(area()->layerRect(SignPositionWindow::TypeSign).size(), FaceStyle::DefaultSize);
}

void TestSignPositionWindow::unreadablePictures_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("notices");

    // Cut to two thirds of a PNG; the notice gives both reasons the reader offers.
    QTest::newRow("background cut short")
        << "\\cut.png"
        << "\\shiro.bmp"
        << "\\kaisoku.png" << QStringList{"画像「\\cut.png」を読めません（データが壊れているか、途中で切れています）"};
    QTest::newRow("destination sign cut short")
        << "\\haikei.png"
        << "\\cut.bmp"
        << "\\kaisoku.png" << QStringList{"画像「\\cut.bmp」を読めません（データが途中で切れています）"};
    // The huge.bmp from the test data declares 60000×60000, which is refused as too large.
    QTest::newRow("type sign too large") << "0"
                                         << "\\shiro.bmp"
                                         << "\\huge.bmp"
                                         << QStringList{
                                                "画像「\\huge.bmp」を読めません（大きすぎます（60000×60000））"};
    // Each is told as its read ends.
    QTest::newRow("two that do not read")
        << "0"
        << "\\cut.bmp"
        << "\\huge.bmp"
        << QStringList{"画像「\\cut.bmp」を読めません（データが途中で切れています）",
                       "画像「\\huge.bmp」を読めません（大きすぎます（60000×60000））"};
}

// A picture that is there but does not read is named with its reason, not
// told as missing, once its read ends; the window stays open as it is, the
// pictures that read shown.
void TestSignPositionWindow::unreadablePictures()
{
    QFETCH(QString, background);
    QFETCH(QString, destination);
    QFETCH(QString, type);
    QFETCH(QStringList, notices);

    // The cut files and huge.bmp are made once; later rows find them already there.
    if (!QFileInfo::exists(m_dir.filePath("cut.bmp"))) {
        for (const char *name : {"haikei.png", "shiro.bmp"}) {
            QFile whole(m_dir.filePath(name));
            QVERIFY(whole.open(QIODevice::ReadOnly));
            const QByteArray bytes = whole.readAll();
            QFile cut(m_dir.filePath(QStringLiteral("cut.") + QFileInfo(name).suffix()));
            QVERIFY(cut.open(QIODevice::WriteOnly));
            // Keeps the first two thirds of the bytes, e.g. a 900-byte file keeps 600.
            QVERIFY(cut.write(bytes.left(bytes.size() * 2 / 3)) > 0);
        }
        QVERIFY(QFile::copy(MAKUEDIT_TEST_DATA "/huge.bmp", m_dir.filePath("huge.bmp")));
    }
    {
        SignTable table = makeTable(true, 1, 1);
        table.setHeader(SignTable::Background, background);
        table.setRowField(0, &SignRow::image, type);
        table.setRowField(2, &SignRow::image, destination);
        load(table, m_dir.path());
    }
    const SignTable before = m_document->table();
    openAndRead();
    // Sorted, because each notice is sent as its own read ends and reads end in no fixed order.
    QStringList told = m_host.notices;
    told.sort();
    QCOMPARE(told, notices);
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_main->isVisible());
    QCOMPARE(m_document->table(), before);
    // Neither label keeps its reading text once the reads have ended, whether they worked or not.
    for (const char *sign : {"makuS", "makuI"})
        QCOMPARE(label(sign), QString());
    // Only the cut destination picture leaves its layer empty; background "0" or a cut one leaves
    // no background.
    QCOMPARE(area()->layerPixmap(SignPositionWindow::DestinationSign).isNull(), destination == "\\cut.bmp");
    QCOMPARE(area()->background().isNull(), background != "\\haikei.png");
}

// The pictures shown are always this document's: one without a background
// or a data folder shows the areas' own colours at their own sizes, not
// what the document before left.
void TestSignPositionWindow::eachOpeningShowsThisDocument()
{
    {
        SignTable table = makeTable(true, 1, 1);
        table.setRowField(0, &SignRow::image, "\\kaisoku.png");
        table.setRowField(2, &SignRow::image, "\\shiro.bmp");
        table.setHeader(SignTable::Background, "\\haikei.png");
        load(table, m_dir.path());
    }
    openAndRead();
    QVERIFY(m_window->isVisible());
    QCOMPARE(area()->layerRect(SignPositionWindow::DestinationSign).size(), QSize(120, 40));
    press("Command9");

    // A new document: no background, and its pictures cannot be looked for.
    {
        SignTable table = SignTable::splitTemplate();
        load(table, QString());
    }
    openAndRead();
    QVERIFY(m_window->isVisible());
    // A document with no data folder shows no picture, not those the document before it left.
    QVERIFY(area()->background().isNull());
    for (int sign : {SignPositionWindow::TypeSign, SignPositionWindow::DestinationSign})
        QVERIFY(area()->layerPixmap(sign).isNull());
    // With no pictures the labels keep their laid-out sizes, 105×41 and 137×41.
    QCOMPARE(find<QLabel>("makuS")->size(), QSize(105, 41));
    QCOMPARE(find<QLabel>("makuI")->size(), QSize(137, 41));
    const QImage shown = m_window->grab().toImage();
    // A point in the area with no picture shows the palette's Mid colour.
    QCOMPARE(shown.pixel(5, 30), m_window->palette().color(QPalette::Mid).rgb());
    press("Command9");

    // Pictures again, each in the area this document names it for.
    {
        SignTable table = makeTable(true, 1, 1);
        table.setRowField(0, &SignRow::image, "\\shiro.bmp");
        table.setRowField(2, &SignRow::image, "\\kaisoku.png");
        // The same files swapped round: each layer must take its size from this table's names.
        table.setHeader(SignTable::Background, "\\kaisoku.png");
        load(table, m_dir.path());
    }
    openAndRead();
    QVERIFY(m_window->isVisible());
    QCOMPARE(area()->background().size(), QSize(80, 30));
    QCOMPARE(area()->layerRect(SignPositionWindow::TypeSign).size(), QSize(120, 40));
    QCOMPARE(area()->layerRect(SignPositionWindow::DestinationSign).size(), QSize(80, 30));
}

void TestSignPositionWindow::positionsBeyondSixteenBits()
{
    {
        SignTable table = SignTable::splitTemplate();
        // 2184 × 15 = 32760 twips, 7 twips short of 32767.
        table.setHeader(SignTable::TypeSignX, "2184"); // 32760 twips
        table.setHeader(SignTable::TypeSignY, "-2184"); // -32760 twips
        // A value too large for a number and one with letters after its digits, used to check how
        // headers that do not read as numbers are written back.
        table.setHeader(SignTable::DestinationSignX, "99999999999999999999");
        table.setHeader(SignTable::DestinationSignY, "39abc");
        load(table, QString());
    }
    m_window->open();
    // Another 10 twips would give 32770, which the window refuses; type up would give −32770,
    // which is refused in the same way.
    press("Command7"); // 32770 would not fit
    press("Command1");
    QCOMPARE(m_window->positions().at(SignPositionWindow::TypeX), 32760);
    QCOMPARE(m_window->positions().at(SignPositionWindow::TypeY), -32760);
    // Both destination headers are still written back exactly as the file had them, even after
    // this press.
    press("Command5");
    press("Command8");
    QCOMPARE(m_document->table().header(SignTable::TypeSignX), QStringLiteral("2184"));
    QCOMPARE(m_document->table().header(SignTable::TypeSignY), QStringLiteral("-2184"));
    QCOMPARE(m_document->table().header(SignTable::DestinationSignX), QStringLiteral("99999999999999999999"));
    QCOMPARE(m_document->table().header(SignTable::DestinationSignY), QStringLiteral("39abc"));

    m_window->open();
    // Left is toward zero: 32760 − 10 = 32750 twips, stored as 2183.
    press("Command6"); // back inside the range
    press("Command8");
    QCOMPARE(m_document->table().header(SignTable::TypeSignX), QStringLiteral("2183"));
}

void TestSignPositionWindow::movesBackTowardSixteenBits_data()
{
    QTest::addColumn<int>("header");
    QTest::addColumn<QString>("pixels");
    QTest::addColumn<QString>("inward");
    QTest::addColumn<QString>("outward");
    QTest::addColumn<QString>("moved");
    QTest::addColumn<QString>("stored");

    // 3000 pixels are 45000 twips, beyond 32767.
    QTest::newRow("type sign right of the range") << int(SignTable::TypeSignX) << "3000"
                                                  << "Command6"
                                                  << "Command7"
                                                  << "44985"
                                                  << "2999";
    QTest::newRow("type sign above the range") << int(SignTable::TypeSignY) << "-3000"
                                               << "Command2"
                                               << "Command1"
                                               << "-44985"
                                               << "-2999";
    QTest::newRow("destination sign left of the range") << int(SignTable::DestinationSignX) << "-3000"
                                                        << "Command5"
                                                        << "Command4"
                                                        << "-44985"
                                                        << "-2999";
    QTest::newRow("destination sign below the range") << int(SignTable::DestinationSignY) << "3000"
                                                      << "Bup"
                                                      << "Command3"
                                                      << "44985"
                                                      << "2999";
}

void TestSignPositionWindow::movesBackTowardSixteenBits()
{
    QFETCH(int, header);
    QFETCH(QString, pixels);
    QFETCH(QString, inward);
    QFETCH(QString, outward);
    QFETCH(QString, moved);
    QFETCH(QString, stored);

    // The positions array is indexed in the order of the four headers starting at TypeSignX, which
    // this difference depends on.
    const int item = header - SignTable::TypeSignX;
    {
        SignTable table = SignTable::splitTemplate();
        table.setHeader(header, pixels);
        load(table, QString());
    }
    m_window->open();
    const qint64 start = m_window->positions().at(item);

    // Out of range, an outward press does nothing at either the 10-twip or the 150-twip step.
    press(outward.toLatin1().constData());
    QCOMPARE(m_window->positions().at(item), start);
    press("Command10"); // 150 twips: ten pixels
    press(outward.toLatin1().constData());
    QCOMPARE(m_window->positions().at(item), start);
    press("Command10"); // 15 twips: one pixel
    // The second switch set the step to 15, so 45000 − 15 = 44985 twips, stored as 2999.
    press(inward.toLatin1().constData());
    QCOMPARE(m_window->positions().at(item), moved.toLongLong());
    press("Command8");
    QCOMPARE(m_document->table().header(header), stored);
}

void TestSignPositionWindow::backAndCloseRequestWriteNothing()
{
    {
        SignTable table = SignTable::splitTemplate();
        load(table, QString());
    }
    m_window->open();
    // 30 presses move the type sign right by 300 twips, which もどる must discard.
    press("Command7", 30);
    press("Command9");
    QCOMPARE(m_document->table(), SignTable::splitTemplate());
    QVERIFY(m_main->isVisible());

    m_window->open();
    press("Command3", 30);
    // The close request is turned down but still hides the window and discards the 30 moves down.
    QVERIFY(!m_window->close());
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_main->isVisible());
    QCOMPARE(m_document->table(), SignTable::splitTemplate());
}

void TestSignPositionWindow::stepsKeptBetweenOpenings()
{
    {
        SignTable table = SignTable::splitTemplate();
        load(table, QString());
    }
    m_window->open();
    press("Command10");
    press("Command9");
    m_window->open();
    QCOMPARE(find<QPushButton>("Command10")->text(), QStringLiteral("幕移動数１"));
    // The 150-twip step chosen at the last opening is still in force at the next one.
    QCOMPARE(m_window->step(), 150);
}

// 決定 and もどる keep the focus when they close the window; the next
// opening still starts on the first arrow.
void TestSignPositionWindow::opensOnFirstArrow()
{
    {
        SignTable table = SignTable::splitTemplate();
        load(table, QString());
    }
    for (const char *closer : {"Command8", "Command9"}) {
        m_window->open();
        // Bup, the destination pad's up arrow, has focus at every opening, whichever button closed
        // it the time before.
        QCOMPARE(m_window->focusWidget(), find<QWidget>("Bup"));
        find<QPushButton>(closer)->setFocus();
        QCOMPARE(m_window->focusWidget(), find<QWidget>(closer));
        press(closer);
        QVERIFY(!m_window->isVisible());
    }
    m_window->open();
    QCOMPARE(m_window->focusWidget(), find<QWidget>("Bup"));
}

// The pictures are read at once on worker threads: each read here waits
// until another one has begun, which only reads side by side get past.
void TestSignPositionWindow::picturesAreReadSideBySide()
{
    {
        SignTable table = makeTable(true, 1, 1);
        table.setRowField(0, &SignRow::image, "\\kaisoku.png");
        table.setRowField(2, &SignRow::image, "\\shiro.bmp");
        table.setHeader(SignTable::Background, "\\haikei.png");
        load(table, m_dir.path());
    }
    QSemaphore started;
    // Each read adds one to the semaphore and then needs two within 5 s. Read one at a time, the
    // first finds only its own and fails after the wait. Read side by side, another read's one
    // reaches it; it then puts the two back for the reads still waiting.
    m_host.pictureLoader = [&started](const QString &, const QString &, QImage *picture) {
        started.release();
        if (!started.tryAcquire(2, 5000))
            return false;
        started.release(2);
        *picture = QImage(10, 10, QImage::Format_RGB32);
        return true;
    };
    openAndRead();
    QVERIFY2(m_host.notices.isEmpty(), qPrintable(m_host.notices.join('\n')));
    QVERIFY(m_window->isVisible());
}

// The window opens at once: each area says it is being read until its
// picture is in, and the zoom follows the background in.
void TestSignPositionWindow::opensBeforePicturesAreRead()
{
    {
        SignTable table = makeTable(true, 1, 1);
        table.setRowField(0, &SignRow::image, "\\kaisoku.png");
        table.setRowField(2, &SignRow::image, "\\shiro.bmp");
        table.setHeader(SignTable::Background, "\\haikei.png");
        load(table, m_dir.path());
    }
    // The background is read last of all.
    QSemaphore gate;
    // Opens the gate when the test leaves, even on a failed check, so the worker blocked on the
    // background is not left waiting for ever.
    const auto openGate = qScopeGuard([&gate] { gate.release(); });
    m_host.pictureLoader = [&gate](const QString &, const QString &name, QImage *picture) {
        if (name == "\\haikei.png")
            gate.acquire();
        *picture = QImage(name == "\\kaisoku.png"     ? QSize(80, 30)
                              : name == "\\shiro.bmp" ? QSize(120, 40)
                                                      : QSize(600, 200),
                          QImage::Format_RGB32);
        picture->fill(Qt::white);
        return true;
    };
    m_window->open();
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_main->isVisible());
    for (const char *sign : {"makuS", "makuI"})
        QCOMPARE(label(sign), QStringLiteral("読み込み中…"));
    QVERIFY(find<QLabel>("backgroundLoading")->isVisible());
    // Before its picture is in, the destination layer keeps its laid-out 137×41.
    QCOMPARE(area()->layerRect(SignPositionWindow::DestinationSign).size(), QSize(137, 41)); // as laid out

    // The signs fill in while the background is still being read.
    QTRY_COMPARE(area()->layerRect(SignPositionWindow::DestinationSign).size(), QSize(120, 40));
    QCOMPARE(area()->layerRect(SignPositionWindow::TypeSign).size(), QSize(80, 30));
    for (const char *sign : {"makuS", "makuI"})
        QCOMPARE(label(sign), QString());
    QVERIFY(find<QLabel>("backgroundLoading")->isVisible());
    QVERIFY(area()->background().isNull());
    // The zoom stays at 100 % until the background arrives, then switches to 全体 to fit it.
    QCOMPARE(find<QComboBox>("zoomC")->currentText(), QStringLiteral("100 %"));

    gate.release();
    QTRY_COMPARE(m_host.pictures().readsUnderWay(), 0);
    QVERIFY(!find<QLabel>("backgroundLoading")->isVisible());
    QCOMPARE(area()->background().size(), QSize(600, 200));
    QCOMPARE(find<QComboBox>("zoomC")->currentText(), QStringLiteral("全体"));
    QVERIFY(m_host.notices.isEmpty());
}

void TestSignPositionWindow::growsWithTheWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("grown"); // what the window actually grows by
    // 609×177 is the size the window is laid out at.
    QTest::newRow("opening size") << QSize(609, 177) << QSize(0, 0);
    // The window grows by exactly the difference: 1200 − 609 = 591 and 700 − 177 = 523.
    QTest::newRow("wider and taller") << QSize(1200, 700) << QSize(591, 523);
    QTest::newRow("full HD") << QSize(1920, 1050) << QSize(1311, 873);
    // Asked to be smaller than laid out, the window stays at 609×177.
    QTest::newRow("smaller than laid out") << QSize(400, 100) << QSize(0, 0);
}

// The picture area takes the room; 決定, もどる and the step keep their
// places, the pads, their labels and the zoom keep their size beside the
// area.
void TestSignPositionWindow::growsWithTheWindow()
{
    QFETCH(QSize, size);
    QFETCH(QSize, grown);

    QVERIFY(m_window->windowFlags() & Qt::WindowMaximizeButtonHint);
    QHash<QString, QRect> laidOut;
    // Laid-out places are recorded before the opening, to compare against after the resize.
    const QList<QWidget *> controls = m_window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *control : controls)
        laidOut.insert(control->objectName(), control->geometry());
    {
        SignTable table = SignTable::splitTemplate();
        load(table, QString());
    }
    m_window->open();
    m_window->resize(size);
    QCOMPARE(m_window->size(), QSize(609, 177) + grown);
    QCOMPARE(area()->geometry(), laidOut.value("makuBG").adjusted(0, 0, grown.width(), grown.height()));
    for (const char *name : {"Command8", "Command9", "Command10"})
        QCOMPARE(find<QWidget>(name)->geometry(), laidOut.value(name));
    for (const char *name : {"zoomC", "Label1", "Label2", "Command1", "Command2", "Command3", "Command4", "Command5",
                             "Command6", "Command7", "Bup"}) {
        // The pads, labels and zoom move right by the width gained and stay clear of the area.
        QCOMPARE(find<QWidget>(name)->geometry(), laidOut.value(name).translated(grown.width(), 0));
        QVERIFY2(find<QWidget>(name)->geometry().left() > area()->geometry().right(), name);
    }
}

void TestSignPositionWindow::wholePicturesAtFirst_data()
{
    QTest::addColumn<QSize>("background"); // empty: none
    QTest::addColumn<QSize>("face");
    QTest::addColumn<QString>("zoom");

    QTest::newRow("900×400 background") << QSize(900, 400) << QSize(120, 40) << "全体";
    QTest::newRow("4096×1024 background") << QSize(4096, 1024) << QSize(400, 100) << "全体";
    // Shown at their own size, only their dark top-left corner would show.
    QTest::newRow("4096×1024 faces") << QSize() << QSize(4096, 1024) << "全体";
    QTest::newRow("4096×1024 faces on a 900×400 background") << QSize(900, 400) << QSize(4096, 1024) << "全体";
    // 400×120 fits as it is, so the view stays at 100 %.
    QTest::newRow("all of it fits") << QSize(400, 120) << QSize(120, 40) << "100 %";
}

// The first view shows the whole background and both signs, each face
// with its light middle, as a face drawn from a name has it.
void TestSignPositionWindow::wholePicturesAtFirst()
{
    QFETCH(QSize, background);
    QFETCH(QSize, face);
    QFETCH(QString, zoom);

    const auto save = [this](const QString &name, QSize size, QColor colour, QColor middle) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        // The middle is a half-size rectangle offset by a quarter; for a 120×40 face that is 60×20
        // at (30, 10).
        QPainter(&image).fillRect(QRect(QPoint(), size / 2).translated(size.width() / 4, size.height() / 4), middle);
        QVERIFY(image.save(m_dir.filePath(name)));
    };
    save("face.png", face, Qt::black, Qt::white);
    SignTable table = makeTable(true, 1, 1);
    table.setRowField(0, &SignRow::image, "\\face.png");
    table.setRowField(2, &SignRow::image, "\\face.png");
    // Destination Y is 39 pixels, so a type Y of face height + 50 puts the type sign below the
    // destination sign.
    table.setHeader(SignTable::TypeSignY, QString::number(face.height() + 50)); // under the other
    if (!background.isEmpty()) {
        save("bg.png", background, Qt::darkGreen, Qt::darkGreen);
        table.setHeader(SignTable::Background, "\\bg.png");
    }
    load(table, m_dir.path());
    openAndRead();
    QVERIFY2(m_host.notices.isEmpty(), qPrintable(m_host.notices.join('\n')));
    QCOMPARE(find<QComboBox>("zoomC")->currentText(), zoom);

    const QRect view = area()->viewport()->rect();
    if (!background.isEmpty())
        QVERIFY(view.contains(area()->toViewport(QRect(QPoint(), background))));
    const QImage shown = area()->viewport()->grab().toImage();
    for (int sign : {SignPositionWindow::TypeSign, SignPositionWindow::DestinationSign}) {
        const QRect onScreen = area()->toViewport(area()->layerRect(sign));
        QVERIFY(view.contains(onScreen));
        // The centre shows white only when the whole face is in view, at the scale shown.
        QCOMPARE(shown.pixelColor(onScreen.center()), QColor(Qt::white));
    }
}

void TestSignPositionWindow::dragAtEachZoom_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPoint>("mouse");
    QTest::addColumn<QPoint>("stored"); // from 141, 39

    // At 全体 the 900-wide background is drawn at 145/400 of its size. 10 screen pixels are about
    // 27.6 picture pixels, kept as 27, and −3 gives about −8.3, kept as −8.
    QTest::newRow("全体") << int(Zoom::Fit) << QPoint(10, -3) << QPoint(141 + 27, 39 - 8); // 145 / 400
    QTest::newRow("50 %") << int(Zoom::Half) << QPoint(7, -3) << QPoint(141 + 14, 39 - 6);
    QTest::newRow("100 %") << int(Zoom::Actual) << QPoint(-150, 20) << QPoint(141 - 150, 39 + 20);
    // At 200 % a 7-pixel move is 3.5 picture pixels, kept as 3; a 3-pixel move is 1.5, kept as 1.
    QTest::newRow("200 %") << int(Zoom::Double) << QPoint(7, 3) << QPoint(141 + 3, 39 + 1);
}

// A sign dragged with the mouse moves in whole pixels of the picture and
// is stored so on 決定, in one step that undo takes back.
void TestSignPositionWindow::dragAtEachZoom()
{
    QFETCH(int, zoom);
    QFETCH(QPoint, mouse);
    QFETCH(QPoint, stored);

    savePicture("bg900.png", QSize(900, 400), Qt::darkGreen);
    {
        SignTable table = SignTable::splitTemplate();
        table.setHeader(SignTable::Background, "\\bg900.png");
        load(table, m_dir.path());
    }
    openAndRead();
    QVERIFY(m_window->isVisible());
    chooseZoom(Zoom::Choice(zoom));
    // Scrolled to the top left, so the start point is known in viewport coordinates.
    area()->horizontalScrollBar()->setValue(0);
    area()->verticalScrollBar()->setValue(0);
    QWidget *viewport = area()->viewport();
    const QPoint start = area()->toViewport(area()->layerRect(SignPositionWindow::DestinationSign)).topLeft();
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // Moved in five steps, as a real drag sends several moves.
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(viewport, start + mouse * i / 5);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + mouse);
    QCOMPARE(area()->layerRect(SignPositionWindow::DestinationSign).topLeft(), stored);
    QCOMPARE(area()->layerRect(SignPositionWindow::TypeSign).topLeft(), QPoint(0, 39));
    press("Command8");
    const SignTable &table = m_document->table();
    QCOMPARE(
        QPoint(table.header(SignTable::DestinationSignX).toInt(), table.header(SignTable::DestinationSignY).toInt()),
        stored);
    QCOMPARE(table.header(SignTable::TypeSignX), QStringLiteral("0"));
    // One undo puts the destination X back to 141, so the drag and 決定 made one history step.
    m_document->history().undo();
    QCOMPARE(m_document->table().header(SignTable::DestinationSignX), QStringLiteral("141"));
}

// A sign read from a file beyond the 16-bit positions, dragged straight
// down: its X stays as the file has it.
void TestSignPositionWindow::dragKeepsTheOtherAxis()
{
    {
        SignTable table = SignTable::splitTemplate();
        // 3000 pixels is 45000 twips, beyond the 16-bit range.
        table.setHeader(SignTable::DestinationSignX, QStringLiteral("3000"));
        load(table, QString());
    }
    m_window->open();
    chooseZoom(Zoom::Actual);
    QWidget *viewport = area()->viewport();
    const QRect sign = area()->layerRect(SignPositionWindow::DestinationSign);
    QScrollBar *across = area()->horizontalScrollBar();
    // Scrolls until the sign's left edge is 20 pixels inside the viewport, so it can be pressed.
    across->setValue(across->value() + area()->toViewport(sign).left() - 20);
    const QPoint start = area()->toViewport(sign).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QTest::mouseMove(viewport, start + QPoint(0, 10));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(0, 10));
    press("Command8");
    QCOMPARE(m_document->table().header(SignTable::DestinationSignX), QStringLiteral("3000"));
    // At 100 % a 10-pixel drag down gives 39 + 10 = 49, while X is written back as "3000".
    QCOMPARE(m_document->table().header(SignTable::DestinationSignY), QStringLiteral("49"));
}

// With a sign clicked, the arrow keys move it by the step of the arrow
// buttons, and with Shift by ten pixels; before a click they move nothing.
void TestSignPositionWindow::arrowKeysMovePickedSign()
{
    {
        SignTable table = SignTable::splitTemplate();
        load(table, QString());
    }
    m_window->open();
    QWidget *viewport = area()->viewport();
    area()->setFocus();
    // No sign has been clicked yet, so the key moves nothing.
    QTest::keyClick(area(), Qt::Key_Right);
    QCOMPARE(m_window->positions(), (std::array<qint64, 4>{0, 585, 2115, 585}));

    QTest::mouseClick(viewport, Qt::LeftButton, {}, find<QLabel>("makuS")->geometry().center());
    QTest::keyClick(area(), Qt::Key_Right);
    QCOMPARE(m_window->positions().at(SignPositionWindow::TypeX), 10);
    QTest::keyClick(area(), Qt::Key_Down, Qt::ShiftModifier);
    // Shift moves by 150 twips, ten pixels, whatever the step.
    QCOMPARE(m_window->positions().at(SignPositionWindow::TypeY), 585 + 150);
    press("Command10");
    QTest::keyClick(area(), Qt::Key_Up);
    QTest::keyClick(area(), Qt::Key_Left, Qt::ShiftModifier);
    // With the step now 150, Up takes type Y back to 585 and Shift+Left takes X to 10 − 150 =
    // −140.
    QCOMPARE(m_window->positions(), (std::array<qint64, 4>{-140, 585, 2115, 585}));

    QTest::mouseClick(viewport, Qt::LeftButton, {}, find<QLabel>("makuI")->geometry().center());
    QTest::keyClick(area(), Qt::Key_Left);
    // Only the sign clicked last moves: destination X goes 2115 − 150 = 1965.
    QCOMPARE(m_window->positions(), (std::array<qint64, 4>{-140, 585, 1965, 585}));
    press("Command8");
    // −140/15 is about −9.3, stored as −9; 1965/15 = 131.
    QCOMPARE(m_document->table().header(SignTable::TypeSignX), QStringLiteral("-9"));
    QCOMPARE(m_document->table().header(SignTable::DestinationSignX), QStringLiteral("131"));
}

// Label1 sits over the destination pad and Label2 over the type pad; each
// tells its sign's place in pixels as it moves.
void TestSignPositionWindow::labelsTellPositions()
{
    QCOMPARE(label("Label1"), QString()); // nothing to tell before an opening
    QVERIFY(find<QWidget>("Label1")->geometry().bottom() <= find<QWidget>("Bup")->geometry().top());
    QVERIFY(find<QWidget>("Label2")->geometry().bottom() <= find<QWidget>("Command1")->geometry().top());
    {
        SignTable table = SignTable::splitTemplate();
        table.setHeader(SignTable::DestinationSignX, "140");
        load(table, QString());
    }
    m_window->open();
    QCOMPARE(label("Label1"), QStringLiteral("行先 X 140 Y 39"));
    QCOMPARE(label("Label2"), QStringLiteral("種別 X 0 Y 39"));
    press("Command10");
    // At the 150-twip step, two type-left presses make −300 twips (−20 pixels), and one
    // destination-up press takes Y to 39 − 10 = 29.
    press("Command6", 2);
    press("Bup");
    QCOMPARE(label("Label1"), QStringLiteral("行先 X 140 Y 29"));
    QCOMPARE(label("Label2"), QStringLiteral("種別 X -20 Y 39"));
    press("Command10");
    press("Command9");

    {
        SignTable table = SignTable::singleTemplate();
        load(table, QString());
    }
    m_window->open();
    QVERIFY(label("Label1").startsWith(QStringLiteral("行先 X ")));
    // A single table has no type sign, so its label is left empty.
    QCOMPARE(label("Label2"), QString());
}

// Esc is もどる: the window closes and nothing is stored.
void TestSignPositionWindow::escapeGoesBack()
{
    {
        SignTable table = SignTable::splitTemplate();
        load(table, QString());
    }
    for (const char *focus : {"Bup", "makuBG", "zoomC"}) {
        m_window->open();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        press("Command3", 3);
        find<QWidget>(focus)->setFocus();
        // From each of these widgets Esc closes the window and discards the three moves down.
        QTest::keyClick(find<QWidget>(focus), Qt::Key_Escape);
        QVERIFY2(!m_window->isVisible(), focus);
        QVERIFY(m_main->isVisible());
        QCOMPARE(m_document->table(), SignTable::splitTemplate());
    }

    // Esc in the open list of zooms closes the list alone: the signs moved
    // are still there to be stored.
    m_window->open();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    press("Command3", 3);
    auto *zoom = find<QComboBox>("zoomC");
    zoom->setFocus();
    zoom->showPopup();
    QTRY_VERIFY(QApplication::activePopupWidget());
    // As the window system brings the key: to the window, which gives it to
    // the list.
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(m_window->isVisible());
    press("Command8");
    // The list closed alone, so the three moves are still there and 決定 stores them.
    QVERIFY(m_document->table() != SignTable::splitTemplate());
}

QTEST_MAIN(TestSignPositionWindow)
#include "tst_signpositionwindow.moc"
