#include "editor/tables.h"
#include "host/controlcheck.h"
#include "host/fakehost.h"
#include "settings/settingsdialog.h"
#include "settings/signpositionwindow.h"
#include "windows/listview.h"
#include "windows/mainwindow.h"
#include "windows/newdocumentdialog.h"

#include <QtTest>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startState();
    void clipboardAskedOnceShown();
    void menu();
    void controls_data();
    void controls();
    void growth_data();
    void growth();
    void tabOrder();
    void listFont();
    void clickSelectsEntry();
    void markerSelection();
    void directionChooserShowsEntryCode();
    void focusAloneEditsNothing_data();
    void focusAloneEditsNothing();
    void highlightStaysOnEntryInUse_data();
    void highlightStaysOnEntryInUse();
    void settingsWindowsHandBack_data();
    void settingsWindowsHandBack();
    void viewSwitchButton();
    void closeRequestAsksExit();
    void undoAndRedoKeys_data();
    void undoAndRedoKeys();
    void nameFieldKeepsItsOwnUndo();
    void typedNameSurvivesOtherEdits();
    void fileKeys_data();
    void fileKeys();
    void enterInNameFieldCommits();
    void listsShowTheFocus_data();
    void listsShowTheFocus();
    void settingsWindowsAreOneStep_data();
    void settingsWindowsAreOneStep();
    void typedNameCommittedBeforeLeaving_data();
    void typedNameCommittedBeforeLeaving();
    void typedNameStaysOnItsEntry();
    void titleNamesFileAndChanges();
    void entryButtonsOnlyWhereTheyAct();
    void longPictureNameShowsItsEnd();
    void addedFaceIsNamedByTyping();
    void undoTakesBackTypedName();

private:
    template<typename T>
    T *find(const char *name) const
    {
        return m_window->findChild<T *>(QLatin1String(name));
    }
    void click(int row);
    // A left click on List1 with the given keys held; row -1 clicks the
    // empty area below the items.
    void clickList1(int row, Qt::KeyboardModifiers modifiers);

    FakeHost *m_host = nullptr;
    MainWindow *m_window = nullptr;
};

