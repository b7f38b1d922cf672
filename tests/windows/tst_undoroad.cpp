// Undo on the real X server: a file edited by mouse and keyboard (a name,
// a direction, a move by keys and one by a drag, an entry added and one
// deleted, the settings), then Ctrl+Z back to the file as opened, saved and
// compared byte for byte; redone with the redo keys; and the question
// before unsaved work is dropped, answered each way for 開く, 新規作成 and
// a dropped file.
#include "host/fakehost.h"
#include "settings/settingsdialog.h"
#include "signdata/madtfile.h"
#include "windows/filecommands.h"
#include "windows/mainwindow.h"
#include "windows/newdocumentdialog.h"
#include "windows/roadsteps.h"
#include "windows/savedfile.h"

#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

class TestUndoRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void editUndoSave();
    void unsavedWorkAsks_data();
    void unsavedWorkAsks();

private:
    void click(const char *name);
    void clickItem(const char *list, int row);

    FakeHost m_host;
    MainWindow *m_window = nullptr;
};

namespace {

const QString opened = QStringLiteral(MAKUEDIT_TEST_DATA "/keyboard-road.madt");

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestUndoRoad::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void TestUndoRoad::click(const char *name)
{
    auto *button = m_window->findChild<QPushButton *>(QLatin1String(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestUndoRoad::clickItem(const char *list, int row)
{
    auto *widget = m_window->findChild<QAbstractItemView *>(QLatin1String(list));
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, itemRect(widget, row).center());
}

void TestUndoRoad::editUndoSave()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MainWindow form(m_host);
    m_window = &form;
    showActive(form);
    if (QTest::currentTestFailed())
        return;
    openThroughMenu(form, m_host, opened, dir);
    const SignTable start = form.document().table();
    auto *list1 = form.findChild<QAbstractItemView *>("List1");
    auto *undo = form.findChild<QAction *>("undom");

    // 02大阪: 下り by the mouse, renamed by the keyboard.
    clickItem("List1", 1);
    clickItem("List2", 3);
    QCOMPARE(form.findChild<QLineEdit *>("jidoS")->text(), QStringLiteral("下り"));
    auto *name = form.findChild<QLineEdit *>("komeH");
    QTest::mouseClick(name, Qt::LeftButton);
    pressOnFocus(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, QStringLiteral("02Osaka"));
    pressOnFocus(Qt::Key_Tab);
    pressOnFocus(Qt::Key_Space); // 決定
    QCOMPARE(entryTexts(form), (QStringList{"01東京", "[02Osaka]", "03京都", "行先ここまで"}));
    QCOMPARE(undo->text(), QStringLiteral("元に戻す(&U): 名前の変更"));

    // Moved down by the keys, 01東京 dragged below it, an entry added.
    clickItem("List1", 1);
    pressOnFocus(Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(entryTexts(form), (QStringList{"01東京", "03京都", "[02Osaka]", "行先ここまで"}));
    clickItem("List1", 0);
    dragEntry(list1, 0, 2);
    QTRY_COMPARE(entryTexts(form), (QStringList{"03京都", "02Osaka", "[01東京]", "行先ここまで"}));
    click("tsuika");
    QCOMPARE(entryTexts(form), (QStringList{"03京都", "02Osaka", "01東京", "[00空白]", "行先ここまで"}));

    // In the type section 10快速 deleted, then the settings.
    click("Command4");
    m_host.answers = {true};
    click("Command2");
    QCOMPARE(entryTexts(form), (QStringList{"[11普通]", "種別ここまで"}));
    click("Command3");
    SettingsDialog &settings = form.settingsDialog();
    QVERIFY(QTest::qWaitForWindowExposed(&settings));
    settings.findChild<QComboBox *>("Combo2")->setCurrentIndex(3);
    QTest::mouseClick(settings.findChild<QPushButton *>("Command2"), Qt::LeftButton);
    QCOMPARE(undo->text(), QStringLiteral("元に戻す(&U): 全体の設定"));
    const SignTable edited = form.document().table();
    QVERIFY(form.document().isModified());

    // Back with Ctrl+Z to the file as opened; the destination steps bring
    // their section back on view.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    list1->setFocus();
    int presses = 0;
    while (undo->isEnabled() && presses < 20) {
        pressOnFocus(Qt::Key_Z, Qt::ControlModifier);
        ++presses;
    }
    QCOMPARE(presses, 7);
    QCOMPARE(form.document().table(), start);
    QVERIFY(!form.document().isModified());
    QCOMPARE(entryTexts(form), (QStringList{"01東京", "[02大阪]", "03京都", "行先ここまで"}));
    saveAndCompare(form, m_host, dir.filePath("undone.madt"), opened);

    // All again with the two redo keys in turn.
    for (int i = 0; i < presses; ++i)
        pressOnFocus(i % 2 ? Qt::Key_Y : Qt::Key_Z,
                     i % 2 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form.document().table(), edited);
    QCOMPARE(entryTexts(form), (QStringList{"[11普通]", "種別ここまで"}));
    form.findChild<QAction *>("Uhozonf")->trigger();
    QCOMPARE(readBytes(dir.filePath("undone.madt")), MadtFile::encode(edited, nullptr));
}

void TestUndoRoad::unsavedWorkAsks_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    for (const char *command : {"開く", "新規作成", "drop"}) {
        QTest::addRow("%s, 保存", command) << command << int(Host::SaveAnswer::Save);
        QTest::addRow("%s, 保存しない", command) << command << int(Host::SaveAnswer::Discard);
        QTest::addRow("%s, キャンセル", command) << command << int(Host::SaveAnswer::Cancel);
    }
}

void TestUndoRoad::unsavedWorkAsks()
{
    QFETCH(QString, command);
    QFETCH(int, answer);

    QTemporaryDir dir;
    const QString own = dir.filePath("own.madt");
    QVERIFY(QFile::copy(opened, own));
    m_host = FakeHost();
    MainWindow form(m_host);
    m_window = &form;
    showActive(form);
    if (QTest::currentTestFailed())
        return;
    openThroughMenu(form, m_host, own, dir);
    click("tsuika");
    const SignTable edited = form.document().table();

    m_host.saveAnswers = {Host::SaveAnswer(answer)};
    // The file that takes its place is a copy too: a save gone wrong must
    // never write into the source tree.
    const QString other = dir.filePath("other.madt");
    QVERIFY(QFile::copy(QStringLiteral(MAKUEDIT_TEST_DATA "/e2e-split.madt"), other));
    if (command == "開く") {
        m_host.choices.push_back(other);
        form.findChild<QAction *>("flopenm")->trigger();
    } else if (command == "新規作成") {
        form.findChild<QAction *>("newda")->trigger();
        if (form.newDocumentDialog().isVisible())
            QTest::mouseClick(form.newDocumentDialog().findChild<QPushButton *>("Command2"), Qt::LeftButton);
    } else {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(other)});
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &drop);
        QVERIFY(drop.isAccepted());
        QTRY_COMPARE(m_host.saveQuestions, 1);
    }
    QCOMPARE(m_host.saveQuestions, 1);
    const bool goesOn = answer != int(Host::SaveAnswer::Cancel);
    QCOMPARE(form.document().table() == edited, !goesOn);
    QCOMPARE(readBytes(own) == readBytes(opened), answer != int(Host::SaveAnswer::Save));
    QVERIFY(form.isVisible());
}

QTEST_MAIN(TestUndoRoad)
#include "tst_undoroad.moc"
