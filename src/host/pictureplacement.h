#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Host;

// Where a picture the user chose or dropped is kept for the document, so
// that the data folder finds it: below the folder it is named by its place
// there ("\pics\01.bmp"); outside, the user is asked whether to copy it in,
// and it is named "\name" either way, as the display program looks for it
// beside the data file. Without a data folder (nothing opened or saved yet)
// the bare name is taken without a question.
class PicturePlacement
{
public:
    struct Placed
    {
        QString path; // where the picture lies now (the copy, once copied)
        QString storedName; // the table item naming it
    };

    // One picture (the picture button, 参照). Nothing when its name cannot
    // be stored or copying failed (the user is told), or when the user kept
    // another picture of the same name in the data folder.
    static std::optional<Placed> place(Host &host, const QString &path, const QString &dataFolder);

    // Several pictures (a drop), with one question for all that lie outside
    // the data folder. The answer is parallel to paths; for each file left
    // out, "file name：reason" is added to refused.
    static QList<std::optional<Placed>> placeAll(Host &host, const QStringList &paths, const QString &dataFolder,
                                                 QStringList *refused);
};
