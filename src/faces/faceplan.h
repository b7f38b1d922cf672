#pragma once

#include "faces/facestyle.h"
#include "signdata/signtable.h"

#include <QList>
#include <QSize>
#include <QString>

// Which faces of a sign have no picture yet, and how each is to be made:
// what the editor's 「画像のない幕をまとめて作成」 and the command line's
// --make-faces share.
class FacePlan
{
public:
    // The blank template picture that new entries name: a plain white face.
    static constexpr const char *templateName = SignRow::templatePicture;
    static bool isTemplateName(const QString &storedName);

    // The editor gives an entry that names the template (or nothing) a
    // picture of its own, named after the face; the command line never
    // changes the file, so it makes only what the file names.
    enum class Naming { NewNames, KeepNames };

    struct Job
    {
        enum class Kind {
            Face, // the face's text
            Plain, // a blank face (「空白」): the background colour only
            Template // the blank template: white
        };
        Kind kind = Kind::Face;
        QString storedName; // the table item naming the picture ("\01東京.bmp")
        QString path; // where the picture is written
        FaceText text;
        Section section = Section::Destinations; // of the first row
        QList<int> rows; // the rows that name it, or are to
        bool setsPicture = false; // the rows' picture item becomes storedName
        bool replaces = false; // a file of that name is there already (NewNames)
    };
    // A picture that cannot be made, told once at the first row naming it.
    struct Skipped
    {
        int row = 0;
        QString storedName;
        QString reason; // in Japanese
    };

    QList<Job> jobs;
    QList<Skipped> skipped;

    // The blank template, made where the entries' name leads in the data
    // folder.
    static Job templateJob(const QString &folder);

    // Every entry of both sections (destinations only in the single
    // layout) whose picture is missing or (NewNames) is the template or
    // none, and the template itself when it is missing (NewNames: always;
    // KeepNames: when named). Names that lead to one file, however spelt,
    // make one job, drawn from the first face in the order of the table; a
    // later face that would draw something else into it is skipped. A
    // picture that cannot be made (a name leading outside the data folder,
    // a format not written, a file name Windows keeps for a device, a named
    // pipe or a device there) is skipped; nothing found is opened.
    static FacePlan missingFaces(const SignTable &table, const QString &folder, Naming naming);

    // The picture file named after the face of a row (FaceFile::fileNameFor):
    // the file there already under that name, whatever its case, so that it
    // is replaced in place and never gets a second beside it that Windows
    // would not tell apart; else where a new one goes.
    struct OwnPicture
    {
        QString path;
        QString storedName; // the table item naming it, as the disk spells it
        bool exists = false; // a picture file is there
        bool notAFile = false; // a named pipe or a device is there: never written
    };
    static OwnPicture ownPicture(const QString &folder, const QString &faceName, int row);

    // The pictures of the section's entries found in the data folder, the
    // template left out, each with its size (read from its header only), in
    // the order of the table.
    struct FaceSize
    {
        int row = 0;
        QSize size;
    };
    static QList<FaceSize> faceSizes(const SignTable &table, const QString &folder, Section section);
    // The size most of them have; of sizes as common, the first. Invalid
    // when there are none.
    static QSize mostCommon(const QList<FaceSize> &faces);

    // The size faces are made in: the most common among those pictures
    // that a face may have (FaceStyle::sizeProblem); fallback when there
    // is none.
    static QSize commonSize(const SignTable &table, const QString &folder, Section section,
                            const QSize &fallback = FaceStyle::DefaultSize);

    // Draws the job's picture in the style (the size is the style's) and
    // writes it, making the subfolder it names when missing. A file at the
    // job's path is replaced only when the job says so (replaces). False,
    // with the reason in Japanese, when it could not; nothing is left
    // half-written.
    static bool make(const Job &job, const FaceStyle &style, QString *error);
};
