#pragma once

#include <QList>
#include <QRect>

class QFont;
class QLabel;
class QPushButton;
class QWidget;

// Controls as every window here makes them: named for tests and
// accessibility tools, placed in pixels, and buttons that never act as the
// window's default (Enter) button.
namespace Controls {

QPushButton *button(QWidget *parent, const char *name, const char *caption, const QRect &geometry);
QLabel *label(QWidget *parent, const char *name, const char *caption, const QRect &geometry);

// Tab moves through the widgets in the order given.
void setTabOrder(const QList<QWidget *> &order);

// The Japanese proportional font the windows are laid out for, or the
// installed stand-in for it. Naming only a family that exists spares a
// costly fallback search at start-up.
QFont japaneseFont(qreal pointSize);

} // namespace Controls
