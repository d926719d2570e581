#pragma once

#include <QtGlobal>

// Asks the shown top-level windows of a process to close, as a window manager
// does when the user closes them (WM_DELETE_WINDOW). Waits for such a window
// to appear; false when none did within the time (0: looks once) or there is
// no X display.
bool closeWindowsOf(qint64 pid, int timeoutMs = 20000);

// Whether closeWindowsOf can work here: built with X support and a display.
bool canCloseWindows();
