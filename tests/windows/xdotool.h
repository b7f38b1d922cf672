#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs xdotool, which drives an editor process through the X server as a
// person would; what it printed, or nothing when it hung.
inline QString xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}
