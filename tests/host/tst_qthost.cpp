// The desktop host on a real X server: real message boxes and file dialogs,
// answered from a timer the way a user would answer them.
#include "app/appsetup.h"
#include "host/picturepath.h"
#include "host/qthost.h"
#include "windows/mainwindow.h"

#include <QtTest>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>

#include <functional>
#include <memory>

#include <cstdio>
#include <unistd.h>

namespace {

// Runs answer on the window of the given type once it is up. Looked for
// among all windows, not only the active modal one: a box over a chooser
// may not be reported as active yet on a busy machine.
template<typename Dialog>
void whenShown(std::function<void(Dialog *)> answer)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        Dialog *dialog = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *candidate = qobject_cast<Dialog *>(window); candidate && candidate->isVisible())
                dialog = candidate;
        }
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        answer(dialog);
    });
    timer->start();
}

} // namespace

// Types the path into the file name field and presses Enter, as a user does.
void type(QFileDialog *dialog, const QString &path)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    edit->setText(path);
    // The name's completion list may have popped up meanwhile (the folder
    // is read in the background); Enter would then go to it, so it is
    // closed first, as a user's Esc would.
    if (QCompleter *completer = edit->completer())
        completer->popup()->hide();
    QTest::keyClick(edit, Qt::Key_Return);
}

class TestQtHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void questionBox_data();
    void questionBox();
    void noticeBox();
    void boxStandsOverTheWindowThatAsks();
    void openChooser();
    void pictureChooserOffersPicturesFirst();
    void saveChooserAsksBeforeReplacing();
    void cancelledChooserKeepsName();
    void currentFolder();
    void startUpNoticeStandsOverTheWindow();
    void applicationHasItsIcon();
    void iconAndPicturesComeWhenNeeded();
    void brokenPicturesKeepTheTerminalQuiet();
    void clipboardReadOnceAChange();
    // Last: it leaves its answer waiting for a box that never comes here.
    void exitEndsProcessAfterOneQuestion();
};

// What the clipboard holds is fetched once a change and kept: a change,
// by this program or another, is read anew.
void TestQtHost::clipboardReadOnceAChange()
{
    QtHost host;
    int told = 0;
    host.clipboardChanged = [&told] { ++told; };
    QGuiApplication::clipboard()->setText(QStringLiteral("01東京\t\\01.bmp"));
    QTRY_VERIFY(told > 0);
    QCOMPARE(host.clipboardData()->text(), QStringLiteral("01東京\t\\01.bmp"));
    auto *faces = new QMimeData;
    faces->setData(QStringLiteral("application/x-makuedit-faces"), "{}");
    faces->setText(QStringLiteral("02品川"));
    const int before = told;
    QGuiApplication::clipboard()->setMimeData(faces);
    QTRY_VERIFY(told > before);
    QCOMPARE(host.clipboardData()->text(), QStringLiteral("02品川"));
    QCOMPARE(host.clipboardData()->data(QStringLiteral("application/x-makuedit-faces")), QByteArray("{}"));
    host.clipboardChanged = nullptr;
}

void TestQtHost::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    setUpCommandLineApplication(*qApp);
}

void TestQtHost::questionBox_data()
{
    QTest::addColumn<bool>("pressYes");
    QTest::newRow("Enter takes the default, Yes") << true;
    QTest::newRow("No") << false;
}

void TestQtHost::questionBox()
{
    QFETCH(bool, pressYes);

    QtHost host;
    QString title, text, yesText, noText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool yesIsDefault = false;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        yesText = box->button(QMessageBox::Yes)->text();
        noText = box->button(QMessageBox::No)->text();
        yesIsDefault = static_cast<QAbstractButton *>(box->defaultButton()) == box->button(QMessageBox::Yes);
        if (pressYes)
            QTest::keyClick(box, Qt::Key_Return);
        else
            box->button(QMessageBox::No)->click();
    });
    const bool answer = host.ask("終了しますか？保存していないデータは消えます", "終了");
    QCOMPARE(answer, pressYes);
    QCOMPARE(title, QStringLiteral("終了"));
    QCOMPARE(text, QStringLiteral("終了しますか？保存していないデータは消えます"));
    QCOMPARE(icon, QMessageBox::Question);
    QVERIFY(yesIsDefault);
    QVERIFY2(yesText.startsWith(QStringLiteral("はい")), qPrintable(yesText));
    QVERIFY2(noText.startsWith(QStringLiteral("いいえ")), qPrintable(noText));
}

