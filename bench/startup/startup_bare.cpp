// The floor: a bare Qt Widgets program showing one empty window. Built with
// WITH_TEXT the window holds one line of Japanese text, so that the floor
// also pays for the font system every window with text needs.
#include "firstpaint.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(343, 260);
#ifdef WITH_TEXT
    auto *label = new QLabel(QStringLiteral("データ編集"), &window);
    label->move(8, 8);
#endif
    FirstPaint paint(&window);
    window.show();
    return app.exec();
}
