#pragma once

#include <QByteArray>
#include <QString>

// What a file held when it was looked at: whether it was there, its size,
// its modification time and a digest of its bytes. Changes are judged by
// the bytes: a file written again with the same bytes has not changed.
struct DiskState
{
    bool exists = false;
    qint64 size = -1;
    qint64 modified = 0; // milliseconds since the epoch
    QByteArray digest; // SHA-256 of the bytes; empty when they could not be read

    static DiskState of(const QString &path);
    bool sameBytes(const DiskState &other) const
    {
        return exists == other.exists && size == other.size && digest == other.digest;
    }
};
