#pragma once

#include "corestate.h"

// The product mode's files, in core/vyn/ of the home: the releases on offer,
// the client installed from them, its play time and the players' statistics.
namespace Product {
QString folder(const CoreState &state);
// Where the client runs: add-ons that are on sit in its mods/, those switched
// off in disabled-mods/ beside it.
QString clientFolder(const CoreState &state);
// {installed, playTime} for "context".
QJsonObject contextFields(const CoreState &state);
// The releases as stored, checked and capped; ok is false when the file
// exists but cannot be read as a list.
QJsonArray releases(const CoreState &state, bool *ok);
} // namespace Product

namespace Playtime {
// The play time of one instance, {id}: what "minecraft" "stats" answers.
Outcome instanceStats(CoreState &state, const Args &args);
} // namespace Playtime
