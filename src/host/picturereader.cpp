#include "host/picturereader.h"

#include "signdata/fileerror.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QtEndian>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString sizeText(qint64 width, qint64 height)
{
    return QStringLiteral("%1×%2").arg(width).arg(height);
}

bool tooLarge(qint64 width, qint64 height)
{
    // Four bytes a pixel once decoded.
    constexpr qint64 maxBytes = qint64(PictureReader::allocationLimitMiB) * 1024 * 1024;
    return width > PictureReader::maxSide || height > PictureReader::maxSide || width * height * 4 > maxBytes;
}

// A Windows bitmap as its headers describe it. Qt's reader shows a bitmap
// cut short with its missing rows blank, and refuses a large one before
// telling its size; both are told from the headers.
struct BitmapHeader
{
    qint64 width = 0;
    qint64 height = 0;
    // The bytes the file must hold for all its rows; 0 when the rows are
    // compressed and their length is not known beforehand.
    qint64 neededBytes = 0;
};

std::optional<BitmapHeader> bitmapHeader(const QByteArray &start)
{
    // The file header (14 bytes), then an information header of at least
    // 40 bytes; the older 12-byte form is left to the reader.
    if (start.size() < 54 || !start.startsWith("BM"))
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const uchar *>(start.constData());
    const quint32 pixelsAt = qFromLittleEndian<quint32>(bytes + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(bytes + 14);
    if (infoSize < 40)
        return std::nullopt;
    BitmapHeader header;
    header.width = qFromLittleEndian<qint32>(bytes + 18);
    header.height = qAbs(qint64(qFromLittleEndian<qint32>(bytes + 22))); // negative: stored top down
    const quint16 bitsPerPixel = qFromLittleEndian<quint16>(bytes + 28);
    const quint32 compression = qFromLittleEndian<quint32>(bytes + 30);
    constexpr quint32 uncompressed = 0;
    constexpr quint32 bitFields = 3;
    if ((compression == uncompressed || compression == bitFields) && header.width > 0 && bitsPerPixel > 0) {
        const qint64 rowBytes = (header.width * bitsPerPixel + 31) / 32 * 4;
        header.neededBytes = qint64(pixelsAt) + rowBytes * header.height;
    }
    return header;
}

// A JPEG ends with its end-of-image marker (some writers add a few bytes
// after it). libjpeg shows one cut short with its missing part filled in
// and only a warning, so the marker is looked for near the file's end.
bool jpegCutShort(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.read(3).startsWith("\xFF\xD8\xFF"))
        return false;
    constexpr qint64 endWindow = 4096;
    if (!file.seek(qMax<qint64>(0, file.size() - endWindow)))
        return false;
    return !file.read(endWindow).contains("\xFF\xD9");
}

QString unknownFormat(const QString &path)
{
    // A name whose ending is no format the reader has: the format is
    // missing (.webp, .tif …); else the content is no picture it knows.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (!suffix.isEmpty() && !QImageReader::supportedImageFormats().contains(suffix))
        return QStringLiteral("この形式（.%1）の画像には対応していません").arg(QString::fromLatin1(suffix));
    return QStringLiteral("画像のファイルではないか、対応していない形式です");
}

} // namespace

QString PictureReader::unreadable(const QString &storedName, const QString &reason)
{
    return QStringLiteral("画像「%1」を読めません（%2）").arg(storedName, reason);
}

