#pragma once

#include "corestate.h"

#include <QByteArray>

#include <csignal>
#include <unistd.h>

// Named steps of multi-step file work where a test may kill the core: in test
// mode, VYN_CORE_KILL_AT names the step at which the core kills itself as
// kill -9 would, so the next start can be checked against what was left.
namespace KillPoint {

inline void reached(const CoreState &state, const char *step)
{
    if (!state.testMode)
        return;
    static const QByteArray wanted = qgetenv("VYN_CORE_KILL_AT");
    if (!wanted.isEmpty() && wanted == step)
        ::kill(::getpid(), SIGKILL);
}

} // namespace KillPoint
