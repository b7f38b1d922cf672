/*
 * Moves the film in a straight line from m_from to m_to over m_duration, starting at m_start. A
 * new roll begins wherever position() says the film stands now.
 */
#include "preview/rollmotion.h"

#include <algorithm>
#include <cmath>

qint64 RollMotion::durationFor(double faces, int msPerFace)
{
    // A negative msPerFace counts as 0. Examples: 2.5 faces at 300 ms take 750 ms; 20 faces would
    // take 6000 ms and are capped at 3000.
    const double ms = std::abs(faces) * std::max(msPerFace, 0);
    return qint64(std::llround(std::min(ms, double(MaxRollMs))));
}

void RollMotion::rollTo(double target, qint64 now, int msPerFace)
{
    m_from = position(now);
    m_to = target;
    m_start = now;
    m_duration = durationFor(m_to - m_from, msPerFace);
}

void RollMotion::jumpTo(double target)
{
    m_from = m_to = target;
    m_duration = 0;
}

double RollMotion::position(qint64 now) const
{
    // A jump has zero duration, so the film is already at its target.
    if (m_duration <= 0 || now >= m_start + m_duration)
        return m_to;
    if (now <= m_start)
        return m_from;
    const double done = double(now - m_start) / double(m_duration);
    return m_from + (m_to - m_from) * done;
}

double RollMotion::facesPerSecond(qint64 now) const
{
    if (!isRolling(now) || m_duration <= 0)
        return 0;
    // The speed is steady over the whole roll: 3 faces in 900 ms give about 3.33 faces a second.
    return std::abs(m_to - m_from) * 1000.0 / double(m_duration);
}
