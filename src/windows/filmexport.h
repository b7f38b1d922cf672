#pragma once

#include "signdata/signtable.h"

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

class Document;
class FilmJob;
class Host;
class QWidget;

// 幕の書き出し: the whole film of a section written as one tall PNG, the
// user choosing the file. It is written while the windows go on, with a
// progress window 「幕の書き出し」 whose キャンセル leaves the file as it
// was; a face without a picture is written as its grey box, and the user
// is told how many. Changes nothing in the document.
class FilmExport : public QObject
{
    Q_OBJECT

public:
    // The section on view. The export under way, living under parent until
    // it ends (a film PNG cannot hold is refused from the pictures' headers
    // before any is decoded); nothing when the user cancelled before it
    // began.
    static FilmExport *run(Host &host, const Document &document, QWidget *parent);
    static FilmExport *run(Host &host, const Document &document, Section section, QWidget *parent);
    // Where no section is on view (表示の確認 shows both signs): in a split
    // layout the user is asked which sign, the one on view offered first.
    static FilmExport *runAsking(Host &host, const Document &document, QWidget *parent);

    FilmJob &job() { return *m_job; }
    QProgressDialog *progressWindow() const { return m_progress; }

signals:
    // The user has been told how it ended; the export goes next.
    void finished(bool written);

private:
    FilmExport(Host &host, const Document &document, Section section, const QString &path, QWidget *parent);
    void ended();

    Host &m_host;
    Section m_section;
    QString m_path;
    FilmJob *m_job;
    QPointer<QProgressDialog> m_progress;
};
