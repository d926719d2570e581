#pragma once

#include "corestate.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// What installs and other commands need of the offline catalogues.
namespace Catalog {

struct Project
{
    QString source;
    QJsonObject record;
};

// The project of that id in either catalogue; a catalogue may use one id for a
// project of each kind, and then the one of that kind is taken.
std::optional<Project> find(const CoreState &state, const QString &id, QString *error, const QString &kind = {});
// The catalogue document of a source as it stands; empty when unavailable.
QJsonObject document(const CoreState &state, const QString &source);
// The handler, run once the CurseForge catalogue has been read afresh from the
// test origin when one applies; unchanged otherwise.
Handler withOrigin(Handler handler);
// Every project of the catalogues that are available, catalogue by catalogue.
QList<Project> projects(const CoreState &state);
// The front end's rule for a version record fitting an instance.
bool fits(const QJsonObject &version, const QString &kind, const QString &gameVersion, const QString &loader);
// The instance's content files as "identify_files" answers them.
QJsonArray identified(CoreState &state, const QString &id);
// Where the catalogues keep the files' bytes, by sha1.
QString blobsFolder(const CoreState &state);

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

// Where the data of a catalogue answer came from, as its "servedBy" tells the
// front end and the self-checks: this core reaches no public catalogue, so it
// is the offline catalogue of the home, or the loopback test origin that
// stands in for CurseForge.
extern const QString ServedOffline; // "offline catalogue"
extern const QString ServedByTestOrigin; // "local test origin"
QString servedBy(const CoreState &state, const QString &source);
} // namespace Catalog
