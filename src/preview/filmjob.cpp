/*
 * Writes one film of an order's faces to a PNG without holding up the thread that asked. The
 * constructor numbers each distinct picture once; start() runs readHeaders on the job's single
 * thread, which lays the faces out from the headers, opens the writer and posts laidOut back.
 * feed() then holds up to lookahead pictures, and each face whose picture is in is sent in order
 * to writeFace on the job's thread. Each writeFace posts faceWritten, which counts the face and
 * feeds again or ends. pictureChanged from the store also calls feed, and m_stop, shared by both
 * threads, makes queued work on either side return early.
 */
#include "preview/filmjob.h"

#include <QEventLoop>
#include <QHash>
#include <QPainter>

#include <climits>
#include <map>

namespace {

// The size most common among the pictures that are there, for the box of a
// face without one.
QSize mostCommonSize(const QList<PictureStore::Header> &headers)
{
    // Ties keep the size that reached the count first: sizes A, B, B, A make B best at 2, and the
    // second A only equals it. With no readable header the box stays 400×100.
    std::map<std::pair<int, int>, int> counts;
    QSize best(400, 100);
    int bestCount = 0;
    for (const PictureStore::Header &header : headers) {
        if (header.state != PictureStore::State::Picture)
            continue;
        const int count = ++counts[{header.size.width(), header.size.height()}];
        if (count > bestCount) {
            bestCount = count;
            best = header.size;
        }
    }
    return best;
}

} // namespace

FilmJob::FilmJob(const RollOrder &order, PictureStore &store, const QString &folder, const QString &output,
                 QObject *parent, int level)
    : QObject(parent),
      m_faces(order.faces()),
      m_store(&store),
      m_folder(folder),
      m_output(output),
      m_writer(level)
{
    // Each picture once, however many faces name it (the blank template).
    QHash<QString, int> readAt;
    // Repeated names point at their first index: faces a, b, a give m_names [a, b] and m_pictureOf
    // [0, 1, 0].
    for (const RollOrder::Face &face : std::as_const(m_faces)) {
        const auto found = readAt.constFind(face.image);
        if (found != readAt.constEnd()) {
            m_pictureOf.append(*found);
            continue;
        }
        readAt.insert(face.image, int(m_names.size()));
        m_pictureOf.append(int(m_names.size()));
        m_names.append(face.image);
    }
    // One thread that never expires, so the writer, m_strip and m_gap are only touched from one
    // thread and tasks run in the order they were queued.
    m_thread.setMaxThreadCount(1);
    m_thread.setExpiryTimeout(-1);
    connect(m_store, &PictureStore::pictureChanged, this, &FilmJob::feed);
}

FilmJob::~FilmJob()
{
    // The abandon queues behind any face being written, so it runs only once that face is done;
    // tasks still queued see m_stop and return.
    m_stop = true;
    m_waiting.clear();
    m_thread.start([this] { m_writer.abandon(); });
    m_thread.waitForDone();
}

FilmJob::Result FilmJob::layout(const QList<QSize> &faces)
{
    Result film;
    if (faces.isEmpty()) {
        film.error = QStringLiteral("書き出す幕がありません");
        return film;
    }
    // Summed in qint64 so a film taller than INT_MAX still reaches sizeProblem to be refused.
    // Faces 100 and 50 high get y 0 and 100 + GapHeight, and a film 150 + GapHeight high.
    qint64 width = 0;
    qint64 height = 0;
    for (const QSize &size : faces) {
        if (height > 0)
            height += RollFilm::GapHeight;
        film.places.append(QRect(QPoint(0, int(qMin<qint64>(height, INT_MAX))), size));
        width = qMax<qint64>(width, size.width());
        height += size.height();
    }
    film.error = FilmWriter::sizeProblem(width, height);
    if (!film.error.isEmpty())
        film.places.clear();
    else
        film.size = QSize(int(width), int(height));
    return film;
}

void FilmJob::start()
{
    if (m_started)
        return;
    m_started = true;
    m_thread.start([this] { readHeaders(); });
}

const FilmJob::Result &FilmJob::run()
{
    if (!m_finished) {
        QEventLoop loop;
        connect(this, &FilmJob::finished, &loop, &QEventLoop::quit);
        start();
        if (!m_finished)
            loop.exec();
    }
    return m_result;
}

void FilmJob::cancel()
{
    // The cancelled result is set by a step posted from the job's thread, after the face under
    // way; if that face finished the film, end has already run and the step does nothing.
    if (m_finished || m_stop)
        return;
    m_stop = true;
    m_waiting.clear();
    // After the face being written; a film finished before it stays written.
    m_thread.start([this] {
        m_writer.abandon();
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_finished)
                    return;
                m_result.cancelled = true;
                end({});
            },
            Qt::QueuedConnection);
    });
}

void FilmJob::readHeaders()
{
    QList<PictureStore::Header> headers;
    headers.reserve(m_names.size());
    for (const QString &name : std::as_const(m_names)) {
        // Checked before each header, so a cancel stops the reading between two files.
        if (m_stop)
            return;
        headers.append(m_store->readHeader(m_folder, name));
    }
    // A face without a picture is its box at the size most of them have.
    const QSize box = mostCommonSize(headers);
    QList<QSize> sizes;
    sizes.reserve(m_faces.size());
    for (const int picture : std::as_const(m_pictureOf)) {
        const PictureStore::Header &header = headers.at(picture);
        sizes.append(header.state == PictureStore::State::Picture ? header.size : box);
    }
    Result film = layout(sizes);
    // Opened here so that the file is opened on the thread that writes it; a failure clears the
    // places and leaves the error for laidOut to end with.
    if (film.error.isEmpty() && !m_writer.open(m_output, film.size, &film.error))
        film.places.clear();
    QMetaObject::invokeMethod(
        this, [this, headers, film] { laidOut(headers, film); }, Qt::QueuedConnection);
}

