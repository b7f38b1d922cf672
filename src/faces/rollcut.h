#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QTextStream;

// A roll picture (the whole film, top to bottom, as one tall picture) cut
// into its faces: where the cuts are, found from the picture or given, and
// the faces written as pictures of their own.
class RollCut
{
public:
    // Faces of one height, one under the other: the first at top, each
    // next one gap rows further down; count of them fit the picture.
    struct Cuts
    {
        int height = 0;
        int gap = 0;
        int top = 0;
        int count = 0;

        bool isEmpty() const { return count <= 0 || height <= 0; }
        int pitch() const { return height + gap; }
        bool operator==(const Cuts &other) const
        {
            return height == other.height && gap == other.gap && top == other.top && count == other.count;
        }
    };

    // Reads a picture of any size a film may have: the reader's own limit on
    // what it allocates, meant for pictures of unknown origin, is lifted,
    // and only a picture that memory cannot hold is refused. Null, with the
    // reason in Japanese, when it does not read.
    static QImage read(const QString &path, QString *error);

    // The cuts the picture itself shows: rows of one colour (the gap lines)
    // repeating at a regular spacing, of any colour and height, with rows
    // above the first face (a margin) and below the last left out. Empty
    // when there are no such rows.
    static Cuts findCuts(const QImage &picture);

    // The cuts of faces of this height with gap rows between them, the first
    // top rows down: as many as fit the picture's height. Empty when the
    // numbers fit no face.
    static Cuts fixedCuts(int pictureHeight, int height, int gap, int top);
    // The face height that fits count faces into the picture with these gap
    // and top rows; 0 when they do not fit.
    static int heightForCount(int pictureHeight, int count, int gap, int top);

    // Where each face lies in a picture of this width.
    static QList<QRect> places(const Cuts &cuts, int width);

    // The file names of the faces cut from the picture at path:
    // 「roll_001.bmp」 …, the number in as many digits as the largest needs
    // (three at least), the picture's name made into a file name as the
    // face maker makes one.
    static QStringList fileNames(const QString &picturePath, int count);

    // Writes each face of picture (24-bit bitmaps) to paths, by face,
    // several at once, calling written for each in order, on the calling
    // thread. After a failure no further face is begun, and the faces
    // written stay; false, with the reason in Japanese, of the first face
    // that failed.
    static bool write(const QImage &picture, const Cuts &cuts, const QStringList &paths, QString *error,
                      const std::function<void(int face, const QString &path)> &written = {});

    // `makuedit --cut-roll`: the faces of the picture written into folder,
    // by the cuts given (height set) or those found. One line a face written
    // on out; what is wrong on err. The exit status: 0 written, 1 no regular
    // cuts found (nothing written), 2 the picture does not read, the cuts
    // fit no face, files of those names are there already (nothing
    // written), or a write failed.
    struct Options
    {
        std::optional<int> height;
        int gap = 0;
        int top = 0;
    };
    static int run(const QString &picturePath, const QString &folder, const Options &options, QTextStream &out,
                   QTextStream &err);
};
