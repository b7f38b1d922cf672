/*
 * Tests the picture-cutting dialog against a real Document and FaceCommands, with FakeHost
 * standing in for choosers, questions and notices. Each test starts from init, which writes a
 * 304-row film of three faces to roll.png, loads a table into the document and opens the dialog;
 * the host's queued choice answers the dialog's one picture chooser. Cleanup deletes the dialog.
 * The tests read the spin boxes and status label by object name and press kiridasu. They then
 * check the bmp files in the data folder, the table, the selection and the undo history.
 */
#include "editor/document.h"
#include "editor/facecommands.h"
#include "editor/tables.h"
#include "host/fakehost.h"
#include "windows/rollcutdialog.h"

#include <QtTest>

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// Three faces of 400×100, each of its own colour, with the editor's gap
// lines between them.
QImage threeFaces()
{
    // The film is 304 rows. Faces start at rows 0, 102 and 204, which leaves grey rows 100–101 and
    // 202–203 as the gaps the dialog should find.
    QImage film(400, 3 * 100 + 2 * 2, QImage::Format_RGB32);
    film.fill(QColor(0x40, 0x40, 0x40));
    QPainter painter(&film);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (int face = 0; face < 3; ++face) {
        painter.fillRect(0, face * 102, 400, 100, Qt::black);
        // The coloured boxes end by column 250, so the right-most column of each face stays black.
        painter.fillRect(10 + face * 20, face * 102 + 10, 200, 80, colours[face]);
    }
    return film;
}

} // namespace

// 幕の切り出し over a document with a data folder: the cuts it proposes and
// how its fields follow one another, and the faces it cuts as one step of
// the history, given to the selected entries or added at the section's end.
class TestRollCutDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void proposesTheCutsFound();
    void closedItLetsThePictureGo();
    void cutsAsOneStep_data();
    void cutsAsOneStep();
    void refusesBeforeWriting_data();
    void refusesBeforeWriting();

private:
    template<typename T>
    T *find(const char *name) const
    {
        // Widgets are looked up by object name; this returns null if none matches.
        return m_dialog->findChild<T *>(QLatin1String(name));
    }
    QString dataFile(const QString &name) const { return m_dir->filePath(QStringLiteral("data/") + name); }
    QStringList faceFiles() const
    {
        return QDir(m_dir->filePath("data")).entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeHost> m_host;
    std::unique_ptr<Document> m_document;
    std::unique_ptr<FaceCommands> m_commands;
    // The dialog is made with no parent, so cleanup must delete it. It must go before the next
    // init replaces the commands and host it was built on.
    RollCutDialog *m_dialog = nullptr;
};

void TestRollCutDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("data")));
    QVERIFY(threeFaces().save(m_dir->filePath("roll.png")));
    m_host = std::make_unique<FakeHost>();
    m_document = std::make_unique<Document>();
    // Destinations d0 … d3 after types t0 and t1.
    m_document->replace(makeTable(true, 2, 4), Section::Destinations, dataFile("k.madt"), m_dir->filePath("data"), {});
    m_commands = std::make_unique<FaceCommands>(*m_document, *m_host);
    m_dialog = new RollCutDialog(*m_commands, *m_host, nullptr);
    // The queued choice answers the chooser the dialog raises on open; the checks below show it is
    // raised exactly once.
    m_host->choices.push_back(m_dir->filePath("roll.png"));
    m_dialog->open();
    QCOMPARE(m_host->chooserCalls.size(), 1);
    QCOMPARE(m_host->chooserCalls.constFirst().chooser, Host::Chooser::Picture);
}

void TestRollCutDialog::cleanup()
{
    delete m_dialog;
    m_dialog = nullptr;
}

