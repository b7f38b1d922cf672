#pragma once

#include "editor/entryselection.h"
#include "editor/typedname.h"
#include "signdata/signtable.h"

#include <QObject>
#include <QUndoStack>

#include <array>

class DocumentCommand;
class QAction;

// The document being edited: the table with the section on view and the
// entries selected in it, the file it came from and the data folder, what
// the file held after its rows, and the history of edits with the point
// last saved. The views read it and follow its signals; only the edits
// (DocumentCommand, see editcommands.h) change the table, and only through
// push(), so that every change is one step of the history. A name being
// typed (TypedName) is settled before each change: before an edit is made,
// before the selection or the section on view moves, before another table
// takes this one's place, before undo and redo, and before each user's
// action that goes through connectAction() or act().
class Document : public QObject
{
    Q_OBJECT

public:
    // Edits kept for undoing; older ones are let go, so that a long session
    // does not grow without bound.
    static constexpr int HistoryLimit = 1000;

    explicit Document(QObject *parent = nullptr);
    ~Document() override;
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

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
    // dropped, when the table forbids it or a name being typed stopped it.
    bool push(DocumentCommand *command);
    // True when the table differs from what was last opened or saved.
    bool isModified() const { return !m_history.isClean(); }
    // Undo and redo of the history, a name being typed settled first: it is
    // the newest step, which undo takes back and redo brings again.
    void undo();
    void redo();
    // The menu items of undo and redo, following the history and a name
    // being typed, each naming the step it takes back or again after its
    // access letter (元に戻す(&U): 名前の変更).
    QAction *createUndoAction(QObject *parent);
    QAction *createRedoAction(QObject *parent);

    // The name typed for the entry selected alone and not stored yet; none
    // while no view types names. Attached by the TypedName itself.
    TypedName *typedName() const { return m_typedName; }
    void attach(TypedName *typedName);
    bool isNamePending() const { return m_typedName && m_typedName->isPending(); }
    // Stores a name being typed as 決定 stores it; false when it is refused
    // (the user is told why), and whatever was to follow must not happen.
    bool settleTypedName(TypedName::Telling telling = TypedName::Telling::Now);
    // A user's action: work runs once a name being typed is settled, and
    // not at all when it is refused. Actions that ask or read before they
    // change anything (a question, a chooser, a file written, a dialog
    // opened) begin here, so that what they ask about or write holds the
    // name.
    template<typename Work>
    void act(Work &&work)
    {
        if (settleTypedName())
            work();
    }
    // Connects a signal that starts a user's action (a click, a menu item)
    // through act().
    template<typename Sender, typename Signal, typename Work>
    QMetaObject::Connection connectAction(const Sender *sender, Signal signal, const QObject *context, Work work)
    {
        return QObject::connect(sender, signal, context, [this, work] { act(work); });
    }

    // Moves of the view, which are no edits: another section on view, and
    // another selection in it. A section shown again has the selection it
    // was left with (its first item the first time it is shown). A
    // selection is kept inside the list: an end marker is selected alone or
    // not at all, and an empty one changes nothing. Each is false when a
    // name typed for the entry left was refused, and nothing moved; a
    // selection made in a view tells the refusal once its event is over.
    bool showSection(Section section);
    bool select(const EntrySelection &selection, TypedName::Telling telling = TypedName::Telling::Now);

    // A new document or an opened file: the table replaced, the first entry
    // of section on view, a fresh history with nothing to save; false, with
    // nothing replaced, when a name being typed was refused.
    bool replace(const SignTable &table, Section section, const QString &filePath, const QString &dataFolder,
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
    // A name was typed, stored or taken back: whether one is pending may
    // have changed.
    void typedNameChanged();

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
    TypedName *m_typedName = nullptr;
};
