#pragma once

#include <QString>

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
