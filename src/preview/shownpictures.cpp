/*
 * Keeps one picture-store handle per stored name, plus at most one sharper handle waiting to
 * replace it. Views call request, then read picture, isReading and readingCount. storeArrived runs
 * on the store's pictureChanged signal or on a queued call. It swaps in a sharper handle once that
 * is read, and emits arrived when a held handle's file key matches.
 */
#include "preview/shownpictures.h"

#include <algorithm>

ShownPictures::ShownPictures(PictureStore &store, QObject *parent) : QObject(parent), m_store(store)
{
    connect(&m_store, &PictureStore::pictureChanged, this, &ShownPictures::storeArrived);
}

void ShownPictures::request(const QString &folder, const QString &storedName, double scale, bool sharper)
{
    const auto found = m_held.find(storedName);
    // Returns when held and no sharper picture is asked for, one is already pending, or scale is
    // not larger; e.g. held at 1.0, a sharper request at 1.5 goes on.
    if (found != m_held.end() && (!sharper || !found->sharper.isNull() || scale <= found->scale))
        return;
    const auto scaled = PictureStore::Scale::by(scale);
    PictureStore::Handle handle = m_store.hold(folder, storedName, scaled);
    const bool read = !handle.isReading();
    const QString key = handle.fileKey();
    if (found == m_held.end()) {
        m_held.insert(storedName, {std::move(handle), scale, {}, 1});
    } else {
        found->sharper = std::move(handle);
        found->sharperScale = scale;
    }
    // A handle already read gets no pictureChanged, so storeArrived is queued for it.
    if (read)
        QMetaObject::invokeMethod(
            this, [this, key] { storeArrived(key); }, Qt::QueuedConnection);
}

const PictureStore::Picture &ShownPictures::picture(const QString &storedName) const
{
    // Shared default picture for every unheld name.
    static const PictureStore::Picture loading;
    const auto found = m_held.constFind(storedName);
    return found == m_held.constEnd() ? loading : found->handle.picture();
}

bool ShownPictures::isReading(const QString &storedName) const
{
    const auto found = m_held.constFind(storedName);
    return found != m_held.constEnd() && (found->handle.isReading() || !found->sharper.isNull());
}

int ShownPictures::readingCount() const
{
    return int(std::count_if(m_held.cbegin(), m_held.cend(),
                             [](const Held &held) { return held.handle.isReading() || !held.sharper.isNull(); }));
}

void ShownPictures::storeArrived(const QString &fileKey)
{
    bool held = false;
    for (Held &each : m_held) {
        if (!each.sharper.isNull() && each.sharper.fileKey() == fileKey && !each.sharper.isReading()) {
            each.handle = std::move(each.sharper);
            each.sharper = PictureStore::Handle();
            each.scale = each.sharperScale;
            held = true;
        }
        // Emits once per pass, however many entries match.
        held = held || each.handle.fileKey() == fileKey;
    }
    if (held)
        emit arrived();
}