void TestQtHost::boxStandsOverTheWindowThatAsks()
{
    // The main window is disabled while the settings dialog asks; the box
    // must belong to the dialog, or the main window comes to the front.
    QWidget mainWindow;
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    mainWindow.setEnabled(false);
    QWidget asking;
    asking.show();
    asking.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&asking));

    QtHost host;
    host.setDialogParent(&mainWindow);
    QWidget *parent = nullptr;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        parent = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    host.notify("画像が見つかりません");
    QCOMPARE(parent, &asking);

    // Between a chooser and the next question no window may be active: the
    // box then goes to the window that takes input, not the disabled one.
    QApplication::setActiveWindow(nullptr);
    QTRY_VERIFY(!QApplication::activeWindow());
    parent = nullptr;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        parent = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    host.notify("画像をコピーしました");
    QCOMPARE(parent, &asking);
}

void TestQtHost::noticeBox()
{
    QtHost host;
    QString title;
    QMessageBox::Icon icon = QMessageBox::Warning;
    int buttons = 0;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        title = box->windowTitle();
        icon = box->icon();
        buttons = int(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    host.notify("このデータファイルはVER.1です。編集できません");
    QCOMPARE(title, QStringLiteral("makuedit"));
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(buttons, 1);
}

void TestQtHost::openChooser()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sign.madt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QtHost host;
    QStringList filters;
    QString directory;
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        filters = dialog->nameFilters();
        directory = dialog->directory().absolutePath();
        type(dialog, path);
    });
    QCOMPARE(host.showOpen(Host::Chooser::DataFile, dir.path()), std::optional<QString>(path));
    QCOMPARE(filters, QStringList{"データファイル(*.madt)"});
    QCOMPARE(directory, QDir(dir.path()).absolutePath());
    QCOMPARE(host.rememberedPath(Host::Chooser::DataFile), path);
    QCOMPARE(host.currentFolder(), QDir(dir.path()).absolutePath());
}

void TestQtHost::pictureChooserOffersPicturesFirst()
{
    QtHost host;
    QStringList filters;
    QString selected;
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        filters = dialog->nameFilters();
        selected = dialog->selectedNameFilter();
        dialog->reject();
    });
    QVERIFY(!host.showOpen(Host::Chooser::Picture, QDir::tempPath()));
    QCOMPARE(filters.size(), 2);
    QVERIFY2(filters.first().startsWith("画像ファイル (") && filters.first().contains("*.png")
                 && filters.first().contains("*.bmp"),
             qPrintable(filters.first()));
    QCOMPARE(selected, filters.first());
    QCOMPARE(filters.last(), QStringLiteral("すべてのファイル (*)"));
}

// The save chooser asks before it replaces a file (Qt's own question, as on
// the desktop) and gives a typed name without an extension the data file's.
void TestQtHost::saveChooserAsksBeforeReplacing()
{
    QTemporaryDir dir;
    QtHost host;
    host.takeChoice(Host::Chooser::DataFile, dir.filePath("earlier.madt")); // the save chooser starts here
    bool confirms = false;
    QString suffix;
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        suffix = dialog->defaultSuffix();
        type(dialog, dir.filePath("fresh"));
    });
    QCOMPARE(host.showSave(Host::Chooser::DataFile), std::optional<QString>(dir.filePath("fresh.madt")));
    QVERIFY(confirms);
    QCOMPARE(suffix, QStringLiteral("madt"));
    QVERIFY(!QApplication::activeModalWidget()); // nothing was left open
}

void TestQtHost::cancelledChooserKeepsName()
{
    QtHost host;
    host.takeChoice(Host::Chooser::DataFile, "/somewhere/kept.madt");
    const QString before = host.currentFolder();
    whenShown<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    QVERIFY(!host.showOpen(Host::Chooser::DataFile, before));
    QCOMPARE(host.rememberedPath(Host::Chooser::DataFile), QStringLiteral("/somewhere/kept.madt"));
    QCOMPARE(host.currentFolder(), before);
}

void TestQtHost::currentFolder()
{
    QVERIFY(QDir::setCurrent("/"));
    QtHost host;
    QCOMPARE(host.currentFolder(), QStringLiteral("/"));
    QCOMPARE(PicturePath::storedName("/a/b/c.madt", nullptr), std::optional<QString>("\\c.madt"));
}

