#pragma once

#include "host/picturestore.h"

#include <QHash>
#include <QObject>
#include <QString>

// The pictures a view of the signs shows, held in the picture store by
// their stored names at the scale they are shown: each held once, held
// again when it is shown larger than it was read, and swapped for the
// sharper picture once that is read. The view decides what to ask for and
// when; this keeps what is held and tells when a picture arrives.
class ShownPictures : public QObject
{
    Q_OBJECT

public:
    explicit ShownPictures(PictureStore &store, QObject *parent = nullptr);

    // Holds the picture of storedName in folder at scale unless it is held;
    // sharper: held already, holds it again when scale is larger than it
    // was held at. A picture the store has read already (another holds
    // it) arrives on the next turn of the event loop, never in the middle
    // of a paint.
    void request(const QString &folder, const QString &storedName, double scale, bool sharper = false);
    bool isHeld(const QString &storedName) const { return m_held.contains(storedName); }
    // What is shown of a stored name: its picture, Loading while not held
    // or not read yet.
    const PictureStore::Picture &picture(const QString &storedName) const;
    // Being read, or read again sharper.
    bool isReading(const QString &storedName) const;
    int readingCount() const;
    // Lets every picture go; reads not begun are not made.
    void clear() { m_held.clear(); }

signals:
    // A picture held arrived (read, read sharper, or read again after its
    // file was written).
    void arrived();

private:
    void storeArrived(const QString &fileKey);

    PictureStore &m_store;
    struct Held
    {
        PictureStore::Handle handle; // the one shown
        double scale = 1;
        // Held again at a larger scale, shown once it is read.
        PictureStore::Handle sharper;
        double sharperScale = 1;
    };
    QHash<QString, Held> m_held; // by stored name
};
