#pragma once

#include <QString>
#include <QStringList>

// What a picture named in the table may be ("\name.ext", or
// "\folder\name.ext" for one in a subfolder of the data folder): the one
// rule the picture chooser, dropped files, pasted faces and the checker
// share, so that no name the editor stores is later called broken by its
// checker. It judges the name only, not whether the file is there.
class PictureName
{
public:
    // The folder and file names the stored name walks down from the data
    // folder, or nothing when it would leave the folder or names no single
    // file: a parent folder part, a drive ("C:"), a second leading separator
    // (a network or root path), a NUL, a last part that is no file name
    // ("\sub\" or "\sub\."). "\" and "/" both separate folders; current
    // folder parts and doubled separators inside the name are passed over,
    // as Windows does ("\.\t0.bmp", "\img\\bg.bmp").
    static QStringList parts(const QString &storedName);

    // False for a name that would lead outside the data folder or names no
    // file below it.
    static bool staysInside(const QString &storedName) { return !parts(storedName).isEmpty(); }

    // Why the display program would not find the picture the stored name
    // names, or the file could not carry the name; empty when the name may
    // be stored. The name is quoted as shown, the form the user gave it in.
    static QString problem(const QString &storedName, const QString &shown);
    static QString problem(const QString &storedName) { return problem(storedName, storedName); }

    // The reason for a name, quoted as shown, that leads outside the data
    // folder or names no file.
    static QString leadsOutside(const QString &shown);

    // The name in its plain form, "\" and the parts joined by "\"
    // ("\.\y.bmp" is "\y.bmp"); only for a name that stays inside.
    static QString plainForm(const QString &storedName);
};
