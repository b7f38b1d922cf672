#pragma once

#include <QString>

// Where a picture named in the table ("\name.ext") lies in the data folder.
class PicturePath
{
public:
    // The existing file the name stands for, or empty text when there is
    // none: no data folder, a name that would lead outside the folder, or no
    // such file. Data made on Windows may differ from the file's name in case
    // only ("shiro.BMP" for "shiro.bmp"); the one file matching without
    // regard to case is taken then.
    static QString resolve(const QString &folder, const QString &storedName);

    // The full path for showing the user, whether or not the file exists.
    static QString join(const QString &folder, const QString &storedName);
};
