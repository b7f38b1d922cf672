#pragma once

#include <QSize>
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

    // The size a picture is decoded at: its own when size is empty, else
    // shrunk to fit within size keeping its shape (never enlarged), or
    // exactly size with Qt::IgnoreAspectRatio. A large picture shown small
    // is decoded small: a full-HD picture in a tip costs a fraction of its
    // memory and time.
    struct Scale
    {
        Scale(QSize size = QSize(), Qt::AspectRatioMode mode = Qt::KeepAspectRatio) : size(size), mode(mode) { }
        // Each side that much smaller (rounded up), below 1; a picture
        // shown at a zoom is decoded at the zoom.
        static Scale by(double factor)
        {
            Scale scale;
            scale.factor = factor;
            return scale;
        }

        QSize size;
        Qt::AspectRatioMode mode;
        double factor = 1.0;

        // The size a picture of the size source is decoded at.
        QSize of(QSize source) const;
        // A picture decoded whole, brought to that size.
        QImage applied(QImage picture) const;
        bool operator==(const Scale &other) const
        {
            return size == other.size && mode == other.mode && factor == other.factor;
        }
    };

    // Reads and decodes the whole picture at path, at scale. False when it
    // does not read, with the reason in Japanese (「データが途中で切れています」,
    // 「大きすぎます（60000×60000）」 …). Only a regular file is opened: a
    // pipe or a device would never end. Safe on any thread. size, if given,
    // is set to the picture's own size, whatever it was decoded at.
    static bool read(const QString &path, QImage *picture, QString *reason, const Scale &scale = {},
                     QSize *size = nullptr);

    // The size of the picture at path from its headers, without decoding
    // it (a format whose headers tell none is decoded), or false with the
    // reason read() would give for a picture that never gets that far
    // (not there, too large, cut short where its headers show it).
    static bool readSize(const QString &path, QSize *size, QString *reason);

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
