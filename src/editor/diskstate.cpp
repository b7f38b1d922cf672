#include "editor/diskstate.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

DiskState DiskState::of(const QString &path)
{
    DiskState state;
    if (path.isEmpty())
        return state;
    const QFileInfo info(path);
    if (!info.exists())
        return state;
    state.exists = true;
    state.size = info.size();
    state.modified = info.lastModified().toMSecsSinceEpoch();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (hash.addData(&file))
            state.digest = hash.result();
        // The size of the bytes read, not of a file that grew since.
        state.size = file.pos();
    }
    return state;
}
