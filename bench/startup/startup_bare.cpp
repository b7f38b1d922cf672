// The floor: a bare Qt Widgets program showing one empty window.
#include "firstpaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(343, 260);
    FirstPaint paint(&window);
    window.show();
    return app.exec();
}
