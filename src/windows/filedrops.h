#pragma once

#include <QStringList>

class QMimeData;

// Local files dropped from a file manager, by what they are to the editor:
// a sign data file opens, pictures become entries, the rest is named to the
// user.
struct DroppedFiles
{
    QStringList dataFiles; // .madt
    QStringList pictures; // files the picture reader reads, by suffix
    QStringList others; // names of the rest, for telling the user

    static DroppedFiles from(const QMimeData *mime);

    // A drop that opens: one sign data file and nothing else.
    bool opensDataFile() const { return dataFiles.size() == 1 && pictures.isEmpty() && others.isEmpty(); }
};
