#include "testtime.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include <sched.h>

namespace {

double seconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

int cores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return 1;
}

// Code built with AddressSanitizer runs about twice as slow on any machine.
#if defined(__SANITIZE_ADDRESS__)
constexpr double sanitizerSlowdown = 2;
#else
constexpr double sanitizerSlowdown = 1;
#endif

double measure()
{
    // A thread that wants a core for 0.3 s: the part of it the scheduler
    // gives is the part of a core every other busy thread gets too. The first
    // twentieth of a second is left out: a thread that has just woken runs
    // ahead of the others for a while, which would read a loaded machine as
    // a quiet one.
    volatile unsigned spin = 0;
    const double warmStart = seconds(CLOCK_MONOTONIC);
    while (seconds(CLOCK_MONOTONIC) - warmStart < 0.05)
        spin = spin + 1;
    const double wallStart = seconds(CLOCK_MONOTONIC);
    const double cpuStart = seconds(CLOCK_THREAD_CPUTIME_ID);
    while (seconds(CLOCK_MONOTONIC) - wallStart < 0.3)
        spin = spin + 1;
    const double wall = seconds(CLOCK_MONOTONIC) - wallStart;
    const double cpu = seconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
    const double share = cpu > 0 ? wall / cpu : 1;
    // The minute's load average stands for the threads that wait in turns
    // shorter than the sample.
    double load[1] = {0};
    const double queue = getloadavg(load, 1) == 1 ? load[0] / cores() : 1;
    return std::max(share, queue) * sanitizerSlowdown;
}

} // namespace

namespace TestTime {

double factor()
{
    static const double value = [] {
        bool ok = false;
        double given = qEnvironmentVariable("VYN_TEST_TIME_FACTOR").toDouble(&ok);
        if (!ok || !std::isfinite(given))
            given = measure();
        const double rounded = std::round(std::clamp(given, 1.0, 10.0) * 10) / 10;
        // Programs this test starts read the same figure.
        qputenv("VYN_TEST_TIME_FACTOR", QByteArray::number(rounded, 'f', 1));
        return rounded;
    }();
    return value;
}

int scaled(int ms)
{
    // A negative time is "no deadline" for Qt's waits.
    if (ms < 0)
        return ms;
    return int(std::lround(ms * factor()));
}

} // namespace TestTime

namespace {
// Measured as the program starts, before any test runs: a first wait that
// measured it would hold its thread's event loop for the sample's length.
const double startFactor = TestTime::factor();
} // namespace
