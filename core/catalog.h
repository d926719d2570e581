#pragma once

#include "corestate.h"

// What other commands look up in the offline catalogues.
namespace Catalog {
struct VersionMatch
{
    QString source;
    QJsonObject project;
    QJsonObject version;
};
// The version versionId of the project, when the project is in the catalogue
// of source (or of any when source is empty), the version is the project's
// and it fits the game version and loader; false with the reason otherwise.
bool findVersion(const CoreState &state, const QString &projectId, const QString &source, const QString &versionId,
                 const QString &gameVersion, const QString &loader, VersionMatch *match, QString *error);
// Where the bytes of a file with that checksum are kept; empty for a checksum that is not one.
QString blobPath(const CoreState &state, const QString &sha1);
} // namespace Catalog
