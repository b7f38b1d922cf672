#pragma once

#include <QString>

class Document;
class EntryView;

// The fields of the selected entries: the first one's name and picture, the
// direction they share, and which fields take edits; with an end marker
// selected its own name, and nothing to edit.
class EntryFields
{
public:
    EntryFields(const Document &document, EntryView &view);

    // Shows the fields as the document stands. A name typed but not
    // committed stays in the name field while the same entry, with the same
    // stored name, is shown again (an edit of its direction or picture, or
    // its undo).
    void refresh();
    // Shows the stored name again, whatever was typed (Esc, or a name
    // committed unchanged).
    void showStoredName();
    // Forgets which entry is on show, so that the next refresh fills every
    // field (a new document or another file).
    void forgetShownEntry() { m_shownRow = -1; }

private:
    void show(bool typedNameStays);

    const Document &m_document;
    EntryView &m_view;
    // The entry whose name is on show: its row, its stored name and the
    // number of rows then. Rows added or removed make it another entry,
    // even at the same row with the same name.
    int m_shownRow = -1;
    QString m_shownName;
    int m_shownRowCount = -1;
};
