// A whole editing session through the windows: a new split document, entries
// added, renamed, given directions and pictures, saved, compared byte for
// byte with what the display program expects, and opened again.
#include "host/fakehost.h"
#include "windows/listview.h"
#include "windows/mainwindow.h"
#include "windows/newdocumentdialog.h"
#include "windows/savedfile.h"

#include <QtTest>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

// Drives one MainWindow through clicks and menu actions; the FakeHost answers file choosers and
// questions in the order they were queued.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void newEditSaveReopen();

private:
    // Looks widgets up by object name under m_window. newEditSaveReopen must set m_window before
    // any helper runs.
    template<typename T>
    T *find(const char *name) const
    {
        return m_window->findChild<T *>(QLatin1String(name));
    }
    void press(const char *name) { find<QPushButton>(name)->click(); }
    void clickEntry(int row);
    void edit(int row, const QString &name, int direction, const QString &picture);
    QStringList entries() const;

    FakeHost m_host;
    MainWindow *m_window = nullptr;
};

void TestEndToEnd::clickEntry(int row)
{
    auto *list = find<QAbstractItemView>("List1");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemRect(list, row).center());
}

// Renames the entry through komeH and komeK and clicks item direction of List2. For a non-empty
// picture it queues the path for the chooser and a yes for the question picS asks.
void TestEndToEnd::edit(int row, const QString &name, int direction, const QString &picture)
{
    clickEntry(row);
    auto *komeH = find<QLineEdit>("komeH");
    komeH->selectAll();
    komeH->insert(name); // as typed; keyClicks knows no Japanese
    press("komeK");
    auto *list2 = find<QListWidget>("List2");
    QTest::mouseClick(list2->viewport(), Qt::LeftButton, {}, list2->visualItemRect(list2->item(direction)).center());
    if (!picture.isEmpty()) {
        m_host.choices.push_back(picture);
        m_host.answers.push_back(true); // not there: recorded all the same
        press("picS");
    }
}

QStringList TestEndToEnd::entries() const
{
    QStringList texts;
    auto *list = find<QAbstractItemView>("List1");
    for (int i = 0; i < itemCount(list); ++i)
        texts.append(itemText(list, i));
    return texts;
}

void TestEndToEnd::newEditSaveReopen()
{
    QTemporaryDir dir;
    MainWindow form(m_host);
    m_window = &form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // Command2 of the new-document dialog gives the document whose second section Command4 shows
    // below.
    form.findChild<QAction *>("newda")->trigger();
    form.newDocumentDialog().findChild<QPushButton *>("Command2")->click();

    edit(0, "01東京", 2, "/pictures/tokyo.bmp");
    // tsuika adds a 00空白 entry after the selected one, ahead of the section's end marker.
    press("tsuika");
    QCOMPARE(entries(), (QStringList{"01東京", "00空白", "行先ここまで"}));
    edit(1, "02大阪", 3, "/other/osaka.png");

    press("Command4");
    QCOMPARE(entries(), (QStringList{"00空白", "種別ここまで"}));
    edit(0, "10快速", 4, "/pictures/kaisoku.bmp");
    press("tsuika");
    edit(1, "11普通", 1, QString());

    const QString path = dir.filePath("e2e.madt");
    saveAndCompare(form, m_host, path, MAKUEDIT_TEST_DATA "/e2e-split.madt");
    // Stops if the saved file differs, since reopening a wrong file would only pile up more
    // failures.
    if (QTest::currentTestFailed())
        return;

    // Command1 first replaces the document with a one-part document, so the checks below can pass
    // only if the opened file brings both sections back.
    form.findChild<QAction *>("newda")->trigger();
    form.newDocumentDialog().findChild<QPushButton *>("Command1")->click();
    QCOMPARE(entries(), (QStringList{"00空白", "行先ここまで"}));

    m_host.choices.push_back(path);
    form.findChild<QAction *>("flopenm")->trigger();
    // Opening selects the first entry, so komeH and jidoS show 01東京 and the direction that was set
    // for it.
    QCOMPARE(entries(), (QStringList{"01東京", "02大阪", "行先ここまで"}));
    QCOMPARE(find<QLineEdit>("komeH")->text(), QStringLiteral("01東京"));
    QCOMPARE(find<QLineEdit>("jidoS")->text(), QStringLiteral("上り"));
    press("Command4");
    QCOMPARE(entries(), (QStringList{"10快速", "11普通", "種別ここまで"}));
    clickEntry(1);
    QCOMPARE(find<QLineEdit>("jidoS")->text(), QStringLiteral("回送"));
    QVERIFY(m_host.notices.isEmpty());
}

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