void FilmJob::laidOut(const QList<PictureStore::Header> &headers, const Result &film)
{
    // Cancelled before the layout came back: the cancel's own posted step ends the job.
    if (m_stop)
        return;
    m_result.size = film.size;
    m_result.places = film.places;
    if (!film.error.isEmpty()) {
        m_stop = true;
        end(film.error);
        return;
    }
    m_headers = headers;
    emit progressed(0, faceCount());
    feed();
}

void FilmJob::feed()
{
    // Until laidOut has run m_headers is empty, so a pictureChanged arriving earlier does nothing.
    if (m_stop || m_headers.isEmpty())
        return;
    // Asked for ahead, so that the store decodes while a face is written.
    while (m_held < faceCount() && m_held - m_written < lookahead) {
        const int face = m_held++;
        Waiting waiting;
        waiting.face = face;
        const PictureStore::Header &header = m_headers.at(m_pictureOf.at(face));
        if (header.state == PictureStore::State::Picture)
            waiting.handle = m_store->hold(m_folder, m_faces.at(face).image);
        else
            waiting.box = {header.state, {}, {}, header.problem};
        m_waiting.push_back(std::move(waiting));
    }
    // Written in order, each as soon as its picture is in.
    while (!m_waiting.empty()) {
        const Waiting &waiting = m_waiting.front();
        // The first face still reading stops the loop so faces go out in order; its pictureChanged
        // calls feed again.
        if (!waiting.handle.isNull() && waiting.handle.isReading())
            break;
        const int face = waiting.face;
        const PictureStore::Picture picture = waiting.handle.isNull() ? waiting.box : waiting.handle.picture();
        const RollOrder::Face &named = m_faces.at(face);
        if (picture.state == PictureStore::State::Missing)
            m_result.problems.append(
                {named.row, QStringLiteral("幕「%1」の画像「%2」がありません").arg(named.name, named.image)});
        else if (picture.state != PictureStore::State::Picture)
            m_result.problems.append({named.row, QStringLiteral("幕「%1」の%2").arg(named.name, picture.problem)});
        // Place and width are copied into the task so that the job's thread never reads m_result.
        m_thread.start([this, face, picture, place = m_result.places.at(face), width = m_result.size.width()] {
            writeFace(face, picture, place, width);
        });
        m_waiting.pop_front();
    }
}

void FilmJob::writeFace(int face, const PictureStore::Picture &picture, const QRect &place, int width)
{
    if (m_stop)
        return;
    QString error;
    bool written = false;
    const bool last = face + 1 == faceCount();
    // Only an RGB32 picture filling the film's whole width at its place's size skips the strip;
    // anything else is painted onto a strip as wide as the film.
    if (picture.state == PictureStore::State::Picture && picture.image.format() == QImage::Format_RGB32
        && picture.image.size() == place.size() && place.width() == width) {
        // A face as wide as the film is its own rows.
        written = m_writer.write(picture.image, &error);
    } else {
        if (m_strip.size() != QSize(width, place.height()))
            m_strip = QImage(width, place.height(), QImage::Format_RGB32);
        if (m_strip.isNull()) {
            error = QStringLiteral("幕「%1」を描くメモリが足りません").arg(m_faces.at(face).name);
            m_writer.abandon();
        } else {
            m_strip.fill(RollFilm::GapColour);
            QPainter painter(&m_strip);
            RollFilm::paintFace(painter, QRect(QPoint(0, 0), place.size()), m_faces.at(face).name, picture);
            painter.end();
            written = m_writer.write(m_strip, &error);
        }
    }
    // A gap follows every face but the last, which closes the file instead.
    if (written && !last) {
        if (m_gap.width() != width) {
            m_gap = QImage(width, RollFilm::GapHeight, QImage::Format_RGB32);
            m_gap.fill(RollFilm::GapColour);
        }
        written = m_writer.write(m_gap, &error);
    }
    if (written && last)
        m_writer.finish(&error);
    QMetaObject::invokeMethod(
        this, [this, error] { faceWritten(error); }, Qt::QueuedConnection);
}

void FilmJob::faceWritten(const QString &error)
{
    // Cancelled: the cancel's own step ends it, unless the film was
    // finished first.
    if (m_finished || (m_stop && m_written + 1 < faceCount()))
        return;
    if (!error.isEmpty()) {
        m_stop = true;
        m_waiting.clear();
        end(error);
        return;
    }
    ++m_written;
    emit progressed(m_written, faceCount());
    if (m_written == faceCount())
        end({});
    else
        feed();
}

void FilmJob::end(const QString &error)
{
    if (m_finished)
        return;
    m_finished = true;
    m_result.error = error;
    // An error outranks a cancel, so the result reports the failure.
    if (!error.isEmpty())
        m_result.cancelled = false;
    m_waiting.clear();
    emit finished();
}
