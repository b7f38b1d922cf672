/*
 * Keeps decoded pictures shared among their holders, keyed by the file and the scale asked for,
 * and reads them on the store's own thread pool. hold() finds or makes an entry and starts its
 * read; each Handle counts as a holder, and the entry is dropped when the last one goes. A
 * finished read reaches arrive() through a watcher on the store's thread, or through
 * Handle::wait() on the caller's, and pictureChanged then names the file. fileWritten() reads
 * again every entry of the written file.
 */
#include "host/picturestore.h"

#include "host/picturepath.h"
#include "signdata/cp932.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

PictureStore::PictureStore(Reader reader, QObject *parent) : PictureStore(std::move(reader), readFileHeader, parent) { }

PictureStore::PictureStore(Reader reader, HeaderReader headerReader, QObject *parent)
    : QObject(parent),
      m_reader(std::move(reader)),
      m_headerReader(std::move(headerReader))
{
}

PictureStore::~PictureStore()
{
    // Clearing wanted makes reads still queued return an empty picture at once, so waitForDone
    // only waits for reads already running.
    for (const std::shared_ptr<Entry> &entry : std::as_const(m_entries))
        entry->wanted->store(false);
    m_pool.waitForDone();
}

PictureStore::Picture PictureStore::readFile(const QString &folder, const QString &storedName, const Scale &scale)
{
    Picture picture;
    const QString path = PicturePath::resolve(folder, storedName);
    if (path.isEmpty()) {
        picture.state = State::Missing;
        return picture;
    }
    QString reason;
    if (!PictureReader::read(path, &picture.image, &reason, scale, &picture.size)) {
        picture.state = State::Unreadable;
        picture.problem = PictureReader::unreadable(storedName, reason);
        return picture;
    }
    picture.state = State::Picture;
    return picture;
}

PictureStore::Header PictureStore::readFileHeader(const QString &folder, const QString &storedName)
{
    Header header;
    const QString path = PicturePath::resolve(folder, storedName);
    // A name that resolves to no file leaves the header as first made, with no problem text.
    if (path.isEmpty())
        return header;
    QString reason;
    if (!PictureReader::readSize(path, &header.size, &reason)) {
        header.state = State::Unreadable;
        header.problem = PictureReader::unreadable(storedName, reason);
        return header;
    }
    header.state = State::Picture;
    return header;
}

QString PictureStore::fileKey(const QString &path)
{
    // Names differing only in case, in the form of a character or in separators give one key, as
    // resolve finds one file for them, so fileWritten reaches every entry showing that file.
    return Cp932::windowsForm(QDir::cleanPath(QFileInfo(path).absoluteFilePath())).toCaseFolded();
}

QString PictureStore::fileKey(const QString &folder, const QString &storedName)
{
    return fileKey(PicturePath::join(folder, storedName));
}

PictureStore::Handle PictureStore::hold(const QString &folder, const QString &storedName, const Scale &scale)
{
    const QString file = fileKey(folder, storedName);
    // The scale is part of the key, its factor written with 17 significant digits so two different
    // factors never share one: a file held at 0.5 and at full size makes two entries, each read on
    // its own.
    const QString key = QStringLiteral("%1\n%2×%3 %4 %5")
                            .arg(file)
                            .arg(scale.size.width())
                            .arg(scale.size.height())
                            .arg(int(scale.mode))
                            .arg(scale.factor, 0, 'g', 17);
    if (const auto found = m_entries.constFind(key); found != m_entries.constEnd())
        return Handle(this, *found);
    auto entry = std::make_shared<Entry>();
    entry->key = key;
    entry->fileKey = file;
    entry->folder = folder;
    entry->storedName = storedName;
    entry->scale = scale;
    m_entries.insert(key, entry);
    startRead(entry);
    return Handle(this, entry);
}

