#include "editor/recoverycopy.h"

#include "editor/diskwatch.h"
#include "editor/document.h"
#include "host/host.h"
#include "signdata/fileerror.h"
#include "signdata/madtfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QByteArray magic = QByteArrayLiteral("makuedit recovery 1\n");
const QByteArray closing = QByteArrayLiteral("sha256 ");
constexpr int digestHexSize = 64;

QByteArray encodedText(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

QString decodedText(const QByteArray &text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

QString systemReason(int error)
{
    return FileError::reason(error, FileError::Access::Write, QString::fromLocal8Bit(std::strerror(error)));
}

// Makes the folder and those above it that are missing, each for its owner
// alone, as the XDG base directory rules ask.
bool makeFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent != folder && !makeFolder(parent))
        return false;
    return ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 || errno == EEXIST;
}

// Writes data to path so that path holds the old bytes or the new ones
// whatever happens: a temporary file beside it, pushed to the disk, then
// renamed over it, and the rename pushed to the disk too. Empty on
// success, else why not.
QString writeAtomically(const QString &path, const QByteArray &data)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".tmp";
    const int file = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0)
        return systemReason(errno);
    const auto failed = [&](int error) {
        ::close(file);
        ::unlink(temporary.constData());
        return systemReason(error);
    };
    const char *next = data.constData();
    size_t left = size_t(data.size());
    while (left > 0) {
        const ssize_t written = ::write(file, next, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return failed(errno);
        }
        next += written;
        left -= size_t(written);
    }
    if (::fsync(file) != 0)
        return failed(errno);
    if (::close(file) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return systemReason(error);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return systemReason(error);
    }
    const int folder
        = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return QString();
}

} // namespace

QByteArray RecoveryFile::encode() const
{
    QByteArray data = magic;
    data += "path " + encodedText(filePath) + '\n';
    data += "folder " + encodedText(dataFolder) + '\n';
    data += "time " + QByteArray::number(time.toMSecsSinceEpoch()) + '\n';
    data += "disk " + QByteArray::number(int(disk.exists)) + ' ' + QByteArray::number(disk.size) + ' '
        + QByteArray::number(disk.modified) + ' ' + (disk.digest.isEmpty() ? QByteArray("-") : disk.digest.toHex())
        + '\n';
    data += "data " + QByteArray::number(bytes.size()) + '\n';
    data += bytes;
    data += '\n';
    data += closing + QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex() + '\n';
    return data;
}

std::optional<RecoveryFile> RecoveryFile::decode(const QByteArray &data)
{
    // The digest closes the file: anything cut short, or torn, fails it.
    const qsizetype closingSize = closing.size() + digestHexSize + 1;
    if (!data.startsWith(magic) || data.size() < magic.size() + closingSize || !data.endsWith('\n'))
        return std::nullopt;
    const qsizetype body = data.size() - closingSize;
    if (data.mid(body, closing.size()) != closing
        || QCryptographicHash::hash(QByteArrayView(data).first(body), QCryptographicHash::Sha256).toHex()
            != data.mid(body + closing.size(), digestHexSize))
        return std::nullopt;

    RecoveryFile file;
    qsizetype at = magic.size();
    const auto line = [&](const char *key) -> std::optional<QByteArray> {
        const qsizetype end = data.indexOf('\n', at);
        const QByteArray prefix = QByteArray(key) + ' ';
        if (end < 0 || end > body || !QByteArrayView(data).sliced(at, end - at).startsWith(prefix))
            return std::nullopt;
        const QByteArray value = data.mid(at + prefix.size(), end - at - prefix.size());
        at = end + 1;
        return value;
    };
    const std::optional<QByteArray> path = line("path");
    const std::optional<QByteArray> folder = path ? line("folder") : std::nullopt;
    const std::optional<QByteArray> time = folder ? line("time") : std::nullopt;
    const std::optional<QByteArray> disk = time ? line("disk") : std::nullopt;
    const std::optional<QByteArray> size = disk ? line("data") : std::nullopt;
    if (!size)
        return std::nullopt;
    const QList<QByteArray> diskItems = disk->split(' ');
    bool sized = false;
    const qsizetype byteCount = size->toLongLong(&sized);
    if (diskItems.size() != 4 || !sized || byteCount < 0 || at + byteCount + 1 != body)
        return std::nullopt;
    file.filePath = decodedText(*path);
    file.dataFolder = decodedText(*folder);
    file.time = QDateTime::fromMSecsSinceEpoch(time->toLongLong());
    file.disk.exists = diskItems.at(0) == "1";
    file.disk.size = diskItems.at(1).toLongLong();
    file.disk.modified = diskItems.at(2).toLongLong();
    file.disk.digest = diskItems.at(3) == "-" ? QByteArray() : QByteArray::fromHex(diskItems.at(3));
    file.bytes = data.mid(at, byteCount);
    return file;
}

