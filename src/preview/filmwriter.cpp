#include "preview/filmwriter.h"

#include "signdata/fileerror.h"

#include <QImage>
#include <QSaveFile>

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <string>

// libpng leaves a failed call by longjmp to the setjmp of the call that
// began it: each of those keeps no object between its setjmp and its libpng
// calls that would have to be destroyed on the way out.
struct FilmWriter::Png
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    QSaveFile file;
    int width = 0;
    qint64 rowsLeft = 0;
    // What failed: the file (with its errno) or libpng itself.
    bool fileFailed = false;
    int fileErrno = 0;
    std::string libraryMessage;

    ~Png()
    {
        if (png)
            png_destroy_write_struct(&png, &info);
    }

    QString failure() const
    {
        const QString path = file.fileName();
        if (fileFailed)
            return QStringLiteral("「%1」を書けませんでした: %2")
                .arg(path, FileError::reason(fileErrno, FileError::Access::Write, file));
        return QStringLiteral("「%1」を書けませんでした: PNG を作れません（%2）")
            .arg(path, QString::fromStdString(libraryMessage));
    }

    // The header written and the rows' form set; false when libpng failed.
    static bool start(Png &p, const QSize &size, int level)
    {
        if (setjmp(png_jmpbuf(p.png)))
            return false;
        png_set_write_fn(p.png, &p, Png::write, Png::flush);
        // A film is as tall as its faces make it: libpng refuses more than a
        // million rows unless told otherwise.
        png_set_user_limits(p.png, png_uint_32(maxSide), png_uint_32(maxSide));
        png_set_compression_level(p.png, level);
        // One filter for every row: choosing among all five for each row costs
        // more than it saves on flat faces.
        png_set_filter(p.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_set_IHDR(p.png, p.info, png_uint_32(size.width()), png_uint_32(size.height()), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_write_info(p.png, p.info);
        // The rows come as QImage::Format_RGB32: 0xffRRGGBB words.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        png_set_bgr(p.png);
        png_set_filler(p.png, 0, PNG_FILLER_AFTER);
#else
        png_set_filler(p.png, 0, PNG_FILLER_BEFORE);
#endif
        return true;
    }

    static void error(png_structp png, png_const_charp message)
    {
        auto *self = static_cast<Png *>(png_get_error_ptr(png));
        self->libraryMessage = message ? message : "";
        png_longjmp(png, 1);
    }
    // libpng would write its warnings to the terminal; none concerns a
    // picture it writes from whole rows.
    static void warning(png_structp, png_const_charp) { }

    static void write(png_structp png, png_bytep data, size_t length)
    {
        auto *self = static_cast<Png *>(png_get_io_ptr(png));
        errno = 0;
        if (self->file.write(reinterpret_cast<const char *>(data), qint64(length)) != qint64(length)) {
            self->fileFailed = true;
            self->fileErrno = errno;
            png_error(png, "write");
        }
    }
    static void flush(png_structp) { }
};

QString FilmWriter::sizeProblem(qint64 width, qint64 height)
{
    if (width >= 1 && height >= 1 && width <= maxSide && height <= maxSide)
        return {};
    return QStringLiteral("幕をつないだ画像（%1×%2）は PNG の画像の大きさ（縦横とも %3 ピクセルまで）を超えるので、"
                          "書き出せません")
        .arg(width)
        .arg(height)
        .arg(maxSide);
}

FilmWriter::FilmWriter(int level) : m_level(level) { }

FilmWriter::~FilmWriter()
{
    abandon();
}

bool FilmWriter::open(const QString &path, const QSize &size, QString *error)
{
    abandon();
    if (const QString problem = sizeProblem(size.width(), size.height()); !problem.isEmpty()) {
        *error = problem;
        return false;
    }
    auto png = std::make_unique<Png>();
    png->file.setFileName(path);
    errno = 0;
    if (!png->file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("「%1」に書き込めません: %2")
                     .arg(path, FileError::reason(errno, FileError::Access::Write, png->file));
        return false;
    }
    png->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, png.get(), Png::error, Png::warning);
    if (png->png)
        png->info = png_create_info_struct(png->png);
    if (!png->info) {
        *error = QStringLiteral("「%1」を書くメモリが足りません").arg(path);
        return false;
    }
    png->width = size.width();
    png->rowsLeft = size.height();
    m_png = std::move(png);

    if (!Png::start(*m_png, size, m_level)) {
        *error = m_png->failure();
        abandon();
        return false;
    }
    return true;
}

bool FilmWriter::write(const QImage &rows, QString *error)
{
    if (!m_png || rows.format() != QImage::Format_RGB32 || rows.width() != m_png->width
        || rows.height() > m_png->rowsLeft) {
        *error = QStringLiteral("幕をつないだ画像の行が、画像の大きさに合いません");
        abandon();
        return false;
    }
    Png &p = *m_png;
    if (setjmp(png_jmpbuf(p.png))) {
        *error = p.failure();
        abandon();
        return false;
    }
    for (int y = 0; y < rows.height(); ++y)
        png_write_row(p.png, rows.constScanLine(y));
    p.rowsLeft -= rows.height();
    return true;
}

bool FilmWriter::finish(QString *error)
{
    if (!m_png || m_png->rowsLeft != 0) {
        *error = QStringLiteral("幕をつないだ画像の行が、画像の大きさに足りません");
        abandon();
        return false;
    }
    Png &p = *m_png;
    if (setjmp(png_jmpbuf(p.png))) {
        *error = p.failure();
        abandon();
        return false;
    }
    png_write_end(p.png, nullptr);
    png_destroy_write_struct(&p.png, &p.info);
    errno = 0;
    if (!p.file.commit()) {
        *error = QStringLiteral("「%1」を書けませんでした: %2")
                     .arg(p.file.fileName(), FileError::reason(errno, FileError::Access::Write, p.file));
        m_png.reset();
        return false;
    }
    m_png.reset();
    return true;
}

void FilmWriter::abandon()
{
    if (!m_png)
        return;
    if (m_png->file.isOpen())
        m_png->file.cancelWriting();
    // The temporary file goes with the file object.
    m_png.reset();
}
