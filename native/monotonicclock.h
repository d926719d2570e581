#pragma once

#include <QtGlobal>

// Milliseconds on a monotonic clock, for the animation phases of the painted
// items. Tests put their own time source in place.
class MonotonicClock
{
public:
    using Source = qint64 (*)();

    MonotonicClock() { m_start = now(); }

    qint64 elapsed() const { return now() - m_start; }
    // Starts again and returns the milliseconds since the previous start.
    qint64 restart()
    {
        const qint64 at = now();
        const qint64 passed = at - m_start;
        m_start = at;
        return passed;
    }

    // nullptr returns to the system's steady clock.
    static void setSource(Source source);

private:
    static qint64 now();
    qint64 m_start = 0;
};
