#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

#include <memory>

class QImage;

// A PNG written a strip of rows at a time, so that a picture of any height
// PNG holds is written without ever being held whole: the film of a roll
// sign. It is written under a temporary name beside its place and takes
// that place only when finished; one abandoned leaves nothing behind.
// Every call but the constructor's is made on one thread.
class FilmWriter
{
public:
    // What PNG holds, each side (2³¹−1 pixels).
    static constexpr qint64 maxSide = 0x7fffffff;
    // zlib's level for the pixels: faces are mostly flat colour, which the
    // fastest level already packs well, and the film is written as fast as
    // its pictures are decoded.
    static constexpr int defaultLevel = 1;

    // Why PNG cannot hold a picture of this size (in Japanese), or nothing.
    static QString sizeProblem(qint64 width, qint64 height);

    explicit FilmWriter(int level = defaultLevel);
    // An unfinished film is abandoned.
    ~FilmWriter();
    FilmWriter(const FilmWriter &) = delete;
    FilmWriter &operator=(const FilmWriter &) = delete;

    // Starts the PNG of this size at path: its header written to the
    // temporary file. False, with the reason in Japanese, when it cannot.
    bool open(const QString &path, const QSize &size, QString *error);
    bool isOpen() const { return bool(m_png); }
    // The next rows of the picture: every row of rows, which is
    // QImage::Format_RGB32 and as wide as the picture. A failure abandons
    // the film.
    bool write(const QImage &rows, QString *error);
    // Ends the PNG, once all its rows are written, and puts it in its place.
    bool finish(QString *error);
    // Drops what was written; the place keeps what it had.
    void abandon();

private:
    struct Png;
    int m_level;
    std::unique_ptr<Png> m_png;
};
