/*
 * Qt Test checks for Form1, the sign-data editing window, run against a FakeHost that records
 * questions and quits and supplies queued answers. For each test, init builds a fresh host and
 * form and shows the form, and cleanup deletes both, so no state carries between tests. The tests
 * cover the start state, the file menu, control layout in twips, tab order, the list font, and how
 * list selection drives the name field, the image label and the direction field. They also cover
 * marker rows disabling controls, the view switch and the confirmation on close.
 */
#include "controlcheck.h"
#include "fakehost.h"
#include "form1.h"
#include "newf.h"

#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startState();
    void menu();
    void controls_data();
    void controls();
    void tabOrder();
    void listFont();
    void clickSelectsEntry();
    void markerSelection();
    void directionChooserKeepsHighlight();
    void viewSwitchButton();
    void closeRequestAsksExit();

private:
    // Returns null when no child has that name, so a misspelt name crashes the test at the
    // dereference instead of failing a comparison.
    template <typename T>
    T *find(const char *name) const
    {
        return m_form->findChild<T *>(QLatin1String(name));
    }
    // Clicks the centre of the item's rectangle on the viewport, since QListWidget receives mouse
    // events on its viewport, not on itself.
    void click(int row);

    // Both are owned here, created in init and deleted in cleanup.
    FakeHost *m_host = nullptr;
    Form1 *m_form = nullptr;
};

void TestForm1::init()
{
    m_host = new FakeHost;
    m_form = new Form1(*m_host);
    m_form->show();
    // A failed QVERIFY in init skips the test function that follows, so no test runs on a window
    // that was never exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void TestForm1::cleanup()
{
    // The form is deleted first because it was built on a reference to the host, which must
    // outlive it.
    delete m_form;
    delete m_host;
}

void TestForm1::click(int row)
{
    auto *list = find<QListWidget>("List1");
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

void TestForm1::startState()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("データ編集"));
    QCOMPARE(m_form->objectName(), QStringLiteral("form1"));
    QCOMPARE(m_form->centralWidget()->size(), QSize(343, 239));
    // None of the three title-bar buttons may be present; closing is still reachable through
    // close(), as closeRequestAsksExit shows.
    QVERIFY(!(m_form->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(m_form->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(m_form->windowFlags() & Qt::WindowMaximizeButtonHint));

    auto *list = find<QListWidget>("List1");
    QCOMPARE(caption(list), QStringLiteral("00空白|行先ここまで"));
    QCOMPARE(list->currentRow(), -1);
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(find<QListWidget>("List2")->currentRow(), -1);
    for (const char *name : {"komeH", "jidoS"})
        QVERIFY(find<QLineEdit>(name)->text().isEmpty());
    QVERIFY(find<QLabel>("Label1")->text().isEmpty());
    for (const char *name : {"List2", "komeK", "picS"})
        QVERIFY(m_form->findChild<QWidget *>(name)->isEnabled());
    QCOMPARE(QApplication::focusWidget(), find<QPushButton>("tsuika"));
    QCOMPARE(m_form->state().table, SignTable::startupTable());
    QCOMPARE(m_form->state().sentaku01, 0);
    QCOMPARE(m_form->state().kirikae1, 0);

    // The add command works on view index 0, row 2 of the startup table.
    find<QPushButton>("tsuika")->click();
    // After one add, the last destination index header reads "1" and the table has grown to six
    // rows, with the new marker at row 4.
    QCOMPARE(m_form->state().table.header(SignTable::LastDestinationIndex), QStringLiteral("1"));
    QCOMPARE(m_form->state().table.rowCount(), 6);
    QVERIFY(m_form->state().table.isMarkerRow(4));
}

void TestForm1::menu()
{
    QMenu *flm = m_form->findChild<QMenu *>("flm");
    QVERIFY(flm);
    QCOMPARE(flm->title(), QStringLiteral("ファイル"));
    QCOMPARE(m_form->menuBar()->actions().size(), 1);
    const QList<QAction *> actions = flm->actions();
    const QStringList names{"newda", "flopenm", "Uhozonf", "hozonf", "sofend"};
    const QStringList texts{"新規作成", "開く", "上書き保存", "保存", "終了"};
    QCOMPARE(actions.size(), names.size());
    for (int i = 0; i < actions.size(); ++i) {
        QCOMPARE(actions.at(i)->objectName(), names.at(i));
        QCOMPARE(actions.at(i)->text(), texts.at(i));
        // Only the overwrite-save action (Uhozonf) starts disabled, as there is no file to
        // overwrite yet.
        QCOMPARE(actions.at(i)->isEnabled(), names.at(i) != "Uhozonf");
        QVERIFY(actions.at(i)->shortcut().isEmpty());
    }
}

void TestForm1::controls_data()
{
    addControlColumns();
    // Numbers are x, y, width and height in twips, so the add button (tsuika) sits at 120,120 and
    // is 1215 by 375.
    addControlRow("tsuika", "client", "データ追加", 120, 120, 1215, 375);
    addControlRow("Command2", "client", "削除", 1320, 120, 1335, 375);
    addControlRow("Command1", "client", "位置調整", 2760, 120, 1215, 375);
    addControlRow("Command3", "client", "全体の設定", 3960, 120, 1095, 375);
    addControlRow("Command4", "client", "種別／行先切り替え", 120, 480, 2535, 375);
    addControlRow("jidoS", "client", "", 2760, 600, 1095, 270);
    addControlRow("List2", "client", "設定なし|回送|上り|下り|上下", 2760, 840, 1095, 960);
    addControlRow("List1", "client", "00空白|行先ここまで", 120, 960, 2535, 2055);
    addControlRow("komeH", "client", "", 2760, 1920, 2295, 270);
    addControlRow("komeK", "client", "決定", 2760, 2160, 1215, 375);
    addControlRow("Label1", "client", "", 2760, 2520, 2295, 255);
    addControlRow("picS", "client", "画像", 2760, 2760, 1215, 375);
    addControlRow("Label2", "client", "makuedit  方向幕データ編集  Ver.1.0", 120, 3240, 4935, 255);
}

void TestForm1::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, text);
    QFETCH(QRect, twips);

    // The central widget takes the expected parent name so that checkControl's parent check
    // matches "client".
    m_form->centralWidget()->setObjectName(parent);
    checkControl(m_form, name, parent, text, twips);
}

