#include "host/picturestore.h"

#include <QtTest>

#include <QImage>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

// The store read through a reader that records each read and answers a
// picture as wide as the reads of its name so far, so that a picture read
// again is told from the one before.
class TestPictureStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void oneReadPerFile_data();
    void oneReadPerFile();
    void lettingGoReadsAgain();
    void fileWrittenIsReadAgain_data();
    void fileWrittenIsReadAgain();
    void readsAtScale_data();
    void readsAtScale();

private:
    QStringList reads() const
    {
        const QMutexLocker locker(&m_mutex);
        return m_reads;
    }

    mutable QMutex m_mutex;
    QStringList m_reads;
    // Each read waits here while set.
    QSemaphore *m_gate = nullptr;
    std::unique_ptr<PictureStore> m_store;
};

void TestPictureStore::init()
{
    m_reads.clear();
    m_gate = nullptr;
    m_store = std::make_unique<PictureStore>(
        [this](const QString &, const QString &storedName, const PictureStore::Scale &) {
            if (m_gate)
                m_gate->acquire();
            int count = 0;
            {
                const QMutexLocker locker(&m_mutex);
                m_reads.append(storedName);
                count = int(m_reads.size());
            }
            PictureStore::Picture picture;
            picture.state = PictureStore::State::Picture;
            picture.image = QImage(count, 1, QImage::Format_RGB32);
            return picture;
        });
}

void TestPictureStore::cleanup()
{
    m_store.reset();
}

void TestPictureStore::oneReadPerFile_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("secondFolder");
    QTest::addColumn<QSize>("secondScale");
    QTest::addColumn<double>("secondFactor"); // each side that much smaller
    QTest::addColumn<int>("readCount");

    QTest::newRow("one name twice") << "\\a.bmp"
                                    << "\\a.bmp"
                                    << "" << QSize() << 1.0 << 1;
    QTest::newRow("case") << "\\IMG\\Face.BMP"
                          << "\\img\\face.bmp"
                          << "" << QSize() << 1.0 << 1;
    QTest::newRow("JIS and Windows forms") << "\\東京〜大阪.png"
                                           << "\\東京～大阪.png"
                                           << "" << QSize() << 1.0 << 1;
    QTest::newRow("separators") << "\\img\\a.bmp"
                                << "/img//./a.bmp"
                                << "" << QSize() << 1.0 << 1;
    QTest::newRow("two files") << "\\a.bmp"
                               << "\\b.bmp"
                               << "" << QSize() << 1.0 << 2;
    QTest::newRow("another data folder") << "\\a.bmp"
                                         << "\\a.bmp"
                                         << "other" << QSize() << 1.0 << 2;
    QTest::newRow("another scale") << "\\a.bmp"
                                   << "\\a.bmp"
                                   << "" << QSize(400, 200) << 1.0 << 2;
    QTest::newRow("another factor") << "\\a.bmp"
                                    << "\\a.bmp"
                                    << "" << QSize() << 0.5 << 2;
}

// Names of one file share one read, whether the second is asked for while
// the first is read or after; a wait needs no event loop.
void TestPictureStore::oneReadPerFile()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, secondFolder);
    QFETCH(QSize, secondScale);
    QFETCH(double, secondFactor);
    QFETCH(int, readCount);

    QSemaphore gate;
    m_gate = &gate;
    const auto openGate = qScopeGuard([&gate] { gate.release(4); }); // a failure leaves no read waiting
    PictureStore::Handle one = m_store->hold("/data", first);
    PictureStore::Scale scale(secondScale);
    scale.factor = secondFactor;
    PictureStore::Handle two = m_store->hold(secondFolder.isEmpty() ? "/data" : "/" + secondFolder, second, scale);
    QVERIFY(one.isReading());
    QCOMPARE(one.picture().state, PictureStore::State::Loading);
    QCOMPARE(m_store->readsUnderWay(), readCount);
    gate.release(2);
    QCOMPARE(one.wait().state, PictureStore::State::Picture);
    QCOMPARE(two.wait().state, PictureStore::State::Picture);
    const PictureStore::Handle three = m_store->hold("/data", first);
    QVERIFY(!three.isReading());
    QCOMPARE(reads().size(), readCount);
    QCOMPARE(m_store->heldCount(), readCount);
}

