#pragma once

#include "faces/facestyle.h"

#include <QImage>
#include <QRect>

// Draws faces in the look of a roll sign: the text at the full height of its
// line, squeezed (never stretched) to fit the width inside the margin when it
// is long. A short name of two characters or more is spread (均等割り): its
// characters, each at its natural width, evenly spaced across three
// quarters of the width; one character, and a second line, stand centred
// at their natural width. Drawn from the
// glyphs' outlines, so the same text, style and font give the same pixels.
// Bold asked of a family that has no bold face thickens its strokes.
class FaceRenderer
{
public:
    // The face, or a null picture when the style's size is refused
    // (FaceStyle::sizeProblem). Empty text gives a plain face.
    static QImage render(const FaceText &text, const FaceStyle &style);
    // A face of the background colour only.
    static QImage plain(const QSize &size, const QColor &colour);

    // Where the text of a face of this size may stand: inside the margin.
    static QRect textArea(const QSize &size);
};
