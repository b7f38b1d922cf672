#pragma once

#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QString>

class Host;

// What the pointer resting on an entry shows: the entry's picture scaled
// down to fit the tip, or a line saying why there is none. Each picture is
// loaded through the host and scaled once, then kept until the data folder
// changes, so that passing over a long list again reads no file.
class PictureTips
{
public:
    static constexpr QSize maxSize{400, 200};

    struct Tip
    {
        QPixmap picture; // null when the text tells why there is none
        QString text;
    };

    explicit PictureTips(Host &host) : m_host(host) { }

    const Tip &tip(const QString &dataFolder, const QString &storedName);
    int cachedCount() const { return int(m_pictures.size()); }

private:
    Host &m_host;
    QString m_dataFolder;
    QHash<QString, Tip> m_pictures;
    Tip m_missing; // the last failure; never kept, as the file may yet appear
};
