#include "corehandoff.h"

// X11 and Wayland leave focus stealing to the window manager and the
// activation token of the game itself: there is nothing to grant here.
void allowCoreForeground(qint64 corePid)
{
    Q_UNUSED(corePid)
}
