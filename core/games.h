#pragma once

#include "corestate.h"

// Game sessions: the games this core started, and those of an earlier core
// still alive, kept in core/sessions/<pid>.json.
namespace Games {
// Takes back the recorded sessions whose process still lives; drops the others.
void recover(CoreState &state);
// Starts noticing the end of the sessions taken back, which writes their records.
void watchRecovered(CoreState &state);
bool anyRunning();
// A game of this instance runs or is being prepared: its files must stay as they are.
bool instanceRunning(const QString &id);
// {pid, player, label, vyn} of each session, oldest first.
QJsonArray clients();
// The task-strip launch of an instance toward a server address (as "launch_server").
Outcome launchToward(CoreState &state, const QString &id, const QString &address);
} // namespace Games
