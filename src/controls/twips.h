#pragma once

#include "signdata/signtable.h"

#include <QRect>
#include <QtMath>

// Window layouts are measured in twips, fifteen to a pixel.
namespace Twips {

constexpr int perPixel = SignTable::TwipsPerPixel;

inline int toPixels(int twips)
{
    return qRound(double(twips) / perPixel);
}

inline QRect rect(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

} // namespace Twips
