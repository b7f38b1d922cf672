#pragma once

#include "editor/entryselection.h"
#include "signdata/signtable.h"

#include <QObject>
#include <QUndoStack>

#include <array>

class DocumentCommand;

// The document being edited: the table with the section on view and the
// entries selected in it, the file it came from and the data folder, what
// the file held after its rows, and the history of edits with the point
// last saved. The views read it and follow its signals; only the edits
// (DocumentCommand, see editcommands.h) change the table, and only through
// push(), so that every change is one step of the history.
class Document : public QObject
{
    Q_OBJECT

public:
    // Edits kept for undoing; older ones are let go, so that a long session
    // does not grow without bound.
    static constexpr int HistoryLimit = 1000;

    explicit Document(QObject *parent = nullptr);

    const SignTable &table() const { return m_table; }
    // The section the entry list shows, and the entries selected in it.
    Section section() const { return m_section; }
    const EntrySelection &selection() const { return m_selection; }
    ViewPlace place() const { return {m_section, m_selection}; }
    // The folder of the data file last read or saved, and that file's path
    // (the target of overwrite saving); what the file held after its rows,
    // written back unchanged.
    const QString &dataFolder() const { return m_dataFolder; }
    const QString &filePath() const { return m_filePath; }
    const QByteArray &tail() const { return m_tail; }

    // The list of the section on view: its items (entries and end marker),
    // the table row of an item, and whether an item is an entry.
    SignTable::ShownRows shownRows() const { return m_table.shownRows(m_section); }
    int shownCount() const { return shownRows().count; }
    int rowOf(int position) const { return shownRows().first + position; }
    bool isEntry(int position) const { return m_table.isEntry(m_section, position); }
    // The rows of the selected entries (markers never among them), in order.
    QList<int> selectedRows() const;
    // The positions of all the entries of the list, in order.
    QList<int> entryPositions() const;

    QUndoStack &history() { return m_history; }
    // Applies an edit and records it for undoing; false, with the edit
    // dropped, when the table forbids it.
    bool push(DocumentCommand *command);
    // True when the table differs from what was last opened or saved.
    bool isModified() const { return !m_history.isClean(); }

    // Moves of the view, which are no edits: another section on view, and
    // another selection in it. A section shown again has the selection it
    // was left with (its first item the first time it is shown). A
    // selection is kept inside the list: an end marker is selected alone or
    // not at all, and an empty one changes nothing.
    void showSection(Section section);
    void select(const EntrySelection &selection);

    // A new document or an opened file: the table replaced, the first entry
    // of section on view, a fresh history with nothing to save.
    void replace(const SignTable &table, Section section, const QString &filePath, const QString &dataFolder,
                 const QByteArray &tail);
    // Saved to filePath: it is now the file in use, and this the saved point.
    void markSaved(const QString &filePath, const QString &dataFolder);

signals:
    // A new document or another file took the old one's place; the list
    // starts anew (sectionShown) and changed() follows.
    void replaced();
    // Each change of the list of the section on view is told twice: while
    // the list still stands as before it (AboutTo…) and once it is made, so
    // that a view reads the list as it was before and as it is after.
    // Another section is about to be on view, or the document about to be
    // replaced; then the views show the list anew.
    void sectionAboutToBeShown();
    void sectionShown();
    // Entries of the section on view put in at position (count of them),
    // taken out at position, or the count of them at from taken out and put
    // back so that the first stands at to.
    void entriesAboutToBeInserted(int position, int count);
    void entriesInserted(int position, int count);
    void entriesAboutToBeRemoved(int position, int count);
    void entriesRemoved(int position, int count);
    void entriesAboutToBeMoved(int from, int count, int to);
    void entriesMoved(int from, int count, int to);
    // One item of table rows changed: the names, the directions or the
    // pictures (field).
    void rowItemsChanged(const QList<int> &rows, SignRowField field);
    // Header items changed (counts, start faces, settings, positions).
    void headerChanged();
    void selectionChanged();
    // After each of the above: one edit, its undo or redo, a move of the
    // view, or a replacement.
    void changed();
    // The file in use or the data folder changed.
    void fileChanged();
    void modifiedChanged(bool modified);

private:
    // The edits change the table and the view through these, and tell the
    // views what they changed.
    friend class DocumentCommand;
    SignTable &editableTable() { return m_table; }
    void setPlace(Section section, const EntrySelection &selection);
    EntrySelection normalized(const EntrySelection &selection) const;
    // Puts another section on view with the selection it was left with,
    // keeping the one it leaves; sectionShown is told, nothing else.
    void switchSection(Section section);

    SignTable m_table = SignTable::startupTable();
    Section m_section = Section::Destinations;
    EntrySelection m_selection = EntrySelection::one(0);
    // The selection each section was left with, by Section; empty until it is.
    std::array<EntrySelection, 2> m_left;
    QString m_dataFolder;
    QString m_filePath;
    QByteArray m_tail;
    QUndoStack m_history;
};
