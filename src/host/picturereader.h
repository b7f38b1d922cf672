#pragma once

#include <QString>
#include <QtGlobal>

class QImage;
class QSize;

// Reads a picture file through, and tells why one does not read in words
// the user reads: the picture tips, the position window and the data
// checker all say it the same way.
class PictureReader
{
public:
    // Pictures larger than this are no sign faces or backgrounds; decoding
    // them could exhaust memory.
    static constexpr int maxSide = 16384;
    static constexpr int allocationLimitMiB = 256;

    // Reads and decodes the whole picture at path. False when it does not
    // read, with the reason in Japanese (「データが途中で切れています」,
    // 「大きすぎます（60000×60000）」 …). Only a regular file is opened: a
    // pipe or a device would never end. Safe on any thread. Below a scale
    // of 1 the picture is decoded that much smaller (each side rounded up),
    // where its size is known beforehand; size, if given, is set to its own.
    static bool read(const QString &path, QImage *picture, QString *reason, double scale = 1.0, QSize *size = nullptr);

    // What the user is told of a picture that is there but does not read:
    // 「画像「\bg.png」を読めません（reason）」, storedName as the table names it.
    static QString unreadable(const QString &storedName, const QString &reason);

    // libpng writes its errors straight to the terminal, in English, and
    // Qt's picture readers warn there too. While one of these stands (a
    // command-line run, whose report tells what went wrong in Japanese, or
    // one picture read, whose reason the window shows), both are kept from
    // the terminal. They may stand on several threads at once and inside
    // one another: the terminal comes back when the last one goes.
    class QuietLibraries
    {
    public:
        QuietLibraries();
        ~QuietLibraries();
        QuietLibraries(const QuietLibraries &) = delete;
        QuietLibraries &operator=(const QuietLibraries &) = delete;
    };
};
