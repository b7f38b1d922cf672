#pragma once

#include "editor/diskstate.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <functional>

class Document;
class Host;

// Watches the document's file for changes made by other programs. What the
// editor itself last read or wrote is the baseline; a change is judged by
// the bytes once the events have settled, so that one save of another
// program (truncating, then writing) is one change, and the editor's own
// saves are none. A program that saves by renaming a new file over the old
// one leaves the watch on the new file.
class DiskWatch : public QObject
{
    Q_OBJECT

public:
    // Events this close together are one change.
    static constexpr int SettleTime = 300;

    DiskWatch(Document &document, Host &host, QObject *parent = nullptr);

    // True while the document holds work not saved (a typed name included).
    std::function<bool()> hasUnsavedChanges;
    // Reads the document's file again in place of the document.
    std::function<void(const QString &path)> reload;

    // The editor read or wrote the file at path: its bytes are now the
    // baseline, and the one watched.
    void fileTouched(const QString &path);
    // The baseline recorded elsewhere (a document restored from a copy);
    // what the file holds now is taken as seen, not asked about.
    void setBaseline(const QString &path, const DiskState &baseline);
    const DiskState &baseline() const { return m_baseline; }
    bool isReloading() const { return m_reloading; }

    // Before the document is written over path: true when the file still
    // holds what was last read or saved, or the user says to write over
    // what another program put there.
    bool mayOverwrite(const QString &path);

    // Looks at the file now, as the settled events would.
    void settle();

private:
    void follow();
    void watchFile();
    QString fileName() const;

    Document &m_document;
    Host &m_host;
    QFileSystemWatcher m_watcher;
    QTimer m_settling;
    QString m_path;
    // What the editor last read or wrote, and what the user was last told
    // of (or the baseline, when nothing was told).
    DiskState m_baseline;
    DiskState m_seen;
    bool m_asking = false;
    bool m_reloading = false;
};
