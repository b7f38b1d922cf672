#include "controls/placement.h"

QRect Placement::beside(const QRect &screen, const QRect &mainWindow, const QList<QRect> &kept, const QSize &size)
{
    // Within the screen where it fits; from its top-left corner where not.
    const auto place = [&](int x, int y) {
        const auto within
            = [](int at, int length, int first, int room) { return qMax(first, qMin(at, first + room - length)); };
        return QRect(within(x, size.width(), screen.left(), screen.width()),
                     within(y, size.height(), screen.top(), screen.height()), size.width(), size.height());
    };
    const auto hidden = [&kept](const QRect &at) {
        qint64 area = 0;
        for (const QRect &each : kept) {
            const QRect covered = at & each;
            area += qint64(covered.width()) * covered.height();
        }
        return area;
    };
    const int right = mainWindow.right() + 1;
    const int left = mainWindow.left() - size.width();
    // Beside the main window, level with it, right then left; then
    // wherever it hides least: at either side or the screen's edges, level
    // with the main window, below or above it, or at the screen's top or
    // bottom.
    QList<QRect> places{place(right, mainWindow.top()), place(left, mainWindow.top())};
    for (const int x : {right, left, screen.right() + 1 - size.width(), screen.left()}) {
        for (const int y : {mainWindow.top(), mainWindow.bottom() + 1, mainWindow.top() - size.height(), screen.top(),
                            screen.bottom() + 1 - size.height()})
            places.append(place(x, y));
    }
    QRect best = places.constFirst();
    qint64 least = hidden(best);
    for (const QRect &each : std::as_const(places)) {
        const qint64 area = hidden(each);
        if (area < least) {
            best = each;
            least = area;
        }
    }
    return best;
}
