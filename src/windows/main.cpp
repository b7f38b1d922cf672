/*
 * Starts the editor: sets up the application, creates the host, shows the main window and runs the
 * event loop.
 */
#include "appsetup.h"
#include "form1.h"
#include "qthost.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication(app);
    QtHost host;
    Form1 form1(host);
    form1.show();
    return app.exec();
}
