// The main window under a window manager, on the real X server: hidden
// while 新規作成 or 位置調整 is open, it comes back exactly where it stood,
// however the manager would place a new window.
#include "host/fakehost.h"
#include "settings/signpositionwindow.h"
#include "windows/findreplacedialog.h"
#include "windows/mainwindow.h"
#include "windows/newdocumentdialog.h"
#include "windows/previewwindow.h"

#include <QtTest>

#include <QAction>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <xcb/xcb.h>

class TestWindowPlaces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mainWindowComesBackWhereItStood_data();
    void mainWindowComesBackWhereItStood();
    void opensBesideTheMainWindow_data();
    void opensBesideTheMainWindow();

private:
    QTemporaryDir m_home;
    QProcess m_windowManager;
};

namespace {

// Where the window stands on the screen, asked of the X server.
QPoint onScreen(QWidget &window)
{
    return window.mapToGlobal(QPoint(0, 0));
}

// Moves and sizes the window as the user does, dragging it by its title and
// its edge: the window manager moves it, the program is only told.
void moveAsTheUser(QWidget &window, const QPoint &by, const QSize &size)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11->connection();
    const QByteArray name = "_NET_MOVERESIZE_WINDOW";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, quint16(name.size()), name.constData()), nullptr);
    QVERIFY(atom);
    // Told in the client's own place (static gravity): asking the toolkit
    // for the frame would make it learn the frame's size, which the
    // program does not always know when it hides the window.
    const QPoint to = onScreen(window) + by;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window.winId());
    event.type = atom->atom;
    // Static gravity, x, y, width and height given, asked for by the user
    // (source 2).
    event.data.data32[0] = XCB_GRAVITY_STATIC | 1 << 8 | 1 << 9 | 1 << 10 | 1 << 11 | 2 << 12;
    event.data.data32[1] = quint32(to.x());
    event.data.data32[2] = quint32(to.y());
    event.data.data32[3] = quint32(size.width());
    event.data.data32[4] = quint32(size.height());
    free(atom);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, false, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
}

} // namespace

void TestWindowPlaces::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty())
        QSKIP("openbox, the window manager these roads run under, is not installed (scripts/setup installs it)");
    m_windowManager.setProgram(openbox);
    m_windowManager.setArguments({QStringLiteral("--sm-disable")});
    // Its log and sessions go to a folder of the test's own, never the user's.
    QVERIFY(m_home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    m_windowManager.setProcessEnvironment(env);
    m_windowManager.start();
    QVERIFY(m_windowManager.waitForStarted());
    // The manager runs once it frames a new window.
    bool framed = false;
    for (int attempt = 0; attempt < 50 && !framed; ++attempt) {
        QWidget probe;
        probe.resize(50, 50);
        probe.show();
        // A window shown while the manager takes over may never be exposed.
        if (!QTest::qWaitForWindowExposed(&probe, 1000))
            continue;
        QTest::qWait(200);
        framed = probe.frameGeometry() != probe.geometry();
    }
    QVERIFY(framed);
}

void TestWindowPlaces::cleanupTestCase()
{
    if (m_windowManager.state() != QProcess::NotRunning) {
        m_windowManager.terminate();
        m_windowManager.waitForFinished(5000);
    }
}

void TestWindowPlaces::mainWindowComesBackWhereItStood_data()
{
    QTest::addColumn<QString>("window"); // opened from the main window
    QTest::addColumn<QString>("closer"); // its button that closes it

    QTest::newRow("位置調整, もどる") << "gatyo"
                                      << "Command9";
    QTest::newRow("位置調整, 決定") << "gatyo"
                                    << "Command8";
    QTest::newRow("新規作成, キャンセル") << "newf"
                                          << "Command3";
    QTest::newRow("新規作成, 分割表示") << "newf"
                                        << "Command2";
}

void TestWindowPlaces::mainWindowComesBackWhereItStood()
{
    QFETCH(QString, window);
    QFETCH(QString, closer);

    FakeHost host;
    MainWindow form(host);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Where the manager would not put a new window, grown as the user
    // grows it.
    const QPoint first = onScreen(form);
    const QSize grown = form.size() + QSize(300, 218);
    moveAsTheUser(form, QPoint(137, 89), grown);
    QTRY_COMPARE(onScreen(form), first + QPoint(137, 89));
    QTRY_COMPARE(form.size(), grown);
    const QPoint placed = onScreen(form);

    for (int round = 0; round < 2; ++round) {
        QWidget *opened = nullptr;
        if (window == "gatyo") {
            QTest::mouseClick(form.findChild<QPushButton *>("Command1"), Qt::LeftButton);
            opened = &form.signPositionWindow();
        } else {
            form.findChild<QAction *>("newda")->trigger();
            opened = &form.newDocumentDialog();
        }
        QVERIFY(QTest::qWaitForWindowExposed(opened));
        QVERIFY(!form.isVisible());
        QTest::mouseClick(opened->findChild<QPushButton *>(closer), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The manager has had its say once the window is framed again.
        QTest::qWait(200);
        QCOMPARE(onScreen(form), placed);
        QCOMPARE(form.size(), grown);
    }
}

void TestWindowPlaces::opensBesideTheMainWindow_data()
{
    QTest::addColumn<QString>("item"); // of the 編集 menu
    QTest::newRow("表示の確認") << "kakuninm";
    QTest::newRow("検索と置換") << "kensakum";
}

// 表示の確認 and 検索と置換 open beside the main window, framed as the
// window manager frames them: to its right where the screen has room, else
// to its left.
void TestWindowPlaces::opensBesideTheMainWindow()
{
    QFETCH(QString, item);
    FakeHost host;
    MainWindow form(host);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::qWait(200);
    const QRect screen = form.screen()->availableGeometry();
    auto *opener = form.findChild<QAction *>(item);
    for (const bool roomRight : {true, false}) {
        // Near the screen's left edge, then near its right edge.
        const int x = roomRight ? screen.left() + 20 : screen.right() - form.frameGeometry().width() - 20;
        moveAsTheUser(form, QPoint(x, screen.top() + 60) - form.frameGeometry().topLeft(), form.size());
        QTRY_COMPARE(form.frameGeometry().topLeft(), QPoint(x, screen.top() + 60));
        opener->trigger();
        QWidget *window = item == "kakuninm" ? static_cast<QWidget *>(form.previewWindow())
                                             : static_cast<QWidget *>(form.findReplaceDialog());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The manager has framed it.
        QTest::qWait(200);
        const QRect main = form.frameGeometry();
        const QRect placed = window->frameGeometry();
        QVERIFY2(!placed.intersects(main),
                 qPrintable(QStringLiteral("%1,%2 %3×%4")
                                .arg(placed.x())
                                .arg(placed.y())
                                .arg(placed.width())
                                .arg(placed.height())));
        QVERIFY(screen.contains(placed));
        if (roomRight)
            QCOMPARE(placed.left(), main.right() + 1);
        else
            QCOMPARE(placed.right(), main.left() - 1);
        QCOMPARE(placed.top(), main.top());
        window->close();
    }
}

QTEST_MAIN(TestWindowPlaces)
#include "tst_windowplaces.moc"