// A picture no one holds is let go: asked for again, it is read again; a
// read under way when it was let go is dropped.
void TestPictureStore::lettingGoReadsAgain()
{
    QSignalSpy changed(m_store.get(), &PictureStore::pictureChanged);
    QSemaphore gate;
    m_gate = &gate;
    const auto openGate = qScopeGuard([&gate] { gate.release(4); }); // a failure leaves no read waiting
    {
        const PictureStore::Handle dropped = m_store->hold("/data", "\\a.bmp");
    }
    QCOMPARE(m_store->heldCount(), 0);
    PictureStore::Handle held = m_store->hold("/data", "\\a.bmp");
    QCOMPARE(m_store->readsUnderWay(), 1);
    {
        const PictureStore::Handle copy = held; // a second holder
    }
    gate.release(2);
    QCOMPARE(held.wait().state, PictureStore::State::Picture);
    QTest::qWait(50); // the dropped read, if it began, ends unseen
    QCOMPARE(changed.size(), 1);
    QCOMPARE(m_store->heldCount(), 1);
    QCOMPARE(m_store->readsUnderWay(), 0);
    held = PictureStore::Handle();
    QCOMPARE(m_store->heldCount(), 0);
}

void TestPictureStore::fileWrittenIsReadAgain_data()
{
    QTest::addColumn<bool>("whileRead");
    QTest::newRow("after it was read") << false;
    // What was read may be the old file: it is read once more.
    QTest::newRow("while it is read") << true;
}

// A file written is read again once for the names of it held, and tells of
// it once, when the new picture is in; other pictures stay as they were.
void TestPictureStore::fileWrittenIsReadAgain()
{
    QFETCH(bool, whileRead);

    QTemporaryDir dir;
    QSignalSpy changed(m_store.get(), &PictureStore::pictureChanged);
    QSemaphore gate;
    m_gate = &gate;
    const auto openGate = qScopeGuard([&gate] { gate.release(4); }); // a failure leaves no read waiting
    const PictureStore::Handle face = m_store->hold(dir.path(), "\\face.bmp");
    const PictureStore::Handle sameFile = m_store->hold(dir.path(), "\\FACE.BMP");
    const PictureStore::Handle other = m_store->hold(dir.path(), "\\other.bmp");
    if (!whileRead) {
        gate.release(2);
        QTRY_COMPARE(changed.size(), 2);
        changed.clear();
    }
    QCOMPARE(face.isReading(), whileRead);

    m_store->fileWritten(dir.filePath("Face.bmp"));
    QVERIFY(face.isReading());
    QCOMPARE(face.picture().state, whileRead ? PictureStore::State::Loading : PictureStore::State::Picture);
    gate.release(whileRead ? 3 : 1);
    QTRY_VERIFY(!face.isReading() && !other.isReading());
    QTest::qWait(20); // nothing more arrives
    QStringList sorted = reads();
    sorted.sort();
    QCOMPARE(sorted, (QStringList{"\\face.bmp", "\\face.bmp", "\\other.bmp"}));
    int faceChanges = 0;
    for (const QList<QVariant> &signal : std::as_const(changed))
        faceChanges += signal.at(0).toString() == face.fileKey();
    QCOMPARE(faceChanges, 1);
    QCOMPARE(changed.size(), whileRead ? 2 : 1); // with other's first arrival
    // The picture shown is the last read's.
    QCOMPARE(face.picture().image.width(), int(reads().lastIndexOf("\\face.bmp")) + 1);
    QCOMPARE(sameFile.picture().image.cacheKey(), face.picture().image.cacheKey());
}

void TestPictureStore::readsAtScale_data()
{
    QTest::addColumn<QSize>("scale");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("read");

    QTest::newRow("own size") << QSize() << int(Qt::KeepAspectRatio) << QSize(800, 300);
    QTest::newRow("fitted, shape kept") << QSize(400, 200) << int(Qt::KeepAspectRatio) << QSize(400, 150);
    QTest::newRow("never enlarged") << QSize(1600, 900) << int(Qt::KeepAspectRatio) << QSize(800, 300);
    QTest::newRow("exactly") << QSize(100, 100) << int(Qt::IgnoreAspectRatio) << QSize(100, 100);
}

// The disk's reader decodes at the size asked for.
void TestPictureStore::readsAtScale()
{
    QFETCH(QSize, scale);
    QFETCH(int, mode);
    QFETCH(QSize, read);

    QTemporaryDir dir;
    QImage picture(800, 300, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(dir.filePath("bg.png")));
    PictureStore store(PictureStore::readFile);
    PictureStore::Handle handle = store.hold(dir.path(), "\\BG.png", {scale, Qt::AspectRatioMode(mode)});
    const PictureStore::Picture &shown = handle.wait();
    QCOMPARE(shown.state, PictureStore::State::Picture);
    QCOMPARE(shown.image.size(), read);
    QCOMPARE(shown.image.pixelColor(read.width() / 2, read.height() / 2), QColor(Qt::red));

    PictureStore::Handle missing = store.hold(dir.path(), "\\nothing.png");
    QCOMPARE(missing.wait().state, PictureStore::State::Missing);
}

QTEST_MAIN(TestPictureStore)
#include "tst_picturestore.moc"
