// One editing session by keyboard alone in a real window: every control of
// the main window reached with Tab and Shift+Tab, the lists moved with the
// arrow keys, the buttons pressed with the space bar, the position and
// settings windows passed through. Reaching a list must change nothing; the
// saved file must hold exactly what the keys did.
#include "host/fakehost.h"
#include "settings/settingsdialog.h"
#include "settings/signpositionwindow.h"
#include "windows/mainwindow.h"
#include "windows/roadsteps.h"
#include "windows/savedfile.h"

#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

class TestKeyboardRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void editAndSaveByKeyboard();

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
}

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
    const QStringList backwards{"Command3", "Command1", "jidoS", "Command2", "Command4", "picS",
                                "komeK",    "komeH",    "List2", "List1",    "tsuika"};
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
    pressOnFocus(Qt::Key_Space);
    QCOMPARE(form.findChild<QLabel *>("Label1")->text(), QStringLiteral("\\osaka.png"));

    // Back to 01東京, and a new entry added behind it.
    backtab(4);
    QCOMPARE(focused(), QStringLiteral("List1"));
    pressOnFocus(Qt::Key_Up);
    QCOMPARE(field("komeH"), QStringLiteral("01東京"));
    backtab();
    QCOMPARE(focused(), QStringLiteral("tsuika"));
    pressOnFocus(Qt::Key_Space);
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
    const QStringList forwards{"komeH", "komeK", "picS", "Command4"};
    for (const QString &name : forwards) {
        tab();
        QCOMPARE(focused(), name);
    }
    pressOnFocus(Qt::Key_Space);
    QCOMPARE(entryTexts(*m_window), (QStringList{"[10快速]", "11普通", "種別ここまで"}));
    tab();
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
    QCOMPARE(focused(), QStringLiteral("jidoS"));

    // On round the window, through the two settings windows. The position
    // window: the destination sign one step up, then 決定.
    tab();
    QCOMPARE(focused(), QStringLiteral("Command1"));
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
    pressOnFocus(Qt::Key_Space);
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
    for (const QString &name : QStringList{"Command1", "Combo1", "Command2", "Command3", "Combo2"}) {
        tab();
        QCOMPARE(focused(), name);
    }
    pressOnFocus(Qt::Key_Up);
    backtab(2);
    QCOMPARE(focused(), QStringLiteral("Command2"));
    pressOnFocus(Qt::Key_Space);
    QVERIFY(!zsettei.isVisible());
    QVERIFY(form.isEnabled());
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The focus comes back to the button that opened the dialog, as after
    // 位置調整, not to データ追加.
    QCOMPARE(focused(), QStringLiteral("Command3"));

    saveAndCompare(form, m_host, dir.filePath("road.madt"), MAKUEDIT_TEST_DATA "/keyboard-road-saved.madt");
}

QTEST_MAIN(TestKeyboardRoad)
#include "tst_keyboardroad.moc"