QString recoveryFolder()
{
    // Only an absolute path counts; anything else is as if unset.
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base = QDir::isAbsolutePath(state) ? state : QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/makuedit"));
}

// The thread the copies are written on: jobs in order, a new write of the
// editor's own copy taking the place of one not yet begun.
struct RecoveryCopy::Writer
{
    struct Job
    {
        bool write = false; // else remove
        QString path;
        SignTable table;
        QByteArray tail;
        int pendingRow = -1;
        QString pendingName;
        RecoveryFile file;
    };

    explicit Writer(std::function<void(const QString &)> failed) : failed(std::move(failed))
    {
        thread = std::thread([this] { run(); });
    }

    ~Writer()
    {
        {
            const std::lock_guard<std::mutex> locked(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }

    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    void put(Job job)
    {
        {
            const std::lock_guard<std::mutex> locked(mutex);
            jobs.clear();
            jobs.push_back(std::move(job));
        }
        wake.notify_all();
    }

    void waitUntilIdle()
    {
        std::unique_lock<std::mutex> locked(mutex);
        idle.wait(locked, [this] { return jobs.empty() && !busy; });
    }

    void run()
    {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> locked(mutex);
                wake.wait(locked, [this] { return stopping || !jobs.empty(); });
                if (jobs.empty())
                    return;
                job = std::move(jobs.front());
                jobs.pop_front();
                busy = true;
            }
            if (job.write)
                write(job);
            else
                ::unlink(QFile::encodeName(job.path).constData());
            {
                const std::lock_guard<std::mutex> locked(mutex);
                busy = false;
            }
            idle.notify_all();
        }
    }

    void write(Job &job)
    {
        // The bytes saving would write, with the typed name as it would be
        // stored; when that name cannot be written, the table without it.
        QByteArray bytes;
        if (job.pendingRow >= 0 && job.pendingRow < job.table.rowCount()) {
            SignTable named = job.table;
            named.setRowField(job.pendingRow, &SignRow::name, job.pendingName);
            bytes = MadtFile::encode(named, job.tail, nullptr);
        }
        if (bytes.isEmpty())
            bytes = MadtFile::encode(job.table, job.tail, nullptr);
        // A table no file can hold (too many rows): saving cannot write it
        // either, and the copy last written stays.
        if (bytes.isEmpty())
            return;
        job.file.bytes = bytes;
        const QString reason = writeAtomically(job.path, job.file.encode());
        if (!reason.isEmpty())
            failed(reason);
    }

    std::function<void(const QString &)> failed;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    bool busy = false;
    bool stopping = false;
};

struct RecoveryCopy::LeftCopy
{
    QString copyPath;
    QString lockPath;
    int lock = -1;
    RecoveryFile file;
};

RecoveryCopy::RecoveryCopy(Document &document, Host &host, DiskWatch &watch, QObject *parent)
    : QObject(parent),
      m_document(document),
      m_host(host),
      m_watch(watch),
      m_folder(recoveryFolder()),
      m_id(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(Delay);
    connect(&m_delay, &QTimer::timeout, this, &RecoveryCopy::writeNow);
    connect(&m_document, &Document::changed, this, &RecoveryCopy::noteChange);
    connect(&m_document, &Document::modifiedChanged, this, &RecoveryCopy::noteChange);
    connect(&m_document, &Document::fileChanged, this, &RecoveryCopy::showOpenFile);
}

void RecoveryCopy::start()
{
    // Put off until there is something to write or a file to name: an
    // editor that only starts and shows its window makes no folder, lock
    // or thread before its first paint.
    if (m_writer)
        return;
    m_writer = std::make_unique<Writer>([this](const QString &reason) {
        QMetaObject::invokeMethod(
            this, [this, reason] { writeFailed(reason); }, Qt::QueuedConnection);
    });
    lock();
}

