// Two editors on one X server, as a user has them: faces chosen in the first
// with Shift+click and Ctrl+click, copied with Ctrl+C, pasted into the second
// with Ctrl+V through the desktop's clipboard, saved and compared byte for
// byte; Ctrl+Z takes the paste back, and the selection with it. Both are
// the real program, driven through the X server with xdotool.
#include "editor/tables.h"
#include "host/fakehost.h"
#include "signdata/madtfile.h"
#include "windows/filecommands.h"
#include "windows/listview.h"
#include "windows/mainwindow.h"
#include "windows/xdotool.h"

#include <QtTest>

#include <QClipboard>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

class TestClipboardRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void copyBetweenTwoEditors();

private:
    // Starts the editor on file; its window's id, or empty.
    QString start(const QString &file);
    // Runs xdotool with the arguments; its output.
    void clickEntry(const QString &window, int row, const QString &modifier = QString());
    void keys(const QString &window, const QString &keys);
    QString title(const QString &window) { return xdotool({"getwindowname", window}).trimmed(); }

    QList<QProcess *> m_editors;
    // Where each entry of List1 lies in the main window, as this process
    // lays the same window out.
    QList<QPoint> m_entries;
};

namespace {

const QString fixture = QStringLiteral(MAKUEDIT_TEST_DATA "/keyboard-road.madt");

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestClipboardRoad::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed (scripts/setup installs it)");

    // The places of the entries, taken from a main window of this process
    // showing the same file: the editors lay theirs out alike.
    QTemporaryDir dir;
    FakeHost host;
    MainWindow window(host);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString copy = dir.filePath(QStringLiteral("measure.madt"));
    QVERIFY(QFile::copy(fixture, copy));
    window.fileCommands().openFile(copy);
    auto *list = window.findChild<QAbstractItemView *>(QStringLiteral("List1"));
    for (int row = 0; row < itemCount(list); ++row)
        m_entries.append(list->viewport()->mapTo(&window, itemRect(list, row).center()));
    QCOMPARE(m_entries.size(), 4);
}

void TestClipboardRoad::cleanup()
{
    for (QProcess *editor : std::as_const(m_editors)) {
        editor->kill();
        editor->waitForFinished(5000);
        delete editor;
    }
    m_editors.clear();
}

QString TestClipboardRoad::start(const QString &file)
{
    auto *editor = new QProcess;
    m_editors.append(editor);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    editor->setProcessEnvironment(environment);
    editor->setProcessChannelMode(QProcess::ForwardedChannels);
    editor->start(QStringLiteral(MAKUEDIT_BINARY), {file});
    if (!editor->waitForStarted(10000))
        return QString();
    // The title names the file once it is open.
    const QString name = QRegularExpression::escape(QFileInfo(file).fileName() + QStringLiteral(" - データ編集"));
    return xdotool({"search", "--sync", "--onlyvisible", "--name", QStringLiteral("^%1$").arg(name)})
        .split(u'\n', Qt::SkipEmptyParts)
        .value(0);
}

void TestClipboardRoad::clickEntry(const QString &window, int row, const QString &modifier)
{
    const QPoint at = m_entries.at(row);
    QStringList arguments{"mousemove", "--sync", "--window", window, QString::number(at.x()), QString::number(at.y())};
    if (!modifier.isEmpty())
        arguments << "keydown" << modifier;
    arguments << "click"
              << "1";
    if (!modifier.isEmpty())
        arguments << "keyup" << modifier;
    xdotool(arguments);
    QTest::qWait(150);
}

void TestClipboardRoad::keys(const QString &window, const QString &keys)
{
    xdotool({"windowfocus", "--sync", window, "key", "--clearmodifiers", keys});
    QTest::qWait(150);
}

void TestClipboardRoad::copyBetweenTwoEditors()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("first") && QDir(dir.path()).mkpath("second"));
    const QString first = dir.filePath(QStringLiteral("first/first.madt"));
    const QString second = dir.filePath(QStringLiteral("second/second.madt"));
    QVERIFY(QFile::copy(fixture, first) && QFile::copy(fixture, second));
    const QByteArray opened = readBytes(second);

    const QString a = start(first);
    const QString b = start(second);
    QVERIFY2(!a.isEmpty() && !b.isEmpty(), "the editors did not come up");
    // Side by side: no window manager places them.
    xdotool({"windowmove", "--sync", a, "0", "0"});
    xdotool({"windowmove", "--sync", b, "420", "0"});
    QTest::qWait(300);

    // In the first: 01東京 to 02大阪 with Shift, 03京都 added with Ctrl,
    // 02大阪 taken away with Ctrl; Ctrl+C.
    xdotool({"windowfocus", "--sync", a});
    clickEntry(a, 0);
    clickEntry(a, 1, QStringLiteral("shift"));
    clickEntry(a, 2, QStringLiteral("ctrl"));
    clickEntry(a, 1, QStringLiteral("ctrl"));
    keys(a, QStringLiteral("ctrl+c"));
    QClipboard *clipboard = QGuiApplication::clipboard();
    QTRY_COMPARE(clipboard->text(), QStringLiteral("01東京\t\\d0.bmp\t回送\n03京都\t\\d2.bmp\t上り\n"));
    QVERIFY(clipboard->mimeData()->hasFormat(QStringLiteral("application/x-makuedit-faces")));

    // In the second: behind 02大阪, Ctrl+V, then Ctrl+S.
    xdotool({"windowfocus", "--sync", b});
    clickEntry(b, 1);
    keys(b, QStringLiteral("ctrl+v"));
    QTRY_COMPARE(title(b), QStringLiteral("*second.madt - データ編集"));
    keys(b, QStringLiteral("ctrl+s"));
    QTRY_COMPARE(title(b), QStringLiteral("second.madt - データ編集"));
    SignTable table;
    QByteArray tail;
    QString error;
    QCOMPARE(MadtFile::read(fixture, table, &error, nullptr, &tail), MadtFile::Read);
    SignTable firstTable = table;
    table.insertEntries(Section::Destinations, 2,
                        {firstTable.row(firstTable.rowOf(Section::Destinations, 0)),
                         firstTable.row(firstTable.rowOf(Section::Destinations, 2))});
    QTRY_COMPARE(readBytes(second), MadtFile::encode(table, tail, nullptr));
    // The pasted faces are the selected ones.
    keys(b, QStringLiteral("ctrl+c"));
    QTRY_COMPARE(clipboard->text(), QStringLiteral("01東京\t\\d0.bmp\t回送\n03京都\t\\d2.bmp\t上り\n"));

    // Ctrl+Z: the file as it was, and 02大阪 selected again.
    keys(b, QStringLiteral("ctrl+z"));
    keys(b, QStringLiteral("ctrl+c"));
    QTRY_COMPARE(clipboard->text(), QStringLiteral("02大阪\t\\d1.bmp\t上下\n"));
    keys(b, QStringLiteral("ctrl+s"));
    QTRY_COMPARE(readBytes(second), opened);
    // The first editor kept its file as it was.
    QCOMPARE(readBytes(first), opened);
    QCOMPARE(title(a), QStringLiteral("first.madt - データ編集"));
}

QTEST_MAIN(TestClipboardRoad)
#include "tst_clipboardroad.moc"