void TestMainWindow::init()
{
    m_host = new FakeHost;
    m_window = new MainWindow(*m_host);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestMainWindow::cleanup()
{
    delete m_window;
    delete m_host;
}

// Text another program copied before the editor started pastes at once; the
// clipboard, whose question loads every picture reader, is asked once the
// window has been painted, not while it is being made.
void TestMainWindow::clipboardAskedOnceShown()
{
    FakeHost host;
    host.putTextOnClipboard(QStringLiteral("05神戸\t\t上り\n"));
    MainWindow window(host);
    auto *paste = window.findChild<QAction *>("harim");
    QVERIFY(!paste->isEnabled());
    window.show();
    QTRY_VERIFY(paste->isEnabled());
}

void TestMainWindow::click(int row)
{
    auto *list = find<QAbstractItemView>("List1");
    const QRect rect = itemRect(list, row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

void TestMainWindow::clickList1(int row, Qt::KeyboardModifiers modifiers)
{
    auto *list = find<QAbstractItemView>("List1");
    QPoint point;
    if (row >= 0) {
        point = itemRect(list, row).center();
    } else {
        const QRect last = itemRect(list, itemCount(list) - 1);
        point = QPoint(last.center().x(), last.bottom() + last.height());
        QVERIFY(point.y() < list->viewport()->height());
        QVERIFY(!list->indexAt(point).isValid());
    }
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, point);
}

void TestMainWindow::startState()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("無題 - データ編集"));
    QCOMPARE(m_window->objectName(), QStringLiteral("form1"));
    QCOMPARE(m_window->centralWidget()->size(), QSize(343, 239));
    QVERIFY(!(m_window->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(m_window->windowFlags() & Qt::WindowMinimizeButtonHint));
    // It may be maximised; minimised, it could be lost behind the others.
    QVERIFY(m_window->windowFlags() & Qt::WindowMaximizeButtonHint);

    // The first entry is highlighted and shown, so that the commands act on
    // an entry the user sees.
    auto *list = find<QAbstractItemView>("List1");
    QCOMPARE(caption(list), QStringLiteral("00空白|行先ここまで"));
    QCOMPARE(currentRow(list), 0);
    QCOMPARE(selectedRows(list), QList<int>{0});
    QCOMPARE(find<QListWidget>("List2")->currentRow(), 0);
    QCOMPARE(find<QLineEdit>("komeH")->text(), QStringLiteral("00空白"));
    QCOMPARE(find<QLineEdit>("jidoS")->text(), QStringLiteral("設定なし"));
    QCOMPARE(find<QLabel>("Label1")->text(), QStringLiteral("\\shiro.BMP"));
    for (const char *name : {"List2", "komeK", "picS"})
        QVERIFY(m_window->findChild<QWidget *>(name)->isEnabled());
    QCOMPARE(QApplication::focusWidget(), find<QPushButton>("tsuika"));
    QCOMPARE(m_window->document().table(), SignTable::startupTable());
    QCOMPARE(m_window->document().selection(), EntrySelection::one(0));
    QCOMPARE(m_window->document().section(), Section::Destinations);

    // 決定 right after start keeps the name on view.
    find<QPushButton>("komeK")->click();
    QCOMPARE(m_window->document().table(), SignTable::startupTable());
    // The add command works on view index 0, row 2 of the startup table.
    find<QPushButton>("tsuika")->click();
    QCOMPARE(m_window->document().table().header(SignTable::LastDestinationIndex), QStringLiteral("1"));
    QCOMPARE(m_window->document().table().rowCount(), 6);
    QVERIFY(m_window->document().table().isMarkerRow(4));
}

void TestMainWindow::menu()
{
    QMenu *flm = m_window->findChild<QMenu *>("flm");
    QVERIFY(flm);
    QCOMPARE(flm->title(), QStringLiteral("ファイル(&F)"));
    QCOMPARE(m_window->menuBar()->actions().size(), 2);
    const QList<QAction *> actions = flm->actions();
    const QStringList names{"newda", "flopenm", "Uhozonf", "hozonf", "sofend"};
    const QStringList texts{"新規作成(&N)", "開く(&O)", "上書き保存(&S)", "保存(&A)", "終了(&X)"};
    const QStringList keys{"Ctrl+N", "Ctrl+O", "Ctrl+S", "Ctrl+Shift+S", "Ctrl+Q"};
    QCOMPARE(actions.size(), names.size());
    for (int i = 0; i < actions.size(); ++i) {
        QCOMPARE(actions.at(i)->objectName(), names.at(i));
        QCOMPARE(actions.at(i)->text(), texts.at(i));
        QCOMPARE(actions.at(i)->isEnabled(), names.at(i) != "Uhozonf");
        QCOMPARE(actions.at(i)->shortcut().toString(QKeySequence::PortableText), keys.at(i));
    }
    // 編集 follows ファイル, with nothing to undo or redo at first, then the
    // block of entries (nothing to paste yet), then the faces drawn by the
    // editor, then the sign as it is shown and its film written, then
    // find and replace.
    QMenu *edm = m_window->findChild<QMenu *>("edm");
    QCOMPARE(m_window->menuBar()->actions().at(1), edm->menuAction());
    QCOMPARE(edm->title(), QStringLiteral("編集(&E)"));
    const QList<QAction *> edits = edm->actions();
    const QStringList editNames{"undom", "redom",    "",          "kirim",      "copym",   "harim",
                                "",      "subem",    "",          "makum",      "matomem", "romajim",
                                "",      "kakuninm", "kakidasim", "kiridashim", "",        "kensakum"};
    const QStringList editTexts{"元に戻す(&U)",
                                "やり直し(&R)",
                                "",
                                "切り取り(&T)",
                                "コピー(&C)",
                                "貼り付け(&P)",
                                "",
                                "すべて選択(&A)",
                                "",
                                "幕画像の作成(&M)…",
                                "画像のない幕をまとめて作成(&B)",
                                "ローマ字を付ける(&L)",
                                "",
                                "表示の確認(&V)…",
                                "幕の書き出し(&W)…",
                                "幕の切り出し(&K)…",
                                "",
                                "検索と置換(&F)…"};
    const QStringList editKeys{"Ctrl+Z", "Ctrl+Y, Ctrl+Shift+Z",
                               "",       "Ctrl+X",
                               "Ctrl+C", "Ctrl+V",
                               "",       "Ctrl+A",
                               "",       "",
                               "",       "",
                               "",       "F5",
                               "",       "",
                               "",       "Ctrl+F"};
    // 切り取り on the section's only entry would leave it empty.
    const QString editEnabled = QStringLiteral("00-010-1-111-111-1");
    QCOMPARE(edits.size(), editNames.size());
    for (int i = 0; i < edits.size(); ++i) {
        QCOMPARE(edits.at(i)->objectName(), editNames.at(i));
        QCOMPARE(edits.at(i)->text(), editTexts.at(i));
        QCOMPARE(edits.at(i)->isSeparator(), editNames.at(i).isEmpty());
        if (!edits.at(i)->isSeparator())
            QCOMPARE(edits.at(i)->isEnabled(), editEnabled.at(i) == u'1');
    }
    for (int i = 0; i < edits.size(); ++i) {
        const QStringList keys = [&] {
            QStringList bound;
            for (const QKeySequence &key : edits.at(i)->shortcuts())
                bound.append(key.toString(QKeySequence::PortableText));
            return bound;
        }();
        QCOMPARE(keys.join(", "), editKeys.at(i));
    }
}

void TestMainWindow::controls_data()
{
    // The entry panel lies over the whole client area (see controls()):
    // its controls stand where the window's layout puts them.
    addControlColumns();
    addControlRow("tsuika", "entryPanel", "データ追加", 120, 120, 1215, 375);
    addControlRow("Command2", "entryPanel", "削除", 1320, 120, 1335, 375);
    addControlRow("Command1", "client", "位置調整", 2760, 120, 1215, 375);
    addControlRow("Command3", "client", "全体の設定", 3960, 120, 1095, 375);
    addControlRow("Command4", "entryPanel", "種別／行先切り替え", 120, 480, 2535, 375);
    addControlRow("jidoS", "entryPanel", "設定なし", 2760, 600, 1095, 270);
    addControlRow("List2", "entryPanel", "設定なし|回送|上り|下り|上下", 2760, 840, 1095, 960);
    addControlRow("List1", "entryPanel", "00空白|行先ここまで", 120, 960, 2535, 2055);
    addControlRow("komeH", "entryPanel", "00空白", 2760, 1920, 2295, 270);
    addControlRow("komeK", "entryPanel", "決定", 2760, 2160, 1215, 375);
    addControlRow("Label1", "entryPanel", "\\shiro.BMP", 2760, 2520, 2295, 255);
    addControlRow("picS", "entryPanel", "画像", 2760, 2760, 1215, 375);
    addControlRow("Label2", "client", "makuedit  方向幕データ編集  Ver.1.0", 120, 3240, 4935, 255);
}

void TestMainWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, text);
    QFETCH(QRect, twips);

    m_window->centralWidget()->setObjectName("client");
    auto *panel = m_window->findChild<QWidget *>("entryPanel");
    QVERIFY(panel);
    QCOMPARE(panel->parentWidget(), m_window->centralWidget());
    QCOMPARE(panel->geometry(), m_window->centralWidget()->rect());
    checkControl(m_window, name, parent, text, twips);
}

void TestMainWindow::growth_data()
{
    QTest::addColumn<QSize>("asked"); // the client area asked for, beyond the opening size
    QTest::addColumn<QSize>("grown"); // what it grew by
    QTest::addColumn<bool>("scrolls"); // List1 scrolls sideways to show its longest name

    QTest::newRow("opening size") << QSize(0, 0) << QSize(0, 0) << true;
    QTest::newRow("wider") << QSize(300, 0) << QSize(300, 0) << false;
    QTest::newRow("taller") << QSize(0, 250) << QSize(0, 250) << true;
    QTest::newRow("wider and taller") << QSize(577, 400) << QSize(577, 400) << false;
    QTest::newRow("maximised") << QSize(-1, -1) << QSize(-1, -1) << false;
    QTest::newRow("smaller than the opening size") << QSize(-100, -60) << QSize(0, 0) << true;
    QTest::newRow("narrower, taller") << QSize(-100, 60) << QSize(0, 60) << true;
}

