#pragma once

#include "host/picturestore.h"
#include "preview/filmwriter.h"
#include "preview/rollfilm.h"
#include "preview/rollorder.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <deque>

// One section's film written to a PNG while the thread that asked goes on
// (the window's stays free; the command line waits with run()). First the
// pictures' headers give every face's place and the film's size, before any
// picture is decoded, and a film PNG cannot hold is refused there. Then
// the faces are drawn and written a face at a time on a thread of the
// job's own, while the picture store decodes the next ones: no more than
// lookahead faces' pictures are held at once, however long the film. Made
// and driven on the thread of the picture store.
class FilmJob : public QObject
{
    Q_OBJECT

public:
    // Faces held ahead of the one being written: one written, one decoded.
    static constexpr int lookahead = 2;

    struct Result
    {
        QSize size; // the film's, once its headers are read
        QList<QRect> places; // each face's place, by face
        QList<RollFilm::Problem> problems; // faces drawn as their box, in order
        QString error; // Japanese: nothing (or only part) was written
        bool cancelled = false;
        bool written() const { return error.isEmpty() && !cancelled; }
    };

    // The film of order's faces, their pictures in folder read through
    // store, written to output (replacing it only once finished).
    FilmJob(const RollOrder &order, PictureStore &store, const QString &folder, const QString &output,
            QObject *parent = nullptr, int level = FilmWriter::defaultLevel);
    // Cancels what is under way, and waits for the face being written.
    ~FilmJob() override;

    // The film of faces of these sizes, in order: each face's place, left
    // aligned, a gap between two, and the film's size; or why PNG cannot
    // hold it.
    static Result layout(const QList<QSize> &faces);

    void start();
    // Stops at the face being written; the output keeps what it had.
    // Tells finished (once).
    void cancel();
    // Starts and runs this thread's events until it ends.
    const Result &run();

    bool isFinished() const { return m_finished; }
    const Result &result() const { return m_result; }
    int faceCount() const { return int(m_faces.size()); }
    int facesWritten() const { return m_written; }

signals:
    // Faces written of all, after each face.
    void progressed(int written, int total);
    // Written, refused, failed or cancelled: see result().
    void finished();

private:
    struct Waiting
    {
        int face = 0;
        PictureStore::Handle handle; // null: drawn as its box
        PictureStore::Picture box;
    };
    // On the window's thread.
    void laidOut(const QList<PictureStore::Header> &headers, const Result &film);
    void feed();
    void faceWritten(const QString &error);
    void end(const QString &error);
    // On the job's thread.
    void readHeaders();
    void writeFace(int face, const PictureStore::Picture &picture, const QRect &place, int width);

    QList<RollOrder::Face> m_faces;
    QStringList m_names; // the pictures, each once
    QList<int> m_pictureOf; // by face
    PictureStore *m_store;
    QString m_folder;
    QString m_output;

    QList<PictureStore::Header> m_headers;
    std::deque<Waiting> m_waiting;
    int m_held = 0; // faces held so far
    int m_written = 0;
    bool m_started = false;
    bool m_finished = false;
    Result m_result;

    // The job's thread: one, kept for the job, so that the file is written
    // from one thread.
    QThreadPool m_thread;
    std::atomic_bool m_stop{false};
    FilmWriter m_writer;
    // The job's thread's: a face drawn across the film, the gap below it.
    QImage m_strip;
    QImage m_gap;
};
