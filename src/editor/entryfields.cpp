/*
 * Shows the fields of the document's selected entries in an EntryView. Both refresh and
 * showStoredName go through show, which reads the table and the selection and remembers which
 * entry's name is on show; only refresh may leave a typed name in place.
 */
#include "editor/entryfields.h"

#include "editor/document.h"
#include "editor/entryview.h"
#include "signdata/direction.h"

EntryFields::EntryFields(const Document &document, EntryView &view) : m_document(document), m_view(view) { }

void EntryFields::refresh()
{
    show(true);
}

void EntryFields::showStoredName()
{
    show(false);
}

void EntryFields::show(bool typedNameStays)
{
    const SignTable &table = m_document.table();
    const EntrySelection &selection = m_document.selection();
    if (selection.isEmpty() || m_document.shownCount() == 0) {
        // No entry to show (a file with no rows): nothing of an earlier
        // entry stays on show, and there is nothing to edit.
        m_view.showDirection(QString(), -1);
        m_view.showName(QString());
        m_shownRow = -1;
        m_view.showPicture(QString());
        m_view.setEditingEnabled(false);
        m_view.setNameEditable(false);
        return;
    }
    // The first selected position gives the row whose name and picture are shown.
    const int row = m_document.rowOf(selection.first());
    const QList<int> rows = m_document.selectedRows();
    // The direction all of them share; with directions that differ, none.
    QString direction = table.row(row).direction;
    for (const int other : rows) {
        if (table.row(other).direction != direction) {
            direction.clear();
            break;
        }
    }
    // A cleared or empty direction counts as shared only with at most one row, so differing
    // directions show code -1 with empty text.
    const bool shared = !direction.isEmpty() || rows.size() <= 1;
    const int code = shared ? int(Direction::codes().indexOf(direction)) : -1;
    m_view.showDirection(code >= 0 ? Direction::labels().at(code) : direction, code);
    const QString &name = table.row(row).name;
    // The stored name overwrites the field unless a typed name may stay and the row, stored name
    // and row count all match.
    if (!typedNameStays || row != m_shownRow || name != m_shownName || table.rowCount() != m_shownRowCount)
        m_view.showName(name);
    m_shownRow = row;
    m_shownName = name;
    m_shownRowCount = table.rowCount();
    m_view.showPicture(table.row(row).image);
    // Editing needs some selected row; the name takes edits only with exactly one.
    m_view.setEditingEnabled(!rows.isEmpty());
    m_view.setNameEditable(rows.size() == 1);
}