// The window opens at the size it is laid out for and may be made larger,
// never smaller: the list takes all the room, the controls right of it keep
// their size beside it, the notice stays along the bottom.
void TestMainWindow::growth()
{
    QFETCH(QSize, asked);
    QFETCH(QSize, grown);
    QFETCH(bool, scrolls);

    // A name half as wide again as the list at the opening size.
    auto *list = find<QAbstractItemView>("List1");
    QString name = QStringLiteral("01");
    while (list->fontMetrics().horizontalAdvance(name) < list->viewport()->width() * 3 / 2)
        name += QStringLiteral("東");
    SignTable table = SignTable::startupTable();
    table.setRowField(2, &SignRow::name, name);
    m_window->document().replace(table, Section::Destinations, QString(), QString(), QByteArray());

    QWidget *client = m_window->centralWidget();
    const QSize opening(343, 239);
    QCOMPARE(client->size(), opening);
    if (asked == QSize(-1, -1)) {
        m_window->showMaximized();
        QTRY_VERIFY(client->width() > opening.width() + 100 && client->height() > opening.height() + 100);
        grown = client->size() - opening;
    } else {
        m_window->resize(m_window->size() + asked);
        QTRY_COMPARE(client->size(), opening + grown);
    }
    QCOMPARE(m_window->minimumSize(), m_window->size() - client->size() + opening);

    const int dx = grown.width();
    const int dy = grown.height();
    auto placed = [](int left, int top, int width, int height) {
        return QRect(qRound(left / 15.0), qRound(top / 15.0), qRound(width / 15.0), qRound(height / 15.0));
    };
    // The panel covers the client area: its controls' places are the
    // window's.
    QCOMPARE(find<QWidget>("entryPanel")->geometry(), client->rect());
    const QList<std::pair<const char *, QRect>> places{
        {"tsuika", placed(120, 120, 1215, 375)},
        {"Command2", placed(1320, 120, 1335, 375)},
        {"Command4", placed(120, 480, 2535, 375)},
        {"List1", placed(120, 960, 2535, 2055).adjusted(0, 0, dx, dy)},
        {"Command1", placed(2760, 120, 1215, 375).translated(dx, 0)},
        {"Command3", placed(3960, 120, 1095, 375).translated(dx, 0)},
        {"jidoS", placed(2760, 600, 1095, 270).translated(dx, 0)},
        {"List2", placed(2760, 840, 1095, 960).translated(dx, 0)},
        {"komeH", placed(2760, 1920, 2295, 270).translated(dx, 0)},
        {"komeK", placed(2760, 2160, 1215, 375).translated(dx, 0)},
        {"Label1", placed(2760, 2520, 2295, 255).translated(dx, 0)},
        {"picS", placed(2760, 2760, 1215, 375).translated(dx, 0)},
        {"Label2", placed(120, 3240, 4935, 255).adjusted(0, dy, dx, dy)},
    };
    for (const auto &[control, rect] : places)
        QCOMPARE(find<QWidget>(control)->geometry(), rect);

    QTRY_COMPARE(static_cast<QAbstractScrollArea *>(list)->horizontalScrollBar()->isVisible(), scrolls);
}

void TestMainWindow::tabOrder()
{
    // The read-only jidoS is passed by.
    const QStringList expected{"tsuika",   "List1",    "List2",    "komeH",    "komeK", "picS",
                               "Command2", "Command1", "Command3", "Command4", "tsuika"};
    QWidget *widget = find<QPushButton>("tsuika");
    for (const QString &name : expected) {
        QCOMPARE(widget->objectName(), name);
        widget = widget->nextInFocusChain();
        while (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(m_window))
            widget = widget->nextInFocusChain();
    }
}

void TestMainWindow::listFont()
{
    const QFontInfo info(find<QAbstractItemView>("List1")->font());
    const QStringList accepted{"ＭＳ Ｐゴシック", "IPAPGothic", "IPA Pゴシック"};
    QVERIFY2(accepted.contains(info.family()), qPrintable(info.family()));
    QCOMPARE(find<QAbstractItemView>("List1")->font().pointSizeF(), 14.25);
}

void TestMainWindow::clickSelectsEntry()
{
    SignTable table = SignTable::startupTable();
    table.setRowField(2, &SignRow::direction, "up");
    m_window->document().replace(table, Section::Destinations, QString(), QString(), QByteArray());
    click(1);
    click(0);
    QCOMPARE(m_window->document().selection(), EntrySelection::one(0));
    QCOMPARE(find<QLineEdit>("komeH")->text(), QStringLiteral("00空白"));
    QCOMPARE(find<QLabel>("Label1")->text(), QStringLiteral("\\shiro.BMP"));
    QCOMPARE(find<QLineEdit>("jidoS")->text(), QStringLiteral("上り"));

    // The arrow keys select as a click does.
    QTest::keyClick(find<QAbstractItemView>("List1"), Qt::Key_Down);
    QCOMPARE(m_window->document().selection(), EntrySelection::one(1));
    QCOMPARE(find<QLineEdit>("komeH")->text(), QStringLiteral("設定不可"));
}

void TestMainWindow::markerSelection()
{
    click(1);
    QCOMPARE(find<QLineEdit>("komeH")->text(), QStringLiteral("設定不可"));
    for (const char *name : {"List2", "komeK", "picS"})
        QVERIFY(!m_window->findChild<QWidget *>(name)->isEnabled());
    // Nothing to add behind or delete on an end marker.
    for (const char *name : {"tsuika", "Command2"})
        QVERIFY(!m_window->findChild<QWidget *>(name)->isEnabled());
    click(0);
    for (const char *name : {"List2", "komeK", "picS"})
        QVERIFY(m_window->findChild<QWidget *>(name)->isEnabled());
}

