#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>

// Ends the program once the watched window has painted (the window itself or
// any control in it; one backing store flush paints them all), and prints the
// process's peak resident memory in KiB on the way out.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }

    ~FirstPaint() override
    {
        struct rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        std::printf("maxrss_kib %ld\n", usage.ru_maxrss);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window) {
            qApp->removeEventFilter(this);
            // exit(), not quit(): quit() asks each window to close first.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

private:
    QWidget *m_window;
};
