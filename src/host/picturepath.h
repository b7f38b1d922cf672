#pragma once

#include <QString>

#include <optional>

// Where a picture named in the table ("\name.ext", or "\folder\name.ext" for
// one in a subfolder) lies in the data folder.
class PicturePath
{
public:
    // The existing regular file the name stands for, or empty text when there is
    // none: no data folder, a name that would lead outside the folder or
    // names no file below it, or no such file. "\" and "/" both separate
    // folders; "." parts and doubled separators inside the name change
    // nothing. Data made on Windows may differ from the disk in case only
    // ("shiro.BMP" for "shiro.bmp", "\IMG\bg.bmp" for "img/bg.bmp"), and a
    // name typed on Linux in the JIS form of a character ("〜" for "～"):
    // where a part is not there exactly, the one folder or file matching it
    // without regard to either is taken; several such make the name missing.
    // match, when given, tells what help the name needed.
    struct Match
    {
        bool ignoringCase = false; // a part differs from the disk in case
        bool windowsForm = false; // a part differs in the form of a character ("〜" and "～")
        // The name leads to something that is no regular file (a named
        // pipe, a device, a socket): no picture, and never to be opened.
        bool notAFile = false;
        bool exact() const { return !ignoringCase && !windowsForm; }
    };
    static QString resolve(const QString &folder, const QString &storedName, Match *match = nullptr);

    // The table item ("\name") for a picture chosen at path, in the form the
    // file stores (see Cp932::windowsForm); nothing, with the reason in
    // problem, when its name cannot be stored.
    static std::optional<QString> storedName(const QString &chosenPath, QString *problem);

    // The table item for a picture at path below the data folder, relative
    // to it ("\pics\01.bmp"), each part in the form the file stores;
    // nothing when the picture lies outside the folder (or there is none),
    // or, with the reason in problem, when a part cannot be stored.
    static std::optional<QString> nameInside(const QString &path, const QString &folder, QString *problem);

    // The full path for showing the user, whether or not the file exists,
    // with the host's own separators.
    static QString join(const QString &folder, const QString &storedName);
};
