#include "preview/shownfaces.h"

QList<Section> ShownFaces::follow(const SignTable &table, bool start, const QList<int> &selectedRows, Section onView)
{
    if (start) {
        m_lastSelectedRow = selectedRows.size() == 1 ? selectedRows.constFirst() : -1;
        m_lastSection = onView;
    }
    return follow(table, start, false);
}

QList<Section> ShownFaces::setFilter(const SignTable &table, DirectionFilter filter)
{
    m_filter = filter;
    return follow(table, false, true);
}

QList<Section> ShownFaces::follow(const SignTable &table, bool start, bool refilter)
{
    m_split = table.isSplitLayout();
    QList<Section> moved;
    for (const Section section : {Section::Types, Section::Destinations}) {
        Sign &s = sign(section);
        const int oldRow = s.row;
        const int oldFace = s.face;
        s.order = isShown(section) ? RollOrder(table, section, m_filter) : RollOrder();
        int face = s.order.start();
        if (!start && oldFace >= 0) {
            // The same face where it still is; else as near its place as a
            // stop lies. A face clicked in the list stays shown though
            // turning passes it over; a new filter moves on to a face it
            // stops at.
            const int same = s.order.indexOfRow(oldRow);
            if (same >= 0 && (s.order.stopsAt(same) || !refilter)) {
                face = same;
            } else if (!s.order.isEmpty()) {
                const int at = qMin(oldFace, s.order.count() - 1);
                face = s.order.stopsAt(at) ? at : s.order.next(at);
                if (!s.order.stopsAt(face))
                    face = s.order.previous(at);
                if (!s.order.stopsAt(face))
                    face = -1;
            }
        }
        // A sign whose faces the filter all passes over stays on its face
        // (or its start face): it cannot turn, but it is still shown.
        if (face < 0 && !s.order.isEmpty()) {
            const int same = s.order.indexOfRow(oldRow);
            face = same >= 0 ? same : qMax(0, RollOrder(table, section).start());
        }
        s.face = face;
        s.row = face >= 0 ? s.order.faces().at(face).row : -1;
        if (start || face != oldFace)
            moved.append(section);
    }
    return moved;
}

bool ShownFaces::moveTo(Sign &s, int face)
{
    if (face < 0 || face >= s.order.count() || face == s.face)
        return false;
    s.face = face;
    s.row = s.order.faces().at(face).row;
    return true;
}

bool ShownFaces::turn(Section section, int step)
{
    if (!isShown(section))
        return false;
    Sign &s = sign(section);
    int face = s.face;
    for (int i = 0; i < std::abs(step); ++i)
        face = step > 0 ? s.order.next(face) : s.order.previous(face);
    return moveTo(s, face);
}

bool ShownFaces::turnToEnd(Section section, bool last)
{
    if (!isShown(section))
        return false;
    Sign &s = sign(section);
    return moveTo(s, last ? s.order.last() : s.order.first());
}

bool ShownFaces::turnTo(Section section, int face)
{
    return moveTo(sign(section), face);
}

std::optional<Section> ShownFaces::showRow(const SignTable &table, Section onView, int row)
{
    const Section section = table.effectiveSection(onView);
    Sign &s = sign(section);
    if (moveTo(s, s.order.indexOfRow(row)))
        return section;
    return std::nullopt;
}

std::optional<Section> ShownFaces::selectionChanged(const SignTable &table, const QList<int> &selectedRows,
                                                    Section onView)
{
    // The entry selected by showing the other list was not chosen by the
    // user: it turns nothing.
    const bool switched = onView != m_lastSection;
    m_lastSection = onView;
    if (selectedRows.size() != 1 || selectedRows.constFirst() == m_lastSelectedRow) {
        if (switched && selectedRows.size() == 1)
            m_lastSelectedRow = selectedRows.constFirst();
        return std::nullopt;
    }
    m_lastSelectedRow = selectedRows.constFirst();
    if (switched)
        return std::nullopt;
    return showRow(table, onView, m_lastSelectedRow);
}

void ShownFaces::rowsInserted(int row, int count)
{
    for (Sign &s : m_signs) {
        if (s.row >= row)
            s.row += count;
    }
}

void ShownFaces::rowsRemoved(int row, int count)
{
    for (Sign &s : m_signs) {
        if (s.row >= row + count)
            s.row -= count;
        else if (s.row >= row)
            s.row = -1;
    }
}

void ShownFaces::rowsMoved(int from, int count, int to)
{
    const auto moved = [from, count, to](int row) {
        if (row < 0)
            return row;
        if (row >= from && row < from + count)
            return to + (row - from);
        // Out of the block's way first, then past it where it lands.
        row = row >= from + count ? row - count : row;
        return row >= to ? row + count : row;
    };
    for (Sign &s : m_signs)
        s.row = moved(s.row);
    // The selection goes with the entries moved: the same entry, no choice.
    m_lastSelectedRow = moved(m_lastSelectedRow);
}
