/*
 * Holds the sign table: header items as text, and rows split into a types section and a
 * destinations section, each closed by a marker row. Header items are read as numbers where counts
 * and a start face are needed. In a split layout the destinations follow the types and their
 * marker; otherwise the section's rows begin at row 0. The entry methods turn a position inside a
 * section into a row, change the rows, then keep the section's count item and start face in step.
 * The can-methods are the checks to run before those edits, and SourceBytes remembers the bytes
 * each item was read from.
 */
#include "signdata/signtable.h"

#include <algorithm>

namespace {

// Rows named with this text, alone or behind two leading characters, are section markers (see
// isMarkerName).
const QString markerText = QStringLiteral("設定不可");
const QString newImage = QString::fromLatin1(SignRow::templatePicture);
const QString newName = QStringLiteral("00空白");
const QString newCode = QStringLiteral("n");

} // namespace

QString sectionWord(Section section)
{
    return section == Section::Types ? QStringLiteral("種別") : QStringLiteral("行先");
}

QString sectionEndText(Section section)
{
    return sectionWord(section) + QStringLiteral("ここまで");
}

void SourceBytes::keep(int item, const QString &text, const QByteArray &bytes)
{
    // At most one record per item: an earlier one is dropped before the new one is appended.
    m_items.removeIf([item](const Item &kept) { return kept.item == item; });
    m_items.append({item, text, bytes});
}

// Returns the kept bytes only while the text is as it was kept. A changed text, or an item never
// kept, gives null, so the item is written anew. The pointer points into m_items and may not
// outlive the next keep.
const QByteArray *SourceBytes::bytesFor(int item, const QString &text) const
{
    for (const Item &kept : m_items) {
        if (kept.item == item)
            return kept.text == text ? &kept.bytes : nullptr;
    }
    return nullptr;
}

SignRow SignRow::newEntry()
{
    return {newImage, newName, newCode, newCode};
}

// Every row gets the template picture and "n" in its last two fields; only the name differs.
SignTable SignTable::fromNames(const QStringList &header, const QStringList &names)
{
    SignTable table;
    table.m_header = header;
    for (const QString &name : names)
        table.appendRow({newImage, name, newCode, newCode});
    return table;
}
SignTable SignTable::startupTable()
{
    return fromNames({"ma2", "0", "0", "0", "1", "0", "0", "0", "39", "141", "39", "0"},
                     {newName, markerText, newName, markerText, markerText});
}

SignTable SignTable::singleTemplate()
{
    const QString end = QStringLiteral("99") + markerText;
    return fromNames({"ma2", "0", "0", "0", "0", "0", "0", "0", "39", "141", "39", "n"}, {newName, end, end});
}

SignTable SignTable::splitTemplate()
{
    const QString end = QStringLiteral("99") + markerText;
    return fromNames({"ma2", "0", "0", "0", "1", "0", "0", "0", "39", "141", "39", "n"},
                     {newName, end, newName, end, end});
}

QString SignTable::header(int index) const
{
    // An index out of range gives an empty text rather than failing.
    return index >= 0 && index < m_header.size() ? m_header.at(index) : QString();
}

void SignTable::setHeader(int index, const QString &value)
{
    if (index < 0)
        return;
    // Pads with empty items so any non-negative index can be set.
    while (m_header.size() <= index)
        m_header.append(QString());
    m_header[index] = value;
}

const SignRow &SignTable::row(int row) const
{
    // A bad index gets a shared default row, so callers need no range check.
    static const SignRow empty;
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : empty;
}

void SignTable::setRowField(int row, QString SignRow::*field, const QString &value)
{
    if (row >= 0 && row < m_rows.size())
        m_rows[row].*field = value;
}

void SignTable::insertRow(int row, SignRow value)
{
    // Positions beyond either end are clamped: -3 inserts first, and rowCount() + 5 appends.
    m_rows.insert(qBound(0, row, rowCount()), std::move(value));
}

void SignTable::removeRow(int row)
{
    if (row >= 0 && row < rowCount())
        m_rows.removeAt(row);
}

void SignTable::moveRow(int from, int to)
{
    if (from >= 0 && from < rowCount() && to >= 0 && to < rowCount())
        m_rows.move(from, to);
}

// first is the section's first row and marker is the row of its end marker, one past its last
// entry. With last type index 2 and last destination index 3 in a split table, types are rows 0 to
// 2 with marker 3, and destinations are rows 4 to 7 with marker 8 (2 + 3 + 3).
SignTable::SectionRows SignTable::sectionRows(Section section) const
{
    const qint64 n5 = lastTypeIndex();
    const qint64 n6 = lastDestinationIndex();
    if (effectiveSection(section) == Section::Types)
        return {0, n5 + 1};
    if (!isSplitLayout())
        return {0, n6 + 1};
    // A negative count from a file made elsewhere never puts the first
    // destination before the table's first row.
    return {qMax<qint64>(0, n5 + 2), n5 + n6 + 3};
}

