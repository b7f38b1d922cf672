/*
 * Checks SignTable as a plain value: the twelve header cells, rows and marker rows of the three
 * built-in templates; the rule that makes a name a marker; empty results for positions outside the
 * table; row insertion and removal keeping all four row fields together; and the lenient number
 * parser with its clamping at NumberLimit. Each data-driven slot runs once for each row its _data
 * slot adds. Tables are built only through the static factories and setRowField, so the slots
 * share no state.
 */
#include "signdata/signtable.h"

#include <QtTest>

class TestSignTable : public QObject
{
    Q_OBJECT

private slots:
    void templates_data();
    void templates();
    void markerRule_data();
    void markerRule();
    void itemPastEndIsEmpty();
    void insertAndRemoveMoveAllColumns();
    void number_data();
    void number();
    void numberSaturates();
};

void TestSignTable::templates_data()
{
    // Each row gives a template and what it must hold: all twelve header cells, the row names in
    // order, and the row indices that are marker rows.
    QTest::addColumn<SignTable>("table");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("markers");

    // startup and split both have five rows with markers at 1, 3 and 4. They differ in the last
    // header cell, 0 against n, and in the marker names, which carry no 99 in startup.
    QTest::newRow("startup") << SignTable::startupTable()
                             << QStringList{"ma2", "0", "0", "0", "1", "0", "0", "0", "39", "141", "39", "0"}
                             << QStringList{"00空白", "設定不可", "00空白", "設定不可", "設定不可"}
                             << QList<int>{1, 3, 4};
    // single has three rows with markers at 1 and 2, and its header has 0 at index 4 where the
    // two-part templates have 1.
    QTest::newRow("single") << SignTable::singleTemplate()
                            << QStringList{"ma2", "0", "0", "0", "0", "0", "0", "0", "39", "141", "39", "n"}
                            << QStringList{"00空白", "99設定不可", "99設定不可"} << QList<int>{1, 2};
    QTest::newRow("split") << SignTable::splitTemplate()
                           << QStringList{"ma2", "0", "0", "0", "1", "0", "0", "0", "39", "141", "39", "n"}
                           << QStringList{"00空白", "99設定不可", "00空白", "99設定不可", "99設定不可"}
                           << QList<int>{1, 3, 4};
}

void TestSignTable::templates()
{
    QFETCH(SignTable, table);
    QFETCH(QStringList, header);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, markers);

    // Every template has exactly twelve header cells, so the loop below can read them by index.
    QCOMPARE(table.headerCount(), 12);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(table.header(i), header.at(i));
    QCOMPARE(table.rowCount(), names.size());
    for (int r = 0; r < names.size(); ++r) {
        QCOMPARE(table.row(r).name, names.at(r));
        // Every row of every template, markers included, starts with the same image and with n for
        // direction and conversion; only the name varies.
        QCOMPARE(table.row(r).image, QStringLiteral("\\shiro.BMP"));
        QCOMPARE(table.row(r).direction, QStringLiteral("n"));
        QCOMPARE(table.row(r).conversion, QStringLiteral("n"));
        // isMarkerRow must agree with the listed indices exactly: listed rows are markers and
        // every other row is not.
        QCOMPARE(table.isMarkerRow(r), markers.contains(r));
    }
}

void TestSignTable::markerRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("marker");

    // Together these rows pin the rule down: 設定不可 alone, or preceded by exactly two characters of
    // any kind with nothing after it, is a marker; one or three characters before it, or anything
    // after it, is not.
    QTest::newRow("whole") << "設定不可" << true;
    QTest::newRow("after two") << "99設定不可" << true;
    QTest::newRow("after two ascii") << "ab設定不可" << true;
    QTest::newRow("text behind") << "99設定不可x" << false;
    QTest::newRow("one before") << "9設定不可" << false;
    QTest::newRow("three before") << "999設定不可" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("entry") << "00空白" << false;
    // Two code points that take four UTF-16 units still count as two.
    QTest::newRow("astral prefix") << QString::fromUtf8("😀😀設定不可") << true;
    // One astral code point is two UTF-16 units, yet it must count as a single character and fail,
    // so the rule counts code points, not QChar units.
    QTest::newRow("astral one") << QString::fromUtf8("😀設定不可") << false;
}

void TestSignTable::markerRule()
{
    QFETCH(QString, name);
    QFETCH(bool, marker);
    QCOMPARE(SignTable::isMarkerName(name), marker);
}

