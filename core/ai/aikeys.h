#pragma once

#include "../corestate.h"
#include "transport.h"

#include <QJsonObject>
#include <QString>

// What the AI runs need of the key settings (aikeys.cpp): the session's owner,
// the stored choices and the keys held in memory.
namespace AiKeys {

// A coded "message.core.<name>" text.
QString message(const char *name, const QJsonObject &values = {});
// The signed-in web account of the session; empty when signed out.
QString sessionAccount(const CoreState &state);
// The signed-in owner, or an error text for the reply.
QString owner(const CoreState &state, QString *error);
// The owner's stored {selected, mode, providers}, with the defaults filled in.
QJsonObject record(const CoreState &state, const QString &owner);
// The owner's key for that provider; empty when none is held.
QString key(const QString &owner, const QString &provider);
// How long a provider may take before the request fails.
int timeoutMs(const CoreState &state);
// The provider's status as the player's message; empty for success.
QString statusError(const AiTransport::Response &response);

} // namespace AiKeys
