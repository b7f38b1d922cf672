#pragma once

#include <QColor>
#include <QSize>
#include <QString>

class QTextStream;

// What `makuedit --make-faces` does: every picture a sign data file names
// and its data folder lacks, drawn from the face's name. Neither the file
// nor any picture that is there is changed. Needs the application object
// (Qt GUI) for the fonts, but no display.
class FaceMaking
{
public:
    // What the command line may set; what it leaves unset is the default.
    struct Options
    {
        QSize size; // invalid: per section, the size most common among its pictures
        QString family; // empty: FaceFonts::defaultFamily()
        QColor foreground; // invalid: FaceStyle's
        QColor background; // invalid: FaceStyle's
        bool latin = false; // a second line in Latin letters from the name's reading, where it is known
    };

    // Each picture made ("FILE:LINE: 「\01東京.bmp」を作りました（400×100）",
    // with latin "…（400×100、二行目「Tokyo」）" when a Latin line was drawn),
    // and each that could not be ("FILE:LINE: " and why), one line on out,
    // in the order of the file (the line of the first row naming it); a
    // font that is not there, and text of the ground's colour (a warning),
    // on err, before anything is made. The exit status: 0 all made or none
    // missing, 1 some could not be made, 2 the file cannot be read or the
    // font is missing.
    static int run(const QString &path, const Options &options, QTextStream &out, QTextStream &err);
};
