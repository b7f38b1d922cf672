#pragma once

#include "signdata/signtable.h"

// The state every window shares: the document and which part of it is on
// view. One instance lives as long as the main window.
struct EditorState
{
    SignTable table = SignTable::startupTable();
    Section section = Section::Destinations; // the section the entry list shows
    int selectedIndex = 0; // selected position in the visible list
    QString dataFolder; // folder of the data file last read or saved
    QString filePath; // that file's full path, the target of overwrite saving
    QByteArray tail; // what the file held after its rows, written back unchanged
};
