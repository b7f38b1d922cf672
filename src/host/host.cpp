#include "host/host.h"

#include "host/pictureplacement.h"

#include <QDir>
#include <QFileInfo>

std::optional<QString> Host::showOpen(Chooser chooser, const QString &startFolder)
{
    state(chooser).startFolder = startFolder;
    return show(chooser, Mode::Open);
}

std::optional<QString> Host::showSave(Chooser chooser)
{
    return show(chooser, Mode::Save);
}

std::optional<Host::ChosenPicture> Host::choosePicture(const QString &startFolder, const QString &dataFolder)
{
    const std::optional<QString> chosen = showOpen(Chooser::Picture, startFolder);
    if (!chosen)
        return std::nullopt;
    const std::optional<PicturePlacement::Placed> placed = PicturePlacement::place(*this, *chosen, dataFolder);
    if (!placed)
        return std::nullopt;
    return ChosenPicture{placed->path, placed->storedName};
}

bool Host::loadShownPicture(const QString &folder, const QString &storedName, double, QImage *picture, QSize *,
                            QString *problem)
{
    return loadPicture(folder, storedName, picture, problem);
}

QString Host::rememberedPath(Chooser chooser) const
{
    return state(chooser).rememberedPath;
}

void Host::forget(Chooser chooser)
{
    state(chooser).rememberedPath.clear();
}

std::optional<QString> Host::show(Chooser chooser, Mode mode)
{
    std::optional<QString> chosen
        = runChooser(chooser, mode, state(chooser).startFolder, state(chooser).rememberedPath);
    if (chosen)
        takeChoice(chooser, *chosen);
    return chosen;
}

void Host::takeChoice(Chooser chooser, const QString &path)
{
    state(chooser).rememberedPath = path;
    m_currentFolder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

QString Host::filter(Chooser chooser)
{
    switch (chooser) {
    case Chooser::DataFile: return QStringLiteral("データファイル(*.madt)");
    case Chooser::Film: return QStringLiteral("PNG 画像 (*.png)");
    case Chooser::Picture: break;
    }
    return {};
}
