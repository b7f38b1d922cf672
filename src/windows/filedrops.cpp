/*
 * Sorts the URLs of a drop into sign data files, pictures and the rest, by file suffix, matched in
 * lower case.
 */
#include "windows/filedrops.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QSet>
#include <QUrl>

DroppedFiles DroppedFiles::from(const QMimeData *mime)
{
    // Built once, on the first call, from the formats QImageReader reports, lower-cased so that a
    // file ending in ".PNG" matches "png".
    static const QSet<QString> pictureSuffixes = [] {
        QSet<QString> suffixes;
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            suffixes.insert(QString::fromLatin1(format).toLower());
        return suffixes;
    }();
    DroppedFiles files;
    if (!mime->hasUrls())
        return files;
    for (const QUrl &url : mime->urls()) {
        const QFileInfo info(url.toLocalFile());
        const QString suffix = info.suffix().toLower();
        // A remote URL or a local folder goes to the rest: the local one by its file name, the
        // remote one in its display form.
        if (!url.isLocalFile() || !info.isFile())
            files.others.append(url.isLocalFile() ? info.fileName() : url.toDisplayString());
        else if (suffix == QLatin1String("madt"))
            files.dataFiles.append(info.absoluteFilePath());
        else if (pictureSuffixes.contains(suffix))
            files.pictures.append(info.absoluteFilePath());
        else
            files.others.append(info.fileName());
    }
    return files;
}
