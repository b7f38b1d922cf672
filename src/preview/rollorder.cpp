/*
 * Collects a section's entry rows as faces, each with its position counted from the section's
 * first shown row, and picks a start face. The filter only decides which indices are stops; next,
 * previous, first and last scan linearly for stops.
 */
#include "preview/rollorder.h"

#include "signdata/direction.h"

RollOrder::RollOrder(const SignTable &table, Section section, DirectionFilter filter) : m_filter(filter)
{
    // Positions are counted from the first shown row, the same numbering that startFace uses.
    const int firstRow = table.shownRows(section).first;
    std::optional<qint64> startPosition = table.startFace(section);
    int startIndex = -1;
    for (const int row : table.entryRows(section)) {
        const int position = row - firstRow;
        const SignRow &value = table.row(row);
        if (startPosition && *startPosition == position)
            startIndex = int(m_faces.size());
        m_faces.append({row, position, value.name, value.image, value.direction});
    }
    if (m_faces.isEmpty())
        return;
    // When no face has the start number, the film starts on the first stop, which is -1 when there
    // is none.
    if (startIndex < 0) {
        m_start = first();
        return;
    }
    if (stopsAt(startIndex)) {
        m_start = startIndex;
        return;
    }
    // next returns startIndex itself when no stop lies after it, so previous is tried. If that
    // also gives back startIndex, there are no stops at all.
    const int after = next(startIndex);
    m_start = after != startIndex ? after : previous(startIndex);
    if (m_start == startIndex)
        m_start = -1;
}

bool RollOrder::matches(DirectionFilter filter, const QString &code)
{
    switch (filter) {
    case DirectionFilter::All: return true;
    case DirectionFilter::Up: return Direction::runsUp(code);
    case DirectionFilter::Down: return Direction::runsDown(code);
    case DirectionFilter::Out: return Direction::runsOut(code);
    }
    return true;
}

bool RollOrder::stopsAt(int index) const
{
    return index >= 0 && index < count() && matches(m_filter, m_faces.at(index).direction);
}

int RollOrder::next(int index) const
{
    for (int i = qMax(index + 1, 0); i < count(); ++i) {
        if (stopsAt(i))
            return i;
    }
    // Past the last stop, index stays where it is. next(-1) scans from 0 and, when nothing stops,
    // falls back to first(), giving -1.
    return stopsAt(index) || index >= 0 ? index : first();
}

int RollOrder::previous(int index) const
{
    for (int i = qMin(index - 1, count() - 1); i >= 0; --i) {
        if (stopsAt(i))
            return i;
    }
    // previous(-1) skips the loop because it starts at -2, and returns last(); an index beyond the
    // film starts scanning from count() - 1.
    return index >= 0 ? index : last();
}

int RollOrder::first() const
{
    for (int i = 0; i < count(); ++i) {
        if (stopsAt(i))
            return i;
    }
    return -1;
}

int RollOrder::last() const
{
    for (int i = count() - 1; i >= 0; --i) {
        if (stopsAt(i))
            return i;
    }
    return -1;
}

int RollOrder::indexOfRow(int row) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_faces.at(i).row == row)
            return i;
    }
    return -1;
}
