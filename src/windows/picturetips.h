#pragma once

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <optional>

class Host;

// What the pointer resting on an entry shows: the entry's picture scaled
// down to fit the tip, or a line saying why there is none. A picture is
// read and scaled once, off the window's thread (render()), then kept as a
// pixmap until the data folder changes or the editor writes its file, so
// that passing over a long list again reads no file. Failures are not
// kept: the file may yet appear.
class PictureTips
{
public:
    static constexpr QSize maxSize{400, 200};

    struct Tip
    {
        QPixmap picture; // null when the text tells why there is none
        QString text;
    };

    // A picture read and scaled, or the reason there is none; made on a
    // worker thread.
    struct Rendered
    {
        QImage picture;
        QString text;
        QString path; // the file read
    };

    // Reads and scales a picture. Safe on any thread: it touches nothing
    // but the host's picture loading and the file system.
    static Rendered render(Host &host, const QString &dataFolder, const QString &storedName);

    // The tip kept for a picture, if any (clears what it keeps when the data
    // folder has changed).
    std::optional<Tip> cached(const QString &dataFolder, const QString &storedName);
    // Keeps a rendered picture (not a failure) and answers the tip to show.
    Tip keep(const QString &dataFolder, const QString &storedName, Rendered rendered);

    int cachedCount() const { return int(m_pictures.size()); }
    // Forgets the pictures read from the file at path, which has been
    // written anew, and those a name could now find there: a name that
    // differs from the disk in case finds a new file of its exact name.
    void forget(const QString &path);

private:
    struct Kept
    {
        Tip tip;
        QString path;
    };
    QString m_dataFolder;
    QHash<QString, Kept> m_pictures;
};
