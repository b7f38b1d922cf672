#pragma once

#include <QtGlobal>

// Where the film of a roll sign stands, as a function of time: a position
// on the film in faces (2.5 is halfway from face 2 to face 3). A roll runs
// at a steady speed through every face between where the film stands and
// where it is going, and takes no longer than MaxRollMs however far it goes.
// Asking for another face while the film rolls starts the next roll where
// the film then stands, so no turn is lost and the film never jumps.
class RollMotion
{
public:
    // About what a roll sign's motor takes for one face.
    static constexpr int DefaultMsPerFace = 300;
    // A jump across a whole sign still ends soon.
    static constexpr int MaxRollMs = 3000;

    RollMotion() = default;
    explicit RollMotion(double at) : m_from(at), m_to(at) { }

    // Rolls from where the film stands at now (milliseconds on any steady
    // clock) to target at msPerFace a face.
    void rollTo(double target, qint64 now, int msPerFace);
    // Stands at target at once (an LED sign, or a sign shown anew).
    void jumpTo(double target);

    double position(qint64 now) const;
    bool isRolling(qint64 now) const { return now < m_start + m_duration && m_from != m_to; }
    double target() const { return m_to; }
    // How fast the film runs at now, in faces a second; 0 at rest.
    double facesPerSecond(qint64 now) const;
    // How long a roll over this many faces takes.
    static qint64 durationFor(double faces, int msPerFace);

private:
    double m_from = 0;
    double m_to = 0;
    qint64 m_start = 0;
    qint64 m_duration = 0;
};