RecoveryCopy::~RecoveryCopy()
{
    // Torn down in order, the editor ends normally: nothing is left to
    // recover.
    m_delay.stop();
    if (m_writer) {
        m_writer->put({false, copyPath(), {}, {}, -1, {}, {}});
        m_writer.reset();
    }
    if (m_lock >= 0) {
        ::unlink(QFile::encodeName(m_folder + QLatin1Char('/') + m_id + QStringLiteral(".lock")).constData());
        ::close(m_lock);
    }
}

QString RecoveryCopy::copyPath() const
{
    return m_folder + QLatin1Char('/') + m_id + QStringLiteral(".copy");
}

void RecoveryCopy::lock()
{
    if (!makeFolder(m_folder))
        return;
    const QByteArray path = QFile::encodeName(m_folder + QLatin1Char('/') + m_id + QStringLiteral(".lock"));
    // Made and locked under a name no other editor looks at, then given
    // its own: an editor looking for left copies never finds it unlocked
    // and takes it for a dead editor's.
    const QByteArray made = path + ".new";
    m_lock = ::open(made.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lock >= 0 && (::flock(m_lock, LOCK_EX) != 0 || ::rename(made.constData(), path.constData()) != 0)) {
        ::close(m_lock);
        ::unlink(made.constData());
        m_lock = -1;
    }
}

void RecoveryCopy::showOpenFile()
{
    // The lock file names the file open here, for other editors to see.
    if (m_document.filePath().isEmpty() && !m_writer)
        return;
    start();
    if (m_lock < 0)
        return;
    const QByteArray path = QFile::encodeName(m_document.filePath());
    if (::ftruncate(m_lock, 0) == 0)
        (void)!::pwrite(m_lock, path.constData(), size_t(path.size()), 0);
}

bool RecoveryCopy::hasUnsavedWork() const
{
    return m_document.isModified() || (pendingName && pendingName());
}

void RecoveryCopy::noteChange()
{
    if (hasUnsavedWork()) {
        // Not put off by each key: a copy at most this long after the
        // first change.
        if (!m_delay.isActive())
            m_delay.start();
    } else {
        writeNow();
    }
}

void RecoveryCopy::writeNow()
{
    m_delay.stop();
    Writer::Job job;
    job.path = copyPath();
    job.write = hasUnsavedWork();
    // Nothing to remove when nothing was written since the last removal.
    if (!job.write && !m_copyMayExist)
        return;
    m_copyMayExist = job.write;
    if (job.write) {
        // The table is shared, not copied: the writing thread encodes it.
        job.table = m_document.table();
        job.tail = m_document.tail();
        const QList<int> rows = m_document.selectedRows();
        if (const std::optional<QString> name = pendingName ? pendingName() : std::nullopt; name && rows.size() == 1) {
            job.pendingRow = rows.constFirst();
            job.pendingName = *name;
        }
        job.file.filePath = m_document.filePath();
        job.file.dataFolder = m_document.dataFolder();
        job.file.time = QDateTime::currentDateTime();
        job.file.disk = m_watch.baseline();
    }
    start();
    m_writer->put(std::move(job));
}

void RecoveryCopy::waitForWrites()
{
    if (m_writer)
        m_writer->waitUntilIdle();
}

void RecoveryCopy::writeFailed(const QString &reason)
{
    // Once a run: editing goes on without copies.
    if (m_failureTold)
        return;
    m_failureTold = true;
    m_host.notify(QStringLiteral("変更の控えを保存できません（%1）").arg(reason));
}

QList<RecoveryCopy::LeftCopy> RecoveryCopy::leftCopies() const
{
    QList<LeftCopy> left;
    const QDir folder(m_folder);
    const QStringList names = folder.entryList(QDir::Files);
    for (const QString &name : names) {
        const bool isCopy = name.endsWith(QStringLiteral(".copy"));
        const bool isLock = name.endsWith(QStringLiteral(".lock"));
        const QString id = name.left(name.lastIndexOf(QLatin1Char('.')));
        if ((!isCopy && !isLock) || id == m_id)
            continue;
        // A lock no running editor holds, made if missing, so that two
        // editors starting at once do not both take the same copy.
        const QString lockPath = folder.filePath(id + QStringLiteral(".lock"));
        if (isLock && names.contains(id + QStringLiteral(".copy")))
            continue;
        const int lock = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock < 0)
            continue;
        if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
            ::close(lock);
            continue;
        }
        if (isLock) {
            // The lock of an editor gone with nothing to recover.
            ::unlink(QFile::encodeName(lockPath).constData());
            ::close(lock);
            continue;
        }
        QFile file(folder.filePath(name));
        std::optional<RecoveryFile> read;
        if (file.open(QIODevice::ReadOnly) && file.size() <= 2 * MadtFile::MaxFileSize)
            read = RecoveryFile::decode(file.readAll());
        if (!read) {
            ::close(lock);
            continue;
        }
        left.append({file.fileName(), lockPath, lock, *read});
    }
    std::sort(left.begin(), left.end(), [](const LeftCopy &a, const LeftCopy &b) { return a.file.time > b.file.time; });
    return left;
}