void PictureStore::startRead(const std::shared_ptr<Entry> &entry)
{
    // Read numbers count up from 1, so 0 can mean no read under way; arrive drops a result whose
    // number is no longer the entry's.
    const int read = ++m_lastRead;
    entry->read = read;
    entry->readAgain = false;
    const Reader *reader = &m_reader; // the store outlives its reads
    entry->reading = QtConcurrent::run(
        &m_pool,
        [reader, wanted = entry->wanted, folder = entry->folder, name = entry->storedName, scale = entry->scale] {
            // The holder let go before the read began: the file is never opened.
            if (!wanted->load())
                return Picture();
            Picture picture = (*reader)(folder, name, scale);
            if (picture.state == State::Picture) {
                // A reader that does not say read it whole.
                if (!picture.size.isValid())
                    picture.size = picture.image.size();
                // Made here rather than on the window's thread.
                const QImage &image = picture.image;
                picture.image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                              : QImage::Format_RGB32);
            }
            return picture;
        });
    auto *watcher = new QFutureWatcher<Picture>(this);
    connect(watcher, &QFutureWatcher<Picture>::finished, this,
            [this, watcher, weak = std::weak_ptr<Entry>(entry), read] {
                watcher->deleteLater();
                if (const std::shared_ptr<Entry> entry = weak.lock())
                    arrive(*entry, read);
            });
    watcher->setFuture(entry->reading);
}

void PictureStore::arrive(Entry &entry, int read)
{
    // Taken already (a wait), or a later read is under way.
    if (entry.read != read || entry.holders == 0)
        return;
    if (entry.readAgain) {
        // The file was written while it was read: what was read may be the
        // old one.
        const auto found = m_entries.constFind(entry.key);
        // startRead needs the shared pointer, so the entry is found again by its key.
        if (found != m_entries.constEnd())
            startRead(*found);
        return;
    }
    entry.picture = entry.reading.result();
    // Zero marks the read done, so isReading turns false and a later fileWritten starts a new read
    // instead of marking this one.
    entry.read = 0;
    entry.reading = QFuture<Picture>();
    emit pictureChanged(entry.fileKey);
}

void PictureStore::release(Entry &entry)
{
    if (--entry.holders > 0)
        return;
    // A queued read now skips the file; one already running finishes, and its watcher finds the
    // entry gone.
    entry.wanted->store(false);
    m_entries.remove(entry.key);
}

void PictureStore::fileWritten(const QString &path)
{
    const QString written = fileKey(path);
    for (const std::shared_ptr<Entry> &entry : std::as_const(m_entries)) {
        if (entry->fileKey != written)
            continue;
        // A read under way is not doubled: arrive starts the new one once it ends.
        if (entry->read != 0)
            entry->readAgain = true;
        else
            startRead(entry);
    }
}

int PictureStore::readsUnderWay() const
{
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(),
                             [](const std::shared_ptr<Entry> &entry) { return entry->read != 0; }));
}

PictureStore::Handle::Handle(PictureStore *store, std::shared_ptr<Entry> entry)
    : m_store(store),
      m_entry(std::move(entry))
{
    ++m_entry->holders;
}

PictureStore::Handle::Handle(const Handle &other) : m_store(other.m_store), m_entry(other.m_entry)
{
    if (m_entry && m_store)
        ++m_entry->holders;
}

PictureStore::Handle &PictureStore::Handle::operator=(const Handle &other)
{
    if (this != &other)
        *this = Handle(other);
    return *this;
}

PictureStore::Handle::Handle(Handle &&other) noexcept
    : m_store(std::move(other.m_store)),
      m_entry(std::move(other.m_entry))
{
    // The moved-from handle holds nothing, so its destructor releases nothing.
    other.m_store.clear();
}

PictureStore::Handle &PictureStore::Handle::operator=(Handle &&other) noexcept
{
    if (this != &other) {
        release();
        m_store = std::move(other.m_store);
        m_entry = std::move(other.m_entry);
        other.m_store.clear();
    }
    return *this;
}

PictureStore::Handle::~Handle()
{
    release();
}

void PictureStore::Handle::release()
{
    if (m_entry && m_store)
        m_store->release(*m_entry);
    m_entry.reset();
    m_store.clear();
}

const PictureStore::Picture &PictureStore::Handle::picture() const
{
    // A handle holding nothing gives an empty picture.
    static const Picture none;
    return m_entry ? m_entry->picture : none;
}

bool PictureStore::Handle::isReading() const
{
    return m_entry && m_entry->read != 0;
}

QString PictureStore::Handle::fileKey() const
{
    return m_entry ? m_entry->fileKey : QString();
}

const PictureStore::Picture &PictureStore::Handle::wait()
{
    // Loops because arrive may start another read instead of taking the result: with the file
    // written during read 3, arrive starts read 4 and the loop waits again until a read lands.
    while (m_store && isReading()) {
        m_entry->reading.waitForFinished();
        m_store->arrive(*m_entry, m_entry->read);
    }
    return picture();
}
