// Unsaved work kept in a recovery copy and offered again after the editor
// is gone, and the open file watched for what other programs do to it.
#include "editor/recoverycopy.h"
#include "host/fakehost.h"
#include "signdata/madtfile.h"
#include "windows/entrypanel.h"
#include "windows/filecommands.h"
#include "windows/fileguard.h"
#include "windows/mainwindow.h"

#include <QtTest>

#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

const QString fixture = QStringLiteral(MAKUEDIT_TEST_DATA "/keyboard-road.madt");
const QString otherFixture = QStringLiteral(MAKUEDIT_TEST_DATA "/e2e-split.madt");

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The fixture with a new entry behind 01東京 named name: what adding one
// there and typing its name makes.
QByteArray fixtureWithNewEntry(const QString &name)
{
    SignTable table;
    QByteArray tail;
    if (MadtFile::read(fixture, table, nullptr, nullptr, &tail) != MadtFile::Read)
        return QByteArray();
    SignRow row = SignRow::newEntry();
    row.name = name;
    table.insertEntries(Section::Destinations, 1, {row});
    return MadtFile::encode(table, tail, nullptr);
}

QByteArray documentBytes(const Document &document)
{
    return MadtFile::encode(document.table(), document.tail(), nullptr);
}

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copyFollowsTheWork();
    void copyLeavesOutARefusedName();
    void copyCutShortIsNeverOffered();
    void leftCopyOffered_data();
    void leftCopyOffered();
    void fileNamedOffersItsOwnCopy();
    void twoEditorsAtOnce();
    void copiesCannotBeWritten_data();
    void copiesCannotBeWritten();
    void copiesCannotBeWrittenChild();
    void outsideChanges_data();
    void outsideChanges();
    void overwriteAfterOutsideChange();
    void reloadStoppedByTypedName();

private:
    // A main window with the fixture copied in and open.
    void openWindow();
    void addAndType(const QString &name);
    // A copy as a dead editor would have left it.
    QString leaveCopy(const QString &id, const RecoveryFile &file);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeHost> m_host;
    std::unique_ptr<MainWindow> m_window;
    QString m_file;
};

void TestRecovery::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // A child run keeps the state folder it was given.
    if (qEnvironmentVariableIsEmpty("MAKUEDIT_RECOVERY_CHILD"))
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("state"))));
    m_host = std::make_unique<FakeHost>();
    m_file = m_dir->filePath(QStringLiteral("k.madt"));
    QVERIFY(QFile::copy(fixture, m_file));
    QVERIFY(QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner));
}

void TestRecovery::cleanup()
{
    m_window.reset();
    m_host.reset();
    m_dir.reset();
}

void TestRecovery::openWindow()
{
    m_window = std::make_unique<MainWindow>(*m_host);
    m_window->show();
    m_window->fileCommands().openFile(m_file);
    QCOMPARE(m_window->document().filePath(), m_file);
}

void TestRecovery::addAndType(const QString &name)
{
    m_window->entryPanel().addButton()->click();
    auto *field = m_window->findChild<QLineEdit *>(QStringLiteral("komeH"));
    field->selectAll();
    QTest::keyClicks(field, name);
}

QString TestRecovery::leaveCopy(const QString &id, const RecoveryFile &file)
{
    QDir().mkpath(recoveryFolder());
    const QString path = recoveryFolder() + QLatin1Char('/') + id + QStringLiteral(".copy");
    return writeBytes(path, file.encode()) ? path : QString();
}

