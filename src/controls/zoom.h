#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// How a picture area scales a picture onto the screen: the user's choice
// (the whole picture fitted, or a fixed scale) and the arithmetic between
// picture pixels and screen pixels. A screen position is always the one of
// a whole picture pixel, so that what is shown and what is stored agree.
class Zoom
{
public:
    enum Choice { Fit, Half, Actual, Double };

    // The choices in the order a chooser offers them.
    static QList<Choice> choices() { return {Fit, Half, Actual, Double}; }
    // 「全体」, "50 %", "100 %", "200 %".
    static QString caption(Choice choice);
    // The whole picture when it does not fit the area at its own size,
    // otherwise its own size.
    static Choice defaultFor(QSize picture, QSize area);

    Zoom() = default;
    // The scale of a choice; Fit fits a content of that size whole in the
    // area (its own size when there is nothing to fit).
    Zoom(Choice choice, QSize content, QSize area);

    Choice choice() const { return m_choice; }
    double scale() const { return m_scale; }

    // The screen pixel where a picture pixel begins (rounded down), and a
    // picture rectangle on screen: from where its first pixel begins to
    // where the pixel after its last begins, never less than one pixel.
    int toScreen(int picture) const;
    QPoint toScreen(QPoint picture) const { return {toScreen(picture.x()), toScreen(picture.y())}; }
    QRect toScreen(const QRect &picture) const;
    QSize toScreen(QSize picture) const { return toScreen(QRect(QPoint(), picture)).size(); }
    // The picture pixel shown at a screen pixel: the last one that begins
    // at or before it (at 200 % two screen pixels show one picture pixel).
    int toPicture(int screen) const;
    QPoint toPicture(QPoint screen) const { return {toPicture(screen.x()), toPicture(screen.y())}; }
    // How many whole picture pixels a move of the mouse over the screen
    // covers, toward zero: at 50 % one screen pixel is two picture pixels,
    // at 200 % two screen pixels are one.
    int pictureDistance(int screen) const;
    QPoint pictureDistance(QPoint screen) const { return {pictureDistance(screen.x()), pictureDistance(screen.y())}; }

    friend bool operator==(const Zoom &a, const Zoom &b) { return a.m_choice == b.m_choice && a.m_scale == b.m_scale; }
    friend bool operator!=(const Zoom &a, const Zoom &b) { return !(a == b); }

private:
    Choice m_choice = Actual;
    double m_scale = 1.0;
};
