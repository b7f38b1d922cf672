#include "editor/document.h"
#include "editor/tables.h"
#include "host/fakehost.h"
#include "windows/findreplacedialog.h"
#include "windows/mainwindow.h"

#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

// 検索と置換 in the main window: opened from 編集 or Ctrl+F with the text
// to find ready to be typed over, a name being typed settled before the
// list is changed, F3 from the list, Esc closing it.
class TestFindReplace : public QObject
{
    Q_OBJECT

    // Typed key by key; QTest's own helper knows Latin keys only.
    static void type(QWidget *field, const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    static QString name(MainWindow &main, int position)
    {
        return main.document().table().row(main.document().rowOf(position)).name;
    }

private slots:
    void road()
    {
        FakeHost host;
        MainWindow main(host);
        SignTable table = makeTable(false, 0, 3);
        table.setRowField(table.shownRows(Section::Destinations).first, &SignRow::name, QStringLiteral("01東京駅"));
        table.setRowField(table.shownRows(Section::Destinations).first + 2, &SignRow::name, QStringLiteral("03新宿駅"));
        main.document().replace(table, Section::Destinations, QStringLiteral("/data/k.madt"), QStringLiteral("/data"),
                                {});
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        // A name typed and not stored yet, on the second face.
        main.document().select(EntrySelection::one(1));
        auto *nameField = main.findChild<QLineEdit *>(QStringLiteral("komeH"));
        nameField->setFocus();
        nameField->selectAll();
        type(nameField, QStringLiteral("02品川駅"));

        auto *item = main.findChild<QAction *>(QStringLiteral("kensakum"));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("検索と置換(&F)…"));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
        item->trigger();
        FindReplaceDialog *dialog = main.findReplaceDialog();
        QVERIFY(dialog && dialog->isVisible() && !dialog->isModal());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("検索と置換"));
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *find = dialog->findChild<QLineEdit *>(QStringLiteral("kensakuT"));
        QTRY_COMPARE(QApplication::focusWidget(), find);
        type(find, QStringLiteral("駅"));
        dialog->findChild<QLineEdit *>(QStringLiteral("chikanT"))->setText(QStringLiteral("站"));
        dialog->findChild<QPushButton *>(QStringLiteral("subechikanB"))->click();

        // The typed name was stored first, as its own step, then replaced.
        QCOMPARE(name(main, 0), QStringLiteral("01東京站"));
        QCOMPARE(name(main, 1), QStringLiteral("02品川站"));
        QCOMPARE(name(main, 2), QStringLiteral("03新宿站"));
        QCOMPARE(main.document().history().undoText(), QStringLiteral("置換"));
        main.document().history().undo();
        QCOMPARE(name(main, 1), QStringLiteral("02品川駅"));
        QVERIFY(host.notices.isEmpty());

        // F3 in the main window finds the next match from the list.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        main.document().select(EntrySelection::one(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        QCOMPARE(main.document().selection(), EntrySelection::one(2));

        // Opened again, what was typed is selected, to be typed over.
        item->trigger();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(find->selectedText(), QStringLiteral("駅"));
    }
};

QTEST_MAIN(TestFindReplace)
#include "tst_findreplace.moc"
