/*
 * The undo steps of a Document. Each command captures the place on view and the header items when
 * it is built, and marks itself refused when the table forbids the change. DocumentCommand's
 * redo() and undo() wrap each subclass's apply() and revert(). Around that call they set the
 * section, compare header items, restore the place and emit changed(). List changes go through
 * insertEntries(), removeEntries() and moveEntries(), which bracket each table change with
 * Document's AboutTo and done signals. Edits of scattered positions are split into runs of
 * neighbours, so each signal names one contiguous block.
 */
#include "editor/editcommands.h"

#include "editor/document.h"

namespace {

// Positions (ascending) as runs of neighbours: first and length.
QList<std::pair<int, int>> runs(const QList<int> &positions)
{
    // Positions must be ascending; for example 2,3,4,7 gives (2,3),(7,1), and a repeated position
    // starts a run of its own.
    QList<std::pair<int, int>> result;
    for (const int position : positions) {
        if (!result.isEmpty() && result.last().first + result.last().second == position)
            ++result.last().second;
        else
            result.append({position, 1});
    }
    return result;
}

QList<int> positionsFrom(int first, int count)
{
    QList<int> positions;
    for (int i = 0; i < count; ++i)
        positions.append(first + i);
    return positions;
}

} // namespace

DocumentCommand::DocumentCommand(Document &document, const QString &text, const EntrySelection &after,
                                 TypedNameOnEdit typedName)
    : QUndoCommand(text),
      m_document(document),
      m_before(document.place()),
      m_after{document.section(), after},
      m_headerBefore(document.table().headerItems())
{
    // Storing a name changes neither the place nor the header items kept
    // above; the edit made after this reads the table with the name in it.
    if (typedName == TypedNameOnEdit::Settled && !document.settleTypedName())
        refuse();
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
    // The header is compared after apply() so that headerChanged is emitted only when the edit
    // really altered it.
    const QStringList header = table.headerItems();
    apply(table);
    if (table.headerItems() != header)
        emit m_document.headerChanged();
    m_document.setPlace(m_after.section, m_after.selection);
    emit m_document.changed();
}

void DocumentCommand::undo()
{
    // Undo starts with the section the edit ended in, since the signals from revert() describe the
    // list as it stands after the edit.
    m_document.setPlace(m_after.section, m_document.selection());
    SignTable &table = m_document.editableTable();
    const QStringList header = table.headerItems();
    revert(table);
    // The rows and their counts are back; a start face that was removed
    // comes back only with the header as it was.
    table.setHeaderItems(m_headerBefore);
    // Compared before the restore above, so headerChanged follows only if the edit had changed the
    // header.
    if (header != m_headerBefore)
        emit m_document.headerChanged();
    m_document.setPlace(m_before.section, m_before.selection);
    emit m_document.changed();
}

int DocumentCommand::insertEntries(SignTable &table, int position, const QList<SignRow> &entries)
{
    const int count = int(entries.size());
    // The signalled position is clamped to the rows from the section's first row to the table's
    // end; for example first row 10, 15 rows and position 8 give 5, while the table is handed the
    // raw position.
    const int at = int(qMin<qint64>(position, table.rowCount() - table.sectionRows(section()).first));
    emit m_document.entriesAboutToBeInserted(at, count);
    table.insertEntries(section(), position, entries);
    emit m_document.entriesInserted(at, count);
    return at;
}

void DocumentCommand::removeEntries(SignTable &table, int position, int count)
{
    emit m_document.entriesAboutToBeRemoved(position, count);
    table.removeEntries(section(), positionsFrom(position, count));
    emit m_document.entriesRemoved(position, count);
}

void DocumentCommand::moveEntries(SignTable &table, int from, int count, int to)
{
    emit m_document.entriesAboutToBeMoved(from, count, to);
    table.moveEntries(section(), positionsFrom(from, count), to);
    emit m_document.entriesMoved(from, count, to);
}

InsertEntries::InsertEntries(Document &document, const QString &text, int position, const QList<SignRow> &entries,
                             const EntrySelection &after)
    : DocumentCommand(document, text, after),
      m_position(position),
      m_entries(entries)
{
    if (!document.table().canInsertEntries(section(), position, entries))
        refuse();
}

void InsertEntries::apply(SignTable &table)
{
    // The clamped position is kept so that revert removes the entries where they actually went,
    // not at m_position.
    m_inserted = insertEntries(table, m_position, m_entries);
}

void InsertEntries::revert(SignTable &table)
{
    removeEntries(table, m_inserted, int(m_entries.size()));
}

RemoveEntries::RemoveEntries(Document &document, const QString &text, const QList<int> &positions,
                             const EntrySelection &after)
    : DocumentCommand(document, text, after),
      m_positions(EntrySelection::of(positions, -1).positions)
{
    // An inexact count cannot follow the removal, so the edit is refused.
    if (!document.table().canRemoveEntries(section(), m_positions) || !document.table().isCountExact(section())) {
        refuse();
        return;
    }
    // The rows are read before any change, in ascending order, matching the order in which
    // revert() hands them back run by run.
    for (const int position : std::as_const(m_positions))
        m_removed.append(document.table().row(document.rowOf(position)));
}

void RemoveEntries::apply(SignTable &table)
{
    // From the last run up, so that each run's place still holds.
    const QList<std::pair<int, int>> all = runs(m_positions);
    // For example positions 2,3,7 remove (7,1) before (2,2); removing (2,2) first would leave the
    // entry at 7 standing at 5.
    for (qsizetype i = all.size() - 1; i >= 0; --i)
        removeEntries(table, all.at(i).first, all.at(i).second);
}

