#include "windows/fileguard.h"

#include "editor/document.h"
#include "host/host.h"
#include "windows/entrypanel.h"
#include "windows/filecommands.h"

FileGuard::FileGuard(Document &document, Host &host, FileCommands &files, EntryPanel &panel)
    : m_host(host),
      m_watch(document, host),
      m_recovery(document, host, m_watch)
{
    m_watch.hasUnsavedChanges = [&document, &panel] { return document.isModified() || panel.isNamePending(); };
    m_watch.reload = [&files](const QString &path) { files.openFile(path); };
    m_recovery.pendingName = [&panel] { return panel.pendingName(); };
    // A key typed in the name field is a change worth a copy.
    QObject::connect(&panel, &EntryPanel::typedNameChanged, &m_recovery, &RecoveryCopy::noteChange);
    files.fileRead = [this](const QString &path) {
        m_watch.fileTouched(path);
        if (!m_watch.isReloading() && m_recovery.isOpenElsewhere(path))
            m_host.notify(QStringLiteral("このファイルはほかのデータ編集でも開いています"));
    };
    files.fileWritten = [this](const QString &path) { m_watch.fileTouched(path); };
    files.mayOverwrite = [this](const QString &path) { return m_watch.mayOverwrite(path); };
}
