#pragma once

#include "signdata/signtable.h"

#include <QUndoCommand>

class Document;

// The edits of a document, each a command that holds what it needs to undo
// itself. Whatever the user is asked (questions, choosers) is asked before a
// command is made; a command only changes the table. Undo puts the table,
// the section on view and the selected entry back as they were before the
// edit, redo as they were after it.

// Where the entry list stands: the section on view and the selected entry.
struct ViewPlace
{
    Section section = Section::Destinations;
    int selectedIndex = 0;
};

class DocumentCommand : public QUndoCommand
{
public:
    void redo() final;
    void undo() final;

protected:
    // after: where the list stands once the edit is done.
    DocumentCommand(Document &document, const QString &text, const ViewPlace &after);

    // The edit itself, run on the table as it was before it (also again on
    // redo, which finds the table exactly so).
    virtual void apply(SignTable &table) = 0;
    // Takes the rows back; the header items are put back by the base.
    virtual void revert(SignTable &table) = 0;

private:
    Document &m_document;
    ViewPlace m_before;
    ViewPlace m_after;
    QStringList m_headerBefore;
};

// Entries put in at a position of a section (データ追加, dropped pictures).
class InsertEntries final : public DocumentCommand
{
public:
    InsertEntries(Document &document, const QString &text, const ViewPlace &after, Section section, int position,
                  const QList<SignRow> &entries);

protected:
    void apply(SignTable &table) override;
    void revert(SignTable &table) override;

private:
    Section m_section;
    int m_position;
    int m_row = 0; // where apply() put the first entry
    QList<SignRow> m_entries;
};

class RemoveEntry final : public DocumentCommand
{
public:
    RemoveEntry(Document &document, const ViewPlace &after, Section section, int position);

protected:
    void apply(SignTable &table) override;
    void revert(SignTable &table) override;

private:
    Section m_section;
    int m_position;
    int m_row;
    SignRow m_removed;
};

class MoveEntry final : public DocumentCommand
{
public:
    MoveEntry(Document &document, const ViewPlace &after, Section section, int from, int to);

protected:
    void apply(SignTable &table) override;
    void revert(SignTable &table) override;

private:
    Section m_section;
    int m_from;
    int m_to;
    int m_fromRow;
    int m_toRow;
};

// One item of a row: the name, the direction or the picture; or of several
// rows at once, as one step (the pictures of faces made together).
class ChangeRowItem final : public DocumentCommand
{
public:
    using Values = QList<std::pair<int, QString>>; // row, new value
    ChangeRowItem(Document &document, const QString &text, int row, QString SignRow::*field, const QString &value);
    ChangeRowItem(Document &document, const QString &text, QString SignRow::*field, const Values &values);

    // Directions chosen one after another for the same entry (the arrow
    // keys walking through the list) are one step; back at the first
    // direction, no step at all.
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

protected:
    void apply(SignTable &table) override;
    void revert(SignTable &table) override;

private:
    QString SignRow::*m_field;
    Values m_values;
    Values m_old;
};

// Header items (the overall settings, the sign positions).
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
