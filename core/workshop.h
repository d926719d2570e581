#pragma once

#include "corestate.h"

#include <QJsonObject>
#include <QString>

// Shared packs of the web account (workshop.cpp).
namespace Workshop {
// One step of another member, scripted in test mode: the same handlers and
// rules as that person, answered to nobody.
Outcome actAs(CoreState &state, const QString &peer, const QString &action, const Args &args);
} // namespace Workshop