bool RecoveryCopy::offerLeftCopies(const QString &file, int *leftOver)
{
    QList<LeftCopy> left = leftCopies();
    int others = 0;
    if (!file.isEmpty()) {
        const QString wanted = QFileInfo(file).absoluteFilePath();
        const auto other = [&wanted](const LeftCopy &copy) {
            return copy.file.filePath.isEmpty() || QFileInfo(copy.file.filePath).absoluteFilePath() != wanted;
        };
        for (const LeftCopy &copy : std::as_const(left)) {
            if (other(copy))
                ::close(copy.lock);
        }
        others = int(left.removeIf(other));
    }
    bool restored = false;
    qsizetype asked = 0;
    for (; asked < left.size() && !restored; ++asked) {
        const LeftCopy &copy = left.at(asked);
        const QString name
            = copy.file.filePath.isEmpty() ? QStringLiteral("無題") : QFileInfo(copy.file.filePath).fileName();
        const QString text = QStringLiteral("前回、保存していない変更がありました：%1（%2）")
                                 .arg(name, copy.file.time.toLocalTime().toString(QStringLiteral("M月d日 HH:mm")));
        const std::optional<int> answer
            = m_host.choose(text, QStringLiteral("変更の復元"),
                            {QStringLiteral("復元"), QStringLiteral("破棄"), QStringLiteral("あとで")}, 0, 2);
        if (answer == 0) {
            restored = restore(copy);
            if (!restored)
                continue;
        }
        // A restored copy goes once this editor's own is on disk; where
        // that could not be written, the old one still keeps the work.
        const bool taken = answer == 0 && QFileInfo::exists(copyPath());
        if (taken || answer == 1) {
            // With a write it may have left half done.
            for (const QString &path : {copy.copyPath, copy.copyPath + QStringLiteral(".tmp"), copy.lockPath})
                ::unlink(QFile::encodeName(path).constData());
        }
    }
    for (const LeftCopy &copy : std::as_const(left))
        ::close(copy.lock);
    if (leftOver)
        *leftOver = others + int(left.size() - asked);
    return restored;
}

bool RecoveryCopy::restore(const LeftCopy &left)
{
    SignTable table;
    QByteArray tail;
    QString error;
    if (MadtFile::readData(left.file.bytes, table, &error, nullptr, &tail) != MadtFile::Read) {
        m_host.notify(QStringLiteral("変更の控えを読み込めません（%1）").arg(error));
        return false;
    }
    const QString &path = left.file.filePath;
    m_document.replace(table, m_document.section(), path, left.file.dataFolder, tail);
    // Unsaved work, as it was when the copy was written.
    m_document.history().resetClean();
    if (!path.isEmpty()) {
        m_host.takeChoice(Host::Chooser::DataFile, path);
        m_watch.setBaseline(path, left.file.disk);
    }
    // The copy becomes this editor's own before the old one goes.
    writeNow();
    waitForWrites();
    return true;
}

bool RecoveryCopy::isOpenElsewhere(const QString &path) const
{
    const QString wanted = QFileInfo(path).canonicalFilePath();
    if (wanted.isEmpty())
        return false;
    const QDir folder(m_folder);
    const QStringList names = folder.entryList({QStringLiteral("*.lock")}, QDir::Files);
    for (const QString &name : names) {
        if (name == m_id + QStringLiteral(".lock"))
            continue;
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Held means running.
        if (::flock(file.handle(), LOCK_SH | LOCK_NB) == 0)
            continue;
        const QString open = QFile::decodeName(file.read(qint64(64) * 1024));
        if (!open.isEmpty() && QFileInfo(open).canonicalFilePath() == wanted)
            return true;
    }
    return false;
}
