/*
 * Makes the named, pixel-placed widgets each window uses, chains their tab order and picks the
 * window font once per run. Each maker gives the widget to its parent, which then owns and deletes
 * it.
 */
#include "controls/controls.h"

#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>

namespace Controls {

QPushButton *button(QWidget *parent, const char *name, const char *caption, const QRect &geometry)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // Off, so that having the focus never makes this button the one Enter presses.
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

void setTabOrder(const QList<QWidget *> &order)
{
    // Each widget is linked to the one before it; a list of fewer than two sets nothing.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

QFont japaneseFont(qreal pointSize)
{
    // Looked up on the first call only and shared by every later font: the first family where it
    // is installed, otherwise the second.
    static const QString family = [] {
        const QString original = QStringLiteral("ＭＳ Ｐゴシック");
        return QFontDatabase::hasFamily(original) ? original : QStringLiteral("IPAPGothic");
    }();
    QFont font(family);
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace Controls