int SignTable::countItem(Section section) const
{
    return effectiveSection(section) == Section::Types ? LastTypeIndex : LastDestinationIndex;
}

int SignTable::startItem(Section section) const
{
    return effectiveSection(section) == Section::Types ? StartType : StartDestination;
}

qint64 SignTable::describedRowCount() const
{
    // A split table counts its types (n5 + 1), their marker, its destinations (n6 + 1), their
    // marker and one more row, so 2 and 3 give 3 + 1 + 4 + 1 + 1 = 10. Without the split, it
    // counts n6 + 1 entries and two more rows.
    return isSplitLayout() ? lastTypeIndex() + lastDestinationIndex() + 5 : lastDestinationIndex() + 3;
}

bool SignTable::isEntryRow(Section section, qint64 row) const
{
    const SectionRows rows = sectionRows(section);
    // Marker rows inside the range are not entries, and neither are rows the table does not have.
    return row >= rows.first && row < rows.marker && row >= 0 && row < rowCount() && !isMarkerRow(int(row));
}

QList<int> SignTable::entryRows(Section section) const
{
    const SectionRows rows = sectionRows(section);
    QList<int> result;
    for (qint64 row = qMax<qint64>(0, rows.first); row < qMin<qint64>(rows.marker, rowCount()); ++row) {
        if (!isMarkerRow(int(row)))
            result.append(int(row));
    }
    return result;
}

bool SignTable::isCountExact(Section section) const
{
    const qint64 count = headerNumber(countItem(section));
    // number caps its result at NumberLimit, so a count at the cap may stand for a larger written
    // value and cannot be adjusted by one.
    return count > -NumberLimit && count < NumberLimit;
}

std::optional<qint64> SignTable::startFace(Section section) const
{
    const QString text = header(startItem(section));
    // Leading blanks and a sign, then at least one digit.
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    if (i == text.size() || text.at(i) < u'0' || text.at(i) > u'9')
        return std::nullopt;
    const qint64 face = number(text);
    if (face < 0 || face > headerNumber(countItem(section)))
        return std::nullopt;
    return face;
}

int SignTable::insertEntries(Section section, qint64 position, const QList<SignRow> &entries)
{
    const std::optional<qint64> start = startFace(section);
    const int count = countItem(section);
    // The row is clamped into 0..rowCount(), so a position past the table's end appends.
    const int row = int(qBound(qint64(0), rowOf(section, position), qint64(rowCount())));
    for (qsizetype i = 0; i < entries.size(); ++i)
        insertRow(int(row + i), entries.at(i));
    setHeader(count, QString::number(headerNumber(count) + entries.size()));
    // Inserting at or before the start face moves the face along with its row: with start 3, two
    // entries inserted at position 3 make the start 5.
    if (start && position <= *start)
        setHeader(startItem(section), QString::number(*start + entries.size()));
    return row;
}

void SignTable::removeEntry(Section section, qint64 position)
{
    const std::optional<qint64> start = startFace(section);
    const int count = countItem(section);
    removeRow(int(rowOf(section, position)));
    setHeader(count, QString::number(headerNumber(count) - 1));
    // Removing the start face itself resets it to 0. Removing one before it moves it down: with
    // start 4, removing position 2 gives 3.
    if (start && position <= *start)
        setHeader(startItem(section), QString::number(position == *start ? 0 : *start - 1));
}

void SignTable::moveEntry(Section section, qint64 from, qint64 to)
{
    const std::optional<qint64> start = startFace(section);
    moveRow(int(rowOf(section, from)), int(rowOf(section, to)));
    if (!start)
        return;
    // The face follows its own row when that row is moved. A row moved from before it to at or
    // after it pulls it back one (from 1 to 4, face 3 becomes 2). A row moved the other way pushes
    // it on one (from 4 to 1, face 2 becomes 3).
    qint64 face = *start;
    if (face == from)
        face = to;
    else if (from < face && face <= to)
        --face;
    else if (to <= face && face < from)
        ++face;
    if (face != *start)
        setHeader(startItem(section), QString::number(face));
}

SignTable::ShownRows SignTable::shownRows(Section section) const
{
    const SectionRows rows = sectionRows(section);
    const qint64 first = qMax<qint64>(0, rows.first);
    // The span runs through the marker row, so the marker is shown, but stops at the table's last
    // row. With 6 rows, first 4 and marker 8, rows 4 and 5 are shown.
    const qint64 last = qMin<qint64>(rows.marker, rowCount() - 1);
    if (last < first)
        return {int(qMin<qint64>(first, rowCount())), 0};
    return {int(first), int(last - first + 1)};
}

