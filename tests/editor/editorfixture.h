#pragma once

#include "editor/document.h"
#include "editor/entrycommands.h"
#include "editor/entrylist.h"
#include "editor/fakeview.h"
#include "host/fakehost.h"

// The editor with its list shown, following its document as the main
// window does.
struct Editor
{
    Document document;
    EditorState &state = document.state();
    FakeView view;
    FakeHost host;
    EntryList list{state, view};
    EntryCommands commands{document, list, host};

    Editor(const SignTable &table, Section section = Section::Destinations, int selectedIndex = 0)
    {
        state.table = table;
        state.section = section;
        state.selectedIndex = selectedIndex;
        QObject::connect(&document, &Document::replaced, [this] { list.forgetShownEntry(); });
        QObject::connect(&document, &Document::changed, [this] { list.refresh(); });
        list.refresh();
    }
};
