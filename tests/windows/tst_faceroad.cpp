// A face made on the real X server as a person makes one: the context menu
// of an entry opened with the right button, the text typed, a colour preset
// chosen with the keyboard, 作成 clicked; then saved and compared byte for
// byte, and the picture read back.
#include "faces/facefonts.h"
#include "host/fakehost.h"
#include "windows/facemakerdialog.h"
#include "windows/listview.h"
#include "windows/mainwindow.h"
#include "windows/roadsteps.h"
#include "windows/savedfile.h"

#include <QtTest>

#include <QComboBox>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

class TestFaceRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void makeFaceSaveCompare();
};

void TestFaceRoad::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(FaceFonts::isInstalled(QString::fromLatin1(FaceFonts::preferredFamily)));
}

void TestFaceRoad::makeFaceSaveCompare()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString opened = dir.filePath(QStringLiteral("road.madt"));
    QVERIFY(QFile::copy(QStringLiteral(MAKUEDIT_TEST_DATA "/keyboard-road.madt"), opened));
    FakeHost host;
    MainWindow form(host);
    showActive(form);
    if (QTest::currentTestFailed())
        return;
    openThroughMenu(form, host, opened, dir);
    QCOMPARE(form.document().section(), Section::Destinations);

    // The right button on 02大阪 opens its menu, where 幕画像の作成… is
    // clicked. The menu runs a loop of its own; the click comes from within.
    auto *list = form.findChild<QAbstractItemView *>(QStringLiteral("List1"));
    const QPoint onEntry = itemRect(list, 1).center();
    bool menuSeen = false;
    QTimer poll;
    poll.setInterval(50);
    connect(&poll, &QTimer::timeout, this, [&menuSeen, &poll] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        poll.stop();
        QAction *make = menu->actions().value(0);
        menuSeen = make && make->objectName() == QLatin1String("makum") && make->isEnabled();
        const QPoint on = menu->actionGeometry(make).center();
        QTest::mouseMove(menu, on);
        QTest::mouseClick(menu, Qt::LeftButton, {}, on);
        if (menu->isVisible())
            menu->close(); // never left open, whatever failed
    });
    poll.start();
    // On X11 the menu opens on the press; the test's events are delivered to
    // the widget directly, so the menu request the window system would add
    // to the press is sent along with it.
    QWidget *viewport = list->viewport();
    QTest::mouseMove(viewport, onEntry);
    QTest::mousePress(viewport, Qt::RightButton, {}, onEntry);
    QContextMenuEvent request(QContextMenuEvent::Mouse, onEntry, viewport->mapToGlobal(onEntry));
    QApplication::sendEvent(viewport, &request);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, onEntry);
    QVERIFY(menuSeen);
    QCOMPARE(form.document().selection().first(), 1);

    auto *dialog = form.findChild<FaceMakerDialog *>();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto *text = dialog->findChild<QLineEdit *>(QStringLiteral("mojiT"));
    QCOMPARE(text->text(), QStringLiteral("大阪"));
    QCOMPARE(QApplication::focusWidget(), text);
    // The text is selected when the window opens: typing replaces it.
    // Japanese comes from the input method, committed as a whole.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("新大阪"));
    QApplication::sendEvent(QApplication::focusWidget(), &typed);
    pressOnFocus(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Shin-Osaka"));
    // Alt+C reaches the colours; one down is black on white.
    pressOnFocus(Qt::Key_C, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("iroC"));
    pressOnFocus(Qt::Key_Down);
    QCOMPARE(dialog->faceStyle().background, QColor(255, 255, 255));
    QCOMPARE(dialog->faceText(), (FaceText{QStringLiteral("新大阪"), QStringLiteral("Shin-Osaka")}));
    const QImage preview = dialog->previewPicture();
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("sakusei")), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QVERIFY2(host.notices.isEmpty(), qPrintable(host.notices.join(u'\n')));

    // The picture as previewed, at the size new faces get.
    QImageReader reader(dir.filePath(QStringLiteral("02大阪.bmp")));
    QCOMPARE(reader.size(), QSize(400, 100));
    QCOMPARE(reader.read().convertToFormat(QImage::Format_RGB32), preview.convertToFormat(QImage::Format_RGB32));

    saveAndCompare(form, host, dir.filePath(QStringLiteral("saved.madt")),
                   QStringLiteral(MAKUEDIT_TEST_DATA "/face-road-saved.madt"));
}

QTEST_MAIN(TestFaceRoad)
#include "tst_faceroad.moc"