// A film may be most of a gigabyte: it is held only while the window is
// open, and read again from its place when the window opens again.
void TestRollCutDialog::closedItLetsThePictureGo()
{
    QVERIFY(!m_dialog->shownPicture().isNull());
    m_dialog->reject();
    QVERIFY(m_dialog->shownPicture().isNull());
    QCOMPARE(m_dialog->cuts(), RollCut::Cuts());
    m_dialog->open();
    // There is still only one chooser call: reopening reads the picture again from the path it
    // had, without asking.
    QCOMPARE(m_host->chooserCalls.size(), 1);
    QVERIFY(!m_dialog->shownPicture().isNull());
    QCOMPARE(m_dialog->cuts(), (RollCut::Cuts{100, 2, 0, 3}));
}

void TestRollCutDialog::proposesTheCutsFound()
{
    auto *height = find<QSpinBox>("takasaS");
    auto *count = find<QSpinBox>("kazuS");
    QCOMPARE(height->value(), 100);
    QCOMPARE(count->value(), 3);
    QCOMPARE(find<QSpinBox>("aidaS")->value(), 2);
    QCOMPARE(find<QSpinBox>("yohakuS")->value(), 0);
    // The cut lines are drawn over the picture: red where a face begins.
    const QImage shown = m_dialog->shownPicture();
    QVERIFY(!shown.isNull());
    // The shown picture may be scaled, so source row 102, where the second face starts, is mapped
    // in proportion to the shown height.
    const int secondTop = int(102 * double(shown.height()) / 304);
    // The right-most column lies outside every coloured box, so red there can only be a cut line.
    QCOMPARE(QColor(shown.pixel(shown.width() - 1, secondTop)), QColor(Qt::red));

    // Each sets the other.
    auto *status = find<QLabel>("kiridashiJotai");
    QCOMPARE(status->text(), QStringLiteral("区切りの線から 3 幕に分けました"));
    count->setValue(2);
    // Two faces with one 2-row gap fill 304 rows: 2×151+2 = 304.
    QCOMPARE(height->value(), 151);
    QCOMPARE(m_dialog->cuts(), (RollCut::Cuts{151, 2, 0, 2}));
    QCOMPARE(status->text(), QStringLiteral("2 幕に分けます"));
    height->setValue(50);
    // Five 50-row faces with 2-row gaps take 5×50+4×2 = 258 rows; six would need 310, more than
    // the 304 there are.
    QCOMPARE(count->value(), 5);
    find<QSpinBox>("yohakuS")->setValue(52);
    // With a 52-row margin, 252 rows are left. Four faces take 206 of them; five would take 258.
    QCOMPARE(count->value(), 4);
    // And 自動で区切る brings the lines of the picture back.
    find<QPushButton>("jidoB")->click();
    QCOMPARE(m_dialog->cuts(), (RollCut::Cuts{100, 2, 0, 3}));
}

void TestRollCutDialog::cutsAsOneStep_data()
{
    QTest::addColumn<EntrySelection>("selection");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<EntrySelection>("after");

    // Entries 1 and 2 take the first two faces as their images and keep their names. The third
    // face becomes a new entry 03幕 inserted after them, and d0 and d3 are untouched.
    QTest::newRow("two entries selected")
        << EntrySelection::of({1, 2}, 1) << QStringList{"d0", "d1", "d2", "03幕", "d3"}
        << QStringList{"\\d0.bmp", "\\roll_001.bmp", "\\roll_002.bmp", "\\roll_003.bmp", "\\d3.bmp"}
        << EntrySelection::of({1, 2}, 1);
    // Row 4 is the destinations' end marker. All three faces are appended as 01幕 to 03幕, and the
    // new rows 4 to 6 become the selection.
    QTest::newRow("the end marker") << EntrySelection::one(4)
                                    << QStringList{"d0", "d1", "d2", "d3", "01幕", "02幕", "03幕"}
                                    << QStringList{"\\d0.bmp",       "\\d1.bmp",       "\\d2.bmp",      "\\d3.bmp",
                                                   "\\roll_001.bmp", "\\roll_002.bmp", "\\roll_003.bmp"}
                                    << EntrySelection::range(4, 6, 4);
}

