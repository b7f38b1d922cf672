#pragma once

#include <QString>

class QFileDevice;

// Why the system refused to read or write a file (a read-only place, a full
// disk, no permission …), told in Japanese: every file the editor writes
// gives its failure in these words. The cause is the errno of the call
// that failed, taken right after it; the system's own words, which are
// English, are shown only for a cause not foreseen here.
class FileError
{
public:
    enum class Access { Read, Write };

    // The reason for the errno error of a failed read or write; systemText
    // is the system's description, for causes without words of their own.
    static QString reason(int error, Access access, const QString &systemText);

    // The reason a call on file failed, error being the errno right after
    // it; what the device knows for certain (a write with no room left)
    // comes first, and stands in where errno tells nothing (0).
    static QString reason(int error, Access access, const QFileDevice &file);
};
