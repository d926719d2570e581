#include "monotonicclock.h"

#include <atomic>
#include <chrono>

namespace {
std::atomic<MonotonicClock::Source> g_source = nullptr;
}

void MonotonicClock::setSource(Source source)
{
    g_source.store(source);
}

qint64 MonotonicClock::now()
{
    if (const Source source = g_source.load())
        return source();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
