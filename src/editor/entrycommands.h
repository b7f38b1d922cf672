#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct EditorState;
class EntryList;
class EntryView;
class Host;

// The commands that change entries: add, delete, commit the name, set the
// direction and set the picture, each on the selected entry.
class EntryCommands
{
public:
    EntryCommands(EditorState &state, EntryList &list, EntryView &view, Host &host);

    void add();
    void remove();
    void commitName(const QString &typed);
    void setDirection(int index);
    void setPicture();

    // Move the selected entry within its section: one place up or down, or
    // to view index target, as far as it gets without passing the section's
    // end or a marker. The entry stays selected; the counts stay as they are.
    void moveUp();
    void moveDown();
    void moveTo(int target);

    // Adds an entry for each picture file behind the selected entry, in the
    // order of the file names, each named after its file without the
    // extension. Files whose name cannot be stored are told about in one
    // notice and left out; when the others would not fit in the file's rows,
    // nothing is added.
    void addPictures(const QStringList &paths);

    // Why a name would not come back from the file or the display program
    // as entered; empty when it can be stored.
    static QString nameProblem(const QString &name);

private:
    // The current row when it is an entry that may be edited; -1 otherwise.
    int editableRow() const;

    EditorState &m_state;
    EntryList &m_entryList;
    EntryView &m_view;
    Host &m_host;
};