bool SignTable::isEntry(Section section, qint64 position) const
{
    const ShownRows shown = shownRows(section);
    // Positions count from the first shown row.
    return position >= 0 && position < shown.count && isEntryRow(section, shown.first + position);
}

bool SignTable::canInsertEntries(Section section, qint64 position, const QList<SignRow> &entries) const
{
    if (entries.isEmpty() || entries.size() > roomForRows() || !isCountExact(section))
        return false;
    const SectionRows rows = sectionRows(section);
    // A position equal to marker - first inserts just before the marker.
    if (position < 0 || position > rows.marker - rows.first || rows.first > rowCount())
        return false;
    // An entry named like a marker would be read as the section's end, so it is refused.
    return std::none_of(entries.begin(), entries.end(), [](const SignRow &entry) { return isMarkerName(entry.name); });
}

bool SignTable::canSetHeader(int index, const QString &value) const
{
    switch (index) {
    case LastTypeIndex:
    // The counts change only along with the entries, through the insert and remove methods, so
    // only their present value is accepted.
    case LastDestinationIndex: return value == header(index);
    // The layout code may change only to values that leave isSplitLayout as it is.
    case LayoutCode: return (value != QLatin1String("0")) == isSplitLayout();
    default: return index >= 0 && index < HeaderItemCount;
    }
}

bool SignTable::canRemoveEntries(Section section, const QList<int> &positions) const
{
    if (positions.isEmpty())
        return false;
    for (const int position : positions) {
        if (!isEntry(section, position))
            return false;
    }
    // The count is the section's last index: at least one entry stays.
    return headerNumber(countItem(section)) - positions.size() >= 0;
}

void SignTable::removeEntries(Section section, const QList<int> &positions)
{
    const std::optional<qint64> start = startFace(section);
    const int count = countItem(section);
    // Removing from the back keeps the rows of earlier positions in place; the positions are taken
    // to ascend.
    for (qsizetype i = positions.size() - 1; i >= 0; --i)
        removeRow(int(rowOf(section, positions.at(i))));
    setHeader(count, QString::number(headerNumber(count) - positions.size()));
    if (!start)
        return;
    if (positions.contains(int(*start))) {
        setHeader(startItem(section), QStringLiteral("0"));
        return;
    }
    // The start drops by the number of removed entries before it: with start 5, removing 1, 3 and
    // 7 gives 3.
    const qint64 before = std::count_if(positions.begin(), positions.end(), [&](int p) { return p < *start; });
    if (before > 0)
        setHeader(startItem(section), QString::number(*start - before));
}

void SignTable::moveEntries(Section section, const QList<int> &positions, int to)
{
    if (positions.isEmpty())
        return;
    const std::optional<qint64> start = startFace(section);
    // to is a position among the rows left once the moved ones are taken out.
    const int first = int(rowOf(section, 0));
    QList<SignRow> taken;
    // Taking rows from the back and prepending them keeps the moved rows in their order.
    for (qsizetype i = positions.size() - 1; i >= 0; --i) {
        const int row = first + positions.at(i);
        taken.prepend(this->row(row));
        removeRow(row);
    }
    for (qsizetype i = 0; i < taken.size(); ++i)
        insertRow(int(first + to + i), taken.at(i));
    if (!start)
        return;
    // Where the start face went: among the moved, or among the rest, which
    // closed up behind the moved and opened before their new place.
    qint64 face = 0;
    // For rows a to f with start e (4), moving b and c (1, 2) to 3 gives a d e b c f. Here e drops
    // to 2 and, being before 3, stays there.
    if (const qsizetype moved = positions.indexOf(int(*start)); moved >= 0) {
        face = to + moved;
    } else {
        face = *start - std::count_if(positions.begin(), positions.end(), [&](int p) { return p < *start; });
        if (face >= to)
            face += positions.size();
    }
    if (face != *start)
        setHeader(startItem(section), QString::number(face));
}

bool SignTable::isMarkerName(const QString &name)
{
    if (name == markerText)
        return true;
    // Skip the two leading characters by code point, not by UTF-16 unit.
    const QList<uint> codePoints = name.toUcs4();
    if (codePoints.size() <= 2)
        return false;
    // Besides the bare marker text, only a name of exactly two code points followed by the marker
    // text matches, such as "99" plus the marker. A longer tail never equals it.
    const QList<uint> rest = codePoints.mid(2, 20);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(rest.constData()), rest.size()) == markerText;
}

qint64 SignTable::number(const QString &text)
{
    // Reads blanks, a sign and leading digits, and ignores the rest: " -12ab" gives -12, while ""
    // and "x" give 0.
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    qint64 value = 0;
    for (; i < n && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i)
        value = qMin(value * 10 + (text.at(i).unicode() - u'0'), NumberLimit);
    return negative ? -value : value;
}
