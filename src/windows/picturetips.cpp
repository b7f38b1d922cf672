/*
 * Caches picture handles by stored name for one data folder. hold starts a read or reuses one, tip
 * turns a finished read into a pixmap or a reason, and dropUnshown lets go of reads never shown.
 */
#include "windows/picturetips.h"

const PictureStore::Handle &PictureTips::hold(const QString &dataFolder, const QString &storedName)
{
    // Changing folder empties the cache, so a name is never served from another folder.
    if (dataFolder != m_dataFolder) {
        m_pictures.clear();
        m_dataFolder = dataFolder;
    }
    auto found = m_pictures.find(storedName);
    if (found == m_pictures.end())
        found = m_pictures.insert(storedName,
                                  {m_store.hold(dataFolder, storedName, PictureStore::Scale(maxSize)), {}, 0});
    return found->handle;
}

PictureTips::Tip PictureTips::tip(const QString &storedName)
{
    const auto found = m_pictures.find(storedName);
    if (found == m_pictures.end())
        return {};
    const PictureStore::Picture &picture = found->handle.picture();
    if (picture.state == PictureStore::State::Picture) {
        // Made once, and again only for a picture read anew.
        if (found->pixmap.isNull() || found->shownImage != picture.image.cacheKey()) {
            found->pixmap = QPixmap::fromImage(picture.image);
            found->shownImage = picture.image.cacheKey();
        }
        return {found->pixmap, QString()};
    }
    const QString text = picture.state == PictureStore::State::Missing
        ? QStringLiteral("画像が見つかりません：") + storedName
        : picture.problem;
    // A failure is forgotten once told, so the next hold asks the store again.
    m_pictures.erase(found);
    return {QPixmap(), text};
}

void PictureTips::dropUnshown(const QString &storedName)
{
    const auto found = m_pictures.constFind(storedName);
    // A null pixmap means tip never showed this picture.
    if (found != m_pictures.constEnd() && found->pixmap.isNull())
        m_pictures.erase(found);
}
