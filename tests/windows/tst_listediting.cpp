// List1 as a fast way to build a sign: entries moved with Ctrl+Up/Down and
// by dragging, picture files and sign data files dropped on the window, and
// each entry's picture shown when the pointer rests on it.
#include "controls/focusframestyle.h"
#include "editor/tables.h"
#include "host/fakehost.h"
#include "signdata/madtfile.h"
#include "windows/listview.h"
#include "windows/mainwindow.h"

#include <QtTest>

#include <QSemaphore>

#include <sys/stat.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

class TestListEditing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void moveByKeys_data();
    void moveByKeys();
    void dragMoves_data();
    void dragMoves();
    void dropPictures();
    void dropPicturesScrollsToLeftEdge();
    void dropPicturesBeyondRowLimit();
    void dropRefusesUnstorableName();
    void dropNothingUsable_data();
    void dropNothingUsable();
    void dropPicturesWithMarkerSelected();
    void dataFileWithPictureOnWindow();
    void dropDataFile_data();
    void dropDataFile();
    void pictureTip_data();
    void pictureTip();
    void pictureTipCache();
    void pictureTipReadsInTheBackground();
    void selectBlock_data();
    void selectBlock();
    void blockByMouseAndKeys();
    void dragBlock();
    void dragShowsOnlyTheDropLine();
    void copyAndPasteByKeys();
    void renameLaysOutOnlyWhatItMust();
    void pictureTipForgetsWrittenFiles_data();
    void pictureTipForgetsWrittenFiles();

private:
    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    template<typename T>
    T *find(const char *name) const
    {
        return m_window->findChild<T *>(QLatin1String(name));
    }
    QAbstractItemView *list1() const { return find<QAbstractItemView>("List1"); }
    void load(const SignTable &table, Section section = Section::Destinations, int selected = 0);
    QStringList entries() const;
    QString touch(const QString &name, const QByteArray &bytes = "x");
    // Drags mime over List1 to the point and drops it there; whether the
    // list took the drop.
    bool dropOnList1(QMimeData *mime, const QPoint &pos);
    bool dropOn(QWidget *target, QMimeData *mime, const QPoint &pos);
    QMimeData *files(const QStringList &paths);
    void hover(int row);
    QLabel *tip() const { return find<QLabel>("pictureTip"); }

    QTemporaryDir *m_dir = nullptr;
    FakeHost *m_host = nullptr;
    MainWindow *m_window = nullptr;
};

void TestListEditing::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_host = new FakeHost;
    m_window = new MainWindow(*m_host);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestListEditing::cleanup()
{
    delete m_window;
    delete m_host;
    delete m_dir;
}

void TestListEditing::click(int row, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(list1()->viewport(), Qt::LeftButton, modifiers, itemRect(list1(), row).center());
}

void TestListEditing::load(const SignTable &table, Section section, int selected)
{
    m_window->document().replace(table, section, QString(), QString(), QByteArray());
    m_window->document().select(EntrySelection::one(selected));
}

QStringList TestListEditing::entries() const
{
    return itemTexts(list1());
}

QString TestListEditing::touch(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    return path;
}

QMimeData *TestListEditing::files(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(path.contains("://") ? QUrl(path) : QUrl::fromLocalFile(path));
    auto *mime = new QMimeData;
    mime->setUrls(urls);
    // File managers on X11 offer the addresses as text as well.
    QStringList text;
    for (const QUrl &url : urls)
        text.append(url.toString());
    mime->setText(text.join('\n'));
    return mime;
}

