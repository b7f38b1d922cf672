#include "appsetup.h"

#include "qthost.h"

#include <QApplication>
#include <QFont>

void setUpApplication(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("makuedit"));
    QtHost::installJapanese(app);

    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
    font.setPointSize(9);
    QApplication::setFont(font);
}
