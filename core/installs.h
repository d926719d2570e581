#pragma once

#include "corestate.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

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


// A catalogue file an instance is rebuilt with.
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
Outcome rebuild(CoreState &state, const QList<Wanted> &wanted, const QJsonObject &record, const Rebuild &rebuild,
                bool allowUnfit, QStringList *unfit);

} // namespace Installs
