#include "host.h"

#include <QFileInfo>

QString Host::fileName(Chooser chooser) const
{
    return state(chooser).fileName;
}

void Host::setFileName(Chooser chooser, const QString &path)
{
    state(chooser).fileName = path;
}

QString Host::startFolder(Chooser chooser) const
{
    return state(chooser).startFolder;
}

void Host::setStartFolder(Chooser chooser, const QString &folder)
{
    state(chooser).startFolder = folder;
}

bool Host::showOpen(Chooser chooser)
{
    return show(chooser, Mode::Open);
}

bool Host::showSave(Chooser chooser)
{
    return show(chooser, Mode::Save);
}

bool Host::show(Chooser chooser, Mode mode)
{
    const std::optional<QString> chosen =
        runChooser(chooser, mode, state(chooser).startFolder, state(chooser).fileName);
    if (!chosen)
        return false;
    takeChoice(chooser, *chosen);
    return true;
}

void Host::takeChoice(Chooser chooser, const QString &path)
{
    state(chooser).fileName = path;
    setCurrentFolder(QFileInfo(path).absolutePath());
}

QString Host::bareFileName(const QString &path) const
{
    return QFileInfo(path).fileName();
}

QString Host::filter(Chooser chooser)
{
    return chooser == Chooser::DataFile ? QStringLiteral("データファイル(*.madt)") : QString();
}
