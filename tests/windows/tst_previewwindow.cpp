#include "controls/zoomarea.h"
#include "editor/document.h"
#include "editor/editcommands.h"
#include "editor/tables.h"
#include "host/fakehost.h"
#include "windows/mainwindow.h"
#include "windows/previewwindow.h"

#include <QtTest>

#include <QAbstractScrollArea>
#include <QAction>
#include <QComboBox>
#include <QImage>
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
    void turnsOnlyForTheUsersChoice();
    void closedItReadsNothingAndCatchesUp();
    void keysTurnWhicheverControlHasTheFocus_data();
    void keysTurnWhicheverControlHasTheFocus();
    void rollsOrChangesAtOnce_data();
    void rollsOrChangesAtOnce();
    void opensFromTheEditMenuAndFollowsTheList();
    void writesTheFilm_data();
    void writesTheFilm();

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

QTEST_MAIN(TestPreviewWindow)
#include "tst_previewwindow.moc"
