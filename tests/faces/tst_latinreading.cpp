/*
 * Checks LatinReading::of against a table of names and the Latin readings a roll sign would print,
 * then calls it from four threads at once to see that concurrent calls still give the same
 * readings.
 */
#include "faces/latinreading.h"

#include <QtTest>

#include <thread>
#include <vector>

// Names in Latin letters as a roll sign prints them, read through the
// system's dictionary, and from several threads at once.
class TestLatinReading : public QObject
{
    Q_OBJECT

private slots:
    void readings_data();
    void readings();
    void threadsTakeTurns();
};

// The rows expect long vowels folded into one letter: 東京 reads Tokyo, 中央 reads Chuo, おおみや reads
// Omiya, and the katakana long mark is dropped, so スーパー reads Supa.
void TestLatinReading::readings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("latin");
    QTest::newRow("横浜") << "横浜"
                          << "Yokohama";
    QTest::newRow("東京, ou twice") << "東京"
                                    << "Tokyo";
    QTest::newRow("品川") << "品川"
                          << "Shinagawa";
    QTest::newRow("大船, oo") << "大船"
                              << "Ofuna";
    QTest::newRow("新宿") << "新宿"
                          << "Shinjuku";
    QTest::newRow("中央, uu and ou") << "中央"
                                     << "Chuo";
    QTest::newRow("hiragana, oo") << "おおみや"
                                  << "Omiya";
    QTest::newRow("katakana with the long mark") << "スーパー"
                                                 << "Supa";
    // A full-width space in front and an ASCII space behind must both be stripped before the name
    // is read.
    QTest::newRow("blanks around") << "　京都 "
                                   << "Kyoto";
    // An empty expected reading marks input the reading does not cover: any Latin letters already
    // in it, a character the dictionary lacks, or no text at all.
    QTest::newRow("Latin already") << "ABC"
                                   << "";
    QTest::newRow("Latin in it already") << "新宿 Shinjuku"
                                         << "";
    QTest::newRow("outside the dictionary's characters") << QStringLiteral("\U00020BB7野") << "";
    QTest::newRow("nothing") << ""
                             << "";
}

void TestLatinReading::readings()
{
    QFETCH(QString, name);
    QFETCH(QString, latin);
    QCOMPARE(LatinReading::of(name), latin);
}

void TestLatinReading::threadsTakeTurns()
{
    const QStringList names{"横浜", "東京", "品川", "大船", "新宿"};
    const QStringList expected{"Yokohama", "Tokyo", "Shinagawa", "Ofuna", "Shinjuku"};
    std::vector<std::thread> threads;
    // Each thread has its own counter and writes only that slot, so the tally needs no lock, and
    // comparing the whole vector shows which thread went wrong.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 5000; ++i) {
                // Offsetting by t makes the threads ask for different names at the same step: at i
                // = 0 thread 0 reads 横浜 and thread 3 reads 大船.
                const int n = (i + t) % int(names.size());
                if (LatinReading::of(names.at(n)) != expected.at(n))
                    ++wrong[t];
            }
        });
    }
    // All threads must be joined before wrong is read here, or the counts could still be changing.
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(wrong, std::vector<int>(4, 0));
}

QTEST_GUILESS_MAIN(TestLatinReading)
#include "tst_latinreading.moc"
