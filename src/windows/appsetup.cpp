/*
 * Names the application and installs Qt's Japanese texts; the windowed setup does the same, then
 * adds a nine-point Japanese font.
 */
#include "appsetup.h"

#include "controls.h"
#include "qthost.h"

#include <QApplication>
#include <QFont>

void setUpCommandLineApplication(QCoreApplication &app)
{
    QCoreApplication::setApplicationName(QStringLiteral("makuedit"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MAKUEDIT_VERSION));
    QtHost::installJapanese(app);
}

void setUpApplication(QApplication &app)
{
    // Shared with command-line use; only the windowed editor then sets the Japanese font as its
    // default.
    setUpCommandLineApplication(app);
    QApplication::setFont(Controls::japaneseFont(9));
}
