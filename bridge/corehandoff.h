#pragma once

#include <QtGlobal>

// Lets the core process bring a window of its own (the game's) to the foreground.
// Only some desktops ask a process for that right; elsewhere this does nothing.
void allowCoreForeground(qint64 corePid);
