// One editing session by keyboard alone in a real window, set up as the
// program sets itself up: every control of the main window reached with Tab
// and Shift+Tab, the lists moved with the arrow keys, the buttons pressed
// with the space bar and Enter, the menus opened by their keys, the position
// and settings windows passed through, 新規作成 and 全体の設定 left with
// Esc. Reaching a list must change nothing; the saved file must hold
// exactly what the keys did.
#include "app/appsetup.h"
#include "host/fakehost.h"
#include "settings/settingsdialog.h"
#include "settings/signpositionwindow.h"
#include "windows/mainwindow.h"
#include "windows/newdocumentdialog.h"
#include "windows/roadsteps.h"
#include "windows/savedfile.h"

#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

class TestKeyboardRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void editAndSaveByKeyboard();
    void menusByKeys();
    void focusFrame_data();
    void focusFrame();

private:
    void tab(int times = 1);
    void backtab(int times = 1);
    QString focused() const;
    QString field(const char *name) const;

    FakeHost m_host;
    MainWindow *m_window = nullptr;
};

void TestKeyboardRoad::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    setUpApplication(*qApp);
}

namespace {

// The menu open now, by its name, or empty: checked while the menu runs.
QString openMenu()
{
    QWidget *popup = QApplication::activePopupWidget();
    return popup ? popup->objectName() : QString();
}

void closeMenus()
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

} // namespace

void TestKeyboardRoad::tab(int times)
{
    for (int i = 0; i < times; ++i)
        pressOnFocus(Qt::Key_Tab);
}

void TestKeyboardRoad::backtab(int times)
{
    for (int i = 0; i < times; ++i)
        pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier);
}

QString TestKeyboardRoad::focused() const
{
    QWidget *widget = QApplication::focusWidget();
    return widget ? widget->objectName() : QString();
}

QString TestKeyboardRoad::field(const char *name) const
{
    return m_window->findChild<QLineEdit *>(QLatin1String(name))->text();
}

