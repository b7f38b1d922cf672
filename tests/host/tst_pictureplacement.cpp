// Where a chosen or dropped picture is kept: below the data folder by its
// place there, outside it copied in when the user says so.
#include "host/fakehost.h"
#include "host/pictureplacement.h"

#include <QtTest>

#include <QTemporaryDir>

#include <sys/stat.h>

class TestPicturePlacement : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void place_data();
    void place();
    void dropAsksOnceForAll();
    void chooserPlacesPicture();

private:
    QString write(const QString &relative, const QByteArray &bytes);
    QByteArray bytes(const QString &relative) const;

    // Made in init and deleted in cleanup, so each data row starts from an empty root.
    QTemporaryDir *m_root = nullptr;
};

void TestPicturePlacement::init()
{
    m_root = new QTemporaryDir;
    QVERIFY(m_root->isValid());
}

void TestPicturePlacement::cleanup()
{
    delete m_root;
}

// Creates any missing parent folders and stops the whole run if the fixture cannot be written;
// returns the absolute path.
QString TestPicturePlacement::write(const QString &relative, const QByteArray &content)
{
    const QString path = m_root->filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write the fixture");
    return path;
}

QByteArray TestPicturePlacement::bytes(const QString &relative) const
{
    QFile file(m_root->filePath(relative));
    // "(missing)" keeps a missing file apart from an empty one in comparisons.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void TestPicturePlacement::place_data()
{
    QTest::addColumn<QString>("picture"); // below the temporary root
    QTest::addColumn<QString>("dataFolder"); // below the root; "-" for none
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QString>("stored"); // empty when left out
    QTest::addColumn<int>("questions");
    QTest::addColumn<QByteArray>("inFolder"); // data/01.bmp afterwards

    using Answers = QList<bool>;
    QTest::newRow("in the data folder") << "data/02.bmp"
                                        << "data" << Answers{} << "\\02.bmp" << 0 << QByteArray("old");
    QTest::newRow("in a subfolder") << "data/pics/sub/02.bmp"
                                    << "data" << Answers{} << "\\pics\\sub\\02.bmp" << 0 << QByteArray("old");
    QTest::newRow("outside, not copied") << "elsewhere/02.bmp"
                                         << "data" << Answers{false} << "\\02.bmp" << 1 << QByteArray("old");
    QTest::newRow("outside, copied") << "elsewhere/02.bmp"
                                     << "data" << Answers{true} << "\\02.bmp" << 1 << QByteArray("old");
    // same/01.bmp holds the same bytes as data/01.bmp, so after yes to copying no second question
    // comes and the existing picture is used.
    QTest::newRow("outside, same picture already there")
        << "same/01.bmp"
        << "data" << Answers{true} << "\\01.bmp" << 1 << QByteArray("old");
    // The contents differ, so a second question asks about replacing; no leaves data/01.bmp as
    // "old", nothing is placed and one notice is given.
    QTest::newRow("outside, another picture of the name kept")
        << "elsewhere/01.bmp"
        << "data" << Answers{true, false} << "" << 2 << QByteArray("old");
    QTest::newRow("outside, another picture of the name replaced")
        << "elsewhere/01.bmp"
        << "data" << Answers{true, true} << "\\01.bmp" << 2 << QByteArray("new");
    // With no data folder yet, nothing is asked or copied.
    QTest::newRow("no data folder yet") << "elsewhere/02.bmp"
                                        << "-" << Answers{} << "\\02.bmp" << 0 << QByteArray("old");
    // "data2" begins with the text "data" but is not below it, so it counts as outside and the
    // copy question is asked.
    QTest::newRow("a data folder that is a prefix") << "data2/02.bmp"
                                                    << "data" << Answers{false} << "\\02.bmp" << 1 << QByteArray("old");
    // The data folder's own 02.bmp is a named pipe: never opened to compare.
    QTest::newRow("outside, a named pipe of the name in the data folder")
        << "elsewhere/02.bmp"
        << "data" << Answers{true} << "" << 1 << QByteArray("old");
    // Neither named nor copied: reading one would never end.
    QTest::newRow("a named pipe outside") << "elsewhere/pipe.bmp"
                                          << "data" << Answers{true} << "" << 0 << QByteArray("old");
}

void TestPicturePlacement::place()
{
    QFETCH(QString, picture);
    QFETCH(QString, dataFolder);
    QFETCH(QList<bool>, answers);
    QFETCH(QString, stored);
    QFETCH(int, questions);
    QFETCH(QByteArray, inFolder);

    write("data/01.bmp", "old");
    write("same/01.bmp", "old");
    write("elsewhere/01.bmp", "new");
    // Only that row needs data/02.bmp to be a named pipe.
    const bool pipeThere
        = QTest::currentDataTag() == QLatin1String("outside, a named pipe of the name in the data folder");
    if (pipeThere)
        QCOMPARE(mkfifo(QFile::encodeName(m_root->filePath("data/02.bmp")).constData(), 0600), 0);
    QString path;
    if (picture.contains("pipe")) {
        path = m_root->filePath(picture);
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        // The 01.bmp pictures are rewritten with the bytes the fixtures above gave them, and the
        // others get "picture".
        path = write(picture, picture.contains("01") ? bytes(picture) : QByteArray("picture"));
    }
    FakeHost host;
    // Answers beyond those the placement asks for stay unused.
    host.answers.assign(answers.begin(), answers.end());
    const QString folder = dataFolder == "-" ? QString() : m_root->filePath(dataFolder);

    const std::optional<PicturePlacement::Placed> placed = PicturePlacement::place(host, path, folder);
    QCOMPARE(placed ? placed->storedName : QString(), stored);
    QCOMPARE(host.questions.size(), questions);
    for (const FakeHost::Question &q : std::as_const(host.questions))
        QCOMPARE(q.title, QStringLiteral("画像のコピー"));
    // Enter never replaces another picture of the data folder.
    if (questions == 2)
        QCOMPARE(host.questions.last().preset, Host::Preset::No);
    // Only keeping another picture of the name is told: nothing was set.
    QCOMPARE(host.notices.size(), stored.isEmpty() ? 1 : 0);
    QCOMPARE(bytes("data/01.bmp"), inFolder);
    // Copied exactly when the first answer was yes and the picture was not
    // there already; the place given is where it now lies.
    const bool copied = !answers.isEmpty() && answers.first() && placed && !picture.startsWith("same");
    // data/02.bmp exists only when the picture started there, when the pipe row made it, or when
    // an outside 02.bmp was copied in.
    QCOMPARE(QFile::exists(m_root->filePath("data/02.bmp")),
             picture == "data/02.bmp" || pipeThere || (copied && picture.endsWith("02.bmp")));
    if (copied)
        QCOMPARE(placed->path, m_root->filePath("data/") + QFileInfo(picture).fileName());
}

// The first question covers the three files outside the data folder (03.bmp is already below it);
// the second, about replacing 01.bmp, is answered no, so that entry is empty and listed as
// refused.
void TestPicturePlacement::dropAsksOnceForAll()
{
    const QString folder = m_root->filePath("data");
    write("data/01.bmp", "old");
    const QStringList paths{write("drop/01.bmp", "new"), write("drop/02.bmp", "2"), write("data/pics/03.bmp", "3"),
                            write("drop/04.bmp", "4")};
    FakeHost host;
    host.answers = {true, false}; // copy them; keep the data folder's own 01.bmp
    QStringList refused;
    const QList<std::optional<PicturePlacement::Placed>> placed
        = PicturePlacement::placeAll(host, paths, folder, &refused);
    QCOMPARE(host.questions.size(), 2);
    // The count in the first question is three.
    QVERIFY(host.questions.first().text.contains("3個"));
    QVERIFY(!placed.at(0));
    QCOMPARE(placed.at(1)->storedName, QStringLiteral("\\02.bmp"));
    QCOMPARE(placed.at(2)->storedName, QStringLiteral("\\pics\\03.bmp"));
    QCOMPARE(placed.at(3)->storedName, QStringLiteral("\\04.bmp"));
    QCOMPARE(refused.size(), 1);
    QVERIFY(refused.first().startsWith("01.bmp"));
    QCOMPARE(bytes("data/01.bmp"), QByteArray("old"));
    QCOMPARE(bytes("data/02.bmp"), QByteArray("2"));
    QCOMPARE(bytes("data/04.bmp"), QByteArray("4"));
}

// The picture button and 参照 reach the same placement through the host.
void TestPicturePlacement::chooserPlacesPicture()
{
    const QString folder = m_root->filePath("data");
    QDir().mkpath(folder);
    FakeHost host;
    host.choices = {write("elsewhere/05.png", "5")};
    host.answers = {true};
    // The data folder serves both as the chooser's start folder and as the folder the picture is
    // placed in.
    const std::optional<Host::ChosenPicture> chosen = host.choosePicture(folder, folder);
    QVERIFY(chosen);
    QCOMPARE(chosen->storedName, QStringLiteral("\\05.png"));
    QCOMPARE(chosen->path, m_root->filePath("data/05.png"));
    QCOMPARE(bytes("data/05.png"), QByteArray("5"));
}

QTEST_GUILESS_MAIN(TestPicturePlacement)
#include "tst_pictureplacement.moc"
