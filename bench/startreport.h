#pragma once

#include <functional>

class QObject;
class QQuickWindow;

// What tools/bench reads of a start: when VYN_BENCH_REPORT names a file, the
// process appends "first_frame <ns>" once its first frame is on screen and
// "settled <ns>" once a frame has been shown in the settled state, both on
// the boot-time clock, which /proc's process start times are counted on.
// Each frame presented after the settled one adds a "frame <ns>" line.
namespace StartReport {

bool requested();

// settled() is asked on the GUI thread before each frame and whenever poke
// fires; once it holds, the next frame swapped is the settled one.
void attach(QQuickWindow *window, std::function<bool()> settled);
// Asks again at once (for a state change that brings no frame of its own).
void poke();

} // namespace StartReport
