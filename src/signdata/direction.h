#pragma once

#include <QString>
#include <QStringList>

// The running-direction code each face carries, with the label the user
// knows it by, and which way of running a face of each code shows for.
class Direction
{
public:
    // n, out, up, down, f, in the order the direction chooser lists them.
    static const QStringList &codes();
    // 設定なし, 回送, 上り, 下り, 上下: the label of each code, by its index.
    static const QStringList &labels();
    // The label of a code; a code that is none of them, as it stands.
    static QString label(const QString &code);

    // A face shows when the sign runs up (上り and 上下), down (下り and
    // 上下), or out of service (回送).
    static bool runsUp(const QString &code);
    static bool runsDown(const QString &code);
    static bool runsOut(const QString &code);
};
