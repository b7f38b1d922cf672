#include "editor/editcommands.h"

#include "editor/document.h"

DocumentCommand::DocumentCommand(Document &document, const QString &text, const ViewPlace &after)
    : QUndoCommand(text),
      m_document(document),
      m_before{document.state().section, document.state().selectedIndex},
      m_after(after),
      m_headerBefore(document.table().headerItems())
{
}

void DocumentCommand::redo()
{
    EditorState &state = m_document.state();
    apply(state.table);
    state.section = m_after.section;
    state.selectedIndex = m_after.selectedIndex;
    m_document.notifyChanged();
}

void DocumentCommand::undo()
{
    EditorState &state = m_document.state();
    revert(state.table);
    state.table.setHeaderItems(m_headerBefore);
    state.section = m_before.section;
    state.selectedIndex = m_before.selectedIndex;
    m_document.notifyChanged();
}

InsertEntries::InsertEntries(Document &document, const QString &text, const ViewPlace &after, Section section,
                             int position, const QList<SignRow> &entries)
    : DocumentCommand(document, text, after),
      m_section(section),
      m_position(position),
      m_entries(entries)
{
}

void InsertEntries::apply(SignTable &table)
{
    // Undo takes out the rows where they went in, which is not the row the
    // position names when the counts point past the table's end.
    m_row = table.insertEntries(m_section, m_position, m_entries);
}

void InsertEntries::revert(SignTable &table)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        table.removeRow(m_row);
}

RemoveEntry::RemoveEntry(Document &document, const ViewPlace &after, Section section, int position)
    : DocumentCommand(document, QStringLiteral("削除"), after),
      m_section(section),
      m_position(position),
      m_row(int(document.table().rowOf(section, position))),
      m_removed(document.table().row(m_row))
{
}

void RemoveEntry::apply(SignTable &table)
{
    table.removeEntry(m_section, m_position);
}

void RemoveEntry::revert(SignTable &table)
{
    table.insertRow(m_row, m_removed);
}

MoveEntry::MoveEntry(Document &document, const ViewPlace &after, Section section, int from, int to)
    : DocumentCommand(document, QStringLiteral("幕の移動"), after),
      m_section(section),
      m_from(from),
      m_to(to),
      m_fromRow(int(document.table().rowOf(section, from))),
      m_toRow(int(document.table().rowOf(section, to)))
{
}

void MoveEntry::apply(SignTable &table)
{
    table.moveEntry(m_section, m_from, m_to);
}

void MoveEntry::revert(SignTable &table)
{
    table.moveRow(m_toRow, m_fromRow);
}

ChangeRowItem::ChangeRowItem(Document &document, const QString &text, int row, QString SignRow::*field,
                             const QString &value)
    : ChangeRowItem(document, text, field, Values{{row, value}})
{
}

ChangeRowItem::ChangeRowItem(Document &document, const QString &text, QString SignRow::*field, const Values &values)
    : DocumentCommand(document, text, {document.state().section, document.state().selectedIndex}),
      m_field(field),
      m_values(values)
{
    for (const auto &[row, value] : m_values)
        m_old.append({row, document.table().row(row).*field});
}

int ChangeRowItem::id() const
{
    constexpr int directionSteps = 1;
    return m_field == &SignRow::direction && m_values.size() == 1 ? directionSteps : -1;
}

bool ChangeRowItem::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const ChangeRowItem *>(other);
    if (next->m_values.size() != 1 || next->m_values.constFirst().first != m_values.constFirst().first
        || next->m_field != m_field)
        return false;
    m_values.first().second = next->m_values.constFirst().second;
    setObsolete(m_values.constFirst().second == m_old.constFirst().second);
    return true;
}

void ChangeRowItem::apply(SignTable &table)
{
    for (const auto &[row, value] : m_values)
        table.setRowField(row, m_field, value);
}

void ChangeRowItem::revert(SignTable &table)
{
    for (const auto &[row, value] : m_old)
        table.setRowField(row, m_field, value);
}

ChangeHeaderItems::ChangeHeaderItems(Document &document, const QString &text, const Items &items)
    : DocumentCommand(document, text, {document.state().section, document.state().selectedIndex}),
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
