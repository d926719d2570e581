#pragma once

#include "corestate.h"

// The desktop's autostart entry for the launcher: there while the settings ask
// to start with the system, naming the launcher this core ships beside.
namespace Autostart {

// The desktop's autostart folder (in test mode the home's core/autostart/)
// followed by the entry's file name.
QString entryPath(const CoreState &state);
// Writes or removes the entry after the settings were saved.
void apply(const CoreState &state, const QJsonObject &settings);

} // namespace Autostart