// The chooser highlights the selected entry's own code, and a click on any
// of its items, the highlighted one included, sets that direction.
void TestMainWindow::directionChooserShowsEntryCode()
{
    // Three destination entries, the third with a code of its own.
    SignTable table = SignTable::startupTable();
    table.insertEntries(Section::Destinations, 1, {SignRow::newEntry(), SignRow::newEntry()});
    table.setRowField(4, &SignRow::direction, "sideways");
    m_window->document().replace(table, Section::Destinations, QString(), QString(), QByteArray());
    const Document &state = m_window->document();
    click(0);
    auto *list2 = find<QListWidget>("List2");
    list2->setCurrentRow(1);
    QCOMPARE(state.table().row(2).direction, QStringLiteral("out"));
    QCOMPARE(find<QLineEdit>("jidoS")->text(), QStringLiteral("回送"));
    click(1);
    QCOMPARE(list2->currentRow(), 0);
    QCOMPARE(list2->selectedItems(), QList<QListWidgetItem *>{list2->item(0)});
    QCOMPARE(find<QLineEdit>("jidoS")->text(), QStringLiteral("設定なし"));
    QCOMPARE(state.table().row(3).direction, QStringLiteral("n"));
    click(0);
    QCOMPARE(list2->currentRow(), 1);

    // An unknown code: no item highlighted, the code itself in the field.
    click(2);
    QVERIFY(list2->selectedItems().isEmpty());
    QCOMPARE(find<QLineEdit>("jidoS")->text(), QStringLiteral("sideways"));
    QCOMPARE(state.table().row(4).direction, QStringLiteral("sideways"));
    // A click on an item sets its code.
    QTest::mouseClick(list2->viewport(), Qt::LeftButton, {}, list2->visualItemRect(list2->item(0)).center());
    QCOMPARE(state.table().row(4).direction, QStringLiteral("n"));
    QCOMPARE(list2->currentRow(), 0);

    // A click on the highlighted item sets the code it shows, which the
    // entry has already: nothing is recorded.
    click(1);
    QCOMPARE(list2->currentRow(), 0);
    const int steps = m_window->document().history().count();
    QTest::mouseClick(list2->viewport(), Qt::LeftButton, {}, list2->visualItemRect(list2->item(0)).center());
    QCOMPARE(state.table().row(3).direction, QStringLiteral("n"));
    QCOMPARE(m_window->document().history().count(), steps);
}

void TestMainWindow::focusAloneEditsNothing_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("direction"); // of the entry shown

    QTest::newRow("Tab from tsuika into List1") << "tsuika" << false << 1 << "List1"
                                                << "up";
    QTest::newRow("Tab from tsuika through List1 into List2") << "tsuika" << false << 2 << "List2"
                                                              << "up";
    QTest::newRow("Shift+Tab from komeH into List2") << "komeH" << true << 1 << "List2"
                                                     << "up";
    QTest::newRow("Shift+Tab from komeH through List2 into List1") << "komeH" << true << 2 << "List1"
                                                                   << "up";
    // With an unknown code nothing is highlighted in List2.
    QTest::newRow("Tab into List2 with nothing highlighted") << "tsuika" << false << 2 << "List2"
                                                             << "sideways";
    QTest::newRow("Shift+Tab into List2 with nothing highlighted") << "komeH" << true << 1 << "List2"
                                                                   << "sideways";
}

// The focus reaching a list must neither select an entry nor set a
// direction; with nothing highlighted, the first arrow press then
// highlights the first item.
void TestMainWindow::focusAloneEditsNothing()
{
    QFETCH(QString, from);
    QFETCH(bool, backwards);
    QFETCH(int, presses);
    QFETCH(QString, to);
    QFETCH(QString, direction);

    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // The table's first destination entry has a direction that "n" would
    // overwrite.
    SignTable table = SignTable::startupTable();
    table.setRowField(2, &SignRow::direction, direction);
    m_window->document().replace(table, Section::Destinations, QString(), QString(), QByteArray());
    const int code = direction == "up" ? 2 : -1;
    const QString shown = direction == "up" ? QStringLiteral("上り") : direction;
    const SignTable before = m_window->document().table();
    m_window->findChild<QWidget *>(from)->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    auto *list = qobject_cast<QAbstractItemView *>(QApplication::focusWidget());
    QVERIFY(list);
    QCOMPARE(list->objectName(), to);

    QCOMPARE(m_window->document().table(), before);
    QCOMPARE(find<QLineEdit>("komeH")->text(), QStringLiteral("00空白"));
    QCOMPARE(find<QLineEdit>("jidoS")->text(), shown);
    QCOMPARE(currentRow(find<QAbstractItemView>("List1")), 0);
    QCOMPARE(find<QListWidget>("List2")->currentRow(), code);
    QCOMPARE(find<QListWidget>("List2")->selectedItems().size(), code < 0 ? 0 : 1);

    QTest::keyClick(list, Qt::Key_Down);
    if (to == "List1") {
        QCOMPARE(currentRow(list), 1);
        QCOMPARE(find<QLineEdit>("komeH")->text(), QStringLiteral("設定不可"));
    } else if (code < 0) {
        QCOMPARE(currentRow(list), 0);
        QCOMPARE(m_window->document().table().row(2).direction, QStringLiteral("n"));
        QCOMPARE(find<QLineEdit>("jidoS")->text(), QStringLiteral("設定なし"));
    } else {
        QCOMPARE(currentRow(list), 3);
        QCOMPARE(m_window->document().table().row(2).direction, QStringLiteral("down"));
    }
}

void TestMainWindow::highlightStaysOnEntryInUse_data()
{
    QTest::addColumn<int>("clickedRow");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("click below the items") << -1 << Qt::KeyboardModifiers();
    QTest::newRow("Ctrl+click below the items") << -1 << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+click on the highlighted item") << 1 << Qt::KeyboardModifiers(Qt::ControlModifier);
}

