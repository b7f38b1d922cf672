#pragma once

#include <QtTest>

#include <QApplication>
#include <QListWidget>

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
    QStringList texts;
    const auto *list = window.findChild<QListWidget *>(QStringLiteral("List1"));
    for (int i = 0; i < list->count(); ++i) {
        const QString text = list->item(i)->text();
        texts.append(list->item(i)->isSelected() ? "[" + text + "]" : text);
    }
    return texts;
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
