#include "controls/zoomarea.h"
#include "editor/document.h"
#include "editor/editcommands.h"
#include "editor/tables.h"
#include "host/fakehost.h"
#include "host/qthost.h"
#include "preview/filmjob.h"
#include "windows/filmexport.h"
#include "windows/mainwindow.h"
#include "windows/previewwindow.h"

#include <QtTest>

#include <QAbstractScrollArea>
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Faces d0, d1, … of 40×10 pixels, each of its own colour; the host reads
// no other picture.
const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};

void loadColours(FakeHost &host)
{
    host.pictureLoader = [](const QString &, const QString &storedName, QImage *picture) {
        static const QRegularExpression face(QStringLiteral("^\\\\d(\\d)\\.bmp$"));
        const QRegularExpressionMatch match = face.match(storedName);
        if (!match.hasMatch())
            return false;
        *picture = QImage(40, 10, QImage::Format_RGB32);
        picture->fill(colours.at(match.captured(1).toInt()));
        return true;
    };
}

// The single-layout sign d0 … d(count-1) as an opened file: one sign, the
// layout exactly the face's picture at 100 %.
void open(Document &document, int count, const QString &layoutCode = QStringLiteral("0"))
{
    SignTable table = makeTable(layoutCode != QLatin1String("0"), 2, count);
    table.setHeader(SignTable::LayoutCode, layoutCode);
    document.replace(table, Section::Destinations, QStringLiteral("/data/k.madt"), QStringLiteral("/data"), {});
}

// The colour in the middle of the destination sign, read once every picture is.
QColor signColour(PreviewWindow &window)
{
    if (!QTest::qWaitFor([&] { return window.picturesReading() == 0 && !window.isRolling(); }))
        return {};
    auto *area = window.findChild<QAbstractScrollArea *>(QStringLiteral("hyojiBG"));
    const QImage shot = area->viewport()->grab().toImage();
    return QColor(shot.pixel(window.signOnScreen(Section::Destinations).center()));
}

// Waits for the films being written under window to end, the user told.
bool exportsEnded(const QObject &window)
{
    return QTest::qWaitFor([&] { return window.findChildren<FilmExport *>().isEmpty(); });
}

} // namespace

// 表示の確認 beside the document: it follows edits, undo and another file
// without being opened again, turns by keys whichever control has the
// focus, and writes the film where the user chooses.
class TestPreviewWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void followsEditsAndUndo();
    void readsAgainAPictureWritten();
    void readsEachFileOnceThroughTheStore();
    void turnsOnlyForTheUsersChoice();
    void closedItReadsNothingAndCatchesUp();
    void keysTurnWhicheverControlHasTheFocus_data();
    void keysTurnWhicheverControlHasTheFocus();
    void rollsOrChangesAtOnce_data();
    void rollsOrChangesAtOnce();
    void opensFromTheEditMenuAndFollowsTheList();
    void writesTheFilm_data();
    void writesTheFilm();
    void filmOfWhichSignIsAsked_data();
    void filmOfWhichSignIsAsked();
    void windowsAnswerWhileTheFilmIsWritten_data();
    void windowsAnswerWhileTheFilmIsWritten();
    void escCloses();
    void readsEveryFaceInTheBackground_data();
    void readsEveryFaceInTheBackground();
    void clickOnASignPicksNothing();
    void filteredStartOutOfRange();
    void fileOpenedWhileClosedStartsOnItsStartFaces();

private:
    std::unique_ptr<FakeHost> m_host;
    std::unique_ptr<Document> m_document;
};

void TestPreviewWindow::init()
{
    m_host = std::make_unique<FakeHost>();
    loadColours(*m_host);
    m_document = std::make_unique<Document>();
}

