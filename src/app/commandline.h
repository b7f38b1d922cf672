#pragma once

#include "faces/facemaking.h"

#include <QString>
#include <QStringList>

// What the command line asks for. It is read before the application object
// exists, so that --help, --version, --check and --make-faces need no
// display, and a face size out of range is refused before any picture of
// it is allocated.
struct CommandLine
{
    enum class Action { Edit, Help, Version, Check, MakeFaces, Error };

    Action action = Action::Edit;
    QStringList files; // Edit: at most one; Check: one or more; MakeFaces: one
    FaceMaking::Options faceOptions; // MakeFaces: --size, --font, --foreground, --background
    QString error; // Error: what is wrong, in Japanese
    QString helpText; // Help

    static CommandLine parse(const QStringList &arguments);
};