void TestKeyboardRoad::editAndSaveByKeyboard()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MainWindow form(m_host);
    m_window = &form;
    showActive(form);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(focused(), QStringLiteral("tsuika"));

    // The menu has no keyboard shortcut; its action is triggered directly.
    openThroughMenu(form, m_host, QStringLiteral(MAKUEDIT_TEST_DATA "/keyboard-road.madt"), dir);
    QVERIFY(m_host.notices.isEmpty());
    QCOMPARE(entryTexts(*m_window), (QStringList{"[01東京]", "02大阪", "03京都", "行先ここまで"}));
    QCOMPARE(field("jidoS"), QStringLiteral("回送"));

    // Backwards once round the window: the focus passes both lists and
    // must leave the table and the fields as they were.
    const SignTable opened = form.document().table();
    const QStringList backwards{"Command4", "Command3", "Command1", "Command2", "picS",
                                "komeK",    "komeH",    "List2",    "List1",    "tsuika"};
    for (const QString &name : backwards) {
        backtab();
        QCOMPARE(focused(), name);
    }
    QCOMPARE(form.document().table(), opened);
    QCOMPARE(field("jidoS"), QStringLiteral("回送"));
    QCOMPARE(field("komeH"), QStringLiteral("01東京"));

    // 02大阪: direction 上下 → 上り, renamed, given a picture.
    tab();
    QCOMPARE(focused(), QStringLiteral("List1"));
    pressOnFocus(Qt::Key_Down);
    QCOMPARE(entryTexts(*m_window), (QStringList{"01東京", "[02大阪]", "03京都", "行先ここまで"}));
    QCOMPARE(field("jidoS"), QStringLiteral("上下"));
    tab();
    QCOMPARE(focused(), QStringLiteral("List2"));
    QCOMPARE(field("jidoS"), QStringLiteral("上下"));
    pressOnFocus(Qt::Key_Up); // 下り, from the entry's own 上下
    pressOnFocus(Qt::Key_Up); // 上り
    QCOMPARE(field("jidoS"), QStringLiteral("上り"));
    tab();
    QCOMPARE(focused(), QStringLiteral("komeH"));
    pressOnFocus(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("02Osaka"));
    tab();
    QCOMPARE(focused(), QStringLiteral("komeK"));
    pressOnFocus(Qt::Key_Space);
    QCOMPARE(entryTexts(*m_window), (QStringList{"01東京", "[02Osaka]", "03京都", "行先ここまで"}));
    tab();
    QCOMPARE(focused(), QStringLiteral("picS"));
    m_host.choices.push_back(QStringLiteral("/elsewhere/osaka.png"));
    m_host.answers.push_back(true); // not there: recorded all the same
    pressOnFocus(Qt::Key_Space);
    QCOMPARE(form.findChild<QLabel *>("Label1")->text(), QStringLiteral("\\osaka.png"));
    QCOMPARE(m_host.questions.size(), 1);
    m_host.questions.clear();

    // Back to 01東京, and a new entry added behind it.
    backtab(4);
    QCOMPARE(focused(), QStringLiteral("List1"));
    pressOnFocus(Qt::Key_Up);
    QCOMPARE(field("komeH"), QStringLiteral("01東京"));
    backtab();
    QCOMPARE(focused(), QStringLiteral("tsuika"));
    // Enter presses the button, as the space bar does.
    pressOnFocus(Qt::Key_Return);
    // The new entry is selected, its name ready to be typed over.
    QCOMPARE(entryTexts(*m_window), (QStringList{"01東京", "[00空白]", "02Osaka", "03京都", "行先ここまで"}));
    QCOMPARE(focused(), QStringLiteral("komeH"));
    QCOMPARE(field("komeH"), QStringLiteral("00空白"));
    QCOMPARE(field("jidoS"), QStringLiteral("設定なし"));

    // Its direction: 回送, one step down from its own 設定なし.
    backtab();
    QCOMPARE(focused(), QStringLiteral("List2"));
    pressOnFocus(Qt::Key_Down);
    QCOMPARE(field("jidoS"), QStringLiteral("回送"));

    // The type view, and its first entry deleted.
    const QStringList forwards{"komeH", "komeK", "picS", "Command2", "Command1", "Command3", "Command4"};
    for (const QString &name : forwards) {
        tab();
        QCOMPARE(focused(), name);
    }
    pressOnFocus(Qt::Key_Return);
    QCOMPARE(entryTexts(*m_window), (QStringList{"[10快速]", "11普通", "種別ここまで"}));
    backtab(3);
    QCOMPARE(focused(), QStringLiteral("Command2"));
    m_host.answers = {true};
    pressOnFocus(Qt::Key_Space);
    QCOMPARE(m_host.questions.size(), 1);
    QCOMPARE(m_host.questions.first().text,
             QStringLiteral("0行目「10快速」のデータを完全に削除します。よろしいですか？"));
    QCOMPARE(entryTexts(*m_window), (QStringList{"[11普通]", "種別ここまで"}));

    // 11普通 is the section's only entry now: 削除 is disabled, and the
    // focus went on to the next control.
    QVERIFY(!form.findChild<QWidget *>("Command2")->isEnabled());
    QCOMPARE(focused(), QStringLiteral("Command1"));

    // On round the window, through the two settings windows. The position
    // window: the destination sign one step up (by Enter, which its buttons
    // answer as every window's do), then 決定.
    // Whether the pictures are there is asked of the disk; what they hold,
    // of the host.
    for (const char *name : {"t0.bmp", "t1.bmp", "d0.bmp", "d1.bmp", "d2.bmp"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.exists() || file.open(QIODevice::WriteOnly));
    }
    m_host.pictureLoader = [](const QString &, const QString &, QImage *picture) {
        *picture = QImage(4, 4, QImage::Format_RGB32);
        picture->fill(Qt::white);
        return true;
    };
    pressOnFocus(Qt::Key_Space);
    QWidget &gatyo = form.signPositionWindow();
    QVERIFY(QTest::qWaitForWindowActive(&gatyo));
    QVERIFY(!form.isVisible());
    QCOMPARE(focused(), QStringLiteral("Bup"));
    pressOnFocus(Qt::Key_Return);
    for (const QString &name : QStringList{"Command4", "makuBG", "zoomC", "Command10", "Command9", "Command8"}) {
        backtab();
        QCOMPARE(focused(), name);
    }
    pressOnFocus(Qt::Key_Space);
    QVERIFY(!gatyo.isVisible());
    QVERIFY(form.isVisible());
    // With no window manager on the test display, nothing hands the
    // activation back to the main window.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(focused(), QStringLiteral("Command1"));

    // The settings: the start destination one item back (the added entry
    // moved 03京都, the start face, to 3), then 決定.
    tab();
    QCOMPARE(focused(), QStringLiteral("Command3"));
    pressOnFocus(Qt::Key_Space);
    QWidget &zsettei = form.settingsDialog();
    QVERIFY(QTest::qWaitForWindowActive(&zsettei));
    QVERIFY(!form.isEnabled());
    QCOMPARE(focused(), QStringLiteral("Text1"));
    // As the window reads: the background's frame, the start numbers, the
    // display, もどる and 決定.
    for (const QString &name : QStringList{"Command1", "Command4", "Combo1", "Combo2"}) {
        tab();
        QCOMPARE(focused(), name);
    }
    pressOnFocus(Qt::Key_Up);
    // The display options take one stop, on the one ticked (幕表示).
    for (const QString &name : QStringList{"Option2", "Command3", "Command2", "Text1"}) {
        tab();
        QCOMPARE(focused(), name);
    }
    QVERIFY(zsettei.findChild<QRadioButton *>("Option2")->isChecked());
    backtab();
    QCOMPARE(focused(), QStringLiteral("Command2"));
    pressOnFocus(Qt::Key_Return);
    QVERIFY(!zsettei.isVisible());
    QVERIFY(form.isEnabled());
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The focus comes back to the button that opened the dialog, as after
    // 位置調整, not to データ追加.
    QCOMPARE(focused(), QStringLiteral("Command3"));

    // 全体の設定 and 新規作成 left with Esc: nothing is stored.
    const SignTable edited = form.document().table();
    const int steps = form.document().history().count();
    pressOnFocus(Qt::Key_Space);
    QVERIFY(QTest::qWaitForWindowActive(&zsettei));
    tab(4);
    QCOMPARE(focused(), QStringLiteral("Combo2"));
    pressOnFocus(Qt::Key_Down);
    QCOMPARE(zsettei.findChild<QComboBox *>("Combo2")->currentIndex(), 3);
    pressOnFocus(Qt::Key_Escape);
    QVERIFY(!zsettei.isVisible());
    QVERIFY(form.isEnabled());
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    m_host.saveAnswers = {Host::SaveAnswer::Discard};
    pressOnFocus(Qt::Key_N, Qt::ControlModifier);
    QWidget &newf = form.newDocumentDialog();
    QVERIFY(QTest::qWaitForWindowActive(&newf));
    QVERIFY(!form.isVisible());
    QTRY_COMPARE(focused(), QStringLiteral("Command1"));
    pressOnFocus(Qt::Key_Escape);
    QVERIFY(!newf.isVisible());
    QVERIFY(form.isVisible());
    QCOMPARE(form.document().table(), edited);
    QCOMPARE(form.document().history().count(), steps);

    saveAndCompare(form, m_host, dir.filePath("road.madt"), MAKUEDIT_TEST_DATA "/keyboard-road-saved.madt");
}

