#include "faces/facefile.h"

#include "signdata/fileerror.h"
#include "signdata/signtable.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>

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

// The longest name, in bytes of UTF-8, that leaves room in the 255 bytes a
// Linux file name may have for the temporary name a save writes first.
constexpr int maxNameBytes = 200;

void chopTrailingDotsAndBlanks(QString &name)
{
    // Windows drops blanks and dots at the end of a name; control
    // characters there are blanks to the reader too.
    while (!name.isEmpty()
           && (name.back() == u'.' || name.back().isSpace() || name.back().category() == QChar::Other_Control))
        name.chop(1);
}

} // namespace

bool FaceFile::isDeviceName(const QString &fileName)
{
    QString base = fileName.section(u'.', 0, 0);
    chopTrailingDotsAndBlanks(base);
    static const QRegularExpression devices(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return devices.match(base).hasMatch();
}

QString FaceFile::fileNameFor(const QString &faceName, int row)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    static const QString extension = QStringLiteral(".bmp");
    QString name = faceName;
    chopTrailingDotsAndBlanks(name);
    for (QChar &c : name) {
        if (forbidden.contains(c) || c.category() == QChar::Other_Control)
            c = u'_';
    }
    if (name.startsWith(u'.'))
        name.prepend(u'_');
    // A face's name has no length limit; a file name has.
    while (name.toUtf8().size() > maxNameBytes) {
        name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
        chopTrailingDotsAndBlanks(name);
    }
    if (name.isEmpty())
        name = QStringLiteral("幕%1").arg(row);
    // Every entry on the blank template shows that file: a face's own
    // picture never takes its place.
    const QString blank = QString::fromLatin1(SignRow::templatePicture).mid(1);
    if (isDeviceName(name) || (name + extension).toCaseFolded() == blank.toCaseFolded())
        name.insert(int(name.section(u'.', 0, 0).size()), u'_');
    return name + extension;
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
    if (picture.isNull()) {
        *error = QStringLiteral("「%1」に書く画像がありません").arg(path);
        return false;
    }
    QSaveFile file(path);
    // Each failure is told with the errno of the call that failed, taken
    // before anything else can change it.
    const auto reason = [&file](int cause) { return FileError::reason(cause, FileError::Access::Write, file); };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("「%1」に書き込めません: %2").arg(path, reason(errno));
        return false;
    }
    // Without an alpha channel the bitmap writer stores 24 bits a pixel.
    QImageWriter writer(&file, format);
    errno = 0;
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32))) {
        // The file knows why it failed; the writer only that it did.
        const QString why = file.error() != QFileDevice::NoError
            ? reason(errno)
            : FileError::reason(errno, FileError::Access::Write, writer.errorString());
        file.cancelWriting();
        *error = QStringLiteral("「%1」を書けませんでした: %2").arg(path, why);
        return false;
    }
    errno = 0;
    if (!file.commit()) {
        *error = QStringLiteral("「%1」を書けませんでした: %2").arg(path, reason(errno));
        return false;
    }
    return true;
}
