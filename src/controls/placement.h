#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Where a window that works beside the main window opens (表示の確認,
// 検索と置換).
namespace Placement {

// Its frame of size beside the main window's frame on the screen's
// available area: to its right, else its left, where it fits whole; else
// wherever it hides least of kept (the main window's menus, list and
// buttons).
QRect beside(const QRect &screen, const QRect &mainWindow, const QList<QRect> &kept, const QSize &size);

} // namespace Placement
