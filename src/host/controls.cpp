/*
 * Builds child labels and push buttons with a UTF-8 caption, an object name and a fixed pixel
 * geometry.
 */
#include "controls.h"

#include <QLabel>
#include <QPushButton>

namespace Controls {

QPushButton *button(QWidget *parent, const char *name, const char *caption, const QRect &geometry)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // Without this, a focused button would become the default and Enter would press it.
    button->setAutoDefault(false);
    return button;
}

QLabel *label(QWidget *parent, const char *name, const char *caption, const QRect &geometry)
{
    auto *label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

} // namespace Controls