void TestRecovery::copyFollowsTheWork()
{
    openWindow();
    const QString copy = m_window->fileGuard().recovery().copyPath();
    QVERIFY(copy.startsWith(m_dir->filePath(QStringLiteral("state/makuedit/"))));
    QCOMPARE(QFileInfo(QFileInfo(copy).path()).permissions() & 0x0777, QFile::Permissions(0x0700));

    // An entry added and its name typed, not committed: on disk within two
    // seconds, as saving would write it.
    QElapsedTimer clock;
    clock.start();
    addAndType(QStringLiteral("09abc"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy), 2000);
    m_window->fileGuard().recovery().waitForWrites();
    std::optional<RecoveryFile> read = RecoveryFile::decode(readBytes(copy));
    QVERIFY(read);
    QCOMPARE(read->bytes, fixtureWithNewEntry(QStringLiteral("09abc")));
    QCOMPARE(read->filePath, m_file);
    QCOMPARE(read->dataFolder, QDir::toNativeSeparators(m_dir->path()));
    QVERIFY(read->disk.sameBytes(DiskState::of(fixture)));
    QVERIFY(qAbs(read->time.msecsTo(QDateTime::currentDateTime())) < 5000);

    // A key more in the name field is a change of its own.
    QTest::keyClicks(m_window->findChild<QLineEdit *>(QStringLiteral("komeH")), QStringLiteral("d"));
    QTRY_COMPARE_WITH_TIMEOUT(RecoveryFile::decode(readBytes(copy)).value_or(RecoveryFile()).bytes,
                              fixtureWithNewEntry(QStringLiteral("09abcd")), 2000);
    qInfo("change to copy on disk: %lld ms for the first", qint64(clock.elapsed()));

    // Saved as the user saves, the typed name stored first: the copy goes.
    m_window->findChild<QAction *>(QStringLiteral("Uhozonf"))->trigger();
    QCOMPARE(readBytes(m_file), fixtureWithNewEntry(QStringLiteral("09abcd")));
    m_window->fileGuard().recovery().waitForWrites();
    QVERIFY(!QFile::exists(copy));

    // Changed again, then dropped by opening another file: gone again.
    addAndType(QStringLiteral("10def"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy), 2000);
    m_host->saveAnswers.push_back(Host::SaveAnswer::Discard);
    m_host->choices.push_back(otherFixture);
    m_window->fileCommands().open();
    QCOMPARE(m_window->document().filePath(), otherFixture);
    m_window->fileGuard().recovery().waitForWrites();
    QVERIFY(!QFile::exists(copy));

    // And at a normal end.
    addAndType(QStringLiteral("11ghi"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy), 2000);
    m_window.reset();
    QVERIFY(!QFile::exists(copy));
    QVERIFY(QDir(recoveryFolder()).entryList(QDir::Files).isEmpty());
}

void TestRecovery::copyLeavesOutARefusedName()
{
    openWindow();
    const QString copy = m_window->fileGuard().recovery().copyPath();
    addAndType(QStringLiteral("09abc"));
    QTRY_COMPARE_WITH_TIMEOUT(RecoveryFile::decode(readBytes(copy)).value_or(RecoveryFile()).bytes,
                              fixtureWithNewEntry(QStringLiteral("09abc")), 2000);
    // A name saving would refuse, here an end marker's, which restored would
    // turn the entry into a marker no one can rename or delete: the copy
    // holds the entry as stored.
    auto *field = m_window->findChild<QLineEdit *>(QStringLiteral("komeH"));
    field->selectAll();
    field->insert(QStringLiteral("09設定不可"));
    QVERIFY(m_window->document().isNamePending());
    QTRY_COMPARE_WITH_TIMEOUT(RecoveryFile::decode(readBytes(copy)).value_or(RecoveryFile()).bytes,
                              fixtureWithNewEntry(QStringLiteral("00空白")), 2000);
}

void TestRecovery::copyCutShortIsNeverOffered()
{
    // A good copy, and a newer one cut short wherever a power cut may cut
    // it: left as the temporary file beside the good one, or (on a file
    // system that reorders) under the copy's own name, or with a block
    // never written.
    RecoveryFile good{m_file, m_dir->path(), QDateTime(QDate(2026, 12, 14), QTime(10, 32)), DiskState::of(m_file),
                      readBytes(fixture)};
    RecoveryFile newer = good;
    newer.filePath = m_dir->filePath(QStringLiteral("newer.madt"));
    newer.bytes = fixtureWithNewEntry(QStringLiteral("09abc"));
    const QByteArray whole = newer.encode();
    QVERIFY(RecoveryFile::decode(whole));
    const QString goodPath = leaveCopy(QStringLiteral("good"), good);
    QVERIFY(!goodPath.isEmpty());
    m_window = std::make_unique<MainWindow>(*m_host);
    RecoveryCopy &recovery = m_window->fileGuard().recovery();
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        QVERIFY(!RecoveryFile::decode(whole.first(cut)));
        QVERIFY(writeBytes(goodPath + QStringLiteral(".tmp"), whole.first(cut)));
        QVERIFY(writeBytes(recoveryFolder() + QStringLiteral("/torn.copy"), whole.first(cut)));
        // Or whole in length, a block of it never written.
        QByteArray holed = whole;
        holed.replace(cut, qMin<qsizetype>(16, holed.size() - cut),
                      QByteArray(qMin<qsizetype>(16, holed.size() - cut), '\0'));
        QVERIFY(writeBytes(recoveryFolder() + QStringLiteral("/holed.copy"), holed));
        m_host->choiceQuestions.clear();
        QVERIFY(!recovery.offerLeftCopies());
        QCOMPARE(m_host->choiceQuestions.size(), 1);
        QCOMPARE(m_host->choiceQuestions.first().text,
                 QStringLiteral("前回、保存していない変更がありました：k.madt（12月14日 10:32）"));
    }
    // The good one reads whole.
    m_host->picks.push_back(0);
    QVERIFY(recovery.offerLeftCopies());
    QCOMPARE(documentBytes(m_window->document()), readBytes(fixture));
}

