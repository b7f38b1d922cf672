#pragma once

#include <QString>
#include <QStringList>

// The document: twelve header items and four row columns of equal length.
// Every item is text, numbers included, so that whatever a file carries is
// written back exactly as it was read.
class SignTable
{
public:
    // Header items of LOlist00, by index.
    enum HeaderItem {
        FormatTag = 0,
        StartDestination = 1,
        StartType = 2,
        Background = 3,
        LayoutCode = 4,
        LastTypeIndex = 5,        // N5
        LastDestinationIndex = 6, // N6
        TypeSignX = 7,
        TypeSignY = 8,
        DestinationSignX = 9,
        DestinationSignY = 10,
        Reserved = 11,
        HeaderItemCount = 12
    };

    // The row columns LOlist01 … LOlist04.
    enum Column { Image = 1, Name = 2, Direction = 3, Conversion = 4 };

    // A sign data file carries at most this many rows.
    static constexpr int MaxRows = 201;

    static SignTable startupTable();
    static SignTable singleTemplate();
    static SignTable splitTemplate();

    // Reading at or past the end yields empty text.
    QString header(int index) const;
    void setHeader(int index, const QString &value);
    int headerCount() const { return int(m_LOlist00.size()); }
    void appendHeader(const QString &value) { m_LOlist00.append(value); }
    void clearHeader() { m_LOlist00.clear(); }

    // Header item read as a number, leniently (see number()).
    qint64 headerNumber(int index) const { return number(header(index)); }

    QString item(Column column, int row) const;
    void setItem(Column column, int row, const QString &value);
    int rowCount() const { return int(m_LOlist01.size()); }

    void insertRow(int row, const QString &image, const QString &name,
                   const QString &direction, const QString &conversion);
    void insertNewRow(int row);
    void removeRow(int row);
    void appendRow(QString image, QString name, QString direction, QString conversion);
    void clearRows();
    void reserveRows(int rows);

    bool isSplitLayout() const { return header(LayoutCode) != QLatin1String("0"); }
    bool isMarkerRow(int row) const { return isMarkerName(item(Name, row)); }

    // "設定不可" whole, or from the third character on (counted in code
    // points, at most 20 of them).
    static bool isMarkerName(const QString &name);

    // The leading numeric part of a text (blanks, an optional sign, digits),
    // 0 when there is none. It saturates at NumberLimit, far beyond any count
    // or position, so that sums and products of a few numbers never overflow.
    static constexpr qint64 NumberLimit = Q_INT64_C(1000000000000000);
    static qint64 number(const QString &text);

    bool operator==(const SignTable &other) const;
    bool operator!=(const SignTable &other) const { return !(*this == other); }

private:
    static SignTable fromNames(const QStringList &header, const QStringList &names);
    QStringList &column(Column column);
    const QStringList &column(Column column) const;

    QStringList m_LOlist00;
    QStringList m_LOlist01;
    QStringList m_LOlist02;
    QStringList m_LOlist03;
    QStringList m_LOlist04;
};
