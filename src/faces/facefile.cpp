#include "faces/facefile.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace {

QByteArray formatOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("bmp"))
        return "bmp";
    if (suffix == QLatin1String("png"))
        return "png";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "jpg";
    return {};
}

} // namespace

QString FaceFile::fileNameFor(const QString &faceName)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString name;
    for (const QChar c : faceName)
        name.append(forbidden.contains(c) || c.category() == QChar::Other_Control ? QChar(u'_') : c);
    // Windows drops blanks and dots at the end of a name.
    while (!name.isEmpty() && (name.back() == u'.' || name.back().isSpace()))
        name.chop(1);
    if (name.isEmpty() || name.startsWith(u'.'))
        name.prepend(u'_');
    return name + QStringLiteral(".bmp");
}

bool FaceFile::canWrite(const QString &fileName)
{
    return !formatOf(fileName).isEmpty();
}

bool FaceFile::write(const QImage &picture, const QString &path, QString *error)
{
    const QByteArray format = formatOf(path);
    if (format.isEmpty()) {
        *error
            = QStringLiteral("「%1」は作れません。作れる画像は .bmp、.png、.jpg です").arg(QFileInfo(path).fileName());
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("「%1」に書き込めません: %2").arg(path, file.errorString());
        return false;
    }
    // Without an alpha channel the bitmap writer stores 24 bits a pixel.
    QImageWriter writer(&file, format);
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32))) {
        file.cancelWriting();
        *error = QStringLiteral("「%1」を書けませんでした: %2").arg(path, writer.errorString());
        return false;
    }
    if (!file.commit()) {
        *error = QStringLiteral("「%1」を書けませんでした（ディスクがいっぱいではありませんか）: %2")
                     .arg(path, file.errorString());
        return false;
    }
    return true;
}