QSize PictureReader::Scale::of(QSize source) const
{
    if (factor < 1 && source.isValid() && !source.isEmpty()) {
        const auto side = [this](int length) { return qMax(1, int(std::ceil(length * factor))); };
        return QSize(side(source.width()), side(source.height()));
    }
    if (size.isEmpty() || !source.isValid())
        return source;
    if (mode == Qt::IgnoreAspectRatio)
        return size;
    if (source.width() <= size.width() && source.height() <= size.height())
        return source;
    return source.scaled(size, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage PictureReader::Scale::applied(QImage picture) const
{
    const QSize target = of(picture.size());
    if (picture.isNull() || target == picture.size())
        return picture;
    return picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

namespace {

// What is known of a picture before it is decoded: the file opened and
// its reader on it, the size its headers tell (invalid where they tell
// none), or why it will not read.
struct Opened
{
    QFile file;
    QImageReader reader;
    QSize size;
};

bool openPicture(const QString &path, Opened &opened, QString *reason)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        *reason = info.exists() ? QStringLiteral("画像ファイルではありません（名前付きパイプやデバイスなど）")
                                : QStringLiteral("ファイルがありません");
        return false;
    }
    QFile &file = opened.file;
    file.setFileName(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = FileError::reason(errno, FileError::Access::Read, file);
        return false;
    }
    if (file.size() == 0) {
        *reason = QStringLiteral("ファイルが空です");
        return false;
    }
    QImageReader &reader = opened.reader;
    reader.setDevice(&file);
    reader.setAllocationLimit(PictureReader::allocationLimitMiB);
    QSize &known = opened.size;
    if (const std::optional<BitmapHeader> bitmap = bitmapHeader(file.peek(64))) {
        known = QSize(int(qMin<qint64>(bitmap->width, PictureReader::maxSide + 1)),
                      int(qMin<qint64>(bitmap->height, PictureReader::maxSide + 1)));
        if (tooLarge(bitmap->width, bitmap->height)) {
            *reason = QStringLiteral("大きすぎます（%1）").arg(sizeText(bitmap->width, bitmap->height));
            return false;
        }
        if (file.size() < bitmap->neededBytes) {
            *reason = QStringLiteral("データが途中で切れています");
            return false;
        }
    } else if (known = reader.size(); known.isValid() && tooLarge(known.width(), known.height())) {
        *reason = QStringLiteral("大きすぎます（%1）").arg(sizeText(known.width(), known.height()));
        return false;
    } else if (jpegCutShort(path)) {
        *reason = QStringLiteral("データが途中で切れています");
        return false;
    }
    return true;
}

QString decodeFailure(const QString &path, const QImageReader &reader, const QFile &file)
{
    switch (reader.error()) {
    case QImageReader::UnsupportedFormatError: return unknownFormat(path);
    case QImageReader::DeviceError:
        return FileError::reason(file.error() == QFileDevice::NoError ? 0 : EIO, FileError::Access::Read, file);
    default: return QStringLiteral("データが壊れているか、途中で切れています");
    }
}

} // namespace

bool PictureReader::read(const QString &path, QImage *picture, QString *reason, const Scale &scale, QSize *size)
{
    // Why a picture does not read is told in Japanese, by whoever asked.
    const QuietLibraries quiet;
    Opened opened;
    if (!openPicture(path, opened, reason))
        return false;
    QImageReader &reader = opened.reader;
    const QSize source = opened.size.isValid() ? opened.size : reader.size();
    if (source.isValid() && scale.of(source) != source)
        reader.setScaledSize(scale.of(source));
    QImage image = reader.read();
    if (image.isNull()) {
        *reason = decodeFailure(path, reader, opened.file);
        return false;
    }
    if (size)
        *size = source.isValid() ? source : image.size();
    *picture = std::move(image);
    return true;
}

bool PictureReader::readSize(const QString &path, QSize *size, QString *reason)
{
    const QuietLibraries quiet;
    Opened opened;
    if (!openPicture(path, opened, reason))
        return false;
    if (opened.size.isValid()) {
        *size = opened.size;
        return true;
    }
    // A format whose headers tell no size is decoded to learn it.
    const QImage image = opened.reader.read();
    if (image.isNull()) {
        *reason = decodeFailure(path, opened.reader, opened.file);
        return false;
    }
    *size = image.size();
    return true;
}

namespace {

// What the outermost guard put aside, for the last one to bring back.
struct Quiet
{
    QMutex mutex;
    int depth = 0;
    int savedStderr = -1;
    QtMessageHandler previousHandler = nullptr;
};

Quiet &quiet()
{
    static Quiet state;
    return state;
}

} // namespace

PictureReader::QuietLibraries::QuietLibraries()
{
    Quiet &state = quiet();
    const QMutexLocker locker(&state.mutex);
    if (state.depth++ > 0)
        return;
    std::fflush(stderr);
    state.savedStderr = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (state.savedStderr >= 0 && null >= 0)
        ::dup2(null, STDERR_FILENO);
    if (null >= 0)
        ::close(null);
    state.previousHandler = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

PictureReader::QuietLibraries::~QuietLibraries()
{
    Quiet &state = quiet();
    const QMutexLocker locker(&state.mutex);
    if (--state.depth > 0)
        return;
    qInstallMessageHandler(state.previousHandler);
    std::fflush(stderr);
    if (state.savedStderr >= 0) {
        ::dup2(state.savedStderr, STDERR_FILENO);
        ::close(state.savedStderr);
        state.savedStderr = -1;
    }
}
