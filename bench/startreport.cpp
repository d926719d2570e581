#include "startreport.h"

#include <QFile>
#include <QPointer>
#include <QQuickWindow>

#include <atomic>
#include <ctime>

namespace {

qint64 bootClockNs()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void writeLine(const char *name, qint64 ns)
{
    QFile file(qEnvironmentVariable("VYN_BENCH_REPORT"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(QByteArray(name) + ' ' + QByteArray::number(ns) + '\n');
}

struct State
{
    QPointer<QQuickWindow> window;
    std::function<bool()> settled;
    // Frames are swapped on the render thread; the flags cross over to it.
    std::atomic<bool> firstReported{false};
    std::atomic<bool> settledArmed{false};
    std::atomic<bool> settledReported{false};
};

State *state()
{
    static State instance;
    return &instance;
}

void check()
{
    State *s = state();
    if (s->settledArmed || !s->settled || !s->settled())
        return;
    s->settledArmed = true;
    if (s->window)
        s->window->update();
}

} // namespace

bool StartReport::requested()
{
    return qEnvironmentVariableIsSet("VYN_BENCH_REPORT");
}

void StartReport::attach(QQuickWindow *window, std::function<bool()> settled)
{
    if (!window || !requested())
        return;
    State *s = state();
    s->window = window;
    s->settled = std::move(settled);
    QObject::connect(window, &QQuickWindow::afterAnimating, window, check);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            const qint64 now = bootClockNs();
            State *s = state();
            if (!s->firstReported.exchange(true))
                writeLine("first_frame", now);
            if (s->settledArmed && !s->settledReported.exchange(true))
                writeLine("settled", now);
            // Every frame after the settled one: what an idle window presents.
            else if (s->settledReported)
                writeLine("frame", now);
        },
        Qt::DirectConnection);
}

void StartReport::poke()
{
    if (requested())
        check();
}