void TestQtHost::exitEndsProcessAfterOneQuestion()
{
    QtHost host;
    MainWindow form(host);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    int questions = 0;
    std::function<void(QMessageBox *)> answer = [&](QMessageBox *box) {
        ++questions;
        box->button(QMessageBox::Yes)->click();
        whenShown<QMessageBox>(answer); // a second question would be answered too, and counted
    };
    whenShown<QMessageBox>(answer);
    QTimer::singleShot(0, &form, [&form] { form.findChild<QAction *>("sofend")->trigger(); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(questions, 1);
}

// Run from the build tree, where no theme holds the icon, the built-in one
// is there at every size a window asks for.
void TestQtHost::applicationHasItsIcon()
{
    const QIcon icon = applicationIcon();
    QVERIFY(!icon.isNull());
    for (const int size : {16, 32, 48, 128})
        QVERIFY(!icon.pixmap(size, size).isNull());
}

// The icon comes once the main window has painted, and the picture of the
// menu bar's overflow button when drawn: neither holds up the start.
void TestQtHost::iconAndPicturesComeWhenNeeded()
{
    // Qt's Japanese texts come after the first paint too.
    for (QTranslator *translator : qApp->findChildren<QTranslator *>())
        QCoreApplication::removeTranslator(translator);
    const auto yes = [] { return QCoreApplication::translate("QPlatformTheme", "&Yes"); };
    QCOMPARE(yes(), QStringLiteral("&Yes"));
    const QString style = QApplication::style()->name();
    setUpApplication(*qApp);
    QCOMPARE(yes(), QStringLiteral("&Yes"));
    // The style the application had, but for that picture.
    const auto *proxy = qobject_cast<QProxyStyle *>(QApplication::style());
    QVERIFY(proxy);
    QCOMPARE(proxy->baseStyle()->name(), style);
    QVERIFY(QApplication::windowIcon().isNull());
    QtHost host;
    MainWindow form(host);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(!QApplication::windowIcon().isNull());
    QVERIFY(!form.windowIcon().pixmap(32, 32).isNull());
    QVERIFY2(yes() != QStringLiteral("&Yes"), qPrintable(yes()));
    const QIcon overflow = QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    QVERIFY(!overflow.pixmap(16, 16).isNull());
}

// The window tells why a picture does not read in Japanese; libpng's and
// Qt's English lines about it stay off the terminal, also with pictures
// read on several threads at once, and the terminal is there again after.
void TestQtHost::brokenPicturesKeepTheTerminalQuiet()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage noisy(64, 16, QImage::Format_RGB32);
    for (int y = 0; y < noisy.height(); ++y) {
        for (int x = 0; x < noisy.width(); ++x)
            noisy.setPixel(x, y, qRgb(x * 37, y * 91, x ^ y));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(noisy.save(&buffer, "png"));
    QFile cut(dir.filePath("cut.png"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    QVERIFY(cut.write(bytes.left(bytes.size() / 2)) > 0);
    cut.close();

    QFile terminal(dir.filePath("terminal.txt"));
    QVERIFY(terminal.open(QIODevice::ReadWrite));
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    QVERIFY(saved >= 0);
    QVERIFY(::dup2(terminal.handle(), STDERR_FILENO) >= 0);

    QtHost host;
    const QString folder = dir.path();
    std::vector<std::unique_ptr<QThread>> threads;
    QAtomicInt quietFailures = 0;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back(QThread::create([&host, &folder, &quietFailures] {
            for (int j = 0; j < 20; ++j) {
                QImage picture;
                QString problem;
                if (host.loadPicture(folder, "\\cut.png", &picture, &problem) || !problem.startsWith("画像「"))
                    ++quietFailures;
            }
        }));
        threads.back()->start();
    }
    for (const auto &thread : threads)
        QVERIFY(thread->wait(30000));
    QImage picture;
    QString problem;
    QVERIFY(!host.loadPicture(folder, "\\cut.png", &picture, &problem));
    std::fputs("after\n", stderr);
    std::fflush(stderr);

    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    QCOMPARE(int(quietFailures), 0);
    QCOMPARE(problem, QStringLiteral("画像「\\cut.png」を読めません（データが壊れているか、途中で切れています）"));
    QVERIFY(terminal.seek(0));
    QCOMPARE(QString::fromUtf8(terminal.readAll()), QStringLiteral("after\n"));
}

// A file named on the command line is opened once the main window is on
// the screen: a notice about it is centred over the window, where the
// desktop put it.
void TestQtHost::startUpNoticeStandsOverTheWindow()
{
    QWidget window;
    window.setGeometry(300, 200, 400, 300);
    window.show();
    QtHost host;
    host.setDialogParent(&window);
    bool exposed = false;
    QPoint boxCentre;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        boxCentre = box->frameGeometry().center();
        box->button(QMessageBox::Ok)->click();
    });
    runWhenOnScreen(window, [&] {
        exposed = window.windowHandle()->isExposed();
        host.notify("このデータファイルはVER.1です。編集できません");
    });
    QVERIFY(!exposed); // not before the window is on the screen
    QTRY_VERIFY(!boxCentre.isNull());
    QVERIFY(exposed);
    // Centred across, and over the window rather than the screen's corner
    // (the height of a frame, which no window manager draws here, aside).
    QVERIFY2(qAbs(boxCentre.x() - window.frameGeometry().center().x()) < 20
                 && window.frameGeometry().contains(boxCentre),
             qPrintable(QStringLiteral("box at %1,%2, window at %3,%4")
                            .arg(boxCentre.x())
                            .arg(boxCentre.y())
                            .arg(window.frameGeometry().center().x())
                            .arg(window.frameGeometry().center().y())));
}

QTEST_MAIN(TestQtHost)
#include "tst_qthost.moc"
