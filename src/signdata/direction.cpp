/*
 * Maps each running-direction code to its label and tells which ways of running a face shows for.
 * It does this by comparing against codes() at the index named by a Code value.
 */
#include "signdata/direction.h"

namespace {

// Each value indexes codes(), so this order must stay in step with that list.
enum Code { None, Out, Up, Down, Both };

bool is(const QString &code, Code which)
{
    return code == Direction::codes().at(which);
}

} // namespace

const QStringList &Direction::codes()
{
    static const QStringList codes{"n", "out", "up", "down", "f"};
    return codes;
}

const QStringList &Direction::labels()
{
    static const QStringList labels{"設定なし", "回送", "上り", "下り", "上下"};
    return labels;
}

QString Direction::label(const QString &code)
{
    const qsizetype index = codes().indexOf(code);
    // An unknown code such as "x" comes back as "x".
    return index < 0 ? code : labels().at(index);
}

bool Direction::runsUp(const QString &code)
{
    return is(code, Up) || is(code, Both);
}

bool Direction::runsDown(const QString &code)
{
    return is(code, Down) || is(code, Both);
}

bool Direction::runsOut(const QString &code)
{
    return is(code, Out);
}
