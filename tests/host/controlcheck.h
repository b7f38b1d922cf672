#pragma once

#include <QtTest>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// What a control shows as its caption: a button's or label's text, a frame's
// title, a text field's text, a list's items joined by "|".
inline QString caption(QWidget *widget)
{
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *frame = qobject_cast<QGroupBox *>(widget))
        return frame->title();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *list = qobject_cast<QAbstractItemView *>(widget)) {
        QStringList items;
        for (int i = 0; i < list->model()->rowCount(); ++i)
            items.append(list->model()->index(i, 0).data().toString());
        return items.join(u'|');
    }
    return QString();
}

// The columns and rows of a window's layout table, positions in twips.
inline void addControlColumns()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("twips");
}

inline void addControlRow(const char *name, const char *parent, const char *text, int left, int top, int width,
                          int height)
{
    QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << QString::fromUtf8(text)
                        << QRect(left, top, width, height);
}

// Checks one row of a window's layout table.
inline void checkControl(QWidget *window, const QString &name, const QString &parent, const QString &text,
                         const QRect &twips)
{
    auto *widget = window->findChild<QWidget *>(name);
    QVERIFY2(widget, qPrintable(name));
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    const QRect pixels(qRound(twips.x() / 15.0), qRound(twips.y() / 15.0), qRound(twips.width() / 15.0),
                       qRound(twips.height() / 15.0));
    QCOMPARE(widget->geometry(), pixels);
    QCOMPARE(caption(widget), text);
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QVERIFY(!button->isDefault() && !button->autoDefault());
        QVERIFY(button->shortcut().isEmpty());
    }
}
