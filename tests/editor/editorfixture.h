#pragma once

#include "editorstate.h"
#include "entrycommands.h"
#include "entrylist.h"
#include "fakehost.h"
#include "fakeview.h"

// The editor with its list shown, as the main window holds it.
struct Editor
{
    EditorState state;
    FakeView view;
    FakeHost host;
    EntryList list{state, view};
    EntryCommands commands{state, list, view, host};

    Editor(const SignTable &table, int kirikae1 = 0, int sentaku01 = 0)
    {
        state.table = table;
        state.kirikae1 = kirikae1;
        state.sentaku01 = sentaku01;
        list.hyoji();
    }
};
