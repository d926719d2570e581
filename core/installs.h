#pragma once

#include "corestate.h"

#include <QJsonObject>
#include <QString>

// Catalogue installs (installs.cpp) and what they need of the instances.
namespace Installs {

// Where installs put their files together before committing them.
QString stagingFolder(const CoreState &state);
// Staging left by a process that ended mid-install.
void removeLeftovers(const CoreState &state);
// A new instance's record with the defaults and a fresh id (instances.cpp).
QJsonObject newInstanceRecord(const CoreState &state, const QString &name, const QString &gameVersion, const QString &loader);
// A new instance folder moved into the library: it joins the saved order.
void instanceAdded(const CoreState &state, const QString &id);

} // namespace Installs
