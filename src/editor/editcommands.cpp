#include "editor/editcommands.h"

#include "editor/document.h"

namespace {

// Positions (ascending) as runs of neighbours: first and length.
QList<std::pair<int, int>> runs(const QList<int> &positions)
{
    QList<std::pair<int, int>> result;
    for (const int position : positions) {
        if (!result.isEmpty() && result.last().first + result.last().second == position)
            ++result.last().second;
        else
            result.append({position, 1});
    }
    return result;
}

bool isRun(const QList<int> &positions)
{
    return !positions.isEmpty() && positions.constLast() - positions.constFirst() + 1 == positions.size();
}

} // namespace

DocumentCommand::DocumentCommand(Document &document, const QString &text, const EntrySelection &after)
    : QUndoCommand(text),
      m_document(document),
      m_before(document.place()),
      m_after{document.section(), after},
      m_headerBefore(document.table().headerItems())
{
}

const SignTable &DocumentCommand::table() const
{
    return m_document.table();
}

void DocumentCommand::redo()
{
    // The list shows the section the edit acts in before it is told of it.
    m_document.setPlace(m_before.section, m_document.selection());
    SignTable &table = m_document.editableTable();
    const QStringList header = table.headerItems();
    apply(table);
    if (table.headerItems() != header)
        emit m_document.headerChanged();
    m_document.setPlace(m_after.section, m_after.selection);
    emit m_document.changed();
}

void DocumentCommand::undo()
{
    m_document.setPlace(m_after.section, m_document.selection());
    SignTable &table = m_document.editableTable();
    const bool headerChanged = table.headerItems() != m_headerBefore;
    table.setHeaderItems(m_headerBefore);
    revert(table);
    if (headerChanged)
        emit m_document.headerChanged();
    m_document.setPlace(m_before.section, m_before.selection);
    emit m_document.changed();
}

void DocumentCommand::tellRemoved(const QList<int> &positions)
{
    // From the last run up, so that each run's place still holds.
    const QList<std::pair<int, int>> all = runs(positions);
    for (qsizetype i = all.size() - 1; i >= 0; --i)
        emit m_document.entriesRemoved(all.at(i).first, all.at(i).second);
}

void DocumentCommand::tellInserted(const QList<int> &positions)
{
    for (const auto &[first, count] : runs(positions))
        emit m_document.entriesInserted(first, count);
}

InsertEntries::InsertEntries(Document &document, const QString &text, int position, const QList<SignRow> &entries,
                             const EntrySelection &after)
    : DocumentCommand(document, text, after),
      m_position(position),
      m_entries(entries)
{
    if (entries.isEmpty() || position < 0 || entries.size() > document.table().roomForRows()
        || !document.table().isCountExact(section()))
        refuse();
    for (const SignRow &entry : entries) {
        if (SignTable::isMarkerName(entry.name))
            refuse();
    }
}

void InsertEntries::apply(SignTable &table)
{
    // Undo takes out the rows where they went in, which is not the row the
    // position names when the counts point past the table's end.
    m_row = table.insertEntries(section(), m_position, m_entries);
    emit document().entriesInserted(m_row - table.shownRows(section()).first, int(m_entries.size()));
}

void InsertEntries::revert(SignTable &table)
{
    const int position = m_row - table.shownRows(section()).first;
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        table.removeRow(m_row);
    emit document().entriesRemoved(position, int(m_entries.size()));
}

RemoveEntries::RemoveEntries(Document &document, const QString &text, const QList<int> &positions,
                             const EntrySelection &after)
    : DocumentCommand(document, text, after),
      m_positions(EntrySelection::of(positions, -1).positions)
{
    if (!document.table().canRemoveEntries(section(), m_positions) || !document.table().isCountExact(section())) {
        refuse();
        return;
    }
    for (const int position : std::as_const(m_positions)) {
        m_rows.append(document.rowOf(position));
        m_removed.append(document.table().row(m_rows.last()));
    }
}

void RemoveEntries::apply(SignTable &table)
{
    table.removeEntries(section(), m_positions);
    tellRemoved(m_positions);
}

void RemoveEntries::revert(SignTable &table)
{
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        table.insertRow(m_rows.at(i), m_removed.at(i));
    tellInserted(m_positions);
}

