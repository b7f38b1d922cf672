#include "appsetup.h"

#include "controls.h"
#include "qthost.h"

#include <QApplication>
#include <QFont>

void setUpApplication(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("makuedit"));
    QtHost::installJapanese(app);

    QApplication::setFont(Controls::japaneseFont(9));
}
