/*
 * Holds one scale and converts between picture and screen pixels. The constructor fixes the scale
 * once; toScreen rounds a beginning down, toPicture finds the picture pixel covering a screen
 * pixel, and pictureDistance cuts toward zero, each shifted by the slack so exact products are not
 * lost.
 */
#include "controls/zoom.h"

#include <algorithm>
#include <cmath>

namespace {

// Products of a pixel and a scale fall a hair short of whole numbers they
// stand for (447 / 4096 × 4096 is 446.99999…).
constexpr double slack = 1e-9;

} // namespace

QString Zoom::caption(Choice choice)
{
    switch (choice) {
    case Fit: return QStringLiteral("全体");
    case Half: return QStringLiteral("50 %");
    case Actual: return QStringLiteral("100 %");
    case Double: return QStringLiteral("200 %");
    }
    return QString();
}

Zoom::Choice Zoom::defaultFor(QSize picture, QSize area)
{
    return picture.width() > area.width() || picture.height() > area.height() ? Fit : Actual;
}

Zoom::Zoom(Choice choice, QSize content, QSize area) : m_choice(choice)
{
    switch (choice) {
    case Fit:
        // An empty content or area leaves Fit at scale 1.
        if (content.width() > 0 && content.height() > 0 && area.width() > 0 && area.height() > 0)
            m_scale = std::min(double(area.width()) / content.width(), double(area.height()) / content.height());
        break;
    case Half: m_scale = 0.5; break;
    case Actual: m_scale = 1.0; break;
    case Double: m_scale = 2.0; break;
    }
}

int Zoom::toScreen(int picture) const
{
    return int(std::floor(picture * m_scale + slack));
}

QRect Zoom::toScreen(const QRect &picture) const
{
    const int left = toScreen(picture.x());
    const int top = toScreen(picture.y());
    // At 50 % a one-pixel rectangle at 0 ends at floor(0.5) = 0, so it is kept one screen pixel
    // wide.
    const int right = std::max(left + 1, toScreen(picture.x() + picture.width()));
    const int bottom = std::max(top + 1, toScreen(picture.y() + picture.height()));
    return QRect(left, top, right - left, bottom - top);
}

int Zoom::toPicture(int screen) const
{
    // The last picture pixel that begins at or before the screen pixel.
    return int(std::ceil((screen + 1) / m_scale - slack)) - 1;
}

int Zoom::pictureDistance(int screen) const
{
    const double distance = screen / m_scale;
    // Cutting toward zero makes −3 screen pixels at 200 % a move of −1, the same size as +3.
    return int(distance < 0 ? std::ceil(distance - slack) : std::floor(distance + slack));
}
