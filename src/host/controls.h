#pragma once

#include <QRect>

class QLabel;
class QPushButton;
class QWidget;

// Controls as every window here makes them: named for tests and
// accessibility tools, placed in pixels, and buttons that never act as the
// window's default (Enter) button.
namespace Controls {

QPushButton *button(QWidget *parent, const char *name, const char *caption, const QRect &geometry);
QLabel *label(QWidget *parent, const char *name, const char *caption, const QRect &geometry);

} // namespace Controls
