#pragma once

#include <QString>

class QImage;

// Writing a face's picture, and naming it.
class FaceFile
{
public:
    // The file name of the picture of a face of this name, in this row:
    // the name with the characters a file name cannot hold on either system
    // (\ / : * ? " < > | and control characters) replaced by "_", cut to a
    // length every system takes, and ".bmp". A name that leaves nothing is
    // 「幕」 and the row's number; one that Windows keeps for a device (CON,
    // COM1 …) or that names the blank template's file gets "_" behind it.
    static QString fileNameFor(const QString &faceName, int row);

    // True when Windows opens a device for this file name (CON, PRN, AUX,
    // NUL, COM1 … COM9, LPT1 … LPT9), whatever its case and whatever
    // follows a dot: no picture can have it where the display program runs.
    static bool isDeviceName(const QString &fileName);

    // Whether a picture can be written under this file name: the ending
    // names a format the editor writes (bmp, png, jpg, jpeg).
    static bool canWrite(const QString &fileName);

    // Writes the picture at path through a temporary file, so that a failed
    // write (a folder that takes no files, a full disk) leaves whatever was
    // there untouched and nothing half-written. A .bmp is a 24-bit Windows
    // bitmap. False, with the reason in Japanese, when it could not.
    static bool write(const QImage &picture, const QString &path, QString *error);
};
