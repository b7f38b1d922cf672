#pragma once

#include <QString>
#include <QStringList>

struct EditorState;
class EntryView;

// One section of the table on view as a list: the rebuild (refresh), the
// reaction to a selection, the view switch and the mapping from list
// positions to table rows.
class EntryList
{
public:
    EntryList(EditorState &state, EntryView &view);

    // The direction codes in the order of the direction chooser, and the
    // label each shows.
    static const QStringList &directionCodes();
    static const QStringList &directionLabels();

    void refresh();
    void select(int viewIndex);
    // Highlights the entry at viewIndex and shows its fields, as a click does.
    void showSelected(int viewIndex);
    void switchView();

    int rowOf(int viewIndex) const;
    // True when the item at viewIndex is an entry of the section on view,
    // not its end: what the list shows of a section is what its count says.
    bool isEntry(int viewIndex) const;
    // How many items the list shows: the section's rows and its end marker.
    int viewCount() const;
    int currentRow() const;
    // True when the list shows the type section of a split table, whose
    // count is the last type index; every other view counts destinations.
    bool typeSection() const;
    int sectionCountItem() const;
    // True when the section on view holds a single entry.
    bool singleEntrySection() const;

    // Forgets which entry is on show, so that the next refresh fills every
    // field (a new document or another file).
    void forgetShownEntry() { m_shownRow = -1; }

private:
    // typedNameStays: a name typed but not committed stays in the name
    // field when the same entry with the same stored name is shown again.
    void showFields(int row, bool typedNameStays);
    // First and last table row of the section on view, kept inside the table
    // whatever its counts say; last < first when nothing can be shown.
    void sectionRows(int *first, int *last) const;
    QString displayText(int row) const;
    int fill();

    EditorState &m_state;
    EntryView &m_view;
    // The entry whose fields are on show: its row, its stored name and the
    // number of rows then. Rows added or removed make it another entry,
    // even at the same row with the same name.
    int m_shownRow = -1;
    QString m_shownName;
    int m_shownRowCount = -1;
};
