#pragma once

#include "host/fakehost.h"

#include <QtTest>

#include <QAction>
#include <QWidget>

// Saves the document through the menu item 保存 under path and compares the
// file with a fixture, byte for byte.
inline void saveAndCompare(QWidget &window, FakeHost &host, const QString &path, const QString &fixture)
{
    host.choices.push_back(path);
    window.findChild<QAction *>("hozonf")->trigger();
    QVERIFY2(host.notices.isEmpty(), qPrintable(host.notices.join('\n')));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QFile expected(fixture);
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), expected.readAll());
}