// Clicks that pick no other entry leave the highlight where it was, on the
// entry that the commands then work on.
void TestMainWindow::highlightStaysOnEntryInUse()
{
    QFETCH(int, clickedRow);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    find<QPushButton>("tsuika")->click(); // a second destination entry
    click(1);
    QCOMPARE(m_window->document().selection().first(), 1);
    auto *list = find<QAbstractItemView>("List1");
    clickList1(clickedRow, modifiers);
    QCOMPARE(selectedRows(list), QList<int>{1});
    QCOMPARE(currentRow(list), 1);
    QCOMPARE(m_window->document().selection().first(), 1);

    // The arrow keys move on from the highlighted entry.
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(m_window->document().selection().first(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(m_window->document().selection().first(), 1);
    clickList1(clickedRow, modifiers);
    QCOMPARE(selectedRows(list), QList<int>{1});

    find<QLineEdit>("komeH")->setText(QStringLiteral("02大阪"));
    find<QPushButton>("komeK")->click();
    QCOMPARE(m_window->document().table().row(3).name, QStringLiteral("02大阪"));
    QCOMPARE(itemText(list, 1), QStringLiteral("02大阪"));
    QCOMPARE(selectedRows(list), QList<int>{1});
}

void TestMainWindow::settingsWindowsHandBack_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("closer");

    QTest::newRow("全体の設定, 決定") << "Command3"
                                      << "Command2";
    QTest::newRow("全体の設定, もどる") << "Command3"
                                        << "Command3";
    QTest::newRow("位置調整, 決定") << "Command1"
                                    << "Command8";
    QTest::newRow("位置調整, もどる") << "Command1"
                                      << "Command9";
}

// The settings dialog keeps the main window on show but takes its input;
// the position window takes its place. Each hands it back on either button.
void TestMainWindow::settingsWindowsHandBack()
{
    QFETCH(QString, opener);
    QFETCH(QString, closer);

    // The startup table has no background and no data folder is known yet,
    // so the position window opens without loading a picture.
    const bool settings = opener == "Command3";
    m_window->findChild<QPushButton *>(opener)->click();
    QWidget *window = settings ? static_cast<QWidget *>(&m_window->settingsDialog()) : &m_window->signPositionWindow();
    QVERIFY(m_host->notices.isEmpty());
    QVERIFY(window->isVisible());
    QCOMPARE(m_window->isVisible(), settings);
    QCOMPARE(m_window->isEnabled(), !settings);

    window->findChild<QPushButton *>(closer)->click();
    QVERIFY(!window->isVisible());
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->isEnabled());
}

void TestMainWindow::viewSwitchButton()
{
    auto *list = find<QAbstractItemView>("List1");
    find<QPushButton>("Command4")->click();
    QCOMPARE(m_window->document().section(), Section::Types);
    QCOMPARE(caption(list), QStringLiteral("00空白|種別ここまで"));
    QCOMPARE(currentRow(list), 0);
    find<QPushButton>("Command4")->click();
    QCOMPARE(m_window->document().section(), Section::Destinations);
    QCOMPARE(caption(list), QStringLiteral("00空白|行先ここまで"));

    m_window->document().replace(SignTable::singleTemplate(), Section::Destinations, QString(), QString(),
                                 QByteArray());
    find<QPushButton>("Command4")->click();
    QCOMPARE(m_window->document().section(), Section::Destinations);
}

void TestMainWindow::closeRequestAsksExit()
{
    m_host->answers = {false};
    QVERIFY(!m_window->close());
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_host->questions.size(), 1);
    QCOMPARE(m_host->questions.first().title, QStringLiteral("終了"));
    QCOMPARE(m_host->questions.first().text, QStringLiteral("終了しますか？"));
    QCOMPARE(m_host->quitCount, 0);

    m_host->answers = {true};
    m_window->close();
    QCOMPARE(m_host->quitCount, 1);
}

void TestMainWindow::undoAndRedoKeys_data()
{
    QTest::addColumn<QString>("focus"); // the control that has the focus
    QTest::addColumn<QKeySequence>("redo");

    for (const char *focus : {"List1", "List2", "tsuika", "jidoS"}) {
        QTest::addRow("%s, Ctrl+Y", focus) << focus << QKeySequence(Qt::CTRL | Qt::Key_Y);
        QTest::addRow("%s, Ctrl+Shift+Z", focus) << focus << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    }
}