void TestRecovery::leftCopyOffered_data()
{
    QTest::addColumn<bool>("untitled");
    QTest::addColumn<std::optional<int>>("pick");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("changedSince");
    QTest::newRow("restored") << false << std::optional<int>(0) << false << false;
    QTest::newRow("restored, file changed since") << false << std::optional<int>(0) << false << true;
    QTest::newRow("untitled restored") << true << std::optional<int>(0) << false << false;
    QTest::newRow("discarded") << false << std::optional<int>(1) << false << false;
    QTest::newRow("later") << false << std::optional<int>(2) << true << false;
    QTest::newRow("Esc") << true << std::optional<int>() << true << false;
}

void TestRecovery::leftCopyOffered()
{
    QFETCH(bool, untitled);
    QFETCH(std::optional<int>, pick);
    QFETCH(bool, kept);
    QFETCH(bool, changedSince);
    const QByteArray work = fixtureWithNewEntry(QStringLiteral("09abc"));
    const RecoveryFile left{untitled ? QString() : m_file, m_dir->path(), QDateTime(QDate(2026, 3, 5), QTime(9, 7)),
                            DiskState::of(m_file), work};
    const QString copy = leaveCopy(QStringLiteral("gone"), left);
    QVERIFY(!copy.isEmpty());
    // A lock its editor held once, no longer held.
    QVERIFY(writeBytes(recoveryFolder() + QStringLiteral("/gone.lock"), m_file.toUtf8()));
    if (changedSince)
        QVERIFY(writeBytes(m_file, readBytes(otherFixture)));

    m_window = std::make_unique<MainWindow>(*m_host);
    if (pick)
        m_host->picks.push_back(*pick);
    RecoveryCopy &recovery = m_window->fileGuard().recovery();
    QCOMPARE(recovery.offerLeftCopies(), pick == 0);
    QCOMPARE(m_host->choiceQuestions.size(), 1);
    const FakeHost::Choice &question = m_host->choiceQuestions.first();
    QCOMPARE(question.title, QStringLiteral("変更の復元"));
    QCOMPARE(question.text,
             QStringLiteral("前回、保存していない変更がありました：%1（3月5日 09:07）")
                 .arg(untitled ? QStringLiteral("無題") : QStringLiteral("k.madt")));
    QCOMPARE(question.answers, QStringList({"復元", "破棄", "あとで"}));
    QCOMPARE(question.preset, 0);
    QCOMPARE(question.escape, 2);
    QCOMPARE(QFile::exists(copy), kept);
    QCOMPARE(QFile::exists(recoveryFolder() + QStringLiteral("/gone.lock")), kept);

    if (pick != 0) {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("無題 - データ編集"));
        return;
    }
    // Unsaved work at its own place, the copy now this editor's.
    const Document &document = m_window->document();
    QCOMPARE(documentBytes(document), work);
    QCOMPARE(document.filePath(), untitled ? QString() : m_file);
    QVERIFY(document.isModified());
    QCOMPARE(m_window->windowTitle(),
             untitled ? QStringLiteral("*無題 - データ編集") : QStringLiteral("*k.madt - データ編集"));
    QCOMPARE(RecoveryFile::decode(readBytes(recovery.copyPath())).value_or(RecoveryFile()).bytes, work);
    // Nothing else to offer, and the file saved over without a question:
    // it holds what the copy recorded.
    QVERIFY(!recovery.offerLeftCopies());
    QCOMPARE(m_host->choiceQuestions.size(), 1);
    if (changedSince) {
        // Another program wrote the file after the copy recorded it.
        QVERIFY(!m_window->fileCommands().overwriteSave());
        QCOMPARE(m_host->questions.size(), 1);
        QCOMPARE(m_host->questions.first().title, QStringLiteral("上書きの確認"));
        QCOMPARE(readBytes(m_file), readBytes(otherFixture));
    } else if (!untitled) {
        QVERIFY(m_window->fileCommands().overwriteSave());
        QVERIFY(m_host->questions.isEmpty());
        QCOMPARE(readBytes(m_file), work);
        QTRY_VERIFY(!QFile::exists(recovery.copyPath()));
    }
}

