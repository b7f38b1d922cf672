#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. It is read before the application object
// exists, so that --help, --version and --check need no display.
struct CommandLine
{
    enum class Action { Edit, Help, Version, Check, Error };

    Action action = Action::Edit;
    QStringList files; // Edit: at most one; Check: one or more
    QString error; // Error: what is wrong, in Japanese
    QString helpText; // Help

    static CommandLine parse(const QStringList &arguments);
};