// Ctrl+Z and either redo key act on the document from anywhere in the
// window but the name field; the 編集 items name the step.
void TestMainWindow::undoAndRedoKeys()
{
    QFETCH(QString, focus);
    QFETCH(QKeySequence, redo);

    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QAction *undoAction = find<QAction>("undom");
    QAction *redoAction = find<QAction>("redom");
    find<QPushButton>("tsuika")->click();
    const SignTable added = m_window->document().table();
    QVERIFY(added != SignTable::startupTable());
    QCOMPARE(undoAction->text(), QStringLiteral("元に戻す(&U): データ追加"));
    QVERIFY(undoAction->isEnabled());
    QVERIFY(!redoAction->isEnabled());

    QWidget *target = m_window->findChild<QWidget *>(focus);
    target->setFocus();
    QTest::keySequence(target, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(m_window->document().table(), SignTable::startupTable());
    QCOMPARE(caption(find<QAbstractItemView>("List1")), QStringLiteral("00空白|行先ここまで"));
    QVERIFY(!undoAction->isEnabled());
    QCOMPARE(undoAction->text(), QStringLiteral("元に戻す(&U)"));
    QCOMPARE(redoAction->text(), QStringLiteral("やり直し(&R): データ追加"));

    QTest::keySequence(target, redo);
    QCOMPARE(m_window->document().table(), added);
    QCOMPARE(caption(find<QAbstractItemView>("List1")), QStringLiteral("00空白|00空白|行先ここまで"));
    QVERIFY(!redoAction->isEnabled());
}

// In the name field the keys belong to the text being typed.
void TestMainWindow::nameFieldKeepsItsOwnUndo()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    auto *name = find<QLineEdit>("komeH");
    name->setFocus();
    QTest::keyClicks(name, "01a");
    find<QPushButton>("komeK")->click();
    QCOMPARE(m_window->document().table().row(2).name, QStringLiteral("00空白01a"));
    QCOMPARE(find<QAction>("undom")->text(), QStringLiteral("元に戻す(&U): 名前の変更"));

    name->setFocus();
    QTest::keyClicks(name, "b");
    QTest::keySequence(name, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(name->text(), QStringLiteral("00空白01a"));
    QTest::keySequence(name, QKeySequence(Qt::CTRL | Qt::Key_Y));
    QCOMPARE(name->text(), QStringLiteral("00空白01ab"));
    QTest::keySequence(name, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QTest::keySequence(name, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    QCOMPARE(name->text(), QStringLiteral("00空白01ab"));
    // The document kept its name throughout.
    QCOMPARE(m_window->document().table().row(2).name, QStringLiteral("00空白01a"));
    QVERIFY(find<QAction>("undom")->isEnabled());
}

// A name typed and not yet committed stays in the field while the direction
// or the picture of the same entry is set; undo takes the typed name back
// first, as the newest edit.
void TestMainWindow::typedNameSurvivesOtherEdits()
{
    auto *name = find<QLineEdit>("komeH");
    name->setText("01typed");
    auto *list2 = find<QListWidget>("List2");
    QTest::mouseClick(list2->viewport(), Qt::LeftButton, {}, list2->visualItemRect(list2->item(3)).center());
    QCOMPARE(m_window->document().table().row(2).direction, QStringLiteral("down"));
    QCOMPARE(name->text(), QStringLiteral("01typed"));
    m_host->choices = {"/elsewhere/a.png"};
    m_host->answers = {true}; // not there: recorded all the same
    find<QPushButton>("picS")->click();
    QCOMPARE(m_window->document().table().row(2).image, QStringLiteral("\\a.png"));
    QCOMPARE(name->text(), QStringLiteral("01typed"));
    // The typed name is the newest edit: undo takes it back first, the
    // picture stays; the next undo takes the picture back.
    find<QAction>("undom")->trigger();
    QCOMPARE(m_window->document().table().row(2).image, QStringLiteral("\\a.png"));
    QCOMPARE(name->text(), QStringLiteral("00空白"));
    find<QAction>("undom")->trigger();
    QCOMPARE(m_window->document().table().row(2).image, QStringLiteral("\\shiro.BMP"));
    find<QAction>("redom")->trigger();
    name->setText("01typed");
    find<QPushButton>("komeK")->click();
    QCOMPARE(m_window->document().table().row(2).name, QStringLiteral("01typed"));
    // Undoing the name shows the name it had.
    find<QAction>("undom")->trigger();
    QCOMPARE(name->text(), QStringLiteral("00空白"));
    // Deleted, the entry gives its place to another of the same name: that
    // one's name is shown, not the one deleted.
    find<QPushButton>("tsuika")->click();
    click(0);
    m_host->answers = {true};
    find<QPushButton>("Command2")->click();
    QCOMPARE(m_window->document().table().row(2).name, QStringLiteral("00空白"));
    QCOMPARE(name->text(), QStringLiteral("00空白"));
}

void TestMainWindow::fileKeys_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("hasFile"); // a file to save over
    QTest::addColumn<QString>("expected"); // chooser-open, chooser-save, overwrite, quit-question

    QTest::newRow("Ctrl+O") << QKeySequence(Qt::CTRL | Qt::Key_O) << false << "chooser-open";
    QTest::newRow("Ctrl+S without a file") << QKeySequence(Qt::CTRL | Qt::Key_S) << false << "chooser-save";
    QTest::newRow("Ctrl+S with a file") << QKeySequence(Qt::CTRL | Qt::Key_S) << true << "overwrite";
    QTest::newRow("Ctrl+Shift+S with a file")
        << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S) << true << "chooser-save";
    QTest::newRow("Ctrl+Q") << QKeySequence(Qt::CTRL | Qt::Key_Q) << false << "quit-question";
}

// The File commands by their keys, from the entry list.
void TestMainWindow::fileKeys()
{
    QFETCH(QKeySequence, keys);
    QFETCH(bool, hasFile);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("own.madt");
    if (hasFile) {
        m_host->choices = {path};
        find<QAction>("hozonf")->trigger();
        QVERIFY(QFile::remove(path));
    }
    const int chooserCalls = int(m_host->chooserCalls.size());
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    auto *list = find<QAbstractItemView>("List1");
    list->setFocus();
    QTest::keySequence(list, keys);
    if (expected == "overwrite") {
        QVERIFY(QFile::exists(path));
        QCOMPARE(m_host->chooserCalls.size(), chooserCalls);
    } else if (expected == "quit-question") {
        QCOMPARE(m_host->questions.size(), 1);
        QCOMPARE(m_host->questions.first().title, QStringLiteral("終了"));
    } else {
        QCOMPARE(m_host->chooserCalls.size(), chooserCalls + 1);
        QCOMPARE(m_host->chooserCalls.last().save, expected == "chooser-save");
    }
}

// Enter in the name field commits the name as 決定 does; the direction
// field takes no typing.
void TestMainWindow::enterInNameFieldCommits()
{
    auto *name = find<QLineEdit>("komeH");
    name->setFocus();
    name->setText("01Enter");
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(m_window->document().table().row(2).name, QStringLiteral("01Enter"));
    QCOMPARE(find<QAction>("undom")->text(), QStringLiteral("元に戻す(&U): 名前の変更"));
    auto *direction = find<QLineEdit>("jidoS");
    QVERIFY(direction->isReadOnly());
    QTest::keyClicks(direction, "x");
    QCOMPARE(direction->text(), QStringLiteral("設定なし"));
}

void TestMainWindow::listsShowTheFocus_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("highlighted");
    QTest::newRow("List1") << "List1" << true;
    QTest::newRow("List2") << "List2" << true;
    QTest::newRow("List2 with nothing highlighted") << "List2" << false;
}

// A list with the keyboard focus looks different from one without, also
// with nothing highlighted.
void TestMainWindow::listsShowTheFocus()
{
    QFETCH(QString, list);
    QFETCH(bool, highlighted);

    if (!highlighted) {
        SignTable table = SignTable::startupTable();
        table.setRowField(2, &SignRow::direction, "sideways");
        m_window->document().replace(table, Section::Destinations, QString(), QString(), QByteArray());
    }
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    auto *widget = find<QAbstractItemView>(list.toLatin1().constData());
    QCOMPARE(widget->currentIndex().isValid(), highlighted);
    find<QPushButton>("tsuika")->setFocus();
    const QImage without = widget->grab().toImage();
    widget->setFocus();
    QVERIFY(widget->hasFocus());
    const QImage with = widget->grab().toImage();
    QVERIFY(with != without);
    find<QPushButton>("tsuika")->setFocus();
    QCOMPARE(widget->grab().toImage(), without);
}

void TestMainWindow::settingsWindowsAreOneStep_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QStringList>("presses"); // buttons pressed before 決定
    QTest::addColumn<QString>("step"); // empty when no step is recorded

    QTest::newRow("全体の設定 with changes") << "Command3" << QStringList{"Command4", "Option1"} << "全体の設定";
    QTest::newRow("全体の設定 unchanged") << "Command3" << QStringList{} << "";
    QTest::newRow("位置調整 with moves") << "Command1" << QStringList{"Command10", "Bup", "Command7", "Command7"}
                                         << "位置調整";
    QTest::newRow("位置調整 moved back") << "Command1" << QStringList{"Command10", "Bup", "Command3"} << "";
}

