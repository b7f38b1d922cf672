// Reordering and filling a sign in a real window: entries moved with
// Ctrl+Up/Down on the keyboard in both sections and dragged with the mouse
// through the X server's drag and drop, picture files dropped on the list,
// a picture tip shown on the real X server, and the saved file compared
// byte for byte.
#include "host/fakehost.h"
#include "windows/mainwindow.h"
#include "windows/roadsteps.h"

#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

class TestListRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reorderDropSave();
    void mouseDragMoves();

private:
    FakeHost m_host;
    MainWindow *m_window = nullptr;
};

void TestListRoad::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void TestListRoad::reorderDropSave()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MainWindow form(m_host);
    m_window = &form;
    showActive(form);
    if (QTest::currentTestFailed())
        return;

    openThroughMenu(form, m_host, QStringLiteral(MAKUEDIT_TEST_DATA "/keyboard-road.madt"), dir);
    QCOMPARE(entryTexts(*m_window), (QStringList{"[01東京]", "02大阪", "03京都", "行先ここまで"}));

    // 01東京 to the end of the destinations and one place back.
    pressOnFocus(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("List1"));
    pressOnFocus(Qt::Key_Down, Qt::ControlModifier);
    pressOnFocus(Qt::Key_Down, Qt::ControlModifier);
    pressOnFocus(Qt::Key_Down, Qt::ControlModifier); // the marker stays last
    QCOMPARE(entryTexts(*m_window), (QStringList{"02大阪", "03京都", "[01東京]", "行先ここまで"}));
    pressOnFocus(Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(entryTexts(*m_window), (QStringList{"02大阪", "[01東京]", "03京都", "行先ここまで"}));
    // A plain arrow still only moves the highlight.
    pressOnFocus(Qt::Key_Up);
    QCOMPARE(entryTexts(*m_window), (QStringList{"[02大阪]", "01東京", "03京都", "行先ここまで"}));

    // The type section: 10快速 behind 11普通.
    form.findChild<QPushButton *>("Command4")->click();
    QCOMPARE(entryTexts(*m_window), (QStringList{"[10快速]", "11普通", "種別ここまで"}));
    form.findChild<QWidget *>("List1")->setFocus();
    pressOnFocus(Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(entryTexts(*m_window), (QStringList{"11普通", "[10快速]", "種別ここまで"}));

    // Two pictures dropped behind 02大阪, in the order of their names.
    form.findChild<QPushButton *>("Command4")->click();
    QStringList paths;
    for (const char *name : {"05神戸.png", "04奈良.bmp"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        paths.append(file.fileName());
    }
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    QMimeData mime;
    mime.setUrls(urls);
    auto *viewport = form.findChild<QAbstractItemView *>("List1")->viewport();
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    QVERIFY(drop.isAccepted());
    QTRY_COMPARE(entryTexts(*m_window),
                 (QStringList{"[02大阪]", "04奈良", "05神戸", "01東京", "03京都", "行先ここまで"}));
    QVERIFY(m_host.notices.isEmpty());

    // The new entry's picture over the real display.
    m_host.pictureLoader = [](const QString &, const QString &name, QImage *picture) {
        if (name != QStringLiteral("\\04奈良.bmp"))
            return false;
        *picture = QImage(1920, 1080, QImage::Format_RGB32);
        picture->fill(Qt::darkBlue);
        return true;
    };
    auto *list = form.findChild<QAbstractItemView *>("List1");
    const QPoint pos = itemRect(list, 1).center();
    QHelpEvent help(QEvent::ToolTip, pos, viewport->mapToGlobal(pos));
    QCoreApplication::sendEvent(viewport, &help);
    auto *tip = form.findChild<QLabel *>("pictureTip");
    QVERIFY(tip);
    QVERIFY(QTest::qWaitForWindowExposed(tip));
    QTRY_COMPARE(tip->pixmap().size(), QSize(355, 200));

    // The start faces stay 03京都 (now fifth) and 11普通 (now first).
    const QString path = dir.filePath("road.madt");
    m_host.choices.push_back(path);
    form.findChild<QAction *>("hozonf")->trigger();
    QVERIFY(m_host.notices.isEmpty());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QFile expected(MAKUEDIT_TEST_DATA "/list-road-saved.madt");
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), expected.readAll());
}

// A drag with the mouse, through the toolkit's own drag loop: pressed on
// the first entry, released on the lower half of the third.
void TestListRoad::mouseDragMoves()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MainWindow form(m_host);
    m_window = &form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    openThroughMenu(form, m_host, QStringLiteral(MAKUEDIT_TEST_DATA "/keyboard-road.madt"), dir);
    dragEntry(form.findChild<QAbstractItemView *>("List1"), 0, 2);
    QTRY_COMPARE(entryTexts(*m_window), (QStringList{"02大阪", "03京都", "[01東京]", "行先ここまで"}));
}

QTEST_MAIN(TestListRoad)
#include "tst_listroad.moc"
