// The real program killed with SIGKILL after an edit and a name typed, not
// committed: a new editor offers the work it left and restores it byte for
// byte. While the killed one ran, its copy was no one else's to offer and
// its file was told as open there. Driven through the X server with
// xdotool.
#include "editor/recoverycopy.h"
#include "host/fakehost.h"
#include "signdata/madtfile.h"
#include "windows/filecommands.h"
#include "windows/fileguard.h"
#include "windows/mainwindow.h"
#include "windows/xdotool.h"

#include <QtTest>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString fixture = QStringLiteral(MAKUEDIT_TEST_DATA "/keyboard-road.madt");

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the copies in the state folder hold, newest write first.
QByteArray copiedBytes()
{
    const QDir folder(recoveryFolder());
    for (const QString &name : folder.entryList({QStringLiteral("*.copy")}, QDir::Files)) {
        if (const std::optional<RecoveryFile> file = RecoveryFile::decode(readBytes(folder.filePath(name))))
            return file->bytes;
    }
    return QByteArray();
}

} // namespace

class TestRecoveryRoad : public QObject
{
    Q_OBJECT

private slots:
    void killedEditorsWorkComesBack();
};

void TestRecoveryRoad::killedEditorsWorkComesBack()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed (scripts/setup installs it)");
    QTemporaryDir dir;
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("state"))));
    const QString path = dir.filePath(QStringLiteral("k.madt"));
    QVERIFY(QFile::copy(fixture, path));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));

    // What adding an entry behind 01東京 and typing its name makes.
    SignTable table;
    QByteArray tail;
    QCOMPARE(MadtFile::read(fixture, table, nullptr, nullptr, &tail), MadtFile::Read);
    SignRow row = SignRow::newEntry();
    row.name = QStringLiteral("09abc");
    table.insertEntries(Section::Destinations, 1, {row});
    const QByteArray work = MadtFile::encode(table, tail, nullptr);

    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    editor.setProcessEnvironment(environment);
    editor.setProcessChannelMode(QProcess::ForwardedChannels);
    editor.start(QStringLiteral(MAKUEDIT_BINARY), {path});
    QVERIFY(editor.waitForStarted(10000));
    const QString window = xdotool({"search", "--sync", "--onlyvisible", "--name", "^k\\.madt - データ編集$"})
                               .split(u'\n', Qt::SkipEmptyParts)
                               .value(0);
    QVERIFY2(!window.isEmpty(), "the editor did not come up");

    // データ追加 has the focus: Space adds an entry and leaves the keys in
    // its name field, where the name is typed and not committed.
    xdotool({"windowfocus", "--sync", window, "key", "--clearmodifiers", "space"});
    xdotool({"windowfocus", "--sync", window, "type", "--delay", "30", "09abc"});
    QElapsedTimer clock;
    clock.start();
    QTRY_COMPARE_WITH_TIMEOUT(copiedBytes(), work, 2000);
    qInfo("typed to copy on disk: %lld ms", qint64(clock.elapsed()));
    QCOMPARE(xdotool({"getwindowname", window}).trimmed(), QStringLiteral("*k.madt - データ編集"));

    // Another editor meanwhile: the running one's copy is not offered, and
    // its file is told as open there.
    {
        FakeHost host;
        MainWindow other(host);
        QVERIFY(!other.fileGuard().recovery().offerLeftCopies());
        QVERIFY(host.choiceQuestions.isEmpty());
        other.fileCommands().openFile(path);
        QCOMPARE(host.notices, QStringList{QStringLiteral("このファイルはほかのデータ編集でも開いています")});
    }

    editor.kill();
    QVERIFY(editor.waitForFinished(10000));
    QCOMPARE(editor.exitStatus(), QProcess::CrashExit);
    QCOMPARE(readBytes(path), readBytes(fixture));

    FakeHost host;
    MainWindow next(host);
    host.picks.push_back(0);
    QVERIFY(next.fileGuard().recovery().offerLeftCopies());
    QCOMPARE(host.choiceQuestions.size(), 1);
    QCOMPARE(host.choiceQuestions.first().title, QStringLiteral("変更の復元"));
    QVERIFY(
        host.choiceQuestions.first().text.startsWith(QStringLiteral("前回、保存していない変更がありました：k.madt（")));
    QCOMPARE(next.windowTitle(), QStringLiteral("*k.madt - データ編集"));
    QVERIFY(next.fileCommands().overwriteSave());
    QCOMPARE(readBytes(path), work);
    // A file named on the command line that has no copy opens as it is:
    // nothing more is offered.
    QVERIFY(!next.fileGuard().recovery().offerLeftCopies(path));
    QCOMPARE(host.choiceQuestions.size(), 1);
}

QTEST_MAIN(TestRecoveryRoad)
#include "tst_recoveryroad.moc"
