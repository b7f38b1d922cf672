#pragma once

#include <QColor>
#include <QSize>
#include <QString>

// How a face made by the editor looks: the font, its weight, the colours
// and the picture's size in pixels. A value, compared whole.
struct FaceStyle
{
    QString family;
    bool bold = true;
    QColor foreground = QColor(255, 255, 255);
    QColor background = QColor(0, 0, 0);
    QSize size = DefaultSize;

    // The sizes a face may have, per side, in pixels: far beyond any sign,
    // small enough that a picture of the largest is only 48 MiB in memory.
    static constexpr int MinSide = 8;
    static constexpr int MaxSide = 4096;
    static constexpr QSize DefaultSize = QSize(400, 100);

    // True when the text has the colour of the ground: it cannot be seen.
    bool hidesText() const { return foreground.rgb() == background.rgb(); }

    // Why a face of this size cannot be made, in Japanese; empty when it can.
    static QString sizeProblem(const QSize &size);
    // "400x100" (or "400×100") read as a size; an invalid size when the text
    // is not two whole numbers.
    static QSize parseSize(const QString &text);

    bool operator==(const FaceStyle &other) const
    {
        return family == other.family && bold == other.bold && foreground == other.foreground
            && background == other.background && size == other.size;
    }
    bool operator!=(const FaceStyle &other) const { return !(*this == other); }
};

// What a face says: one line at full height and an optional second,
// smaller line under it (the name in Latin letters, say).
struct FaceText
{
    QString line;
    QString subLine;

    // The text a face of this name shows: the name without the two digits
    // that order the faces, when it begins with two.
    static QString fromName(const QString &name);
    // The faces of a roll sign that show nothing, by their name's text.
    static bool isBlankName(const QString &text);

    bool operator==(const FaceText &other) const { return line == other.line && subLine == other.subLine; }
};
