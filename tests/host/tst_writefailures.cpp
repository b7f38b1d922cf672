// Every file the editor writes tells the system's refusal in Japanese: a
// sign data file saved, a picture copied into the data folder, a face
// made. Each writer meets the real refusal, in a child process: a
// read-only place and a full disk are small file systems mounted for the
// child alone, no permission a folder it may not write.
#include "faces/facefile.h"
#include "host/fakehost.h"
#include "host/pictureplacement.h"
#include "signdata/madtfile.h"
#include "signdata/signtable.h"

#include <QtTest>

#include <QImage>
#include <QTemporaryDir>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace {

enum class Cause { ReadOnly, Full, NoPermission };

bool writeText(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return written;
}

// Mounts a small file system of the child's own at folder: read-only, or
// with no room left.
bool mountOwnFolder(const QString &folder, Cause cause)
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return false;
    } else {
        // An unprivileged user may mount in a user namespace of its own.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeText("/proc/self/setgroups", "deny")
            || !writeText("/proc/self/uid_map", QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1")
            || !writeText("/proc/self/gid_map", QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1"))
            return false;
    }
    const QByteArray target = QFile::encodeName(folder);
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("tmpfs", target.constData(), "tmpfs", cause == Cause::ReadOnly ? MS_RDONLY : 0, "size=64k") != 0)
        return false;
    if (cause == Cause::Full) {
        // Filled to the last block.
        QFile filler(folder + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) { }
    }
    return true;
}

// The folder as the unprivileged user meets it: there, but not to be
// written. root takes on that user.
bool lockFolder(const QString &folder)
{
    if (!QFile::setPermissions(folder,
                               QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                   | QFile::ReadOther | QFile::ExeOther))
        return false;
    if (::geteuid() != 0)
        return true;
    const uid_t nobody = 65534;
    return ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
}

// Runs write in a child process whose folder meets the cause; its message,
// or nothing when this system cannot set the cause up.
std::optional<QString> inChild(const QString &folder, Cause cause, const std::function<QString()> &write)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const bool ready = cause == Cause::NoPermission ? lockFolder(folder) : mountOwnFolder(folder, cause);
        if (!ready)
            ::_exit(3);
        const QByteArray message = write().toUtf8();
        const bool sent = ::write(pipe[1], message.constData(), size_t(message.size())) == message.size();
        ::_exit(sent ? 0 : 4);
    }
    ::close(pipe[1]);
    QByteArray message;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, n);
    ::close(pipe[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return QString::fromUtf8(message);
}

} // namespace

class TestWriteFailures : public QObject
{
    Q_OBJECT

private slots:
    void toldInJapanese_data();
    void toldInJapanese();
};

void TestWriteFailures::toldInJapanese_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<int>("cause");
    QTest::addColumn<QString>("message"); // %1: the file written

    const struct
    {
        const char *name;
        Cause cause;
        const char *reason;
    } causes[] = {{"read-only place", Cause::ReadOnly, "読み取り専用の場所です"},
                  {"full disk", Cause::Full, "ディスクがいっぱいです"},
                  {"no permission", Cause::NoPermission, "書き込む許可がありません"}};
    for (const auto &c : causes) {
        const QString reason = QString::fromUtf8(c.reason);
        QTest::addRow("save, %s", c.name)
            << "save" << int(c.cause) << QStringLiteral("ファイル「%1」に保存できません（%2）").arg("%1", reason);
        QTest::addRow("picture copy, %s", c.name)
            << "copy" << int(c.cause) << QStringLiteral("データフォルダにコピーできません（%1）").arg(reason);
        // A new file is opened on a full disk; the picture does not fit.
        const QString face = c.cause == Cause::Full ? QStringLiteral("「%1」を書けませんでした: %2")
                                                    : QStringLiteral("「%1」に書き込めません: %2");
        QTest::addRow("face, %s", c.name) << "face" << int(c.cause) << face.arg("%1", reason);
    }
}

void TestWriteFailures::toldInJapanese()
{
    QFETCH(QString, writer);
    QFETCH(int, cause);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Open to the unprivileged user, who writes in the folder below.
    QVERIFY(QFile::setPermissions(dir.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                      | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    const QString folder = dir.filePath("data");
    QVERIFY(QDir().mkdir(folder));
    // A picture outside the data folder, larger than the full disk's room.
    QImage picture(400, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString outside = dir.filePath("01東京.bmp");
    QVERIFY(picture.save(outside));
    QVERIFY(QFile::setPermissions(outside, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    QString target;
    std::function<QString()> write;
    if (writer == "save") {
        target = folder + "/k.madt";
        write = [target] {
            QString error;
            return MadtFile::write(target, SignTable::splitTemplate(), &error) ? QStringLiteral("(saved)") : error;
        };
    } else if (writer == "copy") {
        write = [outside, folder] {
            FakeHost host;
            host.answers = {true}; // copy it in
            return PicturePlacement::place(host, outside, folder) ? QStringLiteral("(copied)") : host.notices.value(0);
        };
    } else {
        target = folder + "/01東京.bmp";
        write = [picture, target] {
            QString error;
            return FaceFile::write(picture, target, &error) ? QStringLiteral("(written)") : error;
        };
    }
    const std::optional<QString> told = inChild(folder, Cause(cause), write);
    if (!told)
        QSKIP("this system lets no process mount a file system of its own or take on another user");
    QCOMPARE(*told, target.isEmpty() ? message : message.arg(target));
}

QTEST_GUILESS_MAIN(TestWriteFailures)
#include "tst_writefailures.moc"
