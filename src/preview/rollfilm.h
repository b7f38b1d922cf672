#pragma once

#include "host/picturestore.h"
#include "preview/rollorder.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>

class QPainter;
class QTextStream;

// The faces of a roll sign as pictures: a face's picture from the picture
// store or the plain grey box that stands for it, the sign drawn at any
// place of its film, and a section's whole film written as one tall PNG.
class RollFilm
{
public:
    // Between two faces of a written film, a line of this colour.
    static constexpr int GapHeight = 2;
    static constexpr QRgb GapColour = 0xff404040;

    // What can be shown of a face: the store's picture.
    using State = PictureStore::State;
    using FacePicture = PictureStore::Picture;

    // The box drawn for a face without a picture: light grey, its name, and
    // 「画像がありません」, 「画像を読めません」 or 「読み込み中…」.
    static QString stateText(State state);
    static void paintBox(QPainter &painter, const QRect &box, const QString &name, State state);
    // A face named name in box: its picture, brought to the box's size, or
    // its box.
    static void paintFace(QPainter &painter, const QRect &box, const QString &name, const FacePicture &picture);

    // Draws the sign in box at a place of its film (2.5: halfway from face 2
    // to face 3, the film moving up as it goes on), each face fitted to the
    // box by paintFace.
    using FacePainter = std::function<void(QPainter &painter, const QRect &box, int face)>;
    static void paintSign(QPainter &painter, const QRect &box, double place, int faceCount,
                          const FacePainter &paintFace);

    // A section's film (FilmJob): every face in order, one under the
    // other, each at its picture's size, left-aligned, a gap line between
    // two; a face without a picture is its grey box at the size most common
    // among the section's pictures (400×100 without any). A face drawn as
    // its box is told: its row, and why in Japanese.
    struct Problem
    {
        int row = 0;
        QString text; // Japanese
    };

    // `makuedit --export-roll`: the section's film of the data file at path
    // written to output (a .png). Each face drawn as its box is told on out
    // ("FILE:LINE: " and why), then what was written; while it works, a
    // line on the terminal says how far it is, where stderr is one. The exit status: 0
    // written, 1 written with some faces as their box, 2 the file cannot be
    // read, holds no such section, or the film cannot be made or written.
    static int run(const QString &path, Section section, const QString &output, QTextStream &out, QTextStream &err);
};