// 決定 of either window is one step, undone at once; 決定 that changes
// nothing records none.
void TestMainWindow::settingsWindowsAreOneStep()
{
    QFETCH(QString, opener);
    QFETCH(QStringList, presses);
    QFETCH(QString, step);

    // No data folder and no background: 位置調整 opens without pictures.
    SignTable table = SignTable::startupTable();
    table.setHeader(SignTable::StartDestination, "1");
    m_window->document().replace(table, Section::Destinations, QString(), QString(), QByteArray());
    const Document &state = m_window->document();
    m_window->findChild<QPushButton *>("tsuika")->click(); // a second destination
    m_window->findChild<QPushButton *>("tsuika")->click(); // and a third
    const SignTable before = state.table();
    const int steps = m_window->document().history().count();
    const bool settings = opener == "Command3";
    find<QPushButton>(opener.toLatin1().constData())->click();
    QWidget *window = settings ? static_cast<QWidget *>(&m_window->settingsDialog()) : &m_window->signPositionWindow();
    QVERIFY(window->isVisible());
    for (const QString &press : presses)
        window->findChild<QAbstractButton *>(press)->click();
    window->findChild<QPushButton *>(settings ? "Command2" : "Command8")->click();
    QVERIFY(!window->isVisible());

    if (step.isEmpty()) {
        QCOMPARE(state.table(), before);
        QCOMPARE(m_window->document().history().count(), steps);
        return;
    }
    QVERIFY(state.table() != before);
    QCOMPARE(m_window->document().history().count(), steps + 1);
    QCOMPARE(find<QAction>("undom")->text(), QStringLiteral("元に戻す(&U): ") + step);
    find<QAction>("undom")->trigger();
    QCOMPARE(state.table(), before);
}

void TestMainWindow::typedNameCommittedBeforeLeaving_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("refused"); // the typed name is one no face may have

    for (const char *action : {"click",    "Down",   "End",     "Command4",  "tsuika", "Command2", "Ctrl+Down",
                               "Ctrl+S",   "hozonf", "newda",   "flopenm",   "sofend", "close",    "Command3",
                               "Command1", "makum",  "matomem", "kakidasim", "copym",  "subem"}) {
        QTest::addRow("%s", action) << action << false;
        QTest::addRow("%s, refused", action) << action << true;
    }
}

// A name typed in komeH and not committed is stored, as 決定 stores it,
// before anything leaves the entry or writes or replaces the document; a
// name that cannot be stored stops that, and the typed text stays.
void TestMainWindow::typedNameCommittedBeforeLeaving()
{
    QFETCH(QString, action);
    QFETCH(bool, refused);

    const SignTable table = makeTable(true, 2, 3);
    m_window->document().replace(table, Section::Destinations, QString(), QString(), QByteArray());
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    auto *name = find<QLineEdit>("komeH");
    auto *list = find<QAbstractItemView>("List1");
    const QString typed = refused ? QStringLiteral("01設定不可") : QStringLiteral("01東京駅");
    name->setFocus();
    name->selectAll();
    // Typed key by key; QTest's own helper knows Latin keys only.
    for (const QChar c : typed)
        QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(name->text(), typed);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("*無題 - データ編集"));

    // Every question is answered so that nothing else changes the table:
    // 削除 No, the save question and choosers cancelled, 終了 No.
    if (action == "click") {
        click(1);
    } else if (action == "Down" || action == "End" || action == "Ctrl+Down") {
        list->setFocus();
        QTest::keySequence(list, QKeySequence(action));
    } else if (action == "Ctrl+S") {
        QTest::keySequence(name, QKeySequence(action));
    } else if (action == "close") {
        m_window->close();
    } else if (QAction *menuAction = find<QAction>(action.toLatin1().constData())) {
        menuAction->trigger();
    } else {
        find<QPushButton>(action.toLatin1().constData())->click();
    }

    QUndoStack &history = m_window->document().history();
    if (refused) {
        // Told as 決定 tells it, once the click or key is over.
        QTRY_COMPARE(m_host->notices.size(), 1);
        QVERIFY(m_host->notices.first().contains("設定不可"));
        QCOMPARE(m_window->document().table(), table);
        QCOMPARE(history.count(), 0);
        QCOMPARE(m_window->document().section(), Section::Destinations);
        QCOMPARE(m_window->document().selection().first(), 0);
        QCOMPARE(currentRow(list), 0);
        QCOMPARE(selectedRows(list), QList<int>{0});
        QCOMPARE(name->text(), typed);
        QVERIFY(m_host->questions.isEmpty());
        QCOMPARE(m_host->saveQuestions, 0);
        QVERIFY(m_host->chooserCalls.isEmpty());
        QVERIFY(m_window->isVisible());
        QVERIFY(!m_window->newDocumentDialog().isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        return;
    }
    QVERIFY(history.count() >= 1);
    QCOMPARE(history.command(0)->text(), QStringLiteral("名前の変更"));
    // Whatever followed, the face kept its name.
    bool named = false;
    for (const SignRow &row : m_window->document().table().rows())
        named = named || row.name == typed;
    QVERIFY(named);
    QCOMPARE(m_host->quitCount, 0);
    if (QWidget *modal = QApplication::activeModalWidget())
        modal->close();
    m_window->newDocumentDialog().hide();
}

// Staying on the entry is not leaving it: a click on the selected entry and
// the direction keep the typed text; Esc brings the stored name back.
void TestMainWindow::typedNameStaysOnItsEntry()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    auto *name = find<QLineEdit>("komeH");
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "01typed");
    click(0);
    QCOMPARE(name->text(), QStringLiteral("01typed"));
    QCOMPARE(m_window->document().history().count(), 0);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Escape);
    QCOMPARE(name->text(), QStringLiteral("00空白"));
    QCOMPARE(m_window->document().history().count(), 0);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("無題 - データ編集"));
    // Esc is no edit: going on to another entry stores nothing.
    click(1);
    QCOMPARE(m_window->document().history().count(), 0);
    // On an end marker nothing can be typed.
    QVERIFY(name->isReadOnly());
    click(0);
    QVERIFY(!name->isReadOnly());
}

