#include "editor/diskwatch.h"

#include "editor/document.h"
#include "host/host.h"

#include <QFileInfo>

DiskWatch::DiskWatch(Document &document, Host &host, QObject *parent)
    : QObject(parent),
      m_document(document),
      m_host(host)
{
    m_settling.setSingleShot(true);
    m_settling.setInterval(SettleTime);
    connect(&m_settling, &QTimer::timeout, this, &DiskWatch::settle);
    // Each event puts the look off again until they stop.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settling, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settling, qOverload<>(&QTimer::start));
    connect(&m_document, &Document::fileChanged, this, &DiskWatch::follow);
}

QString DiskWatch::fileName() const
{
    return QFileInfo(m_path).fileName();
}

void DiskWatch::follow()
{
    const QString &path = m_document.filePath();
    if (path == m_path)
        return;
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_settling.stop();
    m_path = path;
    m_baseline = m_seen = DiskState();
    if (!m_path.isEmpty()) {
        m_watcher.addPath(QFileInfo(m_path).absolutePath());
        watchFile();
    }
}

void DiskWatch::watchFile()
{
    // A file replaced by a rename, or deleted and made again, is another
    // file: the watch on the old one is gone.
    if (!m_path.isEmpty() && QFileInfo::exists(m_path) && !m_watcher.files().contains(m_path))
        m_watcher.addPath(m_path);
}

void DiskWatch::fileTouched(const QString &path)
{
    follow();
    if (path != m_path)
        return;
    m_baseline = m_seen = DiskState::of(path);
    // The events of the editor's own write are no change.
    m_settling.stop();
    watchFile();
}

void DiskWatch::setBaseline(const QString &path, const DiskState &baseline)
{
    follow();
    if (path != m_path)
        return;
    m_baseline = baseline;
    m_seen = DiskState::of(path);
}

void DiskWatch::settle()
{
    m_settling.stop();
    // A change while the question stands is part of the one asked about.
    if (m_asking || m_path.isEmpty())
        return;
    watchFile();
    const DiskState now = DiskState::of(m_path);
    // Back to what the editor last read or wrote (a file deleted and put
    // back, say) is no change of another program's.
    const bool changed = !now.sameBytes(m_seen) && !now.sameBytes(m_baseline);
    m_seen = now;
    if (!changed)
        return;
    if (!now.exists) {
        // The work stays, and there is something to save again.
        m_document.history().resetClean();
        m_host.notify(QStringLiteral("%1 がほかのプログラムで削除されたか、移動されました。"
                                     "編集中のデータはそのまま残ります")
                          .arg(fileName()));
        return;
    }
    const bool unsaved = hasUnsavedChanges ? hasUnsavedChanges() : m_document.isModified();
    QString text = QStringLiteral("%1 がほかのプログラムで変更されました。読み込み直しますか？").arg(fileName());
    if (unsaved)
        text += QStringLiteral("\n読み込み直すと、保存していない変更は失われます。");
    m_asking = true;
    const std::optional<int> answer
        = m_host.choose(text, QStringLiteral("ファイルの変更"),
                        {QStringLiteral("読み込み直す"), QStringLiteral("そのまま")}, unsaved ? 1 : 0, 1);
    m_asking = false;
    if (answer == 0 && reload) {
        m_reloading = true;
        reload(m_path);
        m_reloading = false;
    }
    // What was asked about is told, with whatever came while asking.
    m_seen = DiskState::of(m_path);
    watchFile();
}

bool DiskWatch::mayOverwrite(const QString &path)
{
    if (path != m_path)
        return true;
    const DiskState now = DiskState::of(path);
    // Nothing there is nothing written over.
    if (!now.exists || now.sameBytes(m_baseline))
        return true;
    return m_host.ask(QStringLiteral("%1 はほかのプログラムで変更されています。上書きしますか？").arg(fileName()),
                      QStringLiteral("上書きの確認"), Host::Preset::No);
}