void TestRecovery::fileNamedOffersItsOwnCopy()
{
    const QString other = m_dir->filePath(QStringLiteral("other.madt"));
    QVERIFY(QFile::copy(fixture, other));
    const QDateTime time(QDate(2026, 12, 14), QTime(10, 32));
    QVERIFY(!leaveCopy(QStringLiteral("a"), {other, m_dir->path(), time, DiskState::of(other), readBytes(fixture)})
                 .isEmpty());
    QVERIFY(
        !leaveCopy(QStringLiteral("b"),
                   {m_file, m_dir->path(), time, DiskState::of(m_file), fixtureWithNewEntry(QStringLiteral("09abc"))})
             .isEmpty());
    m_window = std::make_unique<MainWindow>(*m_host);
    m_host->picks.push_back(0);
    int leftOver = -1;
    QVERIFY(m_window->fileGuard().recovery().offerLeftCopies(m_file, &leftOver));
    QCOMPARE(m_host->choiceQuestions.size(), 1);
    QVERIFY(m_host->choiceQuestions.first().text.contains(QStringLiteral("：k.madt（")));
    QCOMPARE(leftOver, 1);
    QCOMPARE(documentBytes(m_window->document()), fixtureWithNewEntry(QStringLiteral("09abc")));
}

void TestRecovery::twoEditorsAtOnce()
{
    // Two windows, two editors: each holds its own lock.
    openWindow();
    addAndType(QStringLiteral("09abc"));
    RecoveryCopy &first = m_window->fileGuard().recovery();
    first.writeNow();
    first.waitForWrites();
    QVERIFY(QFile::exists(first.copyPath()));

    FakeHost secondHost;
    MainWindow second(secondHost);
    QVERIFY(!second.fileGuard().recovery().offerLeftCopies());
    QVERIFY(secondHost.choiceQuestions.isEmpty());
    // Its own work is no left copy either.
    second.entryPanel().addButton()->click();
    second.fileGuard().recovery().writeNow();
    second.fileGuard().recovery().waitForWrites();
    QVERIFY(!second.fileGuard().recovery().offerLeftCopies());
    QVERIFY(secondHost.choiceQuestions.isEmpty());

    // The file the first has open is told of, and opened all the same.
    secondHost.saveAnswers.push_back(Host::SaveAnswer::Discard);
    second.fileCommands().openFile(m_file);
    QCOMPARE(secondHost.notices, QStringList{QStringLiteral("このファイルはほかのデータ編集でも開いています")});
    QCOMPARE(second.document().filePath(), m_file);
    // Another file is not.
    second.fileCommands().openFile(otherFixture);
    QCOMPARE(secondHost.notices.size(), 1);
    QVERIFY(m_host->notices.isEmpty());
    // Gone, the first holds nothing.
    m_window.reset();
    second.fileCommands().openFile(m_file);
    QCOMPARE(secondHost.notices.size(), 1);
}

void TestRecovery::copiesCannotBeWritten_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only") << "size=64k,ro"
                               << "読み取り専用の場所です";
    QTest::newRow("disk full") << "size=64k"
                               << "ディスクがいっぱいです";
}

// The state folder on a small file system of the child's own, read-only or
// full; the child is this test run again as copiesCannotBeWrittenChild.
void TestRecovery::copiesCannotBeWritten()
{
    QFETCH(QString, options);
    QFETCH(QString, reason);
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        QSKIP("unshare is not installed");
    const QString state = m_dir->filePath(QStringLiteral("state"));
    QVERIFY(QDir().mkpath(state + QStringLiteral("/makuedit")));
    // Filled to the last block after mounting, or mounted read-only.
    const QString fill = options.endsWith(QStringLiteral("ro"))
        ? QString()
        : QStringLiteral(" && (dd if=/dev/zero of=\"$1/makuedit/filler\" bs=4k 2>/dev/null; true)");
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MAKUEDIT_RECOVERY_CHILD"), m_file);
    environment.insert(QStringLiteral("XDG_STATE_HOME"), state);
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral("unshare"),
                {"--user", "--map-root-user", "--mount", "sh", "-c",
                 QStringLiteral("mount -t tmpfs -o %1 tmpfs \"$1/makuedit\"%2 || exit 77; exec \"$0\" "
                                "copiesCannotBeWrittenChild")
                     .arg(options, fill),
                 QCoreApplication::applicationFilePath(), state});
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    if (child.exitCode() == 77)
        QSKIP("this system lets no process mount a file system of its own");
    QVERIFY2(child.exitCode() == 0, qPrintable(output + QString::fromUtf8(child.readAllStandardError())));
    const QStringList notices = output.split(u'\n').filter(QStringLiteral("notice:"));
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices.first().startsWith(QStringLiteral("notice:変更の控えを保存できません（")),
             qPrintable(notices.first()));
    QVERIFY2(notices.first().contains(reason), qPrintable(notices.first()));
}

