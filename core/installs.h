#pragma once

#include "corestate.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Catalogue installs (installs.cpp) and what they need of the instances.
namespace Installs {

// A new instance of catalogue versions (entries {kind, projectId, versionId}),
// copied and checked like a modpack, renamed into `folder` at the end; with
// `library` it also joins the library's order. Restricted files answer the
// manual download plan.
Outcome installNew(CoreState &state, const QString &name, const QString &gameVersion, const QString &loader,
                   const QJsonArray &entries, const QString &folder, bool library);
// Where installs put their files together before committing them.
QString stagingFolder(const CoreState &state);
// Staging left by a process that ended mid-install.
void removeLeftovers(const CoreState &state);
// A new instance's record with the defaults and a fresh id (instances.cpp).
QJsonObject newInstanceRecord(const CoreState &state, const QString &name, const QString &gameVersion, const QString &loader);
// A new instance folder moved into the library: it joins the saved order.
void instanceAdded(const CoreState &state, const QString &id);

} // namespace Installs