void TestPreviewWindow::followsEditsAndUndo()
{
    open(*m_document, 3);
    PreviewWindow window(*m_host, *m_document);
    window.setZoom(Zoom::Actual);
    window.show();
    const QString start = QStringLiteral("行先 1/3 d0 設定なし");
    QCOMPARE(window.faceText(Section::Destinations), start);
    QCOMPARE(signColour(window), QColor(Qt::red));

    // The face shown gets another name and picture, and loses them again.
    Document &document = *m_document;
    const int row = document.rowOf(0);
    QVERIFY(document.push(new ChangeRowItems(document, "名前", row, &SignRow::name, "01東京")));
    QVERIFY(document.push(new ChangeRowItems(document, "画像", row, &SignRow::image, "\\d2.bmp")));
    QCOMPARE(window.faceText(Section::Destinations), QStringLiteral("行先 1/3 01東京 設定なし"));
    QCOMPARE(signColour(window), QColor(Qt::blue));
    document.history().undo();
    document.history().undo();
    QCOMPARE(window.faceText(Section::Destinations), start);
    QCOMPARE(signColour(window), QColor(Qt::red));

    // A face taken out and put back.
    QVERIFY(document.push(new RemoveEntries(document, "削除", {1}, EntrySelection::one(0))));
    QCOMPARE(window.faceText(Section::Destinations), QStringLiteral("行先 1/2 d0 設定なし"));
    document.history().undo();
    QCOMPARE(window.faceText(Section::Destinations), start);

    // The face before the one shown taken out, put back and moved past it:
    // the sign stays on its face.
    window.turn(Section::Destinations, 1);
    QVERIFY(document.push(new RemoveEntries(document, "削除", {0}, EntrySelection::one(0))));
    QCOMPARE(window.faceText(Section::Destinations), QStringLiteral("行先 1/2 d1 設定なし"));
    document.history().undo();
    QCOMPARE(window.faceText(Section::Destinations), QStringLiteral("行先 2/3 d1 設定なし"));
    QVERIFY(document.push(new MoveEntries(document, {0}, 2, EntrySelection::one(0))));
    QCOMPARE(window.faceText(Section::Destinations), QStringLiteral("行先 1/3 d1 設定なし"));
    document.history().undo();
    window.turn(Section::Destinations, -1);

    // Another file starts on its start face, with its pictures.
    SignTable other = makeTable(false, 0, 5);
    other.setHeader(SignTable::StartDestination, QStringLiteral("4"));
    document.replace(other, Section::Destinations, QStringLiteral("/other/k.madt"), QStringLiteral("/other"), {});
    QCOMPARE(window.faceText(Section::Destinations), QStringLiteral("行先 5/5 d4 設定なし"));
    QCOMPARE(signColour(window), QColor(Qt::cyan));
    QVERIFY(!document.isModified());
}

void TestPreviewWindow::readsAgainAPictureWritten()
{
    // A face made again under the same name changes no item of the table:
    // the window hears of the file from the host.
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("d0.bmp")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QColor drawn = Qt::red;
    m_host->pictureLoader = [&drawn](const QString &, const QString &, QImage *picture) {
        *picture = QImage(40, 10, QImage::Format_RGB32);
        picture->fill(drawn);
        return true;
    };
    m_document->replace(makeTable(false, 0, 2), Section::Destinations, folder.filePath(QStringLiteral("k.madt")),
                        folder.path(), {});
    PreviewWindow window(*m_host, *m_document);
    window.setZoom(Zoom::Actual);
    window.show();
    QCOMPARE(signColour(window), QColor(Qt::red));

    drawn = Qt::blue;
    m_host->pictureWritten(folder.filePath(QStringLiteral("d1.bmp"))); // another face's file
    QCOMPARE(signColour(window), QColor(Qt::red));
    m_host->pictureWritten(file.fileName());
    QCOMPARE(signColour(window), QColor(Qt::blue));
}