void TestRollCutDialog::cutsAsOneStep()
{
    QFETCH(EntrySelection, selection);
    QFETCH(QStringList, names);
    QFETCH(QStringList, images);
    QFETCH(EntrySelection, after);

    m_document->select(selection);
    const SignTable before = m_document->table();
    const int steps = m_document->history().count();
    find<QPushButton>("kiridasu")->click();
    QVERIFY2(m_host->notices.isEmpty(), qPrintable(m_host->notices.join(u'\n')));
    QCOMPARE(faceFiles(), (QStringList{"roll_001.bmp", "roll_002.bmp", "roll_003.bmp"}));
    // The middle face is source rows 102 to 201, so the cut skipped the gap rows.
    QCOMPARE(QImage(dataFile("roll_002.bmp")), threeFaces().copy(0, 102, 400, 100));

    const SignTable &table = m_document->table();
    QStringList shownNames;
    QStringList shownImages;
    for (const int row : table.entryRows(Section::Destinations)) {
        shownNames.append(table.row(row).name);
        shownImages.append(table.row(row).image);
    }
    QCOMPARE(shownNames, names);
    QCOMPARE(shownImages, images);
    QCOMPARE(m_document->selection(), after);
    QVERIFY(m_dialog->isHidden());

    // One step back, whichever edits it took; the files stay.
    QCOMPARE(m_document->history().count(), steps + 1);
    QCOMPARE(m_document->history().undoText(), QStringLiteral("幕の切り出し"));
    m_document->history().undo();
    QVERIFY(m_document->table() == before);
    QCOMPARE(m_document->selection(), selection);
    // Undo restores the table but leaves the written bmps in the data folder.
    QCOMPARE(faceFiles().size(), 3);
}

void TestRollCutDialog::refusesBeforeWriting_data()
{
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("told");
    QTest::newRow("no data folder") << "unsaved"
                                    << "先にデータを保存してください";
    QTest::newRow("rows full") << "full"
                               << "201行まで";
    QTest::newRow("replacing declined") << "declined"
                                        << "";
}

void TestRollCutDialog::refusesBeforeWriting()
{
    QFETCH(QString, why);
    QFETCH(QString, told);
    if (why == QLatin1String("unsaved"))
        m_document->replace(makeTable(true, 2, 4), Section::Destinations, {}, {}, {});
    if (why == QLatin1String("full"))
        m_document->replace(makeTable(true, 2, 196), Section::Destinations, dataFile("k.madt"), m_dir->filePath("data"),
                            {});
    // The last shown row is selected, so the faces would be added at the section's end.
    m_document->select(EntrySelection::one(m_document->shownCount() - 1));
    if (why == QLatin1String("declined")) {
        // The file is named with a capital R, while the dialog writes roll_002.bmp. The expected
        // question names this file, so the clash is found whatever the case.
        QFile taken(dataFile("Roll_002.bmp"));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        // The queued false declines the question about replacing the file.
        m_host->answers.push_back(false);
    }
    const QStringList filesBefore = faceFiles();
    const SignTable before = m_document->table();
    find<QPushButton>("kiridasu")->click();

    QCOMPARE(faceFiles(), filesBefore);
    QVERIFY(m_document->table() == before);
    // The document was freshly replaced in init or above, so a count of zero means no step was
    // recorded.
    QCOMPARE(m_document->history().count(), 0);
    QVERIFY(m_dialog->isVisible());
    if (told.isEmpty()) {
        // Asked once, naming the file in the way.
        QCOMPARE(m_host->questions.size(), 1);
        QVERIFY2(m_host->questions.constFirst().text.contains(QStringLiteral("Roll_002.bmp")),
                 qPrintable(m_host->questions.constFirst().text));
        QCOMPARE(m_host->questions.constFirst().preset, Host::Preset::No);
    } else {
        QCOMPARE(m_host->notices.size(), 1);
        QVERIFY2(m_host->notices.constFirst().contains(told), qPrintable(m_host->notices.constFirst()));
    }
}

QTEST_MAIN(TestRollCutDialog)
#include "tst_rollcutdialog.moc"
