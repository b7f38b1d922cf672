#pragma once

#include "editor/entryselection.h"
#include "signdata/signtable.h"

#include <QUndoCommand>

class Document;

// The edits of a document, each a command that holds what it needs to undo
// itself. Each takes the section and the entries it acts on explicitly, and
// refuses by itself what the table forbids (SignTable says what that is): a
// refused edit changes nothing and Document::push() drops it, so no caller
// can make one. Whatever the user is asked (questions, choosers) is asked
// before a command is made. Undo puts the table, the section on view and
// the selection back as they were before the edit, redo as they were after
// it; each tells the views what it changes, before and after each change of
// the list (Document's signals), one step of the list after another.
class DocumentCommand : public QUndoCommand
{
public:
    void redo() final;
    void undo() final;

    bool isRefused() const { return m_refused; }

protected:
    // after: the selection once the edit is done, in the section on view.
    // A name being typed is settled before the edit reads the table, and
    // a refused one refuses the edit; an edit of the selected entry's other
    // items (its direction, its picture) leaves it typed, the newest step.
    enum class TypedNameOnEdit { Settled, Kept };
    DocumentCommand(Document &document, const QString &text, const EntrySelection &after,
                    TypedNameOnEdit typedName = TypedNameOnEdit::Settled);

    void refuse() { m_refused = true; }
    const SignTable &table() const;
    // The section on view when the edit was made, where it acts.
    Section section() const { return m_before.section; }

    // The edit itself, run on the table as it was before it (also again on
    // redo, which finds the table exactly so).
    virtual void apply(SignTable &table) = 0;
    // Takes the rows back, with the counts; the base then puts every header
    // item back as it was (the start faces, the settings).
    virtual void revert(SignTable &table) = 0;
    Document &document() { return m_document; }

    // The changes of the list of the section on view, each made on the
    // table with its counts and start face and told around it.
    // The entries go in at the table's end where position lies past it (a
    // short file's counts); the position in the list they went to.
    int insertEntries(SignTable &table, int position, const QList<SignRow> &entries);
    void removeEntries(SignTable &table, int position, int count);
    void moveEntries(SignTable &table, int from, int count, int to);

private:
    Document &m_document;
    ViewPlace m_before;
    ViewPlace m_after;
    QStringList m_headerBefore;
    bool m_refused = false;
};

// Entries put in at a position of the section on view (データ追加, pasted
// faces, dropped pictures). Refused when the rows would pass the file's
// limit, the section's count cannot follow, the position lies past the end
// marker, or an entry's name is a marker's.
class InsertEntries final : public DocumentCommand
{
public:
    InsertEntries(Document &document, const QString &text, int position, const QList<SignRow> &entries,
                  const EntrySelection &after);

protected:
    void apply(SignTable &table) override;
    void revert(SignTable &table) override;

private:
    int m_position;
    int m_inserted = 0; // where apply() put them in the list
    QList<SignRow> m_entries;
};

// Entries taken out of the section on view (削除, 切り取り). Refused for a
// marker, when the section would be left without an entry, and when its
// count cannot follow.
class RemoveEntries final : public DocumentCommand
{
public:
    RemoveEntries(Document &document, const QString &text, const QList<int> &positions, const EntrySelection &after);

protected:
    void apply(SignTable &table) override;
    void revert(SignTable &table) override;

private:
    QList<int> m_positions; // ascending
    QList<SignRow> m_removed; // the entries at m_positions
};

// Entries of the section on view taken out and put back together, in their
// order, the first at to. Refused for a marker and for a place that would
// take them past one.
class MoveEntries final : public DocumentCommand
{
public:
    MoveEntries(Document &document, const QList<int> &positions, int to, const EntrySelection &after);

    // The lowest and highest place the first of the entries at positions
    // can move to without passing a marker; nothing fits when high < low.
    static std::pair<int, int> range(const Document &document, const QList<int> &positions);

protected:
    void apply(SignTable &table) override;
    void revert(SignTable &table) override;

private:
    // One run of neighbours moved, the first from from to to.
    struct Step
    {
        int from;
        int count;
        int to;
    };
    QList<Step> m_steps;
};

// One item of rows: the names, directions or pictures, as one step.
// Refused for a row that is no entry of either section (a marker, the end
// marker's place, a row outside the table), and a name that would make an
// entry a marker.
class ChangeRowItems final : public DocumentCommand
{
public:
    using Values = QList<std::pair<int, QString>>; // row, new value
    ChangeRowItems(Document &document, const QString &text, int row, QString SignRow::*field, const QString &value);
    ChangeRowItems(Document &document, const QString &text, QString SignRow::*field, const Values &values);

    // Directions chosen one after another for the same entries (the arrow
    // keys walking through the list) are one step; back at the directions
    // they had, no step at all.
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

protected:
    void apply(SignTable &table) override;
    void revert(SignTable &table) override;

private:
    QList<int> rows() const;

    QString SignRow::*m_field;
    Values m_values;
    Values m_old;
};

// Header items (the overall settings, the sign positions). Refused for an
// item the table does not let change by itself (SignTable::canSetHeader()).
class ChangeHeaderItems final : public DocumentCommand
{
public:
    using Items = QList<std::pair<int, QString>>;
    ChangeHeaderItems(Document &document, const QString &text, const Items &items);

    // Pushes the items that differ from the table as one edit; none when
    // all are as they stand, so that 決定 on unchanged settings records
    // nothing.
    static void pushChanges(Document &document, const QString &text, Items items);

protected:
    void apply(SignTable &table) override;
    void revert(SignTable &) override { }

private:
    Items m_items;
};
