#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The two kinds of faces, each a section of the table closed by an end
// marker. A table in the single layout has destinations only.
enum class Section { Destinations, Types };

// The word the user knows a section by (種別, 行先), and what a list of the
// section shows for its end marker (種別ここまで, 行先ここまで).
QString sectionWord(Section section);
QString sectionEndText(Section section);

// The bytes a file held for items that the writer would put in other
// bytes. CP932 has two codes for some characters (∵ is FA 5B and 81 E6, ≒
// 87 90 and 81 E0), and reading maps both to one character; such an item
// keeps the bytes it was read from, with the text they gave, so that an
// item nobody changed is written back as it was. Items are numbered by the
// caller (a row's fields, the header's items).
class SourceBytes
{
public:
    void keep(int item, const QString &text, const QByteArray &bytes);
    // The bytes the item was read from while it still holds the text they
    // gave; null when it holds other text or was never kept.
    const QByteArray *bytesFor(int item, const QString &text) const;
    bool isEmpty() const { return m_items.isEmpty(); }

private:
    struct Item
    {
        int item;
        QString text;
        QByteArray bytes;
    };
    QList<Item> m_items;
};

// One face of the sign: a row of the table. Every item is text, so that
// whatever a file carries is written back exactly as it was read.
struct SignRow
{
    QString image; // picture file in the data folder, "\name.ext"
    QString name; // two characters of order, then the face's name
    QString direction; // running-direction code: n, out, up, down or f
    QString conversion; // carried unchanged
    // What the file held for the items above, by their index in
    // signRowFields; it moves with the row and is no part of its value.
    SourceBytes source = {};

    // The blank template picture that new entries name: a plain white face.
    static constexpr const char *templatePicture = "\\shiro.BMP";

    // What a new entry holds.
    static SignRow newEntry();

    bool operator==(const SignRow &other) const
    {
        return image == other.image && name == other.name && direction == other.direction
            && conversion == other.conversion;
    }
    bool operator!=(const SignRow &other) const { return !(*this == other); }
};

// One item of every row, as the edits name it.
using SignRowField = QString SignRow::*;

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
    // The sign positions are kept in pixels; the display program places
    // the signs in twips, fifteen to a pixel (the unit the windows are laid
    // out in too).
    static constexpr int TwipsPerPixel = 15;

    static SignTable startupTable();
    static SignTable singleTemplate();
    static SignTable splitTemplate();

    // Reading at or past the end yields empty text.
    QString header(int index) const;
    void setHeader(int index, const QString &value);
    int headerCount() const { return int(m_header.size()); }
    void appendHeader(const QString &value) { m_header.append(value); }
    // All header items at once, as a value: what an edit puts back.
    const QStringList &headerItems() const { return m_header; }
    void setHeaderItems(const QStringList &items) { m_header = items; }
    void clearHeader()
    {
        m_header.clear();
        m_headerSource = {};
    }
    // What the file held for the header items, by index (see SourceBytes);
    // no part of the table's value.
    const SourceBytes &headerSource() const { return m_headerSource; }
    void setHeaderSource(const SourceBytes &source) { m_headerSource = source; }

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

    // Where the sections lie. The rows follow from the counts: in the split
    // layout types 0 … N5, their end marker, destinations N5+2 … N5+N6+2,
    // their end marker, the trailing marker; in the single layout
    // destinations 0 … N6, their end marker, the trailing marker. The
    // numbers come from the counts as they are and may lie outside the
    // table (files made elsewhere); callers that index rows bound them.
    struct SectionRows
    {
        qint64 first; // the first entry
        qint64 marker; // the end marker, one past the last entry
    };
    // A table in the single layout has its destinations only: every
    // section asked for is that one.
    Section effectiveSection(Section section) const { return isSplitLayout() ? section : Section::Destinations; }
    SectionRows sectionRows(Section section) const;
    qint64 rowOf(Section section, qint64 position) const { return sectionRows(section).first + position; }
    // The header item that counts a section's entries (its last index),
    // and the one naming the face the display shows first.
    int countItem(Section section) const;
    int startItem(Section section) const;
    // The rows the counts describe, trailing marker included.
    qint64 describedRowCount() const;
    // True when the row is an entry of the section: in the table, inside
    // the section as its count lays it out (the end marker's place is not,
    // whatever that row is named) and not named as a marker.
    bool isEntryRow(Section section, qint64 row) const;
    // True when the row is an entry of either section.
    bool isAnyEntryRow(qint64 row) const
    {
        return isEntryRow(Section::Types, row) || isEntryRow(Section::Destinations, row);
    }
    // The rows of the section's entries (isEntryRow()), in order.
    QList<int> entryRows(Section section) const;
    // False when the section's count reaches NumberLimit: the number it
    // stands for is not known, so it cannot follow entries added or
    // removed without being written as another number.
    bool isCountExact(Section section) const;

    // The items a list of the section shows: its entries and its end
    // marker, first as a table row, kept inside the table whatever the
    // counts say (count 0 when nothing can be shown).
    struct ShownRows
    {
        int first = 0;
        int count = 0;
    };
    ShownRows shownRows(Section section) const;
    // True when the item at position of the section's list is an entry: one
    // of the rows shown, and an entry row (isEntryRow()).
    bool isEntry(Section section, qint64 position) const;

    // What the table forbids, each said once here: no edit touches or makes
    // a marker row or passes a section's end (see isEntry() and
    // isMarkerName()), a section keeps at least one entry, a count that is
    // not exact never changes (isCountExact()), the header items that lay
    // out the rows change only with the rows, and a file holds at most
    // MaxRows rows.
    // True when the entries may be put in at position: from the first
    // entry's place to the end marker's, in a section that begins inside
    // the table (the counts of a short file may point past its end), none
    // of them named as a marker.
    bool canInsertEntries(Section section, qint64 position, const QList<SignRow> &entries) const;
    // True when the entries at positions may be removed together.
    bool canRemoveEntries(Section section, const QList<int> &positions) const;
    // True when a header item may be set to the value by itself: one of
    // the twelve, and neither a count nor a change between the single and
    // the split layout.
    bool canSetHeader(int index, const QString &value) const;
    // How many rows more the file can hold.
    int roomForRows() const { return qMax(0, MaxRows - rowCount()); }

    // The face the display shows first, by its position in the section,
    // read as the display program reads a number (its leading digits);
    // nothing when the item names no entry of the section.
    std::optional<qint64> startFace(Section section) const;

    // Entry operations by position in a section. Each keeps the section's
    // count and its start face in step: the start number follows the face
    // it named. A start number that names no entry is left as it stands.
    // Inserts rows as entries at position (0 … the end marker's position);
    // the table row the first of them went to (a position past the table's
    // end puts them at its end).
    int insertEntries(Section section, qint64 position, const QList<SignRow> &entries);
    // Removes the entry at position; the start face itself removed makes
    // the start number 0.
    void removeEntry(Section section, qint64 position);
    // Takes the entry at from and puts it at to.
    void moveEntry(Section section, qint64 from, qint64 to);
    // Removes the entries at positions (ascending); the start face itself
    // removed makes the start number 0.
    void removeEntries(Section section, const QList<int> &positions);
    // Takes the entries at positions (ascending) out and puts them back, in
    // their order, so that the first stands at to among the section's items.
    void moveEntries(Section section, const QList<int> &positions, int to);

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
    SourceBytes m_headerSource;
    QList<SignRow> m_rows;
};