void TestSignTable::itemPastEndIsEmpty()
{
    // Split has rows 0 to 4 and header cells 0 to 11, so row 5, row -1 and header 12 lie just past
    // each end.
    const SignTable table = SignTable::splitTemplate();
    // Walks every field through the member-pointer list signRowFields, so each listed field is
    // checked without naming it here.
    for (QString SignRow::*field : signRowFields) {
        QCOMPARE(table.row(5).*field, QString());
        QCOMPARE(table.row(-1).*field, QString());
    }
    QCOMPARE(table.header(12), QString());
    // A row past the end is reported as no marker instead of failing.
    QVERIFY(!table.isMarkerRow(5));
}

void TestSignTable::insertAndRemoveMoveAllColumns()
{
    SignTable table = SignTable::splitTemplate();
    // Each of the five rows gets a distinct value in every field (i0, n0, d0, c0 and so on), so a
    // field left behind by a move would show up as a suffix in the wrong row.
    for (int r = 0; r < 5; ++r) {
        table.setRowField(r, &SignRow::image, QString("i%1").arg(r));
        table.setRowField(r, &SignRow::name, QString("n%1").arg(r));
        table.setRowField(r, &SignRow::direction, QString("d%1").arg(r));
        table.setRowField(r, &SignRow::conversion, QString("c%1").arg(r));
    }
    // Inserting at 3 puts the new row before old row 3, so old rows 3 and 4 move to 4 and 5. The
    // expected suffixes therefore read 0, 1, 2, then the new row (empty suffix), then 3, 4.
    table.insertRow(3, {"I", "N", "D", "C"});
    QCOMPARE(table.rowCount(), 6);
    const QStringList expected{"0", "1", "2", "", "3", "4"};
    for (int r = 0; r < 6; ++r) {
        const QString suffix = expected.at(r);
        QCOMPARE(table.row(r).image, suffix.isEmpty() ? "I" : "i" + suffix);
        QCOMPARE(table.row(r).name, suffix.isEmpty() ? "N" : "n" + suffix);
        QCOMPARE(table.row(r).direction, suffix.isEmpty() ? "D" : "d" + suffix);
        QCOMPARE(table.row(r).conversion, suffix.isEmpty() ? "C" : "c" + suffix);
    }
    // Removing row 3 takes out the inserted row again, so row 3 holds c3 and row 4 holds i4 as
    // before the insert.
    table.removeRow(3);
    table.removeRow(99); // out of range: nothing happens
    QCOMPARE(table.rowCount(), 5);
    QCOMPARE(table.row(3).conversion, QStringLiteral("c3"));
    QCOMPARE(table.row(4).image, QStringLiteral("i4"));
}

void TestSignTable::number_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");

    // The parser skips leading blanks, reads an optional sign and the decimal digits that follow,
    // and stops at the first other character. No digits gives 0, and 0x10 gives 0 because only its
    // leading 0 is a decimal digit.
    QTest::newRow("plain") << "141" << qint64(141);
    QTest::newRow("negative") << "-12" << qint64(-12);
    QTest::newRow("leading blank") << " 12" << qint64(12);
    QTest::newRow("trailing text") << "12abc" << qint64(12);
    QTest::newRow("hex is zero") << "0x10" << qint64(0);
    QTest::newRow("sign only") << "-" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("letters") << "n" << qint64(0);
    QTest::newRow("two billion") << "2000000000" << qint64(2000000000);
}

void TestSignTable::number()
{
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QCOMPARE(SignTable::number(text), value);
}

void TestSignTable::numberSaturates()
{
    // Twenty nines is far beyond qint64; the result is clamped to NumberLimit instead of wrapping
    // around.
    const qint64 huge = SignTable::number("99999999999999999999");
    QCOMPARE(huge, SignTable::NumberLimit);
    // Negative overflow is clamped the same way, to minus the same limit.
    QCOMPARE(SignTable::number("-99999999999999999999"), -huge);
    // A run of 5000 digits still stops at the limit, so the clamping holds however long the digits
    // go on.
    QCOMPARE(SignTable::number(QString(5000, u'9')), huge);
    // 5555555555555555555 would fit in qint64, whose maximum is about 9.2e18, yet it still comes
    // back as the limit. NumberLimit is therefore smaller than this value, while fifteen nines is
    // read exactly.
    QCOMPARE(SignTable::number("5555555555555555555"), huge);
    QCOMPARE(SignTable::number("999999999999999"), Q_INT64_C(999999999999999));
}

QTEST_APPLESS_MAIN(TestSignTable)
#include "tst_signtable.moc"
