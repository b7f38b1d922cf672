#pragma once

#include "host/fakehost.h"

#include <QtTest>

#include <QAction>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QApplication>

#include "windows/listview.h"

// Steps the roads on the real X server share.

// Presses key on the widget that has the focus, as the keyboard does.
inline void pressOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *widget = QApplication::focusWidget();
    QVERIFY(widget);
    QTest::keyClick(widget, key, modifiers);
}

// The texts of the entry list, the highlighted one in brackets.
inline QStringList entryTexts(const QWidget &window)
{
    return itemTexts(window.findChild<QAbstractItemView *>(QStringLiteral("List1")));
}

// Drags the entry at row of List1 with the mouse, through the toolkit's own
// drag loop, and lets it go on the lower half of the entry at onto.
inline void dragEntry(QAbstractItemView *list1, int row, int onto)
{
    QWidget *viewport = list1->viewport();
    const QPoint from = itemRect(list1, row).center();
    const QRect target = itemRect(list1, onto);
    const QPoint to(target.center().x(), target.bottom() - 1);
    // The drag loop runs inside the move that starts it; the rest of the
    // gesture comes from within it.
    QTimer::singleShot(50, viewport, [viewport, to] { QTest::mouseMove(viewport, to - QPoint(0, 3)); });
    QTimer::singleShot(100, viewport, [viewport, to] { QTest::mouseMove(viewport, to); });
    QTimer::singleShot(150, viewport, [viewport, to] { QTest::mouseRelease(viewport, Qt::LeftButton, {}, to); });
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, from + QPoint(0, QApplication::startDragDistance() + 2));
}

// Opens a copy of path in dir through the menu item 開く, the chooser
// answered with it: whatever the road does, a fixture of the source tree is
// never written. A path already in dir is opened as it is.
inline void openThroughMenu(QWidget &window, FakeHost &host, const QString &path, const QTemporaryDir &dir)
{
    QString working = path;
    if (QFileInfo(path).absolutePath() != QFileInfo(dir.path()).absoluteFilePath()) {
        working = dir.filePath(QFileInfo(path).fileName());
        QVERIFY(QFile::copy(path, working));
    }
    host.choices.push_back(working);
    window.findChild<QAction *>(QStringLiteral("flopenm"))->trigger();
}

// Shows the window and makes it the active one: with no window manager on
// the test display, nothing activates a new window unasked.
inline void showActive(QWidget &window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}
