/*
 * Starts a film export and carries it to its end. The static run functions settle the section and
 * the PNG path, asking the user; the constructor then makes a FilmJob and a progress window and
 * starts the job. The job's progress drives the bar and the window's キャンセル reaches the job. When
 * the job finishes, ended drops the progress window, tells the user the outcome, emits finished
 * and deletes this object.
 */
#include "windows/filmexport.h"

#include "editor/document.h"
#include "host/host.h"
#include "preview/filmjob.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QProgressDialog>

FilmExport *FilmExport::run(Host &host, const Document &document, QWidget *parent)
{
    return run(host, document, document.section(), parent);
}

FilmExport *FilmExport::runAsking(Host &host, const Document &document, QWidget *parent)
{
    const SignTable &table = document.table();
    // A layout that is not split has only the destinations sign, so nothing is asked.
    if (!table.isSplitLayout())
        return run(host, document, Section::Destinations, parent);
    const QList<Section> sections{Section::Types, Section::Destinations};
    const std::optional<int> chosen
        = host.choose(QStringLiteral("どちらの幕を書き出しますか？"), QStringLiteral("幕の書き出し"),
                      {QStringLiteral("種別(&T)"), QStringLiteral("行先(&D)")},
                      int(sections.indexOf(table.effectiveSection(document.section()))));
    if (!chosen)
        return nullptr;
    // value() falls back to destinations for an answer outside the two offered.
    return run(host, document, sections.value(*chosen, Section::Destinations), parent);
}

FilmExport *FilmExport::run(Host &host, const Document &document, Section section, QWidget *parent)
{
    const std::optional<QString> chosen = host.showSave(Host::Chooser::Film);
    if (!chosen)
        return nullptr;
    // A name already ending in ".png" in any case is kept as the chooser gave it.
    QString path = *chosen;
    // The chooser asked about the name it was given; a name given the
    // ending here is asked about here.
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        // For example "roll" becomes "roll.png"; if that file exists, the question defaults to No,
        // and a No ends the export before it starts.
        path += QLatin1String(".png");
        if (QFileInfo::exists(path)
            && !host.ask(QStringLiteral("「%1」はすでにあります。置き換えますか？").arg(QDir::toNativeSeparators(path)),
                         QStringLiteral("幕の書き出し"), Host::Preset::No))
            return nullptr;
    }
    // Resolved once here, so the job, the progress label and the final notice all name the same
    // section.
    return new FilmExport(host, document, document.table().effectiveSection(section), path, parent);
}

// The job is a child of this object; the progress window is a child of the caller's widget, and
// m_progress, a QPointer, reads null once it is deleted.
FilmExport::FilmExport(Host &host, const Document &document, Section section, const QString &path, QWidget *parent)
    : QObject(parent),
      m_host(host),
      m_section(section),
      m_path(path),
      // The faces as they are now: edits made meanwhile go to the next film.
      m_job(new FilmJob(RollOrder(document.table(), section), host.pictures(), document.dataFolder(), path, this)),
      m_progress(new QProgressDialog(
          QStringLiteral("「%1」に%2の幕を書き出しています…").arg(QFileInfo(path).fileName(), sectionWord(section)),
          QStringLiteral("キャンセル"), 0, m_job->faceCount(), parent))
{
    m_progress->setObjectName(QStringLiteral("kakidasiP"));
    // Faces written of all, rather than a percentage.
    auto *bar = new QProgressBar(m_progress);
    // Shows the face count and the total, e.g. "12 / 40 枚".
    bar->setFormat(QStringLiteral("%v / %m 枚"));
    m_progress->setBar(bar);
    m_progress->setRange(0, m_job->faceCount());
    m_progress->setWindowTitle(QStringLiteral("幕の書き出し"));
    // The windows stay in use while it works.
    m_progress->setWindowModality(Qt::NonModal);
    // With auto-close and auto-reset off, reaching the maximum neither hides nor resets the
    // window; ended removes it.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    // Wide enough for the label's text plus 80 pixels, so the file name line is not cut off.
    m_progress->setMinimumWidth(m_progress->fontMetrics().horizontalAdvance(m_progress->labelText()) + 80);
    // A job done within 400 ms never shows the window.
    m_progress->setMinimumDuration(400);
    m_progress->setValue(0);
    connect(m_job, &FilmJob::progressed, m_progress, [this](int written) { m_progress->setValue(written); });
    connect(m_progress, &QProgressDialog::canceled, m_job, &FilmJob::cancel);
    connect(m_job, &FilmJob::finished, this, &FilmExport::ended);
    m_job->start();
}

void FilmExport::ended()
{
    // Gone before the notice: a progress window over it would take its clicks.
    delete m_progress;
    m_progress = nullptr;
    // Read only after finished, when the result is complete.
    const FilmJob::Result &film = m_job->result();
    const bool written = film.written();
    if (written) {
        m_host.pictureWritten(QFileInfo(m_path).absoluteFilePath());
        QString text = QStringLiteral("「%1」に%2の幕 %3 枚を書き出しました（%4×%5）。")
                           .arg(QDir::toNativeSeparators(m_path), sectionWord(m_section))
                           .arg(m_job->faceCount())
                           .arg(film.size.width())
                           .arg(film.size.height());
        // Faces with no picture or an unreadable one are counted in problems and written as grey
        // boxes.
        if (!film.problems.isEmpty())
            text += QStringLiteral("画像のない幕と読めない幕 %1 枚は、灰色の枠で書き出しました。")
                        .arg(film.problems.size());
        m_host.notify(text);
    } else if (!film.cancelled) {
        m_host.notify(film.error);
    }
    // Emitted before deleteLater, so receivers can still use this object; deletion waits for the
    // event loop.
    emit finished(written);
    deleteLater();
}
