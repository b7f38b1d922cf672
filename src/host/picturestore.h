#pragma once

#include "host/picturereader.h"

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

// The pictures of the data folders, shared by every window and the command
// line. A picture is asked for by its data folder and stored name (and the
// scale it is shown at) and held through a Handle: it is read on a worker
// thread, kept while anyone holds it and let go when no one does. Names
// that stand for one file (fileKey) share one read. A file the editor
// writes is read again for whoever holds it; pictureChanged tells of every
// picture that arrives, first read or read again.
class PictureStore : public QObject
{
    Q_OBJECT

public:
    enum class State { Loading, Picture, Missing, Unreadable };
    struct Picture
    {
        State state = State::Loading;
        // State::Picture, in the form the raster engine draws fastest.
        QImage image;
        // State::Picture: the picture's own size, whatever it was read at
        // (a layout of pictures read small is still laid out at theirs).
        QSize size;
        // State::Unreadable: what the user is told, naming the picture as it
        // was first asked for (「画像「\bg.png」を読めません（…）」).
        QString problem;
    };
    using Scale = PictureReader::Scale;
    // Reads one picture; run on worker threads, several at once. A picture
    // that is not there, leads outside the folder or is no regular file is
    // State::Missing; one that is there but does not read, Unreadable.
    using Reader = std::function<Picture(const QString &folder, const QString &storedName, const Scale &scale)>;

    // What a picture's file tells before it is decoded: State::Picture
    // with its size, or why it will not be one, as Reader would say.
    struct Header
    {
        State state = State::Missing;
        QSize size;
        QString problem; // State::Unreadable
    };
    // Reads one picture's headers; run on worker threads, several at once.
    using HeaderReader = std::function<Header(const QString &folder, const QString &storedName)>;

    // The headers are read from the disk (readFileHeader) unless
    // headerReader says otherwise.
    explicit PictureStore(Reader reader, QObject *parent = nullptr);
    PictureStore(Reader reader, HeaderReader headerReader, QObject *parent = nullptr);
    // Reads under way end first; handles still held keep what they hold.
    ~PictureStore() override;

    // The reader of the disk itself: the file a stored name stands for in
    // folder (PicturePath), read through PictureReader.
    static Picture readFile(const QString &folder, const QString &storedName, const Scale &scale);

    // The headers of the file a stored name stands for in folder,
    // read through PictureReader::readSize.
    static Header readFileHeader(const QString &folder, const QString &storedName);

    // The headers of the picture storedName stands for in folder, read
    // now, on the caller's thread (any thread), and kept nowhere: the size
    // a picture will have, for work that must know it before any picture
    // is decoded.
    Header readHeader(const QString &folder, const QString &storedName) const
    {
        return m_headerReader(folder, storedName);
    }

    class Handle;
    // Holds the picture storedName stands for in folder, at scale; it is
    // read unless someone holds it already.
    Handle hold(const QString &folder, const QString &storedName, const Scale &scale = {});

    // The editor wrote the file at path: each picture held of it, under
    // whatever name, is read again (what was read stays until the new one
    // arrives; a read under way may have read the old file, so it is read
    // once more).
    void fileWritten(const QString &path);

    // The pictures held (one for names of one file at one scale), and how
    // many of them are being read.
    int heldCount() const { return int(m_entries.size()); }
    int readsUnderWay() const;
    // Lets every read under way end. A host whose reader reads through its
    // own members calls it before they go.
    void waitForReads() { m_pool.waitForDone(); }

    // The one rule for which names are the same file: the full path, with
    // the characters in their Windows form (〜 as ～) and case ignored, as
    // the data's names find files (PicturePath::resolve).
    static QString fileKey(const QString &path);
    static QString fileKey(const QString &folder, const QString &storedName);

signals:
    // A held picture arrived: its first read ended, or it was read again
    // after its file was written. fileKey is the Handle's.
    void pictureChanged(const QString &fileKey);

private:
    struct Entry;
    void startRead(const std::shared_ptr<Entry> &entry);
    void arrive(Entry &entry, int read);
    void release(Entry &entry);

    Reader m_reader;
    HeaderReader m_headerReader;
    QHash<QString, std::shared_ptr<Entry>> m_entries;
    int m_lastRead = 0;
    // Its own threads, so that waiting for its reads waits for nobody else's.
    QThreadPool m_pool;
};

// Holds a picture of the store while it lives (copies hold it too). It may
// outlive the store, keeping what was read.
class PictureStore::Handle
{
public:
    Handle() = default;
    Handle(const Handle &other);
    Handle &operator=(const Handle &other);
    Handle(Handle &&other) noexcept;
    Handle &operator=(Handle &&other) noexcept;
    ~Handle();

    bool isNull() const { return !m_entry; }
    // What was read: State::Loading until the first read ends; a picture
    // read again stays as it was until the new one arrives.
    const Picture &picture() const;
    // A read (the first, or again after the file was written) is under way.
    bool isReading() const;
    QString fileKey() const;
    // Waits for the read under way to end, for work that cannot go on
    // without the picture (a film written, the command line).
    const Picture &wait();

private:
    friend class PictureStore;
    Handle(PictureStore *store, std::shared_ptr<Entry> entry);
    void release();

    QPointer<PictureStore> m_store;
    std::shared_ptr<Entry> m_entry;
};

struct PictureStore::Entry
{
    QString key; // the file's and the scale's
    QString fileKey;
    QString folder;
    QString storedName;
    Scale scale;
    Picture picture;
    int holders = 0;
    // The read under way (0: none) and its result.
    int read = 0;
    QFuture<Picture> reading;
    bool readAgain = false;
    // Cleared when the picture is let go: a read not yet begun is skipped.
    std::shared_ptr<std::atomic_bool> wanted = std::make_shared<std::atomic_bool>(true);
};
