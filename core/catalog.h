#pragma once

#include "corestate.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// What the installs need of the offline catalogues.
namespace Catalog {

struct Project
{
    QString source;
    QJsonObject record;
};

// The project of that id in either catalogue (ids are unique across them).
std::optional<Project> find(const CoreState &state, const QString &id, QString *error);
// The front end's rule for a version record fitting an instance.
bool fits(const QJsonObject &version, const QString &kind, const QString &gameVersion, const QString &loader);
// The instance's content files as "identify_files" answers them.
QJsonArray identified(CoreState &state, const QString &id);
// Where the catalogues keep the files' bytes, by sha1.
QString blobsFolder(const CoreState &state);

} // namespace Catalog
