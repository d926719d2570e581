#pragma once

#include "corestate.h"

// The launcher's journal of installs, imports and launches: journal.log in the
// home, one line per event, read back by "logs".
namespace Journal {
void append(const CoreState &state, const QString &line);
} // namespace Journal
