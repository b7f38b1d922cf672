#pragma once

#include "signtable.h"

// The state every window shares: the document and which part of it is on
// view. One instance lives as long as the main window.
struct EditorState
{
    SignTable table = SignTable::startupTable();
    int kirikae1 = 0;  // 0 destination view, 1 type view
    int sentaku01 = 0; // selected position in the visible list
    QString fpas;      // folder of the data file last read or saved
    QString makupas;   // that file's full path, the target of overwrite saving
};
