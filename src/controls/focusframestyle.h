#pragma once

#include <QProxyStyle>

namespace Controls {

// The desktop's style, with a frame round the control that has the focus
// that the user sees at a glance: two pixels in the highlight colour on
// buttons, lists, text fields, choosers and number fields, drawn inside the
// control, so that no control is larger or placed otherwise for it.
class FocusFrameStyle : public QProxyStyle
{
public:
    // The style the application has, by its name.
    explicit FocusFrameStyle(const QString &key);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;

    static constexpr int frameWidth = 2;
};

} // namespace Controls