bool TestListEditing::dropOn(QWidget *target, QMimeData *mime, const QPoint &pos)
{
    const std::unique_ptr<QMimeData> owner(mime);
    QDragEnterEvent enter(pos, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(pos, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(pos, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    // Questions and notices come after the drop has ended.
    QCoreApplication::processEvents();
    return drop.isAccepted();
}

bool TestListEditing::dropOnList1(QMimeData *mime, const QPoint &pos)
{
    return dropOn(list1()->viewport(), mime, pos);
}

void TestListEditing::hover(int row)
{
    const QPoint pos = itemRect(list1(), row).center();
    QHelpEvent event(QEvent::ToolTip, pos, list1()->viewport()->mapToGlobal(pos));
    QCoreApplication::sendEvent(list1()->viewport(), &event);
    // A picture not yet kept is read in the background; the tip says so
    // until it is ready.
    QTRY_VERIFY(!tip() || tip()->text() != QStringLiteral("読み込み中…"));
}

void TestListEditing::moveByKeys_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("Ctrl+Down") << 0 << 0 << int(Qt::Key_Down) << QStringList{"d1", "[d0]", "d2", "行先ここまで"};
    QTest::newRow("Ctrl+Up") << 0 << 2 << int(Qt::Key_Up) << QStringList{"d0", "[d2]", "d1", "行先ここまで"};
    QTest::newRow("Ctrl+Down on the last entry")
        << 0 << 2 << int(Qt::Key_Down) << QStringList{"d0", "d1", "[d2]", "行先ここまで"};
    QTest::newRow("Ctrl+Up on the marker")
        << 0 << 3 << int(Qt::Key_Up) << QStringList{"d0", "d1", "d2", "[行先ここまで]"};
    QTest::newRow("Ctrl+Up on the first type")
        << 1 << 0 << int(Qt::Key_Up) << QStringList{"[t0]", "t1", "種別ここまで"};
    QTest::newRow("Ctrl+Down in the types") << 1 << 0 << int(Qt::Key_Down) << QStringList{"t1", "[t0]", "種別ここまで"};
}

void TestListEditing::moveByKeys()
{
    QFETCH(int, view);
    QFETCH(int, clicked);
    QFETCH(int, key);
    QFETCH(QStringList, after);

    load(makeTable(true, 2, 3), Section(view));
    const QStringList header{m_window->document().table().header(SignTable::LastTypeIndex),
                             m_window->document().table().header(SignTable::LastDestinationIndex)};
    QTest::mouseClick(list1()->viewport(), Qt::LeftButton, {}, itemRect(list1(), clicked).center());
    const QString name = find<QLineEdit>("komeH")->text();
    QTest::keyClick(list1(), Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(entries(), after);
    QCOMPARE(find<QLineEdit>("komeH")->text(), name);
    QCOMPARE(currentRow(list1()), m_window->document().selection().first());
    QCOMPARE((QStringList{m_window->document().table().header(SignTable::LastTypeIndex),
                          m_window->document().table().header(SignTable::LastDestinationIndex)}),
             header);
    // The other section is untouched.
    const SignTable &table = m_window->document().table();
    QCOMPARE(view == 0 ? table.row(0).name : table.row(3).name, view == 0 ? "t0" : "d0");
}

void TestListEditing::dragMoves_data()
{
    QTest::addColumn<int>("dragged");
    QTest::addColumn<int>("onto"); // item under the drop, -1 below the items
    QTest::addColumn<bool>("lowerHalf");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("onto the lower half of a later entry")
        << 0 << 2 << true << QStringList{"d1", "d2", "[d0]", "d3", "行先ここまで"};
    QTest::newRow("onto the upper half of a later entry")
        << 0 << 2 << false << QStringList{"d1", "[d0]", "d2", "d3", "行先ここまで"};
    QTest::newRow("onto the upper half of the first")
        << 3 << 0 << false << QStringList{"[d3]", "d0", "d1", "d2", "行先ここまで"};
    QTest::newRow("onto itself") << 1 << 1 << true << QStringList{"d0", "[d1]", "d2", "d3", "行先ここまで"};
    QTest::newRow("onto the upper half of itself")
        << 1 << 1 << false << QStringList{"d0", "[d1]", "d2", "d3", "行先ここまで"};
    QTest::newRow("onto the marker") << 0 << 4 << true << QStringList{"d1", "d2", "d3", "[d0]", "行先ここまで"};
    QTest::newRow("below the items") << 1 << -1 << false << QStringList{"d0", "d2", "d3", "[d1]", "行先ここまで"};
}

void TestListEditing::dragMoves()
{
    QFETCH(int, dragged);
    QFETCH(int, onto);
    QFETCH(bool, lowerHalf);
    QFETCH(QStringList, after);

    load(makeTable(false, 0, 4));
    QTest::mouseClick(list1()->viewport(), Qt::LeftButton, {}, itemRect(list1(), dragged).center());
    QPoint pos;
    if (onto >= 0) {
        const QRect rect = itemRect(list1(), onto);
        pos = QPoint(rect.center().x(), lowerHalf ? rect.bottom() - 1 : rect.top() + 1);
    } else {
        const QRect last = itemRect(list1(), itemCount(list1()) - 1);
        pos = QPoint(last.center().x(), last.bottom() + last.height());
    }
    QVERIFY(dropOnList1(MainWindow::entryDragData({dragged}), pos));
    QCOMPARE(entries(), after);
    QCOMPARE(find<QLineEdit>("komeH")->text(), QString("d%1").arg(dragged));
    QCOMPARE(m_window->document().table().header(SignTable::LastDestinationIndex), QStringLiteral("3"));

    // A marker is never dragged, a drag that is not of the selected entry
    // moves nothing, and an entry drag from another process is no move.
    const SignTable before = m_window->document().table();
    QTest::mouseClick(list1()->viewport(), Qt::LeftButton, {}, itemRect(list1(), 4).center());
    dropOnList1(MainWindow::entryDragData({4}), itemRect(list1(), 0).center());
    QTest::mouseClick(list1()->viewport(), Qt::LeftButton, {}, itemRect(list1(), 2).center());
    dropOnList1(MainWindow::entryDragData({1}), itemRect(list1(), 0).topLeft());
    auto *foreign = new QMimeData;
    foreign->setData("application/x-makuedit-entry", "1 0");
    QVERIFY(!dropOnList1(foreign, itemRect(list1(), 2).center()));
    QCOMPARE(m_window->document().table(), before);
}

void TestListEditing::dropPictures()
{
    load(makeTable(true, 1, 2), Section::Destinations, 0);
    const QStringList paths{touch("02大阪.png"), touch("notes.txt"), touch("01東京.BMP"), touch("other.madt")};
    QVERIFY(dropOnList1(files(paths), itemRect(list1(), 1).center()));
    QCOMPARE(entries(), (QStringList{"[d0]", "01東京", "02大阪", "d1", "行先ここまで"}));
    const SignTable &table = m_window->document().table();
    QCOMPARE(table.row(3).image, QStringLiteral("\\01東京.BMP"));
    QCOMPARE(table.row(4).image, QStringLiteral("\\02大阪.png"));
    QCOMPARE(table.header(SignTable::LastDestinationIndex), QStringLiteral("3"));
    QCOMPARE(table.header(SignTable::LastTypeIndex), QStringLiteral("0"));
    // The files that are no pictures are named, not added.
    QCOMPARE(m_host->notices, QStringList{"画像でないファイルは追加しませんでした：other.madt、notes.txt"});
}

// A drop near the right edge of a list that scrolls sideways scrolls it;
// the names added are shown from their beginning.
void TestListEditing::dropPicturesScrollsToLeftEdge()
{
    SignTable table = makeTable(true, 1, 2);
    table.setRowField(3, &SignRow::name, QStringLiteral("01") + QString(60, u'東'));
    load(table, Section::Destinations, 0);
    QScrollBar *sideways = list1()->horizontalScrollBar();
    QTRY_VERIFY(sideways->maximum() > 0);
    sideways->setValue(sideways->maximum());
    const QRect first = itemRect(list1(), 0);
    QVERIFY(dropOnList1(files({touch("03京都.png")}), QPoint(list1()->viewport()->width() - 4, first.center().y())));
    QCOMPARE(entries(), (QStringList{"[d0]", "03京都", "01" + QString(60, u'東'), "行先ここまで"}));
    QCOMPARE(sideways->value(), 0);
}

void TestListEditing::dropPicturesBeyondRowLimit()
{
    load(makeTable(true, 40, 156)); // 199 rows: two more fit
    const SignTable before = m_window->document().table();
    QVERIFY(dropOnList1(files({touch("a.png"), touch("b.png"), touch("c.png")}), QPoint(5, 5)));
    QCOMPARE(m_window->document().table(), before);
    QCOMPARE(m_host->notices.size(), 1);
    QVERIFY2(m_host->notices.first().contains(QStringLiteral("あと2件")), qPrintable(m_host->notices.first()));
}

void TestListEditing::dropRefusesUnstorableName()
{
    load(makeTable(false, 0, 1));
    QVERIFY(dropOnList1(files({touch("01a,b.png"), touch("02ok.gif")}), QPoint(5, 5)));
    QCOMPARE(entries(), (QStringList{"[d0]", "02ok", "行先ここまで"}));
    QCOMPARE(m_host->notices.size(), 1);
    QVERIFY(m_host->notices.first().contains(QStringLiteral("01a,b.png")));
}

void TestListEditing::dropNothingUsable_data()
{
    QTest::addColumn<QStringList>("names"); // made in the temporary folder
    QTest::addColumn<QStringList>("urls"); // as they are

    QTest::newRow("text file") << QStringList{"notes.txt"} << QStringList{};
    QTest::newRow("two data files") << QStringList{"a.madt", "b.madt"} << QStringList{};
    QTest::newRow("picture on the web") << QStringList{} << QStringList{"https://example.org/a.png"};
    QTest::newRow("missing file") << QStringList{} << QStringList{"/nonexistent/a.png"};
}

// A drop that holds no local picture and no single data file is not taken.
void TestListEditing::dropNothingUsable()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, urls);

    load(makeTable(false, 0, 2));
    const SignTable before = m_window->document().table();
    QStringList paths = urls;
    for (const QString &name : names)
        paths.append(touch(name));
    QVERIFY(!dropOnList1(files(paths), QPoint(5, 5)));
    QVERIFY(!dropOn(m_window, files(paths), QPoint(5, 5)));
    QCOMPARE(m_window->document().table(), before);
    QVERIFY(m_host->notices.isEmpty());
}

// With an end marker selected there is no place for the pictures: the drop
// is refused while the pointer is still over the list.
void TestListEditing::dropPicturesWithMarkerSelected()
{
    load(makeTable(false, 0, 2), Section::Destinations, 2);
    const SignTable before = m_window->document().table();
    QVERIFY(!dropOnList1(files({touch("01a.png")}), QPoint(5, 5)));
    QCOMPARE(m_window->document().table(), before);
    QVERIFY(m_host->notices.isEmpty());
    // Once an entry is selected, the same drop is taken.
    QTest::mouseClick(list1()->viewport(), Qt::LeftButton, {}, itemRect(list1(), 0).center());
    QVERIFY(dropOnList1(files({touch("01a.png")}), QPoint(5, 5)));
    QCOMPARE(entries(), (QStringList{"[d0]", "01a", "d1", "行先ここまで"}));
}

// A data file opens only alone; with a picture, the window takes neither.
void TestListEditing::dataFileWithPictureOnWindow()
{
    load(makeTable(false, 0, 2));
    const SignTable before = m_window->document().table();
    const QString path = m_dir->filePath("signs.madt");
    QString error;
    QVERIFY(MadtFile::write(path, makeTable(true, 1, 1), &error));
    QVERIFY(!dropOn(m_window, files({path, touch("01a.png")}), QPoint(5, 5)));
    QCOMPARE(m_window->document().table(), before);
    QVERIFY(m_window->document().filePath().isEmpty());
    QVERIFY(m_host->notices.isEmpty() && m_host->questions.isEmpty());
}

void TestListEditing::dropDataFile_data()
{
    QTest::addColumn<QString>("on");
    QTest::newRow("on List1") << "List1";
    QTest::newRow("on the window") << "form1";
    // Text fields would take the file's address as text.
    QTest::newRow("on the name field") << "komeH";
    QTest::newRow("on the direction field") << "jidoS";
}

// As 開く: the file is read, the same file asks first, a refused file is
// told about.
void TestListEditing::dropDataFile()
{
    QFETCH(QString, on);
    QWidget *target = on == "List1" ? list1()->viewport()
        : on == "form1"             ? static_cast<QWidget *>(m_window)
                                    : m_window->findChild<QWidget *>(on);

    const SignTable table = makeTable(true, 1, 2);
    const QString path = m_dir->filePath("signs.madt");
    QString error;
    QVERIFY(MadtFile::write(path, table, &error));
    QVERIFY(dropOn(target, files({path}), QPoint(5, 5)));
    QCOMPARE(m_window->document().table(), table);
    QCOMPARE(m_window->document().filePath(), path);
    QCOMPARE(m_window->document().dataFolder(), m_dir->path());
    QVERIFY(m_window->findChild<QAction *>("Uhozonf")->isEnabled());
    QCOMPARE(entries(), (QStringList{"[d0]", "d1", "行先ここまで"}));
    QVERIFY(m_host->questions.isEmpty());
    QCOMPARE(m_host->rememberedPath(Host::Chooser::DataFile), path);

    // Dropped again after an edit, the changes dropped: No to the same
    // file keeps the edit.
    m_window->findChild<QPushButton *>("tsuika")->click();
    const SignTable edited = m_window->document().table();
    m_host->saveAnswers = {Host::SaveAnswer::Discard, Host::SaveAnswer::Discard};
    m_host->answers = {false};
    QVERIFY(dropOn(target, files({path}), QPoint(5, 5)));
    QCOMPARE(m_host->questions.size(), 1);
    QCOMPARE(m_host->questions.first().title, QStringLiteral("同じファイルを開きます"));
    QCOMPARE(m_window->document().table(), edited);
    m_host->answers = {true};
    QVERIFY(dropOn(target, files({path}), QPoint(5, 5)));
    QCOMPARE(m_window->document().table(), table);

    const QString old = touch("old.madt", "ma,0,0,0\r\n");
    QVERIFY(dropOn(target, files({old}), QPoint(5, 5)));
    QCOMPARE(m_host->notices, QStringList{"このデータファイルはVER.1です。編集できません"});
    QCOMPARE(m_window->document().table(), table);
    QCOMPARE(m_window->document().filePath(), path);
}

void TestListEditing::pictureTip_data()
{
    QTest::addColumn<QSize>("picture"); // the loader's picture, empty when it fails
    QTest::addColumn<QString>("onDisk"); // what the data folder holds: file, pipe or nothing
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QString>("text");

    QTest::newRow("full HD scaled into 400x200") << QSize(1920, 1080) << "file" << QSize(355, 200) << "";
    QTest::newRow("wide scaled into 400x200") << QSize(1000, 200) << "file" << QSize(400, 80) << "";
    QTest::newRow("small kept as it is") << QSize(300, 100) << "file" << QSize(300, 100) << "";
    QTest::newRow("missing") << QSize() << "nothing" << QSize(0, 0) << "画像が見つかりません：\\d1.bmp";
    // The host tells why a picture that is there does not read.
    QTest::newRow("unreadable") << QSize() << "file" << QSize(0, 0)
                                << "画像「\\d1.bmp」を読めません（データが途中で切れています）";
    // Told as a missing picture, and never opened.
    QTest::newRow("named pipe") << QSize() << "pipe" << QSize(0, 0) << "画像が見つかりません：\\d1.bmp";
}

void TestListEditing::pictureTip()
{
    QFETCH(QSize, picture);
    QFETCH(QString, onDisk);
    QFETCH(QSize, shown);
    QFETCH(QString, text);

    load(makeTable(false, 0, 2));
    m_window->document().markSaved(m_dir->filePath("sign.madt"), m_dir->path());
    if (onDisk == "file")
        touch("d1.bmp");
    else if (onDisk == "pipe")
        QCOMPARE(mkfifo(QFile::encodeName(m_dir->filePath("d1.bmp")).constData(), 0600), 0);
    m_host->pictureReader = [picture, onDisk](const QString &, const QString &name, QImage *image, QString *problem) {
        if (picture.isEmpty() || name != "\\d1.bmp") {
            if (onDisk == "file")
                *problem = "画像「" + name + "」を読めません（データが途中で切れています）";
            return false;
        }
        *image = QImage(picture, QImage::Format_RGB32);
        image->fill(Qt::red);
        return true;
    };
    hover(1);
    QVERIFY(tip());
    QVERIFY(tip()->isVisible());
    QCOMPARE(tip()->pixmap().size(), shown);
    QCOMPARE(tip()->text(), text);

    // Nothing on the marker; moving to another entry takes the tip away.
    hover(2);
    QVERIFY(!tip()->isVisible());
    hover(1);
    QVERIFY(tip()->isVisible());
    const QPoint pos = itemRect(list1(), 0).center();
    QMouseEvent move(QEvent::MouseMove, pos, list1()->viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(list1()->viewport(), &move);
    QVERIFY(!tip()->isVisible());
}

void TestListEditing::pictureTipCache()
{
    load(makeTable(false, 0, 2));
    m_window->document().markSaved(m_dir->filePath("sign.madt"), m_dir->path());
    m_host->pictureLoader = [](const QString &, const QString &, QImage *image) {
        *image = QImage(800, 400, QImage::Format_RGB32);
        return true;
    };
    hover(0);
    hover(1);
    hover(0);
    hover(1);
    QCOMPARE(m_host->pictureRequests, (QStringList{"\\d0.bmp", "\\d1.bmp"}));
    QCOMPARE(tip()->pixmap().size(), QSize(400, 200));

    // Another data folder holds other pictures under the same names.
    m_window->document().markSaved(m_dir->filePath("sub/sign.madt"), m_dir->filePath("sub"));
    hover(0);
    QCOMPARE(m_host->pictureRequests, (QStringList{"\\d0.bmp", "\\d1.bmp", "\\d0.bmp"}));

    // A new picture name is loaded, after a drop as after 画像.
    m_window->document().markSaved(m_dir->filePath("sign.madt"), m_dir->path());
    QVERIFY(dropOnList1(files({touch("01new.png")}), QPoint(5, 5)));
    hover(1);
    QCOMPARE(m_host->pictureRequests.last(), QStringLiteral("\\01new.png"));
}

// The window never waits for a picture: the tip says it is reading, and a
// read for an entry the pointer has left is dropped.
void TestListEditing::pictureTipReadsInTheBackground()
{
    load(makeTable(false, 0, 2));
    m_window->document().markSaved(m_dir->filePath("sign.madt"), m_dir->path());
    QSemaphore gate;
    m_host->pictureLoader = [&gate](const QString &, const QString &name, QImage *image) {
        const bool slow = name == QStringLiteral("\\d0.bmp");
        if (slow)
            gate.acquire();
        *image = QImage(slow ? QSize(40, 20) : QSize(30, 30), QImage::Format_RGB32);
        return true;
    };
    auto rest = [this](int row) {
        const QPoint pos = itemRect(list1(), row).center();
        QHelpEvent event(QEvent::ToolTip, pos, list1()->viewport()->mapToGlobal(pos));
        QCoreApplication::sendEvent(list1()->viewport(), &event);
    };
    rest(0);
    QVERIFY(tip()->isVisible());
    QCOMPARE(tip()->text(), QStringLiteral("読み込み中…"));
    rest(1); // moved on while d0 is still being read
    QCOMPARE(tip()->text(), QStringLiteral("読み込み中…"));
    gate.release();
    QTRY_COMPARE(tip()->pixmap().size(), QSize(30, 30));
    // d0's read is skipped unless it had begun.
    QStringList requests = m_host->pictureRequests;
    requests.sort();
    QVERIFY2(requests == QStringList{"\\d1.bmp"} || requests == (QStringList{"\\d0.bmp", "\\d1.bmp"}),
             qPrintable(requests.join(' ')));
    // d0's picture was dropped, not kept: resting on it reads it again.
    gate.release();
    rest(0);
    QTRY_COMPARE(tip()->pixmap().size(), QSize(40, 20));
    QCOMPARE(m_host->pictureRequests.size(), requests.size() + 1);
}

void TestListEditing::selectBlock_data()
{
    QTest::addColumn<QString>("gesture"); // clicks and keys, one after the other
    QTest::addColumn<QStringList>("after");

    QTest::newRow("Shift+click a range") << "click 1, shift 3"
                                         << QStringList{"d0", "[d1]", "[d2]", "[d3]", "行先ここまで"};
    QTest::newRow("Shift+click up") << "click 3, shift 1" << QStringList{"d0", "[d1]", "[d2]", "[d3]", "行先ここまで"};
    QTest::newRow("Ctrl+click adds") << "click 0, ctrl 2" << QStringList{"[d0]", "d1", "[d2]", "d3", "行先ここまで"};
    QTest::newRow("Ctrl+click takes away")
        << "click 0, shift 2, ctrl 1" << QStringList{"[d0]", "d1", "[d2]", "d3", "行先ここまで"};
    QTest::newRow("Ctrl+click the only one keeps it")
        << "click 1, ctrl 1" << QStringList{"d0", "[d1]", "d2", "d3", "行先ここまで"};
    QTest::newRow("Shift+click onto the marker leaves it out")
        << "click 2, shift 4" << QStringList{"d0", "d1", "[d2]", "[d3]", "行先ここまで"};
    QTest::newRow("Ctrl+click on the marker leaves it out")
        << "click 1, ctrl 4" << QStringList{"d0", "[d1]", "d2", "d3", "行先ここまで"};
    QTest::newRow("the marker alone") << "click 1, click 4" << QStringList{"d0", "d1", "d2", "d3", "[行先ここまで]"};
    QTest::newRow("Shift+Down") << "click 1, Shift+Down, Shift+Down"
                                << QStringList{"d0", "[d1]", "[d2]", "[d3]", "行先ここまで"};
    QTest::newRow("Shift+Down stops before the marker")
        << "click 2, Shift+Down, Shift+Down" << QStringList{"d0", "d1", "[d2]", "[d3]", "行先ここまで"};
    QTest::newRow("Shift+Up, then a click")
        << "click 3, Shift+Up, click 0" << QStringList{"[d0]", "d1", "d2", "d3", "行先ここまで"};
    QTest::newRow("Ctrl+A") << "click 4, Ctrl+A" << QStringList{"[d0]", "[d1]", "[d2]", "[d3]", "行先ここまで"};
}

// Shift+click and Shift+arrows select a range, Ctrl+click adds or takes
// one; the end marker is never part of a block, and the document holds
// what the list shows.
void TestListEditing::selectBlock()
{
    QFETCH(QString, gesture);
    QFETCH(QStringList, after);

    load(makeTable(false, 0, 4));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    list1()->setFocus();
    for (const QString &step : gesture.split(QStringLiteral(", "))) {
        const QStringList parts = step.split(u' ');
        if (parts.at(0) == "click")
            click(parts.at(1).toInt());
        else if (parts.at(0) == "shift")
            click(parts.at(1).toInt(), Qt::ShiftModifier);
        else if (parts.at(0) == "ctrl")
            click(parts.at(1).toInt(), Qt::ControlModifier);
        else
            QTest::keySequence(list1(), QKeySequence(step));
    }
    QCOMPARE(entries(), after);
    QList<int> selected;
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (after.at(i).startsWith(u'['))
            selected.append(int(i));
    }
    QCOMPARE(m_window->document().selection().positions, selected);
}

// A block edited from the window: the fields show the first entry, the name
// takes no typing, a direction and 削除 act on all.
void TestListEditing::blockByMouseAndKeys()
{
    SignTable table = makeTable(false, 0, 4);
    table.setRowField(2, &SignRow::direction, "up");
    load(table);
    auto *name = find<QLineEdit>("komeH");
    click(1);
    name->setText(QStringLiteral("01typed"));
    click(2, Qt::ShiftModifier);
    // The typed name was stored before the entry was left for the block.
    QCOMPARE(m_window->document().table().row(1).name, QStringLiteral("01typed"));
    QCOMPARE(entries(), (QStringList{"d0", "[01typed]", "[d2]", "d3", "行先ここまで"}));
    QCOMPARE(name->text(), QStringLiteral("01typed"));
    QVERIFY(name->isReadOnly());
    QVERIFY(!find<QPushButton>("komeK")->isEnabled());
    QCOMPARE(find<QLineEdit>("jidoS")->text(), QString());
    auto *list2 = find<QListWidget>("List2");
    QVERIFY(list2->selectedItems().isEmpty());
    QTest::mouseClick(list2->viewport(), Qt::LeftButton, {}, list2->visualItemRect(list2->item(3)).center());
    QCOMPARE(m_window->document().table().row(1).direction, QStringLiteral("down"));
    QCOMPARE(m_window->document().table().row(2).direction, QStringLiteral("down"));
    QCOMPARE(find<QLineEdit>("jidoS")->text(), QStringLiteral("下り"));

    m_host->answers = {true};
    find<QPushButton>("Command2")->click();
    QCOMPARE(m_host->questions.constLast().text, QStringLiteral("2 個の幕を完全に削除します。よろしいですか？"));
    QCOMPARE(m_host->questions.constLast().title, QStringLiteral("削除"));
    QCOMPARE(entries(), (QStringList{"d0", "[d3]", "行先ここまで"}));
    QVERIFY(!name->isReadOnly());

    // Undone, the block is selected again.
    m_window->findChild<QAction *>("undom")->trigger();
    QCOMPARE(entries(), (QStringList{"d0", "[01typed]", "[d2]", "d3", "行先ここまで"}));
    QCOMPARE(find<QLineEdit>("jidoS")->text(), QStringLiteral("下り"));
}

// A block dragged with the mouse lands where it is dropped, in its order;
// Ctrl+Up and Ctrl+Down move it one place.
void TestListEditing::dragBlock()
{
    load(makeTable(false, 0, 5));
    click(0);
    click(2, Qt::ControlModifier);
    const QRect onto = itemRect(list1(), 3);
    QVERIFY(dropOnList1(MainWindow::entryDragData({0, 2}), QPoint(onto.center().x(), onto.bottom() - 1)));
    QCOMPARE(entries(), (QStringList{"d1", "d3", "[d0]", "[d2]", "d4", "行先ここまで"}));
    QCOMPARE(m_window->document().history().count(), 1);
    QTest::keyClick(list1(), Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(entries(), (QStringList{"d1", "d3", "d4", "[d0]", "[d2]", "行先ここまで"}));
    QTest::keyClick(list1(), Qt::Key_Down, Qt::ControlModifier); // the marker stays last
    QCOMPARE(m_window->document().history().count(), 2);
    // A drag of entries that are not the selected ones moves nothing.
    QVERIFY(dropOnList1(MainWindow::entryDragData({0}), itemRect(list1(), 4).center()));
    QCOMPARE(m_window->document().history().count(), 2);
}

// While entries are dragged over the list, the line between the two items
// where they would land is the only mark: the list's focus frame and its
// current item's, in the same colour, would read as a box they land in.
void TestListEditing::dragShowsOnlyTheDropLine()
{
    Controls::FocusFrameStyle style(QStringLiteral("Fusion"));
    list1()->setStyle(&style);
    const auto restore = qScopeGuard([this] { list1()->setStyle(nullptr); });
    load(makeTable(false, 0, 4));
    // d0 selected, the keys on d2.
    m_window->document().select(EntrySelection{{0}, 2});
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    list1()->setFocus();
    QTRY_VERIFY(list1()->hasFocus());
    const QColor highlight = list1()->palette().color(QPalette::Active, QPalette::Highlight);
    const auto marked
        = [&](const QPoint &point) { return QColor(list1()->viewport()->grab().toImage().pixel(point)) == highlight; };
    const QPoint listFrame(0, itemRect(list1(), 3).center().y());
    const QPoint currentFrame(itemRect(list1(), 2).center().x(), itemRect(list1(), 2).top());
    const QPoint line(itemRect(list1(), 1).center().x(), itemRect(list1(), 1).top());
    QVERIFY(marked(listFrame) && marked(currentFrame) && !marked(line));

    const std::unique_ptr<QMimeData> mime(MainWindow::entryDragData({0}));
    const QPoint over(itemRect(list1(), 0).center().x(), itemRect(list1(), 0).bottom() - 1);
    QDragEnterEvent enter(over, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list1()->viewport(), &enter);
    QDragMoveEvent move(over, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list1()->viewport(), &move);
    QVERIFY(move.isAccepted());
    QVERIFY(!marked(listFrame));
    QVERIFY(!marked(currentFrame));
    QVERIFY(marked(line));

    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(list1()->viewport(), &leave);
    QVERIFY(marked(listFrame) && marked(currentFrame) && !marked(line));
}

// 切り取り, コピー, 貼り付け and すべて選択 by their keys from the list, and in
// the name field the keys act on the text.
void TestListEditing::copyAndPasteByKeys()
{
    load(makeTable(false, 0, 3));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    auto *paste = m_window->findChild<QAction *>("harim");
    QVERIFY(!paste->isEnabled());
    click(0);
    click(1, Qt::ShiftModifier);
    list1()->setFocus();
    QTest::keySequence(list1(), QKeySequence(Qt::CTRL | Qt::Key_C));
    QVERIFY(m_host->clipboard);
    QCOMPARE(m_host->clipboard->text(), QStringLiteral("d0\t\\d0.bmp\t設定なし\nd1\t\\d1.bmp\t設定なし\n"));
    QVERIFY(paste->isEnabled());
    click(2);
    QTest::keySequence(list1(), QKeySequence(Qt::CTRL | Qt::Key_V));
    QCOMPARE(entries(), (QStringList{"d0", "d1", "d2", "[d0]", "[d1]", "行先ここまで"}));
    QTest::keySequence(list1(), QKeySequence(Qt::CTRL | Qt::Key_X));
    QCOMPARE(entries(), (QStringList{"d0", "d1", "d2", "[行先ここまで]"}));
    QCOMPARE(m_window->findChild<QAction *>("undom")->text(), QStringLiteral("元に戻す(&U): 切り取り"));
    QTest::keySequence(list1(), QKeySequence(Qt::CTRL | Qt::Key_A));
    QCOMPARE(entries(), (QStringList{"[d0]", "[d1]", "[d2]", "行先ここまで"}));
    QVERIFY(!m_window->findChild<QAction *>("kirim")->isEnabled());

    // Text another program copied pastes as faces.
    click(0);
    m_host->putTextOnClipboard(QStringLiteral("05神戸\t\t上り\r\n"));
    QTest::keySequence(list1(), QKeySequence(Qt::CTRL | Qt::Key_V));
    QCOMPARE(entries(), (QStringList{"d0", "[05神戸]", "d1", "d2", "行先ここまで"}));

    // In the name field the keys are the text's.
    auto *name = find<QLineEdit>("komeH");
    name->setFocus();
    name->selectAll();
    QTest::keySequence(name, QKeySequence(Qt::CTRL | Qt::Key_C));
    QCOMPARE(m_host->clipboard->text(), QStringLiteral("05神戸\t\t上り\r\n"));
    QTest::keySequence(name, QKeySequence(Qt::CTRL | Qt::Key_A));
    QCOMPARE(entries(), (QStringList{"d0", "[05神戸]", "d1", "d2", "行先ここまで"}));
}

void TestListEditing::pictureTipForgetsWrittenFiles_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("readAgain");

    QTest::newRow("a picture copied over it") << "copy d0.bmp" << true;
    QTest::newRow("a face made over it") << "face" << true;
    QTest::newRow("another picture copied in") << "copy other.bmp" << false;
}

// A file the editor writes into the data folder is read again for its tip;
// the other pictures kept stay kept.
void TestListEditing::pictureTipForgetsWrittenFiles()
{
    QFETCH(QString, write);
    QFETCH(bool, readAgain);

    // A face is made for the selected entry; a picture is chosen for the
    // third, whose tip is not asked for.
    load(makeTable(false, 0, 3), Section::Destinations, write == "face" ? 0 : 2);
    m_window->document().markSaved(m_dir->filePath("sign.madt"), m_dir->path());
    m_host->pictureLoader = [](const QString &, const QString &, QImage *image) {
        *image = QImage(40, 10, QImage::Format_RGB32);
        return true;
    };
    touch("d0.bmp", "old");
    hover(0);
    hover(1);
    hover(0);
    QCOMPARE(m_host->pictureRequests, (QStringList{"\\d0.bmp", "\\d1.bmp"}));

    if (write == "face") {
        m_host->answers = {true}; // replace d0.bmp
        QVERIFY(m_window->faceCommands().makeFace({QStringLiteral("d0"), {}}, m_window->faceCommands().style()));
    } else {
        QTemporaryDir outside;
        const QString name = write.section(' ', 1);
        QFile picture(outside.filePath(name));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        QVERIFY(picture.write("new") == 3);
        picture.close();
        m_host->choices.push_back(picture.fileName());
        m_host->answers = {true, true}; // copy it in, and replace
        find<QPushButton>("picS")->click();
        QCOMPARE(QFile(m_dir->filePath(name)).size(), 3);
    }
    hover(0);
    hover(1);
    const QStringList again{"\\d0.bmp", "\\d1.bmp", "\\d0.bmp"};
    QCOMPARE(m_host->pictureRequests, readAgain ? again : again.mid(0, 2));
}

// A rename paints the one item again; a name wider than the list lays the
// list out again, so that it can be scrolled to.
void TestListEditing::renameLaysOutOnlyWhatItMust()
{
    load(makeTable(false, 0, 3), Section::Destinations, 1);
    QScrollBar *across = list1()->horizontalScrollBar();
    QCOMPARE(across->maximum(), 0);
    auto *name = find<QLineEdit>("komeH");
    name->setText(QStringLiteral("01a"));
    find<QPushButton>("komeK")->click();
    QCOMPARE(itemText(list1(), 1), QStringLiteral("01a"));
    QCOMPARE(itemRect(list1(), 2).top(), itemRect(list1(), 1).bottom() + 1);
    name->setText(QStringLiteral("01") + QString(40, QChar(0x99c5)));
    find<QPushButton>("komeK")->click();
    list1()->viewport()->repaint();
    QCoreApplication::processEvents();
    QVERIFY(across->maximum() > 0);
    QCOMPARE(itemText(list1(), 1), QStringLiteral("01") + QString(40, QChar(0x99c5)));
}

QTEST_MAIN(TestListEditing)
#include "tst_listediting.moc"
