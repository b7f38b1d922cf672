#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One face of the sign: a row of the table. Every item is text, so that
// whatever a file carries is written back exactly as it was read.
struct SignRow
{
    QString image; // picture file in the data folder, "\name.ext"
    QString name; // two characters of order, then the face's name
    QString direction; // running-direction code: n, out, up, down or f
    QString conversion; // carried unchanged

    // What a new entry holds.
    static SignRow newEntry();

    // The running-direction codes, in the order the direction chooser shows them.
    static const QStringList &directionCodes();

    bool operator==(const SignRow &other) const
    {
        return image == other.image && name == other.name && direction == other.direction
            && conversion == other.conversion;
    }
    bool operator!=(const SignRow &other) const { return !(*this == other); }
};

// The row's items in the order the file holds them. The reader and the
// writer walk this table, so a new field is added here and in SignRow only.
inline constexpr QString SignRow::*signRowFields[]
    = {&SignRow::image, &SignRow::name, &SignRow::direction, &SignRow::conversion};
inline constexpr int signRowFieldCount = int(std::size(signRowFields));

// The document: twelve header items and the rows, type faces and
// destination faces divided into sections by marker rows.
class SignTable
{
public:
    // The header items, by index.
    enum HeaderItem {
        FormatTag = 0,
        StartDestination = 1,
        StartType = 2,
        Background = 3,
        LayoutCode = 4,
        LastTypeIndex = 5, // N5
        LastDestinationIndex = 6, // N6
        TypeSignX = 7,
        TypeSignY = 8,
        DestinationSignX = 9,
        DestinationSignY = 10,
        Reserved = 11,
        HeaderItemCount = 12
    };

    // A sign data file carries at most this many rows.
    static constexpr int MaxRows = 201;

    static SignTable startupTable();
    static SignTable singleTemplate();
    static SignTable splitTemplate();

    // Reading at or past the end yields empty text.
    QString header(int index) const;
    void setHeader(int index, const QString &value);
    int headerCount() const { return int(m_header.size()); }
    void appendHeader(const QString &value) { m_header.append(value); }
    void clearHeader() { m_header.clear(); }

    // Header item read as a number, leniently (see number()).
    qint64 headerNumber(int index) const { return number(header(index)); }
    qint64 lastTypeIndex() const { return headerNumber(LastTypeIndex); }
    qint64 lastDestinationIndex() const { return headerNumber(LastDestinationIndex); }
    // Layout "0" shows destinations only; "1" and "2" have a type section too.
    bool isSplitLayout() const { return header(LayoutCode) != QLatin1String("0"); }

    int rowCount() const { return int(m_rows.size()); }
    const QList<SignRow> &rows() const { return m_rows; }
    // A row outside the table reads as an empty one.
    const SignRow &row(int row) const;
    // Changes one item of a row; nothing outside the table.
    void setRowField(int row, QString SignRow::*field, const QString &value);

    void insertRow(int row, SignRow value);
    void removeRow(int row);
    // Takes a row out and puts it back at index to; nothing outside the table.
    void moveRow(int from, int to);
    void appendRow(SignRow value) { m_rows.append(std::move(value)); }
    void clearRows() { m_rows.clear(); }
    void reserveRows(int rows) { m_rows.reserve(rows); }

    bool isMarkerRow(int row) const { return isMarkerName(this->row(row).name); }

    // "設定不可" whole, or from the third character on (counted in code
    // points, at most 20 of them).
    static bool isMarkerName(const QString &name);

    // The leading numeric part of a text (blanks, an optional sign, digits),
    // 0 when there is none. It saturates at NumberLimit, far beyond any count
    // or position, so that sums and products of a few numbers never overflow.
    static constexpr qint64 NumberLimit = Q_INT64_C(1000000000000000);
    static qint64 number(const QString &text);

    bool operator==(const SignTable &other) const { return m_header == other.m_header && m_rows == other.m_rows; }
    bool operator!=(const SignTable &other) const { return !(*this == other); }

private:
    static SignTable fromNames(const QStringList &header, const QStringList &names);

    QStringList m_header;
    QList<SignRow> m_rows;
};
