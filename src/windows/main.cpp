#include "form1.h"
#include "qthost.h"

#include <QApplication>
#include <QFont>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("makuedit"));
    QtHost::installJapanese(app);

    // The windows are laid out for a 9-point Japanese proportional font.
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
    font.setPointSize(9);
    QApplication::setFont(font);

    QtHost host;
    Form1 form1(host);
    form1.show();
    return app.exec();
}
