#pragma once

#include "editor/diskstate.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class DiskWatch;
class Document;
class Host;

// One recovery copy as it lies on disk: the bytes that saving the document
// would have written, where it came from, when, and what its file held as
// last read or saved. A digest of the whole closes it, so that a copy cut
// short anywhere does not read.
struct RecoveryFile
{
    QString filePath; // empty for a document never saved
    QString dataFolder;
    QDateTime time;
    DiskState disk;
    QByteArray bytes;

    QByteArray encode() const;
    static std::optional<RecoveryFile> decode(const QByteArray &data);
};

// The folder the copies are kept in: makuedit under $XDG_STATE_HOME, or
// under ~/.local/state when that is unset or not an absolute path.
QString recoveryFolder();

// Keeps a copy of the document's unsaved work in the recovery folder, so
// that a crash or a power cut loses nothing that was on screen for a
// moment: written a little after each change on a thread of its own (the
// window's thread only takes the table, which is shared, not copied), and
// replaced atomically, so that the folder always holds the old copy or the
// new one. The copy goes when there is nothing unsaved (a save, a new or
// opened document) and at a normal end.
//
// Each editor holds a lock on a file of its own there as long as it runs;
// the system lets go of it when the process dies, however it dies. Copies
// whose editor holds no lock are left over, and offered at start.
class RecoveryCopy : public QObject
{
    Q_OBJECT

public:
    // The longest a change waits before its copy is written.
    static constexpr int Delay = 1000;

    RecoveryCopy(Document &document, Host &host, DiskWatch &watch, QObject *parent = nullptr);
    // Leaves the copy (a window torn down is no normal end; see discard).
    ~RecoveryCopy() override;

    // The name typed for the selected entry and not yet stored, as it
    // would be stored; nothing when none is pending.
    std::function<std::optional<QString>()> pendingName;

    // Something changed: the copy is written before long, or removed when
    // nothing is left unsaved.
    void noteChange();
    // Writes the copy now rather than after the delay.
    void writeNow();
    // Waits until what was handed to the writing thread is on disk.
    void waitForWrites();
    // A normal end: the copy is removed and the lock let go.
    void discard();

    // Offers the copies of editors no longer running, one by one; with a
    // file named, only that file's. True when one was restored: the
    // document is then that copy, unsaved, and the copy is this editor's.
    // leftOver tells how many were not asked about.
    bool offerLeftCopies(const QString &file = QString(), int *leftOver = nullptr);

    // True when another running editor has the file at path open.
    bool isOpenElsewhere(const QString &path) const;

    QString copyPath() const;

private:
    struct Writer;
    struct LeftCopy;

    bool hasUnsavedWork() const;
    // The writing thread and the lock, made when first needed.
    void start();
    void lock();
    void showOpenFile();
    QList<LeftCopy> leftCopies() const;
    bool restore(const LeftCopy &left);
    void writeFailed(const QString &reason);

    Document &m_document;
    Host &m_host;
    DiskWatch &m_watch;
    QTimer m_delay;
    QString m_folder;
    QString m_id;
    int m_lock = -1;
    bool m_failureTold = false;
    bool m_copyMayExist = false;
    std::unique_ptr<Writer> m_writer;
};
