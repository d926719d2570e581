#pragma once

#include "corestate.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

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
// The pause between two steps of long file work: the scenario's pace in test mode, else none.
int stepPause(const CoreState &state);
// Staging left by a process that ended mid-work: every staging folder of the home.
void removeLeftovers(const CoreState &state);
// A new instance's record with the defaults and a fresh id (instances.cpp).
QJsonObject newInstanceRecord(const CoreState &state, const QString &name, const QString &gameVersion, const QString &loader);
// A new instance folder moved into the library: it joins the saved order.
void instanceAdded(const CoreState &state, const QString &id);

// A catalogue file an instance is built or rebuilt with.
struct Wanted
{
    QString kind;
    QString projectId;
    QString versionId;
    QString world;
    // Kept switched off, as the file it stands for was.
    bool disabled = false;
};
// How an instance is rebuilt in staging.
struct Rebuild
{
    // The instance folder whose files are carried over, without its content files.
    QString baseFolder;
    // All of that folder; otherwise only its game folder.
    bool wholeFolder = false;
    // The result takes the place of the instance of the same id.
    bool replace = false;
    // Runs right before the swap; an error text stops it.
    std::function<QString()> beforeSwap;
    // Added to the answer's warnings.
    QStringList warnings;
};
// Builds the instance of `record` (its id names the folder) from the wanted
// files and their required dependencies, verified through the catalogue's
// blobs, and answers later {id, warnings}. Required dependencies without a
// fitting version are named in unfit; unless allowUnfit, the build then fails
// before anything starts.
Outcome rebuild(CoreState &state, const QList<Wanted> &wanted, const QJsonObject &record, const Rebuild &rebuild, bool allowUnfit,
                QStringList *unfit);
// A file of the new instance that is not a catalogue download (a shared
// config, say), relative to the instance folder.
struct ExtraFile
{
    QString path;
    QByteArray data;
};
// A new instance with the record's name, version and settings, built from
// exact catalogue versions through the install road (progress, manual
// downloads, "cancel"); committed runs with the new id just before the answer.
Outcome buildInstance(CoreState &state, const QJsonObject &record, const QList<Wanted> &entries, const QList<ExtraFile> &extras,
                      std::function<void(const QString &id)> committed);

} // namespace Installs
