/*
 * Keeps each control at its opening place plus whatever the area has grown. The constructor
 * watches the area's resizes, add records each control's geometry, and place rebuilds every
 * control from those records, so many resizes never add up errors.
 */
#include "controls/growth.h"

#include <QEvent>
#include <QWidget>

namespace Controls {

Growth::Growth(QWidget &area, const QSize &opening) : QObject(&area), m_area(area), m_opening(opening)
{
    area.setMinimumSize(opening);
    area.installEventFilter(this);
}

void Growth::add(QWidget *control, int follow)
{
    // The geometry now is stored as the opening one; placing at once brings a control added after
    // the area grew up to date.
    m_controls.append({control, control->geometry(), follow});
    place();
}

bool Growth::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_area && event->type() == QEvent::Resize)
        place();
    // The resize still reaches the area itself.
    return QObject::eventFilter(watched, event);
}

void Growth::place()
{
    // Growth below the opening size counts as none: opened at 800 wide, an area of 900 moves a
    // MovesRight control 100 right, one of 700 moves it 0.
    const int wider = qMax(0, m_area.width() - m_opening.width());
    const int taller = qMax(0, m_area.height() - m_opening.height());
    for (const Control &control : std::as_const(m_controls)) {
        QRect rect = control.opening;
        if (control.follow & MovesRight)
            rect.translate(wider, 0);
        if (control.follow & Widens)
            rect.setWidth(rect.width() + wider);
        if (control.follow & MovesDown)
            rect.translate(0, taller);
        if (control.follow & Lengthens)
            rect.setHeight(rect.height() + taller);
        control.widget->setGeometry(rect);
    }
}

} // namespace Controls
