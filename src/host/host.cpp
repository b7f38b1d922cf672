/*
 * Implements the desktop-independent part of Host: chooser bookkeeping, picture reads for the
 * store, and copying. Each chooser keeps its own remembered path and start folder. show runs the
 * subclass's runChooser and, when something is chosen, records the choice and moves the current
 * folder to the chosen file's folder. The picture store is built with two callbacks into this
 * host, so its worker-thread reads go through the virtual readPicture and readPictureHeader.
 */
#include "host/host.h"

#include "host/pictureplacement.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

Host::Host(const QString &workingFolder)
    : m_currentFolder(workingFolder),
      m_pictures(std::make_unique<PictureStore>(
          [this](const QString &folder, const QString &storedName, const PictureStore::Scale &scale) {
              return readPicture(folder, storedName, scale);
          },
          [this](const QString &folder, const QString &storedName) { return readPictureHeader(folder, storedName); }))
{
}

// Delegating gives the copy a fresh store of its own; the assignment then copies everything else,
// and the store itself is never copied.
Host::Host(const Host &other) : Host(other.m_currentFolder)
{
    *this = other;
}

Host &Host::operator=(const Host &other)
{
    if (this == &other)
        return *this;
    // Reads in flight call back into this host, so they must end before its fields are replaced.
    m_pictures->waitForReads();
    clipboardChanged = other.clipboardChanged;
    m_dataFile = other.m_dataFile;
    m_picture = other.m_picture;
    m_film = other.m_film;
    m_currentFolder = other.m_currentFolder;
    return *this;
}

Host::~Host() = default;

PictureStore::Picture Host::readPicture(const QString &folder, const QString &storedName,
                                        const PictureStore::Scale &scale)
{
    PictureStore::Picture picture;
    // Without a data folder there is nowhere to look.
    if (!folder.isEmpty() && loadPicture(folder, storedName, &picture.image, &picture.problem)) {
        picture.state = PictureStore::State::Picture;
        // The size is taken before scaling, so callers still learn the picture's full size when
        // the image is scaled down.
        picture.size = picture.image.size();
        picture.image = scale.applied(std::move(picture.image));
        return picture;
    }
    picture.image = QImage();
    // An empty problem means loadPicture found nothing to show (missing, outside the folder, not a
    // regular file, or no data folder); a set problem means the file exists but did not read.
    picture.state = picture.problem.isEmpty() ? PictureStore::State::Missing : PictureStore::State::Unreadable;
    return picture;
}

PictureStore::Header Host::readPictureHeader(const QString &folder, const QString &storedName)
{
    const PictureStore::Picture picture = readPicture(folder, storedName, {});
    return {picture.state, picture.image.size(), picture.problem};
}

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
    // For example, choosing "/data/signs/a.madt" makes the current folder "/data/signs", written
    // with native separators.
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