// The faces and the background are held in the host's store: names of one
// file are read once, the tips' and the window's alike, and a file written
// again is read once more and shown.
void TestPreviewWindow::readsEachFileOnceThroughTheStore()
{
    QTemporaryDir folder;
    QColor drawn = Qt::red;
    m_host->pictureLoader = [&drawn](const QString &, const QString &storedName, QImage *picture) {
        if (storedName.compare(QLatin1String("\\bg.bmp"), Qt::CaseInsensitive) == 0) {
            *picture = QImage(200, 100, QImage::Format_RGB32);
            picture->fill(Qt::darkGray);
        } else {
            *picture = QImage(40, 10, QImage::Format_RGB32);
            picture->fill(drawn);
        }
        return true;
    };
    SignTable table = makeTable(true, 2, 3);
    table.setHeader(SignTable::LayoutCode, QStringLiteral("1"));
    table.setHeader(SignTable::Background, QStringLiteral("\\BG.bmp"));
    // One file under three names, one of them a type face's; the
    // background's file under a face's name too.
    const int first = int(table.sectionRows(Section::Destinations).first);
    table.setRowField(first + 1, &SignRow::image, QStringLiteral("\\D0.BMP"));
    table.setRowField(0, &SignRow::image, QStringLiteral("\\d0.Bmp"));
    table.setRowField(first + 2, &SignRow::image, QStringLiteral("\\bg.bmp"));
    m_document->replace(table, Section::Destinations, folder.filePath(QStringLiteral("k.madt")), folder.path(), {});
    // Held elsewhere already (a tip), at the size the window reads at.
    const PictureStore::Handle tip = m_host->pictures().hold(folder.path(), QStringLiteral("\\t1.bmp"));
    QTRY_VERIFY(!tip.isReading());

    PreviewWindow window(*m_host, *m_document);
    window.setZoom(Zoom::Actual);
    window.show();
    QCOMPARE(signColour(window), QColor(Qt::red));
    const auto allRead = [&] {
        for (const Section section : {Section::Types, Section::Destinations}) {
            for (const RollOrder::Face &each : window.order(section).faces()) {
                if (!window.picture(each.image))
                    return false;
            }
        }
        return window.picturesReading() == 0;
    };
    QTRY_VERIFY(allRead());
    QTest::qWait(50); // nothing more is read
    const auto readsOf = [this] {
        QStringList files;
        for (const QString &name : std::as_const(m_host->pictureRequests))
            files.append(name.toLower());
        files.sort();
        return files;
    };
    QCOMPARE(readsOf(), (QStringList{"\\bg.bmp", "\\d0.bmp", "\\t1.bmp"}));
    QCOMPARE(m_host->pictures().heldCount(), 3);

    // The file rewritten (under another form of its name) is read once
    // more and shown; closed, the window lets every picture go.
    drawn = Qt::blue;
    m_host->pictureWritten(folder.filePath(QStringLiteral("D0.bmp")));
    QCOMPARE(signColour(window), QColor(Qt::blue));
    window.turn(Section::Destinations, 1);
    QCOMPARE(signColour(window), QColor(Qt::blue));
    QCOMPARE(readsOf(), (QStringList{"\\bg.bmp", "\\d0.bmp", "\\d0.bmp", "\\t1.bmp"}));
    window.close();
    QCOMPARE(m_host->pictures().heldCount(), 1); // the tip's
}

// The sign turns to a face the user clicks, even one the filter passes
// over, and for nothing else: not for the entry showing the other list
// selects, nor when a filter leaves a sign no face to stop at.
void TestPreviewWindow::turnsOnlyForTheUsersChoice()
{
    SignTable table = makeTable(true, 2, 5);
    table.setHeader(SignTable::LayoutCode, QStringLiteral("1"));
    table.setRowField(table.sectionRows(Section::Destinations).first + 3, &SignRow::direction, QStringLiteral("up"));
    m_document->replace(table, Section::Destinations, QStringLiteral("/data/k.madt"), QStringLiteral("/data"), {});
    PreviewWindow window(*m_host, *m_document);
    window.show();
    window.turn(Section::Types, 1);
    QCOMPARE(window.currentFace(Section::Types), 1);
    m_document->showSection(Section::Types); // selects the first type face
    QCOMPARE(window.currentFace(Section::Types), 1);
    m_document->showSection(Section::Destinations);
    QCOMPARE(window.currentFace(Section::Destinations), 0);

    // 上り: the destinations stop at d3 alone; the types, all 設定なし,
    // stay shown on their face.
    window.findChild<QComboBox *>(QStringLiteral("hyojiFilter"))->setCurrentIndex(1);
    QCOMPARE(window.currentFace(Section::Destinations), 3);
    QCOMPARE(window.currentFace(Section::Types), 1);
    QVERIFY(window.signOnScreen(Section::Types).isValid());
    QCOMPARE(window.faceText(Section::Types), QStringLiteral("種別 2/2 t1 設定なし"));

    // A face the filter passes over, clicked, is shown and stays so
    // through an edit elsewhere.
    window.showRow(m_document->rowOf(1));
    QCOMPARE(window.currentFace(Section::Destinations), 1);
    QVERIFY(m_document->push(
        new ChangeRowItems(*m_document, "名前", m_document->rowOf(4), &SignRow::name, QStringLiteral("05横浜"))));
    QCOMPARE(window.currentFace(Section::Destinations), 1);
}

