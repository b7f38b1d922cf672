#pragma once

#include <QString>
#include <QStringList>

// The fonts a face may be drawn in: the installed ones that hold Japanese.
// Needs the application object (Qt GUI) to exist.
class FaceFonts
{
public:
    // The family the editor draws in unless told otherwise: a bold Japanese
    // Gothic that Debian packages (fonts-noto-cjk).
    static constexpr const char *preferredFamily = "Noto Sans CJK JP";

    static QStringList japaneseFamilies();
    static bool isInstalled(const QString &family);
    // The preferred family when installed, else a Japanese Gothic, else any
    // font that holds Japanese; empty when there is none.
    static QString defaultFamily();
};
