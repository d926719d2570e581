#pragma once

#include "corestate.h"

#include <QJsonArray>

// Instances live as folders under the home's "instances" folder, each with an
// "instance.json" record; the folder's name is the instance's id.
namespace Library {
// The instance's folder, or empty with an error text when there is no such instance.
QString instanceFolder(const CoreState &state, const QString &id, QString *error);
// The library rows, in library order.
QJsonArray rows(const CoreState &state);
} // namespace Library
