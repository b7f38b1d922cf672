#pragma once

#include <QString>

#include <optional>

// Where a picture named in the table ("\name.ext", or "\folder\name.ext" for
// one in a subfolder) lies in the data folder.
class PicturePath
{
public:
    // The existing file the name stands for, or empty text when there is
    // none: no data folder, a name that would lead outside the folder or is
    // not one plain path below it, or no such file. "\" and "/" both separate
    // folders. Data made on Windows may differ from the disk in case only
    // ("shiro.BMP" for "shiro.bmp", "\IMG\bg.bmp" for "img/bg.bmp"): where a
    // part is not there exactly, the one folder or file matching it without
    // regard to case is taken; several such make the name missing.
    // exact, when given, tells whether the name matched without such help.
    static QString resolve(const QString &folder, const QString &storedName, bool *exact = nullptr);

    // False for a name that would lead outside the data folder or is not one
    // plain path below it, whatever the disk holds.
    static bool staysInside(const QString &storedName);

    // The table item ("\name") for a picture chosen at path, in the form the
    // file stores (see Cp932::windowsForm); nothing, with the reason in
    // problem, when its name cannot be stored.
    static std::optional<QString> storedName(const QString &chosenPath, QString *problem);

    // The full path for showing the user, whether or not the file exists,
    // with the host's own separators.
    static QString join(const QString &folder, const QString &storedName);
};
