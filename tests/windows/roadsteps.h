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
