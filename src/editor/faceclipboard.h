#pragma once

#include "signdata/signtable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QMimeData;

// Faces on the clipboard, in two forms at once: the editor's own (each
// face's name, picture, direction and conversion, and the data folder they
// came from), which another editor pastes as they were; and plain text, one
// face a line, "name<TAB>picture<TAB>direction" with the picture as stored
// ("\shiro.BMP") and the direction as the direction chooser shows it (上り),
// which a spreadsheet or a text editor takes. Text from any program pastes
// as faces too.
class FaceClipboard
{
public:
    static constexpr const char *mimeType = "application/x-makuedit-faces";

    // The faces, and the data folder their pictures are found in.
    static QMimeData *encode(const QList<SignRow> &faces, const QString &dataFolder);
    static QString plainText(const QList<SignRow> &faces);

    // What a paste would put in.
    struct Pasted
    {
        QList<SignRow> faces;
        // The data folder the faces came from, in the editor's own form;
        // empty for text, whose pictures are named as they are to be.
        QString dataFolder;
        bool ownForm = false;
        // The lines (or faces) left out, each "N行目：reason".
        QStringList refused;
        // The lines taken whose fields beyond the third were left out, each
        // "N行目：…".
        QStringList leftOut;
    };
    // Nothing when the clipboard holds neither form. Each non-empty line of
    // text is a face: its first field the name, an optional second the
    // picture, an optional third a direction label or code (in any case);
    // further fields are left out. The picture may leave out the leading
    // "\" and separate folders with "/"; beginning with "/" it is a path of
    // this system, named by its place in dataFolder. Names and pictures are
    // stored as the file would read them back (Cp932::windowsForm), pictures
    // in their plain form (PictureName::plainForm); a line whose name,
    // picture or direction cannot be stored as given (PictureName,
    // FaceName) is refused, and a face without a picture gets the blank
    // template.
    static std::optional<Pasted> decode(const QMimeData *data, const QString &dataFolder);
    // How many faces decode() would take at most, found without reading
    // them: the faces of the editor's own form, or the non-empty lines of
    // text.
    static qsizetype count(const QMimeData *data);
    // True when decode() would find faces or lines to tell about.
    static bool canDecode(const QMimeData *data);
};
