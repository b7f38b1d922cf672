#include "editor/entrylist.h"

#include "editor/editorstate.h"
#include "editor/entryview.h"

#include <limits>

namespace {

int clampToInt(qint64 value)
{
    return int(qBound(qint64(-1), value, qint64(std::numeric_limits<int>::max() / 2)));
}

} // namespace

EntryList::EntryList(EditorState &state, EntryView &view) : m_state(state), m_view(view) { }

const QStringList &EntryList::directionCodes()
{
    return SignRow::directionCodes();
}

const QStringList &EntryList::directionLabels()
{
    static const QStringList labels{"設定なし", "回送", "上り", "下り", "上下"};
    return labels;
}

void EntryList::sectionRows(int *first, int *last) const
{
    const SignTable &table = m_state.table;
    const SignTable::SectionRows rows = table.sectionRows(m_state.section);
    *first = clampToInt(qMax<qint64>(0, rows.first));
    *last = clampToInt(qMin<qint64>(rows.marker, table.rowCount() - 1));
}

int EntryList::rowOf(int viewIndex) const
{
    int first = 0;
    int last = 0;
    sectionRows(&first, &last);
    return first + viewIndex;
}

bool EntryList::isEntry(int viewIndex) const
{
    return m_state.table.isEntryRow(m_state.section, rowOf(viewIndex));
}

int EntryList::viewCount() const
{
    int first = 0;
    int last = 0;
    sectionRows(&first, &last);
    return qMax(0, last - first + 1);
}

int EntryList::currentRow() const
{
    return rowOf(m_state.selectedIndex);
}

bool EntryList::typeSection() const
{
    return m_state.table.effectiveSection(m_state.section) == Section::Types;
}

int EntryList::sectionCountItem() const
{
    return m_state.table.countItem(m_state.section);
}

bool EntryList::singleEntrySection() const
{
    return m_state.table.headerNumber(sectionCountItem()) <= 0;
}

QString EntryList::displayText(int row) const
{
    // The end of the section is where its count puts it, whatever the row
    // there is named (a file whose count and markers disagree).
    if (m_state.table.isEntryRow(m_state.section, row))
        return m_state.table.row(row).name;
    return typeSection() ? QStringLiteral("種別ここまで") : QStringLiteral("行先ここまで");
}

int EntryList::fill()
{
    int first = 0;
    int last = 0;
    sectionRows(&first, &last);
    const int count = qMax(0, last - first + 1);
    // An edit that keeps the number of items changes texts in place, so
    // that a long list keeps where it is scrolled to.
    if (m_view.entryCount() == count && count > 0) {
        for (int i = 0; i < count; ++i)
            m_view.setEntry(i, displayText(first + i));
        return count;
    }
    m_view.clearEntries();
    for (int row = first; row <= last; ++row)
        m_view.addEntry(displayText(row));
    return count;
}

void EntryList::refresh()
{
    const int count = fill();
    if (count == 0) {
        // No entry to select (a file with no rows): nothing of an earlier
        // entry stays on show, and there is nothing to edit.
        m_view.showDirection(QString(), -1);
        m_view.showName(QString());
        m_shownRow = -1;
        m_view.showPicture(QString());
        m_view.setEditingEnabled(false);
        return;
    }
    // A stored position beyond a shorter list (after opening another file)
    // falls on the last item.
    const int index = qBound(0, m_state.selectedIndex, count - 1);
    m_view.highlightEntry(index);
    m_state.selectedIndex = index;
    // An edit of the direction or the picture, or its undo, shows the same
    // entry again: what the user is typing as its name stays.
    showFields(rowOf(index), true);
}

void EntryList::showSelected(int viewIndex)
{
    m_state.selectedIndex = viewIndex;
    forgetShownEntry();
    refresh();
}

void EntryList::select(int viewIndex)
{
    m_state.selectedIndex = viewIndex;
    showFields(rowOf(viewIndex), false);
}

void EntryList::showFields(int row, bool typedNameStays)
{
    const SignTable &table = m_state.table;
    const QString &direction = table.row(row).direction;
    const int code = int(directionCodes().indexOf(direction));
    m_view.showDirection(code >= 0 ? directionLabels().at(code) : direction, code);
    const QString &name = table.row(row).name;
    if (!typedNameStays || row != m_shownRow || name != m_shownName || table.rowCount() != m_shownRowCount)
        m_view.showName(name);
    m_shownRow = row;
    m_shownName = name;
    m_shownRowCount = table.rowCount();
    m_view.showPicture(table.row(row).image);
    m_view.setEditingEnabled(table.isEntryRow(m_state.section, row));
}

void EntryList::switchView()
{
    if (!m_state.table.isSplitLayout())
        return;
    m_state.section = m_state.section == Section::Destinations ? Section::Types : Section::Destinations;
    m_state.selectedIndex = 0;
    refresh();
}