void RemoveEntries::revert(SignTable &table)
{
    // From the first run down, each back where it was.
    qsizetype taken = 0;
    // Going in ascending order, every earlier run is already back, so each run's first position is
    // its original one.
    for (const auto &[first, count] : runs(m_positions)) {
        insertEntries(table, first, m_removed.mid(taken, count));
        taken += count;
    }
}

std::pair<int, int> MoveEntries::range(const Document &document, const QList<int> &positions)
{
    // No positions gives high < low, so nothing fits.
    if (positions.isEmpty())
        return {0, -1};
    // Gathered, they would pass whatever lies between them: entries only.
    for (int position = positions.constFirst(); position <= positions.constLast(); ++position) {
        if (!document.isEntry(position))
            return {0, -1};
    }
    int low = positions.constFirst();
    // These scans stop at the first position that is not an entry. With entries at 0..9 and
    // positions 3,5, the result is {0, 9-2+1} = {0, 8}, so the pair can end at 8 and 9.
    while (document.isEntry(low - 1))
        --low;
    int high = positions.constLast();
    while (document.isEntry(high + 1))
        ++high;
    return {low, high - int(positions.size()) + 1};
}

MoveEntries::MoveEntries(Document &document, const QList<int> &positions, int to, const EntrySelection &after)
    : DocumentCommand(document, QStringLiteral("幕の移動"), after)
{
    const QList<int> sorted = EntrySelection::of(positions, -1).positions;
    const auto [low, high] = range(document, sorted);
    // A target outside the range would carry the entries past a marker.
    if (to < low || to > high) {
        refuse();
        return;
    }
    // Run by run, each to where it ends up: first those that go up, from
    // the first, then those that go down, from the last. Neither kind
    // passes over a run not yet moved, so each still stands where it stood
    // when its turn comes, and none passes over a run already in place.
    QList<Step> down;
    int offset = 0; // the run's place among the moved
    for (const auto &[first, count] : runs(sorted)) {
        // For example sorted 1,2,6 moved to 3 gives steps (1,2→3) and (6,1→5). (6→5) goes up and
        // runs first; (1→3) is prepended to down, so down runs last to first. Runs already in
        // place (to == from) are dropped.
        const Step step{first, count, to + offset};
        if (step.to < step.from)
            m_steps.append(step);
        else if (step.to > step.from)
            down.prepend(step);
        offset += count;
    }
    m_steps.append(down);
}

void MoveEntries::apply(SignTable &table)
{
    for (const Step &step : std::as_const(m_steps))
        moveEntries(table, step.from, step.count, step.to);
}

void MoveEntries::revert(SignTable &table)
{
    // The steps are undone in reverse order, each run going from where it ended back to where it
    // stood.
    for (qsizetype i = m_steps.size() - 1; i >= 0; --i)
        moveEntries(table, m_steps.at(i).to, m_steps.at(i).count, m_steps.at(i).from);
}

ChangeRowItems::ChangeRowItems(Document &document, const QString &text, int row, QString SignRow::*field,
                               const QString &value)
    : ChangeRowItems(document, text, field, Values{{row, value}})
{
}

ChangeRowItems::ChangeRowItems(Document &document, const QString &text, QString SignRow::*field, const Values &values)
    : DocumentCommand(document, text, document.selection(),
                      field == &SignRow::name ? TypedNameOnEdit::Settled : TypedNameOnEdit::Kept),
      m_field(field),
      m_values(values)
{
    const SignTable &table = document.table();
    // refuse() does not return, so m_old is still filled, but a refused edit is dropped by push()
    // anyway.
    if (values.isEmpty())
        refuse();
    for (const auto &[row, value] : m_values) {
        // The marker-name test applies only to names; any row that is not an entry refuses every
        // field.
        if (!table.isAnyEntryRow(row) || (field == &SignRow::name && SignTable::isMarkerName(value)))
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
    // QUndoStack merges only commands sharing an id other than -1, so only direction edits merge
    // and other is always a ChangeRowItems.
    return m_field == &SignRow::direction ? directionSteps : -1;
}

bool ChangeRowItems::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const ChangeRowItems *>(other);
    if (next->m_field != m_field || next->rows() != rows())
        return false;
    // The newest values replace this step's, while m_old keeps the values from before the first
    // step. If the directions go A→B→A, the values equal m_old and the obsolete step is dropped
    // from the history.
    m_values = next->m_values;
    setObsolete(m_values == m_old);
    return true;
}

void ChangeRowItems::apply(SignTable &table)
{
    for (const auto &[row, value] : m_values)
        table.setRowField(row, m_field, value);
    // One signal covers all the rows, emitted after every row is set.
    emit document().rowItemsChanged(rows(), m_field);
}

void ChangeRowItems::revert(SignTable &table)
{
    for (const auto &[row, value] : m_old)
        table.setRowField(row, m_field, value);
    emit document().rowItemsChanged(rows(), m_field);
}

ChangeHeaderItems::ChangeHeaderItems(Document &document, const QString &text, const Items &items)
    : DocumentCommand(document, text, document.selection()),
      m_items(items)
{
    for (const auto &[item, value] : items) {
        // A single forbidden item refuses the whole edit.
        if (!document.table().canSetHeader(item, value))
            refuse();
    }
}

void ChangeHeaderItems::pushChanges(Document &document, const QString &text, Items items)
{
    const SignTable &table = document.table();
    // Items already holding their value are dropped; for example two items where only one differs
    // push an edit of that one alone.
    items.removeIf([&](const std::pair<int, QString> &item) { return table.header(item.first) == item.second; });
    if (!items.isEmpty())
        document.push(new ChangeHeaderItems(document, text, items));
}

void ChangeHeaderItems::apply(SignTable &table)
{
    // revert() is empty because the base restores m_headerBefore on undo.
    for (const auto &[item, value] : m_items)
        table.setHeader(item, value);
}
