// The editor's start, exactly as main() does it, ended after the main
// window's first paint.
#include "app/appsetup.h"
#include "firstpaint.h"
#include "host/qthost.h"
#include "windows/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication(app);
    QtHost host;
    MainWindow form1(host);
    FirstPaint paint(&form1);
    form1.show();
    return app.exec();
}