void TestForm1::tabOrder()
{
    const QStringList expected{"tsuika", "List1", "List2", "komeH", "komeK", "picS"};
    QWidget *widget = find<QPushButton>("tsuika");
    for (const QString &name : expected) {
        QCOMPARE(widget->objectName(), name);
        widget = widget->nextInFocusChain();
        // Labels and hidden widgets stay in the focus chain, so they are skipped to compare only
        // the stops a Tab key reaches.
        while (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(m_form))
            widget = widget->nextInFocusChain();
    }
}

void TestForm1::listFont()
{
    const QFontInfo info(find<QListWidget>("List1")->font());
    // QFontInfo reports the family actually resolved, so substitutes on systems without the first
    // font are accepted too.
    const QStringList accepted{"ＭＳ Ｐゴシック", "IPAPGothic", "IPA Pゴシック"};
    QVERIFY2(accepted.contains(info.family()), qPrintable(info.family()));
    QCOMPARE(find<QListWidget>("List1")->font().pointSizeF(), 14.25);
}

void TestForm1::clickSelectsEntry()
{
    EditorState &state = m_form->state();
    // The direction is set on table row 2 because list row 0 shows that row; clicking it then
    // shows "up" as 上り in jidoS.
    state.table.setItem(SignTable::Direction, 2, "up");
    click(0);
    QCOMPARE(state.sentaku01, 0);
    QCOMPARE(find<QLineEdit>("komeH")->text(), QStringLiteral("00空白"));
    QCOMPARE(find<QLabel>("Label1")->text(), QStringLiteral("\\shiro.BMP"));
    QCOMPARE(find<QLineEdit>("jidoS")->text(), QStringLiteral("上り"));

    // The arrow keys select as a click does.
    QTest::keyClick(find<QListWidget>("List1"), Qt::Key_Down);
    // Down moves to row 1, the end marker, whose name field shows 設定不可 instead of a name.
    QCOMPARE(state.sentaku01, 1);
    QCOMPARE(find<QLineEdit>("komeH")->text(), QStringLiteral("設定不可"));
}

