#pragma once

#include "editor/editorstate.h"
#include "editor/entrycommands.h"
#include "editor/entrylist.h"
#include "editor/fakeview.h"
#include "host/fakehost.h"

// The editor with its list shown, as the main window holds it.
struct Editor
{
    EditorState state;
    FakeView view;
    FakeHost host;
    EntryList list{state, view};
    EntryCommands commands{state, list, view, host};

    Editor(const SignTable &table, Section section = Section::Destinations, int selectedIndex = 0)
    {
        state.table = table;
        state.section = section;
        state.selectedIndex = selectedIndex;
        list.refresh();
    }
};
