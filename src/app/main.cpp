#include "app/appsetup.h"
#include "app/commandline.h"
#include "check/datachecker.h"
#include "faces/facemaking.h"
#include "faces/rollcut.h"
#include "host/qthost.h"
#include "preview/rollfilm.h"
#include "windows/filecommands.h"
#include "windows/fileguard.h"
#include "windows/mainwindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTextStream>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // Read before any application object exists: only editing needs a display.
    // Qt's own options (-platform, -style …) are passed over there and stay
    // in argv for the application object.
    CommandLine command = CommandLine::parse(arguments);

    if (command.action != CommandLine::Action::Edit) {
        quietMissingRuntimeFolder();
        // Faces are drawn in the fonts Qt GUI finds, and shown on no screen:
        // the offscreen platform needs no display.
        std::unique_ptr<QCoreApplication> app;
        if (command.action == CommandLine::Action::MakeFaces || command.action == CommandLine::Action::ExportRoll
            || command.action == CommandLine::Action::CutRoll) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            app = std::make_unique<QGuiApplication>(argc, argv);
        } else {
            app = std::make_unique<QCoreApplication>(argc, argv);
        }
        setUpCommandLineApplication(*app);
        // Again, now that Qt's own texts are in Japanese and the program has a name.
        command = CommandLine::parse(arguments);
        QTextStream out(stdout);
        QTextStream err(stderr);
        switch (command.action) {
        case CommandLine::Action::Help: out << command.helpText; return 0;
        case CommandLine::Action::Version:
            out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << '\n';
            return 0;
        case CommandLine::Action::Check: return DataChecker::run(command.files, out);
        case CommandLine::Action::MakeFaces:
            return FaceMaking::run(command.files.constFirst(), command.faceOptions, out, err);
        case CommandLine::Action::ExportRoll:
            return RollFilm::run(command.files.constFirst(), command.rollSection, command.rollOutput, out, err);
        case CommandLine::Action::CutRoll:
            return RollCut::run(command.files.at(0), command.files.at(1), command.cutOptions, out, err);
        case CommandLine::Action::Error:
        case CommandLine::Action::Edit: break;
        }
        err << QCoreApplication::applicationName() << ": " << command.error << '\n'
            << QStringLiteral("使い方は makuedit --help で表示します") << '\n';
        return 2;
    }

    QApplication app(argc, argv);
    setUpApplication(app);
    QtHost host;
    MainWindow window(host);
    host.setDialogParent(&window);
    window.show();
    // Once the window is up, so that a question or notice stands over it:
    // work an editor that is gone left unsaved is offered first, and a file
    // named opens as it is unless its copy was taken.
    const QString file = command.files.value(0);
    runWhenOnScreen(window, [&window, file] {
        int leftOver = 0;
        const bool restored = window.fileGuard().recovery().offerLeftCopies(file, &leftOver);
        if (!restored && !file.isEmpty())
            window.fileCommands().openFile(file);
        // An editor holds one document: the copies not yet offered go to
        // an editor of their own.
        if (restored && leftOver > 0)
            QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
    });
    return app.exec();
}
