#pragma once

#include "host/picturestore.h"

#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QString>

// What the pointer resting on an entry shows: the entry's picture, read
// from the picture store at the tip's size, or a line saying why there is
// none. A picture shown is held (with its pixmap) until the data folder
// changes, so that passing over a long list again reads no file; the store
// reads it again when the editor writes its file. Failures are let go once
// told: the file may yet appear.
class PictureTips
{
public:
    static constexpr QSize maxSize{400, 200};

    struct Tip
    {
        QPixmap picture; // null when the text tells why there is none
        QString text;
    };

    explicit PictureTips(PictureStore &store) : m_store(store) { }

    // The picture of storedName in dataFolder, held from now on (what was
    // held for another data folder is let go).
    const PictureStore::Handle &hold(const QString &dataFolder, const QString &storedName);
    // The tip for a picture held whose read has ended.
    Tip tip(const QString &storedName);
    // Lets a picture go unless it was shown: the pointer moved on before
    // it arrived.
    void dropUnshown(const QString &storedName);

    int heldCount() const { return int(m_pictures.size()); }

private:
    struct Kept
    {
        PictureStore::Handle handle;
        QPixmap pixmap; // made from the picture last shown
        qint64 shownImage = 0; // its QImage::cacheKey()
    };
    PictureStore &m_store;
    QString m_dataFolder;
    QHash<QString, Kept> m_pictures;
};
