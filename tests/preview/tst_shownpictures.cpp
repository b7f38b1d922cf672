#include "preview/shownpictures.h"

#include <QtTest>

#include <QImage>
#include <QSignalSpy>

// The store reads through a reader that draws a picture as wide as a
// hundred times its scale, so that a sharper read is told from the first.
class TestShownPictures : public QObject
{
    Q_OBJECT

private slots:
    void heldOnceThenSharper();
    void heldElsewhereArrivesOnTheNextTurn();

private:
    static PictureStore::Picture read(const QString &, const QString &, const PictureStore::Scale &scale)
    {
        PictureStore::Picture picture;
        picture.state = PictureStore::State::Picture;
        picture.image = QImage(int(100 * scale.factor), 1, QImage::Format_RGB32);
        picture.size = QSize(100, 1);
        return picture;
    }
};

void TestShownPictures::heldOnceThenSharper()
{
    PictureStore store(read);
    ShownPictures shown(store);
    QSignalSpy arrived(&shown, &ShownPictures::arrived);
    QCOMPARE(shown.picture(QStringLiteral("\\a.bmp")).state, PictureStore::State::Loading);

    shown.request(QStringLiteral("/data"), QStringLiteral("\\a.bmp"), 0.5);
    QVERIFY(shown.isReading(QStringLiteral("\\a.bmp")));
    QTRY_COMPARE(arrived.count(), 1);
    QCOMPARE(shown.picture(QStringLiteral("\\a.bmp")).image.width(), 50);
    QCOMPARE(shown.readingCount(), 0);

    // Asked for again, or sharper at a scale no larger: nothing more.
    shown.request(QStringLiteral("/data"), QStringLiteral("\\a.bmp"), 1.0);
    shown.request(QStringLiteral("/data"), QStringLiteral("\\a.bmp"), 0.25, true);
    QVERIFY(!shown.isReading(QStringLiteral("\\a.bmp")));

    // Sharper: the picture read before stays shown until the new one is in.
    shown.request(QStringLiteral("/data"), QStringLiteral("\\a.bmp"), 1.0, true);
    QVERIFY(shown.isReading(QStringLiteral("\\a.bmp")));
    QCOMPARE(shown.picture(QStringLiteral("\\a.bmp")).image.width(), 50);
    QTRY_COMPARE(arrived.count(), 2);
    QCOMPARE(shown.picture(QStringLiteral("\\a.bmp")).image.width(), 100);
    QVERIFY(!shown.isReading(QStringLiteral("\\a.bmp")));

    shown.clear();
    QVERIFY(!shown.isHeld(QStringLiteral("\\a.bmp")));
    QCOMPARE(shown.picture(QStringLiteral("\\a.bmp")).state, PictureStore::State::Loading);
}

// A picture another holds and the store has read is shown at once, but
// told on the next turn of the event loop: a view asking while it paints
// is not laid out anew in the middle of it.
void TestShownPictures::heldElsewhereArrivesOnTheNextTurn()
{
    PictureStore store(read);
    PictureStore::Handle other
        = store.hold(QStringLiteral("/data"), QStringLiteral("\\b.bmp"), PictureStore::Scale::by(1.0));
    QTRY_VERIFY(!other.isReading());
    ShownPictures shown(store);
    QSignalSpy arrived(&shown, &ShownPictures::arrived);
    shown.request(QStringLiteral("/data"), QStringLiteral("\\b.bmp"), 1.0);
    QCOMPARE(shown.picture(QStringLiteral("\\b.bmp")).image.width(), 100);
    QCOMPARE(arrived.count(), 0);
    QTRY_COMPARE(arrived.count(), 1);
}

QTEST_MAIN(TestShownPictures)
#include "tst_shownpictures.moc"
