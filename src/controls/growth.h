#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace Controls {

// The controls of an area laid out at fixed places for its opening size,
// following the area as the user makes it larger: each keeps its place and
// size, or moves right or down, or stretches, by exactly what the area has
// grown beyond that size. The opening places are kept, so the opening size
// gives them back to the pixel.
class Growth final : public QObject
{
public:
    enum Follow {
        Stays = 0,
        MovesRight = 1,
        Widens = 2,
        MovesDown = 4,
        Lengthens = 8,
        Grows = Widens | Lengthens,
    };

    // The area's opening size is its minimum: it never shrinks below it.
    Growth(QWidget &area, const QSize &opening);

    // Follows the area from where the control stands now, at the opening size.
    void add(QWidget *control, int follow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    struct Control
    {
        QWidget *widget;
        QRect opening;
        int follow;
    };
    QWidget &m_area;
    QSize m_opening;
    QList<Control> m_controls;
};

} // namespace Controls