std::pair<int, int> MoveEntries::range(const Document &document, const QList<int> &positions)
{
    if (positions.isEmpty())
        return {0, -1};
    // Gathered, they would pass whatever lies between them: entries only.
    for (int position = positions.constFirst(); position <= positions.constLast(); ++position) {
        if (!document.isEntry(position))
            return {0, -1};
    }
    int low = positions.constFirst();
    while (document.isEntry(low - 1))
        --low;
    int high = positions.constLast();
    while (document.isEntry(high + 1))
        ++high;
    return {low, high - int(positions.size()) + 1};
}

MoveEntries::MoveEntries(Document &document, const QList<int> &positions, int to, const EntrySelection &after)
    : DocumentCommand(document, QStringLiteral("幕の移動"), after),
      m_positions(EntrySelection::of(positions, -1).positions),
      m_to(to)
{
    const auto [low, high] = range(document, m_positions);
    if (to < low || to > high)
        refuse();
}

void MoveEntries::apply(SignTable &table)
{
    table.moveEntries(section(), m_positions, m_to);
    const int count = int(m_positions.size());
    if (isRun(m_positions)) {
        if (m_to != m_positions.constFirst())
            emit document().entriesMoved(m_positions.constFirst(), count, m_to);
        return;
    }
    tellRemoved(m_positions);
    emit document().entriesInserted(m_to, count);
}

void MoveEntries::revert(SignTable &table)
{
    const int first = int(table.rowOf(section(), 0));
    const int count = int(m_positions.size());
    QList<SignRow> taken;
    for (int i = 0; i < count; ++i) {
        taken.append(table.row(first + m_to));
        table.removeRow(first + m_to);
    }
    for (int i = 0; i < count; ++i)
        table.insertRow(first + m_positions.at(i), taken.at(i));
    if (isRun(m_positions)) {
        if (m_to != m_positions.constFirst())
            emit document().entriesMoved(m_to, count, m_positions.constFirst());
        return;
    }
    emit document().entriesRemoved(m_to, count);
    tellInserted(m_positions);
}

ChangeRowItems::ChangeRowItems(Document &document, const QString &text, int row, QString SignRow::*field,
                               const QString &value)
    : ChangeRowItems(document, text, field, Values{{row, value}})
{
}

ChangeRowItems::ChangeRowItems(Document &document, const QString &text, QString SignRow::*field, const Values &values)
    : DocumentCommand(document, text, document.selection()),
      m_field(field),
      m_values(values)
{
    const SignTable &table = document.table();
    if (values.isEmpty())
        refuse();
    for (const auto &[row, value] : m_values) {
        if (row < 0 || row >= table.rowCount() || table.isMarkerRow(row)
            || (field == &SignRow::name && SignTable::isMarkerName(value)))
            refuse();
        m_old.append({row, table.row(row).*field});
    }
}

QList<int> ChangeRowItems::rows() const
{
    QList<int> rows;
    for (const auto &[row, value] : m_values)
        rows.append(row);
    return rows;
}

int ChangeRowItems::id() const
{
    constexpr int directionSteps = 1;
    return m_field == &SignRow::direction ? directionSteps : -1;
}

bool ChangeRowItems::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const ChangeRowItems *>(other);
    if (next->m_field != m_field || next->rows() != rows())
        return false;
    m_values = next->m_values;
    setObsolete(m_values == m_old);
    return true;
}

void ChangeRowItems::apply(SignTable &table)
{
    for (const auto &[row, value] : m_values)
        table.setRowField(row, m_field, value);
    emit document().rowItemsChanged(rows());
}

void ChangeRowItems::revert(SignTable &table)
{
    for (const auto &[row, value] : m_old)
        table.setRowField(row, m_field, value);
    emit document().rowItemsChanged(rows());
}

ChangeHeaderItems::ChangeHeaderItems(Document &document, const QString &text, const Items &items)
    : DocumentCommand(document, text, document.selection()),
      m_items(items)
{
}

void ChangeHeaderItems::pushChanges(Document &document, const QString &text, Items items)
{
    const SignTable &table = document.table();
    items.removeIf([&](const std::pair<int, QString> &item) { return table.header(item.first) == item.second; });
    if (!items.isEmpty())
        document.push(new ChangeHeaderItems(document, text, items));
}

void ChangeHeaderItems::apply(SignTable &table)
{
    for (const auto &[item, value] : m_items)
        table.setHeader(item, value);
}
