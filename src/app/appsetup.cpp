#include "app/appsetup.h"

#include "controls/controls.h"
#include "controls/focusframestyle.h"
#include "controls/keyboard.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QLibraryInfo>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

#include <optional>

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

void setNameAndVersion()
{
    QCoreApplication::setApplicationName(QStringLiteral("makuedit"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MAKUEDIT_VERSION));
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

// Sets the application's icon and installs Qt's Japanese texts once a
// first window has been painted and the events of that turn are handled:
// reading the pictures is no part of showing the window, the desktop takes
// the icon whenever it comes, and Qt's own texts are first seen in its
// dialogs and menus, opened later.
class AfterFirstPaint : public QObject
{
public:
    explicit AfterFirstPaint(QApplication &app) : QObject(&app) { app.installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] {
                QTimer::singleShot(0, qApp, [] {
                    installJapanese(*qApp);
                    QApplication::setWindowIcon(applicationIcon());
                });
            });
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }
};

// An icon read when it is first drawn or measured.
class IconOnFirstUse : public QIconEngine
{
public:
    explicit IconOnFirstUse(std::function<QIcon()> make) : m_make(std::move(make)) { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QIconEngine *clone() const override { return new IconOnFirstUse(*this); }

private:
    QIcon &icon()
    {
        if (!m_icon)
            m_icon = m_make();
        return *m_icon;
    }

    std::function<QIcon()> m_make;
    std::optional<QIcon> m_icon;
};

// The desktop's style with the focus frame the user sees, but for the
// picture of the menu bar's overflow button, read only once the button
// shows (menus too wide for the window, which never happens to the
// editor's): reading it at start would load every image-format plugin
// before the main window first paints.
class MenuBarStyle : public Controls::FocusFrameStyle
{
public:
    // The style the application has, by its name (a -style option's too).
    explicit MenuBarStyle(const QString &key) : Controls::FocusFrameStyle(key) { }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        if (icon != SP_ToolBarHorizontalExtensionButton)
            return Controls::FocusFrameStyle::standardIcon(icon, option, widget);
        // The button asks without an option; only its direction matters.
        const Qt::LayoutDirection direction = widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
        const QStyle *base = baseStyle();
        return QIcon(new IconOnFirstUse([base, icon, direction] {
            QStyleOption left;
            left.direction = direction;
            return base->standardIcon(icon, &left);
        }));
    }
};

} // namespace

void setUpCommandLineApplication(QCoreApplication &app)
{
    setNameAndVersion();
    installJapanese(app);
}

void quietMissingRuntimeFolder()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (!message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
            previous(type, context, message);
    });
}

void setUpApplication(QApplication &app)
{
    setNameAndVersion();
    // Lets the desktop tie the windows to the installed launcher entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.makuedit.makuedit"));
    new AfterFirstPaint(app);
    QApplication::setStyle(new MenuBarStyle(QApplication::style()->name()));
    QApplication::setFont(Controls::japaneseFont(9));
    Controls::installDesktopKeys(app);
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
    const QString name = QStringLiteral("io.github.makuedit.makuedit");
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    // Read as the PNG files they are: a reader left to find out the format
    // loads every image-format plugin to ask it first.
    QIcon builtIn;
    for (const int size : {32, 64, 256}) {
        QImageReader reader(QStringLiteral(":/icons/icon-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        builtIn.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return builtIn;
}
