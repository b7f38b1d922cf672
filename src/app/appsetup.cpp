#include "app/appsetup.h"

#include "controls/controls.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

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

// Waits for the first exposure of a window, then runs once, after the
// event that exposed it has been handled.
class FirstExposure : public QObject
{
public:
    FirstExposure(QWidget &window, std::function<void()> run)
        : QObject(&window),
          m_window(&window),
          m_run(std::move(run))
    {
        window.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            if (m_window)
                QTimer::singleShot(0, m_window.data(), [run = m_run] { run(); });
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_run;
};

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
    QApplication::setWindowIcon(applicationIcon());
    QApplication::setFont(Controls::japaneseFont(9));
}

void runWhenOnScreen(QWidget &window, std::function<void()> run)
{
    if (window.windowHandle() && window.windowHandle()->isExposed()) {
        QTimer::singleShot(0, &window, [run = std::move(run)] { run(); });
        return;
    }
    window.winId(); // the window the desktop exposes
    new FirstExposure(window, std::move(run));
}

QIcon applicationIcon()
{
    QIcon builtIn;
    for (const int size : {32, 64, 256})
        builtIn.addFile(QStringLiteral(":/icons/icon-%1.png").arg(size), QSize(size, size));
    return QIcon::fromTheme(QStringLiteral("io.github.makuedit.makuedit"), builtIn);
}