// Closed, the window reads no picture and turns no sign for what the main
// window does; opened again it shows the document as it is, and a roll cut
// short by closing goes on to its face.
void TestPreviewWindow::closedItReadsNothingAndCatchesUp()
{
    open(*m_document, 6, QStringLiteral("1"));
    PreviewWindow window(*m_host, *m_document);
    window.show();
    window.turnToEnd(Section::Destinations, true);
    QVERIFY(window.isRolling());
    window.close();
    m_document->select(EntrySelection::one(2));
    QVERIFY(m_document->push(
        new ChangeRowItems(*m_document, "画像", m_document->rowOf(0), &SignRow::image, QStringLiteral("\\d4.bmp"))));
    QCOMPARE(window.picturesReading(), 0);
    QVERIFY(!window.picture(QStringLiteral("\\d4.bmp")));
    QVERIFY(!window.picture(QStringLiteral("\\d5.bmp")));

    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(!window.isRolling(), 5000);
    QCOMPARE(window.filmPlace(Section::Destinations), 5.0);
    QCOMPARE(signColour(window), colours.at(5));
}

void TestPreviewWindow::keysTurnWhicheverControlHasTheFocus_data()
{
    QTest::addColumn<QString>("control");
    for (const char *name : {"hyojiZoom", "hyojiFilter", "hyojiSpeed", "hyojiW", "hyojiIdown", "hyojiSup", "hyojiBG"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestPreviewWindow::keysTurnWhicheverControlHasTheFocus()
{
    QFETCH(QString, control);
    open(*m_document, 5, QStringLiteral("2"));
    PreviewWindow window(*m_host, *m_document);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *widget = window.findChild<QWidget *>(control);
    QVERIFY(widget);
    widget->setFocus();
    QTRY_VERIFY(widget->hasFocus());
    const auto faces = [&] {
        return QList<int>{window.currentFace(Section::Destinations), window.currentFace(Section::Types)};
    };
    const QList<int> combos = [&] {
        QList<int> indexes;
        for (const QComboBox *box : window.findChildren<QComboBox *>())
            indexes.append(box->currentIndex());
        return indexes;
    }();

    QCOMPARE(faces(), (QList<int>{0, 0}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(faces(), (QList<int>{2, 0}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(faces(), (QList<int>{1, 0}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(faces(), (QList<int>{1, 1}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QCOMPARE(faces(), (QList<int>{4, 1}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(faces(), (QList<int>{4, 1}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(faces(), (QList<int>{4, 0}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(faces(), (QList<int>{4, 0}));
    // The keys went to the signs, not to the control.
    QList<int> after;
    for (const QComboBox *box : window.findChildren<QComboBox *>())
        after.append(box->currentIndex());
    QCOMPARE(after, combos);
    QCOMPARE(window.faceText(Section::Destinations), QStringLiteral("行先 5/5 d4 設定なし"));
    QCOMPARE(window.faceText(Section::Types), QStringLiteral("種別 1/2 t0 設定なし"));
}

void TestPreviewWindow::rollsOrChangesAtOnce_data()
{
    QTest::addColumn<QString>("layoutCode");
    QTest::addColumn<bool>("rolls");
    QTest::newRow("幕表示") << "1" << true;
    QTest::newRow("LED表示") << "2" << false;
    QTest::newRow("single layout rolls") << "0" << true;
}

void TestPreviewWindow::rollsOrChangesAtOnce()
{
    QFETCH(QString, layoutCode);
    QFETCH(bool, rolls);
    open(*m_document, 6, layoutCode);
    PreviewWindow window(*m_host, *m_document);
    window.show();
    window.turnToEnd(Section::Destinations, true);
    QCOMPARE(window.currentFace(Section::Destinations), 5);
    QCOMPARE(window.isRolling(), rolls);
    QCOMPARE(window.filmPlace(Section::Destinations) < 5, rolls);
    // The film goes on to the last face and stops there.
    QTRY_VERIFY_WITH_TIMEOUT(!window.isRolling(), 5000);
    QCOMPARE(window.filmPlace(Section::Destinations), 5.0);
    QCOMPARE(signColour(window), colours.at(5));
}

void TestPreviewWindow::opensFromTheEditMenuAndFollowsTheList()
{
    MainWindow main(*m_host);
    SignTable table = makeTable(false, 0, 4);
    table.setHeader(SignTable::Background, QStringLiteral("\\d3.bmp"));
    main.document().replace(table, Section::Destinations, QStringLiteral("/data/k.madt"), QStringLiteral("/data"), {});
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    auto *item = main.findChild<QAction *>(QStringLiteral("kakuninm"));
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("表示の確認(&V)…"));
    QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_F5));
    item->trigger();
    PreviewWindow *window = main.previewWindow();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("表示の確認"));
    QVERIFY(!window->isModal());
    QCOMPARE(window->size(), QSize(PreviewWindow::openingWidth, PreviewWindow::openingHeight));
    // A face chosen in the list turns the sign to it.
    main.document().select(EntrySelection::one(2));
    QCOMPARE(window->currentFace(Section::Destinations), 2);
    QCOMPARE(window->faceText(Section::Destinations), QStringLiteral("行先 3/4 d2 設定なし"));
    // Closed, its pictures are let go; opened again, they are read anew.
    auto *area = window->findChild<ZoomArea *>(QStringLiteral("hyojiBG"));
    QTRY_COMPARE(area->background().size(), QSize(40, 10));
    window->close();
    QVERIFY(area->background().isNull());
    item->trigger();
    QTRY_COMPARE(area->background().size(), QSize(40, 10));
}

void TestPreviewWindow::writesTheFilm_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("existing"); // out.png there before
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("questions");

    QTest::newRow("png added") << "out" << false << QList<bool>{} << true << 0;
    QTest::newRow("png added, replaced when asked") << "out" << true << QList<bool>{true} << true << 1;
    QTest::newRow("png added, kept when not") << "out" << true << QList<bool>{false} << false << 1;
    QTest::newRow("png chosen: the chooser asked") << "out.png" << true << QList<bool>{} << true << 0;
    QTest::newRow("cancelled") << "" << false << QList<bool>{} << false << 0;
}

void TestPreviewWindow::writesTheFilm()
{
    QFETCH(QString, chosen);
    QFETCH(bool, existing);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, written);
    QFETCH(int, questions);

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.png"));
    if (existing)
        QVERIFY(QImage(1, 1, QImage::Format_RGB32).save(out));
    open(*m_document, 3);
    // d1 has no picture.
    m_document->push(new ChangeRowItems(*m_document, "画像", m_document->rowOf(1), &SignRow::image, "\\none.bmp"));
    const SignTable before = m_document->table();
    PreviewWindow window(*m_host, *m_document);
    if (!chosen.isEmpty())
        m_host->choices.push_back(dir.filePath(chosen));
    for (const bool answer : answers)
        m_host->answers.push_back(answer);
    window.findChild<QPushButton *>(QStringLiteral("hyojiW"))->click();
    QVERIFY(exportsEnded(window));
    QCOMPARE(m_host->questions.size(), questions);
    QCOMPARE(m_host->chooserCalls.size(), 1);
    QCOMPARE(m_host->chooserCalls.first().chooser, Host::Chooser::Film);
    QCOMPARE(QImage(out).size(), written ? QSize(40, 34) : existing ? QSize(1, 1) : QSize(0, 0));
    if (written) {
        QCOMPARE(m_host->notices.size(), 1);
        QVERIFY2(m_host->notices.first().contains(QStringLiteral("1 枚は、灰色の枠")),
                 qPrintable(m_host->notices.first()));
    }
    QCOMPARE(m_document->table(), before);
}

void TestPreviewWindow::filmOfWhichSignIsAsked_data()
{
    QTest::addColumn<bool>("split");
    QTest::addColumn<QList<std::optional<int>>>("picks"); // the answers: 種別, 行先, or cancelled
    QTest::addColumn<QString>("written"); // the sign written, or none

    QTest::newRow("types") << true << QList<std::optional<int>>{0} << "種別";
    QTest::newRow("destinations") << true << QList<std::optional<int>>{1} << "行先";
    QTest::newRow("cancelled") << true << QList<std::optional<int>>{std::nullopt} << "";
    QTest::newRow("single layout, not asked") << false << QList<std::optional<int>>{} << "行先";
}

// Both signs are on view in 表示の確認: in a split layout 幕の書き出し asks
// which to write, whatever the main window's list shows.
void TestPreviewWindow::filmOfWhichSignIsAsked()
{
    QFETCH(bool, split);
    QFETCH(QList<std::optional<int>>, picks);
    QFETCH(QString, written);

    QTemporaryDir dir;
    open(*m_document, 3, split ? QStringLiteral("1") : QStringLiteral("0"));
    PreviewWindow window(*m_host, *m_document);
    m_host->picks.assign(picks.begin(), picks.end());
    m_host->choices.push_back(dir.filePath(QStringLiteral("out.png")));
    window.findChild<QPushButton *>(QStringLiteral("hyojiW"))->click();
    QVERIFY(exportsEnded(window));
    QCOMPARE(m_host->choiceQuestions.size(), picks.size());
    if (split) {
        const FakeHost::Choice &asked = m_host->choiceQuestions.constFirst();
        QCOMPARE(asked.text, QStringLiteral("どちらの幕を書き出しますか？"));
        QCOMPARE(asked.title, QStringLiteral("幕の書き出し"));
        QCOMPARE(asked.answers, (QStringList{"種別(&T)", "行先(&D)"}));
        QCOMPARE(asked.preset, 1); // the list on view
    }
    QCOMPARE(m_host->chooserCalls.size(), written.isEmpty() ? 0 : 1);
    QCOMPARE(m_host->notices.size(), written.isEmpty() ? 0 : 1);
    if (!written.isEmpty()) {
        QVERIFY2(m_host->notices.first().contains(written + QStringLiteral("の幕")),
                 qPrintable(m_host->notices.first()));
        // Two type faces without pictures, boxes of 400×100; three
        // destinations of 10 pixels; a gap between two.
        QCOMPARE(QImage(dir.filePath(QStringLiteral("out.png"))).height(), written == "種別" ? 202 : 34);
    }
}

void TestPreviewWindow::windowsAnswerWhileTheFilmIsWritten_data()
{
    QTest::addColumn<bool>("cancelled");

    QTest::newRow("written") << false;
    QTest::newRow("cancelled") << true;
}

// The pictures take their time to read; meanwhile the event loop answers
// within 50 ms throughout and the sign turns. キャンセル leaves the folder
// as it was: the file there before untouched, no temporary file beside it.
void TestPreviewWindow::windowsAnswerWhileTheFilmIsWritten()
{
    QFETCH(bool, cancelled);

    constexpr int faceCount = 40;
    m_host->pictureHeaders = [](const QString &, const QString &) {
        return PictureStore::Header{PictureStore::State::Picture, QSize(40, 10), {}};
    };
    m_host->pictureLoader = [](const QString &, const QString &, QImage *picture) {
        QThread::msleep(15);
        *picture = QImage(40, 10, QImage::Format_RGB32);
        picture->fill(Qt::darkGreen);
        return true;
    };
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.png"));
    QVERIFY(QImage(1, 1, QImage::Format_RGB32).save(out));
    open(*m_document, faceCount);
    PreviewWindow window(*m_host, *m_document);
    window.show();
    // Its first roll drawn before (the fonts found once).
    window.turn(Section::Destinations, 1);
    QTRY_VERIFY(!window.isRolling());
    m_host->choices.push_back(out);
    window.findChild<QPushButton *>(QStringLiteral("hyojiW"))->click();
    auto *film = window.findChild<FilmExport *>();
    QVERIFY(film);
    bool written = false;
    bool ended = false;
    connect(film, &FilmExport::finished, this, [&](bool result) {
        written = result;
        ended = true;
    });

    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticks;
    connect(&ticks, &QTimer::timeout, this, [&] {
        longest = qMax(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    ticks.start(5);
    bool turned = false;
    while (!ended && clock.elapsed() < 20000) {
        QTest::qWait(10);
        if (ended || film->job().facesWritten() < 3)
            continue;
        if (!turned) {
            // Faces written of all.
            QVERIFY(film->progressWindow());
            const auto *bar = film->progressWindow()->findChild<QProgressBar *>();
            QVERIFY(bar->text().endsWith(QStringLiteral(" / %1 枚").arg(faceCount)));
            const int face = window.currentFace(Section::Destinations);
            window.turn(Section::Destinations, 1);
            QVERIFY(window.currentFace(Section::Destinations) != face);
            turned = true;
        }
        if (cancelled && film->progressWindow())
            film->progressWindow()->findChild<QPushButton *>()->click();
    }
    QVERIFY(ended);
    QVERIFY(turned);
    QVERIFY2(longest <= 50, qPrintable(QStringLiteral("the event loop stood for %1 ms").arg(longest)));
    QCOMPARE(written, !cancelled);
    QCOMPARE(m_host->notices.size(), cancelled ? 0 : 1);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"out.png"});
    QCOMPARE(QImage(out).size(), cancelled ? QSize(1, 1) : QSize(40, faceCount * 12 - 2));
}

void TestPreviewWindow::escCloses()
{
    open(*m_document, 3, QStringLiteral("1"));
    PreviewWindow window(*m_host, *m_document);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    for (const char *name : {"hyojiFilter", "hyojiBG", "hyojiIdown"}) {
        window.findChild<QWidget *>(QString::fromLatin1(name))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY2(!window.isVisible(), name);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
}

// Opened on a sign of 200 faces, the window reads every face of both
// signs in the background at the size it shows them: two seconds later a
// roll finds none of them still to be read.
void TestPreviewWindow::readsEveryFaceInTheBackground_data()
{
    QTest::addColumn<bool>("background");
    QTest::addColumn<int>("count"); // faces of each sign
    QTest::addColumn<QSize>("size"); // of each face
    QTest::newRow("full-HD background") << true << 100 << QSize(400, 100);
    // The faces on show set the scale of 全体, which the others wait for.
    QTest::newRow("no background, large faces") << false << 15 << QSize(1600, 400);
}

void TestPreviewWindow::readsEveryFaceInTheBackground()
{
    QFETCH(bool, background);
    QFETCH(int, count);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    SignTable table = makeTable(true, count, count);
    table.setHeader(SignTable::LayoutCode, QStringLiteral("1"));
    if (background)
        table.setHeader(SignTable::Background, QStringLiteral("\\bg.bmp"));
    // In the middle of the background, in view at 100 % too.
    table.setHeader(SignTable::DestinationSignX, QStringLiteral("760"));
    table.setHeader(SignTable::DestinationSignY, QStringLiteral("490"));
    QImage face(size, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i) {
        face.fill(QColor::fromHsv(i * 3, 255, 255));
        for (const char *kind : {"t", "d"})
            QVERIFY(face.save(dir.filePath(QStringLiteral("%1%2.bmp").arg(QLatin1String(kind)).arg(i))));
    }
    QImage backgroundPicture(1920, 1080, QImage::Format_RGB32);
    backgroundPicture.fill(Qt::darkGray);
    QVERIFY(backgroundPicture.save(dir.filePath(QStringLiteral("bg.bmp"))));
    m_document->replace(table, Section::Destinations, dir.filePath(QStringLiteral("k.madt")), dir.path(), {});

    QtHost host;
    PreviewWindow window(host, *m_document);
    QElapsedTimer opened;
    opened.start();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto allRead = [&] {
        for (const Section section : {Section::Types, Section::Destinations}) {
            for (const RollOrder::Face &each : window.order(section).faces()) {
                const RollFilm::FacePicture *read = window.picture(each.image);
                if (!read || read->state != RollFilm::State::Picture)
                    return false;
            }
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(allRead(), 2000);
    qInfo("every face read %lld ms after opening", opened.elapsed());
    // 全体 shows the layout at less than half its size; the faces are kept
    // at that size, not their own (those first on show, read before the
    // scale was known, aside).
    const double scale = window.zoomFactor();
    QVERIFY(scale < 0.5);
    const int onShow = window.currentFace(Section::Destinations);
    for (int i = 0; i < window.order(Section::Destinations).count(); ++i) {
        if (i != onShow)
            QVERIFY(window.picture(window.order(Section::Destinations).faces().at(i).image)->image.width()
                    <= int(std::ceil(size.width() * scale)));
    }

    // Shown larger, the face shown is read again at that size.
    window.setZoom(Zoom::Actual);
    const QString shown
        = window.order(Section::Destinations).faces().at(window.currentFace(Section::Destinations)).image;
    QTRY_COMPARE(window.picture(shown)->image.size(), size);
}

// The signs are not moved here: a click on one picks nothing, so that no
// frame marks it and the arrow keys still turn the signs.
void TestPreviewWindow::clickOnASignPicksNothing()
{
    open(*m_document, 3, QStringLiteral("2"));
    PreviewWindow window(*m_host, *m_document);
    window.setZoom(Zoom::Actual);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *area = window.findChild<ZoomArea *>(QStringLiteral("hyojiBG"));
    for (const Section section : {Section::Types, Section::Destinations}) {
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, window.signOnScreen(section).center());
        QCOMPARE(area->pickedLayer(), -1);
    }
    QTest::keyClick(area, Qt::Key_Down);
    QCOMPARE(window.currentFace(Section::Destinations), 1);
    QTest::keyClick(area, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(window.currentFace(Section::Types), 1);
}

// A file whose start face is beyond its faces starts, with a direction
// filter on, on the first face the filter stops at.
void TestPreviewWindow::filteredStartOutOfRange()
{
    PreviewWindow window(*m_host, *m_document);
    window.show();
    window.findChild<QComboBox *>(QStringLiteral("hyojiFilter"))->setCurrentIndex(1); // 上り
    SignTable table = makeTable(false, 0, 5);
    for (const int position : {2, 4})
        table.setRowField(position, &SignRow::direction, QStringLiteral("up"));
    table.setHeader(SignTable::StartDestination, QStringLiteral("9"));
    m_document->replace(table, Section::Destinations, QStringLiteral("/data/k.madt"), QStringLiteral("/data"), {});
    QCOMPARE(window.currentFace(Section::Destinations), 2);
    QCOMPARE(window.faceText(Section::Destinations), QStringLiteral("行先 3/5 d2 上り"));
}

// A file opened while the window is closed is shown on its own start faces
// when the window opens again, not where the last one was turned to.
void TestPreviewWindow::fileOpenedWhileClosedStartsOnItsStartFaces()
{
    open(*m_document, 6, QStringLiteral("2"));
    PreviewWindow window(*m_host, *m_document);
    window.show();
    window.turnToEnd(Section::Destinations, true);
    window.turn(Section::Types, 1);
    window.close();
    SignTable table = makeTable(true, 2, 6);
    table.setHeader(SignTable::LayoutCode, QStringLiteral("2"));
    table.setHeader(SignTable::StartDestination, QStringLiteral("2"));
    m_document->replace(table, Section::Destinations, QStringLiteral("/other/k.madt"), QStringLiteral("/other"), {});
    window.show();
    QCOMPARE(window.currentFace(Section::Destinations), 2);
    QCOMPARE(window.filmPlace(Section::Destinations), 2.0);
    QCOMPARE(window.currentFace(Section::Types), 0);
    QCOMPARE(signColour(window), colours.at(2));
}

QTEST_MAIN(TestPreviewWindow)
#include "tst_previewwindow.moc"
