#pragma once

#include "faces/facemaking.h"
#include "faces/rollcut.h"
#include "signdata/signtable.h"

#include <QString>
#include <QStringList>

// What the command line asks for. It is read before the application object
// exists, so that --help, --version, --check and --make-faces need no
// display (--export-roll and --cut-roll neither), and a face size out of range is refused before any picture of
// it is allocated.
struct CommandLine
{
    enum class Action { Edit, Help, Version, Check, MakeFaces, ExportRoll, CutRoll, Error };

    Action action = Action::Edit;
    // Edit: at most one; Check: one or more; MakeFaces: one; ExportRoll: the data file; CutRoll: the
    // picture and the folder
    QStringList files;
    FaceMaking::Options faceOptions; // MakeFaces: --size, --font, --foreground, --background
    Section rollSection = Section::Destinations; // ExportRoll: --section
    QString rollOutput; // ExportRoll: the picture to write
    RollCut::Options cutOptions; // CutRoll: --height, --gap, --top
    QString error; // Error: what is wrong, in Japanese
    QString helpText; // Help

    static CommandLine parse(const QStringList &arguments);
};