void TestRecovery::copiesCannotBeWrittenChild()
{
    const QString file = qEnvironmentVariable("MAKUEDIT_RECOVERY_CHILD");
    if (file.isEmpty())
        QSKIP("run by copiesCannotBeWritten");
    m_file = file;
    openWindow();
    // Two changes, two failed copies, one notice; editing goes on.
    addAndType(QStringLiteral("09abc"));
    m_window->fileGuard().recovery().writeNow();
    m_window->fileGuard().recovery().waitForWrites();
    QTRY_COMPARE(m_host->notices.size(), 1);
    addAndType(QStringLiteral("10def"));
    m_window->fileGuard().recovery().writeNow();
    m_window->fileGuard().recovery().waitForWrites();
    QTest::qWait(100);
    QCOMPARE(m_host->notices.size(), 1);
    QCOMPARE(m_window->findChild<QLineEdit *>(QStringLiteral("komeH"))->text(), QStringLiteral("10def"));
    QVERIFY(m_window->document().isModified());
    for (const QString &notice : std::as_const(m_host->notices))
        std::printf("notice:%s\n", qPrintable(notice));
    std::fflush(stdout);
}

void TestRecovery::outsideChanges_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("modified");
    QTest::newRow("rewritten in place") << "in place" << false;
    QTest::newRow("replaced by a rename") << "rename" << false;
    QTest::newRow("changed while modified") << "in place" << true;
    QTest::newRow("deleted") << "delete" << false;
}

void TestRecovery::outsideChanges()
{
    QFETCH(QString, how);
    QFETCH(bool, modified);
    openWindow();
    Document &document = m_window->document();
    m_window->entryPanel().addButton()->click();
    const QByteArray work = fixtureWithNewEntry(QStringLiteral("00空白"));
    // The editor's own save is no change.
    if (!modified) {
        QVERIFY(m_window->fileCommands().overwriteSave());
        QTest::qWait(DiskWatch::SettleTime * 2);
        QVERIFY(m_host->choiceQuestions.isEmpty());
    }

    const QByteArray other = readBytes(otherFixture);
    const auto change = [&](const QString &way) {
        if (way == QStringLiteral("rename")) {
            const QString temporary = m_file + QStringLiteral(".new");
            QVERIFY(writeBytes(temporary, other));
            QVERIFY(::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(m_file).constData()) == 0);
        } else if (way == QStringLiteral("delete")) {
            QVERIFY(QFile::remove(m_file));
        } else {
            // Truncated, then written in two parts: one change.
            QFile file(m_file);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.flush();
            QTest::qWait(50);
            file.write(other.first(10));
            file.flush();
            QTest::qWait(50);
            file.write(other.sliced(10));
        }
    };
    change(how);

    if (how == QStringLiteral("delete")) {
        // Told once; the work stays, to be saved again.
        QTRY_COMPARE(m_host->notices.size(), 1);
        QCOMPARE(m_host->notices.first(),
                 QStringLiteral(
                     "k.madt がほかのプログラムで削除されたか、移動されました。編集中のデータはそのまま残ります"));
        QVERIFY(document.isModified());
        QCOMPARE(documentBytes(document), work);
        QTest::qWait(DiskWatch::SettleTime * 2);
        QCOMPARE(m_host->notices.size(), 1);
        QVERIFY(m_host->choiceQuestions.isEmpty());
        // Put back as the editor saved it: its bytes are what it last
        // wrote, no change to ask about.
        QVERIFY(writeBytes(m_file, work));
        QTest::qWait(DiskWatch::SettleTime * 2);
        QVERIFY(m_host->choiceQuestions.isEmpty());
        QCOMPARE(m_host->notices.size(), 1);
        return;
    }

    // Written once more while the question stands: part of the same change.
    const QByteArray during = readBytes(QStringLiteral(MAKUEDIT_TEST_DATA "/startup.madt"));
    m_host->whileShowingBox = [&] {
        m_host->whileShowingBox = nullptr;
        QVERIFY(writeBytes(m_file, during));
    };
    m_host->picks.push_back(0);
    QTRY_COMPARE(m_host->choiceQuestions.size(), 1);
    const FakeHost::Choice &question = m_host->choiceQuestions.first();
    QCOMPARE(question.title, QStringLiteral("ファイルの変更"));
    QCOMPARE(question.answers, QStringList({"読み込み直す", "そのまま"}));
    QCOMPARE(question.text.section(u'\n', 0, 0),
             QStringLiteral("k.madt がほかのプログラムで変更されました。読み込み直しますか？"));
    QCOMPARE(question.text.contains(QStringLiteral("保存していない変更は失われます")), modified);
    QCOMPARE(question.preset, modified ? 1 : 0);
    QCOMPARE(question.escape, 1);
    // Read again: what the other program wrote last, nothing to save.
    QCOMPARE(documentBytes(document), during);
    QVERIFY(!document.isModified());
    QTest::qWait(DiskWatch::SettleTime * 2);
    QCOMPARE(m_host->choiceQuestions.size(), 1);

    // Still watched, also after a rename over it: a change again, kept as
    // it is this time.
    QVERIFY(writeBytes(m_file, readBytes(fixture)));
    QTRY_COMPARE(m_host->choiceQuestions.size(), 2);
    QCOMPARE(documentBytes(document), during);
    QVERIFY(m_host->notices.isEmpty());
}

