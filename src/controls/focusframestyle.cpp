#include "controls/focusframestyle.h"

#include <QPainter>
#include <QStyleOption>

namespace Controls {

namespace {

void drawFrame(QPainter *painter, const QRect &rect, const QPalette &palette)
{
    // The active window's highlight, even while a question stands over the
    // window: the frame shows where the keys go when it is back.
    const QColor colour = palette.color(QPalette::Active, QPalette::Highlight);
    const int w = FocusFrameStyle::frameWidth;
    painter->save();
    painter->setClipping(false);
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), w), colour);
    painter->fillRect(QRect(rect.left(), rect.bottom() - w + 1, rect.width(), w), colour);
    painter->fillRect(QRect(rect.left(), rect.top() + w, w, rect.height() - 2 * w), colour);
    painter->fillRect(QRect(rect.right() - w + 1, rect.top() + w, w, rect.height() - 2 * w), colour);
    painter->restore();
}

} // namespace

FocusFrameStyle::FocusFrameStyle(const QString &key) : QProxyStyle(key) { }

void FocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const
{
    switch (element) {
    case PE_FrameFocusRect:
        // Asked for by buttons, option buttons, lists and their current
        // items, whether the focus came by the keyboard or by a click.
        drawFrame(painter, option->rect, option->palette);
        return;
    case PE_PanelLineEdit: {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // A field of a chooser or number field has no frame of its own;
        // theirs is drawn round the whole control.
        const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
        if (frame && frame->lineWidth > 0 && (option->state & State_HasFocus))
            drawFrame(painter, option->rect, option->palette);
        return;
    }
    default: QProxyStyle::drawPrimitive(element, option, painter, widget); return;
    }
}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // Inside the button's own border, whether or not the style asks for a
    // focus frame of its own there.
    if (element == CE_PushButton && (option->state & State_HasFocus))
        drawFrame(painter, option->rect.adjusted(1, 1, -1, -1), option->palette);
}

void FocusFrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                         const QWidget *widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if ((control == CC_ComboBox || control == CC_SpinBox) && (option->state & State_HasFocus))
        drawFrame(painter, option->rect, option->palette);
}

} // namespace Controls
