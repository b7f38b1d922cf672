#include "windows/fileguard.h"

#include "editor/document.h"
#include "editor/typedname.h"
#include "host/host.h"
#include "signdata/cp932.h"
#include "windows/filecommands.h"

FileGuard::FileGuard(Document &document, Host &host, FileCommands &files)
    : m_host(host),
      m_watch(document, host),
      m_recovery(document, host, m_watch)
{
    m_watch.hasUnsavedChanges = [&document] { return document.isModified() || document.isNamePending(); };
    m_watch.reload = [&files](const QString &path) { files.openFile(path); };
    // The name typed and not stored yet is written as saving would store it;
    // one saving would refuse (a marker's, say, which restored would make the
    // entry a marker for good) is left out, as saving leaves it.
    m_recovery.pendingName = [&document]() -> std::optional<QString> {
        if (!document.isNamePending() || !document.typedName()->problem().isEmpty())
            return std::nullopt;
        return Cp932::windowsForm(document.typedName()->text());
    };
    // A key typed in the name field is a change worth a copy.
    QObject::connect(&document, &Document::typedNameChanged, &m_recovery, &RecoveryCopy::noteChange);
    files.fileRead = [this](const QString &path) {
        m_watch.fileTouched(path);
        if (!m_watch.isReloading() && m_recovery.isOpenElsewhere(path))
            m_host.notify(QStringLiteral("このファイルはほかのデータ編集でも開いています"));
    };
    files.fileWritten = [this](const QString &path) { m_watch.fileTouched(path); };
    files.mayOverwrite = [this](const QString &path) { return m_watch.mayOverwrite(path); };
}