void TestRecovery::overwriteAfterOutsideChange()
{
    openWindow();
    m_window->entryPanel().addButton()->click();
    const QByteArray outside = readBytes(otherFixture);
    QVERIFY(writeBytes(m_file, outside));
    // The question about the change is answered そのまま (Esc).
    QTRY_COMPARE(m_host->choiceQuestions.size(), 1);

    // いいえ, the default: nothing written.
    QVERIFY(!m_window->fileCommands().overwriteSave());
    QCOMPARE(m_host->questions.size(), 1);
    QCOMPARE(m_host->questions.first().title, QStringLiteral("上書きの確認"));
    QCOMPARE(m_host->questions.first().text,
             QStringLiteral("k.madt はほかのプログラムで変更されています。上書きしますか？"));
    QCOMPARE(m_host->questions.first().preset, Host::Preset::No);
    QCOMPARE(readBytes(m_file), outside);
    QVERIFY(m_window->document().isModified());

    // はい: written, and from then on the file is the editor's own again.
    m_host->answers.push_back(true);
    QVERIFY(m_window->fileCommands().overwriteSave());
    QCOMPARE(readBytes(m_file), fixtureWithNewEntry(QStringLiteral("00空白")));
    m_window->entryPanel().addButton()->click();
    QVERIFY(m_window->fileCommands().overwriteSave());
    QCOMPARE(m_host->questions.size(), 2);
    QTest::qWait(DiskWatch::SettleTime * 2);
    QCOMPARE(m_host->choiceQuestions.size(), 1);
}

void TestRecovery::reloadStoppedByTypedName()
{
    openWindow();
    // A name the entry cannot take, typed and not stored.
    addAndType(QStringLiteral("03\"x\""));
    QVERIFY(m_window->document().isNamePending());
    const QByteArray work = documentBytes(m_window->document());
    const QByteArray outside = readBytes(otherFixture);
    m_host->picks.push_back(0);
    QVERIFY(writeBytes(m_file, outside));
    // 読み込み直す is stopped by the name, which is told: the document
    // keeps the work, and the file still holds what the editor never read.
    QTRY_COMPARE(m_host->choiceQuestions.size(), 1);
    QTRY_COMPARE(m_host->notices.size(), 1);
    QCOMPARE(documentBytes(m_window->document()), work);

    // Saving the work over it asks first; いいえ writes nothing.
    auto *field = m_window->findChild<QLineEdit *>(QStringLiteral("komeH"));
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("03abc"));
    QVERIFY(!m_window->fileCommands().overwriteSave());
    QCOMPARE(m_host->questions.size(), 1);
    QCOMPARE(m_host->questions.first().title, QStringLiteral("上書きの確認"));
    QCOMPARE(readBytes(m_file), outside);
}

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
