#include "app/appsetup.h"

#include "controls/controls.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Qt's own Japanese texts for the standard dialogs, buttons and command-line
// help, whatever the system's language.
void installJapanese(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void setUpCommandLineApplication(QCoreApplication &app)
{
    QCoreApplication::setApplicationName(QStringLiteral("makuedit"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MAKUEDIT_VERSION));
    installJapanese(app);
}

void setUpApplication(QApplication &app)
{
    setUpCommandLineApplication(app);
    // Lets the desktop tie the windows to the installed launcher entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.makuedit.makuedit"));
    QApplication::setFont(Controls::japaneseFont(9));
}