// Alt+F opens ファイル, F10 the menu bar at ファイル, a letter chooses in
// an open menu; Shift+F10 opens List1's menu as the menu key does.
void TestKeyboardRoad::menusByKeys()
{
    FakeHost host;
    MainWindow form(host);
    showActive(form);
    if (QTest::currentTestFailed())
        return;

    pressOnFocus(Qt::Key_F, Qt::AltModifier);
    QTRY_COMPARE(openMenu(), QStringLiteral("flm"));
    closeMenus();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    pressOnFocus(Qt::Key_F10);
    QTRY_COMPARE(openMenu(), QStringLiteral("flm"));
    // On to 編集, and its letter for すべて選択.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    QTRY_COMPARE(openMenu(), QStringLiteral("edm"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_A);
    QTRY_COMPARE(openMenu(), QString());
    QCOMPARE(form.document().selection().positions, QList<int>{0});
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // The entry menu runs its own loop: it is looked at and closed from
    // within.
    form.findChild<QWidget *>("List1")->setFocus();
    QString shown;
    QTimer::singleShot(200, &form, [&shown] {
        shown = openMenu();
        closeMenus();
    });
    pressOnFocus(Qt::Key_F10, Qt::ShiftModifier);
    QTRY_COMPARE(shown, QStringLiteral("List1menu"));
}

void TestKeyboardRoad::focusFrame_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("button") << "tsuika";
    QTest::newRow("entry list") << "List1";
    QTest::newRow("direction list") << "List2";
    QTest::newRow("name field") << "komeH";
    QTest::newRow("picture area of 位置調整") << "makuBG";
}

// The control that has the focus stands out at a glance: a frame of the
// highlight colour round it, at least as long as its sides, and gone with
// the focus.
void TestKeyboardRoad::focusFrame()
{
    QFETCH(QString, control);

    FakeHost host;
    MainWindow form(host);
    showActive(form);
    if (QTest::currentTestFailed())
        return;
    QWidget *window = &form;
    if (control == "makuBG") {
        form.signPositionWindow().open();
        window = &form.signPositionWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    auto *widget = window->findChild<QWidget *>(control);
    const QColor highlight = widget->palette().color(QPalette::Active, QPalette::Highlight);
    auto highlighted = [widget, highlight] {
        const QImage image = widget->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == highlight;
        return count;
    };
    QWidget *elsewhere = window->findChild<QWidget *>(control == "makuBG"       ? "Bup"
                                                          : control == "tsuika" ? "picS"
                                                                                : "tsuika");
    elsewhere->setFocus();
    QVERIFY(!widget->hasFocus());
    const int without = highlighted();
    widget->setFocus();
    QVERIFY(widget->hasFocus());
    const int with = highlighted();
    QVERIFY2(with - without >= 2 * (widget->width() + widget->height()),
             qPrintable(QStringLiteral("%1 → %2").arg(without).arg(with)));
    elsewhere->setFocus();
    QCOMPARE(highlighted(), without);
}

QTEST_MAIN(TestKeyboardRoad)
#include "tst_keyboardroad.moc"