void TestForm1::markerSelection()
{
    // Selecting the marker disables the direction list, the decide button and the image button,
    // but leaves add and delete usable.
    click(1);
    QCOMPARE(find<QLineEdit>("komeH")->text(), QStringLiteral("設定不可"));
    for (const char *name : {"List2", "komeK", "picS"})
        QVERIFY(!m_form->findChild<QWidget *>(name)->isEnabled());
    for (const char *name : {"tsuika", "Command2"})
        QVERIFY(m_form->findChild<QWidget *>(name)->isEnabled());
    click(0);
    for (const char *name : {"List2", "komeK", "picS"})
        QVERIFY(m_form->findChild<QWidget *>(name)->isEnabled());
}

void TestForm1::directionChooserKeepsHighlight()
{
    // The extra add gives a second destination entry, so list row 1 is then an entry, not the
    // marker.
    m_form->findChild<QPushButton *>("tsuika")->click(); // a second destination entry
    click(0);
    auto *list2 = find<QListWidget>("List2");
    // Choosing row 1 writes "out" into table row 2 and shows 回送.
    list2->setCurrentRow(1);
    QCOMPARE(m_form->state().table.item(SignTable::Direction, 2), QStringLiteral("out"));
    QCOMPARE(find<QLineEdit>("jidoS")->text(), QStringLiteral("回送"));
    click(1);
    // The chooser keeps row 1 highlighted while jidoS shows the new entry's own direction "n" as
    // 設定なし.
    QCOMPARE(list2->currentRow(), 1);
    QCOMPARE(find<QLineEdit>("jidoS")->text(), QStringLiteral("設定なし"));
    QCOMPARE(m_form->state().table.item(SignTable::Direction, 3), QStringLiteral("n"));
}

void TestForm1::viewSwitchButton()
{
    auto *list = find<QListWidget>("List1");
    // Command4 toggles kirikae1 between 0 and 1, swaps the list to the other section's captions
    // and selects row 0.
    find<QPushButton>("Command4")->click();
    QCOMPARE(m_form->state().kirikae1, 1);
    QCOMPARE(caption(list), QStringLiteral("00空白|種別ここまで"));
    QCOMPARE(list->currentRow(), 0);
    find<QPushButton>("Command4")->click();
    QCOMPARE(m_form->state().kirikae1, 0);
    QCOMPARE(caption(list), QStringLiteral("00空白|行先ここまで"));

    // With the single template loaded, the switch is refused and kirikae1 stays 0.
    m_form->state().table = SignTable::singleTemplate();
    find<QPushButton>("Command4")->click();
    QCOMPARE(m_form->state().kirikae1, 0);
}

void TestForm1::closeRequestAsksExit()
{
    // Answers are consumed in order: false makes close() return false and keeps the window, with
    // one question asked and no quit.
    m_host->answers = {false};
    QVERIFY(!m_form->close());
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_host->questions.size(), 1);
    QCOMPARE(m_host->questions.first().title, QStringLiteral("終了"));
    QCOMPARE(m_host->questions.first().text, QStringLiteral("終了しますか？保存していないデータは消えます"));
    QCOMPARE(m_host->quitCount, 0);

    // A true answer lets the close through and asks the host to quit once.
    m_host->answers = {true};
    m_form->close();
    QCOMPARE(m_host->quitCount, 1);
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