// The title names the file and marks unsaved changes, a typed name among
// them.
void TestMainWindow::titleNamesFileAndChanges()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("無題 - データ編集"));
    find<QPushButton>("tsuika")->click();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("*無題 - データ編集"));
    QTemporaryDir dir;
    const QString path = dir.filePath("k.madt");
    m_host->choices = {path};
    find<QAction>("hozonf")->trigger();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("k.madt - データ編集"));
    find<QLineEdit>("komeH")->setText("01typed");
    QCOMPARE(m_window->windowTitle(), QStringLiteral("*k.madt - データ編集"));
    find<QLineEdit>("komeH")->setText("00空白");
    QCOMPARE(m_window->windowTitle(), QStringLiteral("k.madt - データ編集"));
    find<QAction>("undom")->trigger();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("*k.madt - データ編集"));
    // Other windows keep their own titles.
    QCOMPARE(m_window->newDocumentDialog().windowTitle(), QStringLiteral("新規作成"));
}

// データ追加, 削除 and 種別／行先切り替え are enabled only where they would
// act, and again as soon as they would; a greyed one says why in its tip.
void TestMainWindow::entryButtonsOnlyWhereTheyAct()
{
    auto enabled = [this] {
        QString states;
        for (const char *button : {"tsuika", "Command2", "Command4"})
            states += find<QPushButton>(button)->isEnabled() ? u'1' : u'0';
        return states;
    };
    auto tips = [this] {
        QStringList texts;
        for (const char *button : {"tsuika", "Command2", "Command4"})
            texts.append(find<QPushButton>(button)->toolTip());
        return texts;
    };
    const QString oneNeeded = QStringLiteral("区間には幕が 1 つ以上必要です");
    const QString afterMarker = QStringLiteral("区切りの幕のあとには幕を追加できません");
    const QString markerKept = QStringLiteral("区切りの幕は削除できません");
    // The startup table is split, with one entry in each section.
    QCOMPARE(enabled(), QStringLiteral("101"));
    QCOMPARE(tips(), (QStringList{"", oneNeeded, ""}));
    click(1);
    QCOMPARE(enabled(), QStringLiteral("001"));
    QCOMPARE(tips(), (QStringList{afterMarker, markerKept, ""}));
    click(0);
    find<QPushButton>("tsuika")->click();
    QCOMPARE(enabled(), QStringLiteral("111"));
    QCOMPARE(tips(), (QStringList{"", "", ""}));
    // Every face of the section selected.
    find<QAction>("subem")->trigger();
    QCOMPARE(enabled(), QStringLiteral("101"));
    QCOMPARE(tips(), (QStringList{"", oneNeeded, ""}));
    find<QAction>("undom")->trigger();
    QCOMPARE(enabled(), QStringLiteral("101"));
    m_window->document().replace(makeTable(false, 0, 2), Section::Destinations, QString(), QString(), QByteArray());
    QCOMPARE(enabled(), QStringLiteral("110"));
    QCOMPARE(tips(), (QStringList{"", "", "単体表示のデータには種別の幕がありません"}));
}

// A picture name longer than Label1 shows its end, the file's name, and
// all of it in the tip; one that fits shows whole, without a tip.
void TestMainWindow::longPictureNameShowsItsEnd()
{
    auto *label = find<QLabel>("Label1");
    const QString longName = QStringLiteral("\\写真\\二〇二六年\\特急と快速の方向幕\\第二版\\01中央駅.bmp");
    SignTable table = SignTable::startupTable();
    table.setRowField(2, &SignRow::image, longName);
    m_window->document().replace(table, Section::Destinations, QString(), QString(), QByteArray());
    const QString shown = label->text();
    QVERIFY2(shown.endsWith(QStringLiteral("\\01中央駅.bmp")) && shown.startsWith(QChar(0x2026)), qPrintable(shown));
    QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());
    QCOMPARE(label->toolTip(), longName);
    click(1);
    QCOMPARE(label->text(), QStringLiteral("\\shiro.BMP"));
    QCOMPARE(label->toolTip(), QString());
}

// データ追加 selects the new face with its name ready to be typed over.
void TestMainWindow::addedFaceIsNamedByTyping()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    SignTable table = makeTable(false, 0, 2);
    table.setHeader(SignTable::StartDestination, "1");
    m_window->document().replace(table, Section::Destinations, QString(), QString(), QByteArray());
    click(0);
    find<QPushButton>("tsuika")->click();
    auto *name = find<QLineEdit>("komeH");
    QCOMPARE(m_window->document().selection().first(), 1);
    QCOMPARE(currentRow(find<QAbstractItemView>("List1")), 1);
    QCOMPARE(QApplication::focusWidget(), name);
    QCOMPARE(name->selectedText(), QStringLiteral("00空白"));
    for (const QChar c : QStringLiteral("01新"))
        QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(m_window->document().table().row(1).name, QStringLiteral("01新"));
    // The start face still names d1, one place down.
    QCOMPARE(m_window->document().table().header(SignTable::StartDestination), QStringLiteral("2"));
}

// Undo from the menu with a name typed and not committed takes that name
// back, and redo brings it again: nothing typed is lost to the history.
void TestMainWindow::undoTakesBackTypedName()
{
    auto *name = find<QLineEdit>("komeH");
    QAction *undo = find<QAction>("undom");
    QAction *redo = find<QAction>("redom");
    find<QPushButton>("tsuika")->click(); // something to undo besides
    click(0);
    const SignTable before = m_window->document().table();
    name->setText("01typed");
    QCOMPARE(undo->text(), QStringLiteral("元に戻す(&U): 名前の変更"));
    QVERIFY(!redo->isEnabled());
    undo->trigger();
    QCOMPARE(m_window->document().table(), before);
    QCOMPARE(name->text(), QStringLiteral("00空白"));
    QCOMPARE(redo->text(), QStringLiteral("やり直し(&R): 名前の変更"));
    redo->trigger();
    QCOMPARE(m_window->document().table().row(2).name, QStringLiteral("01typed"));
    QCOMPARE(name->text(), QStringLiteral("01typed"));
    // A refused name stops the undo, as it stops every other road.
    name->setText("01x ");
    undo->trigger();
    QCOMPARE(m_window->document().table().row(2).name, QStringLiteral("01typed"));
    QCOMPARE(name->text(), QStringLiteral("01x "));
    QCOMPARE(m_host->notices.size(), 1);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
