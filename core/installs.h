#pragma once

#include "corestate.h"

#include <QJsonObject>
#include <QString>

#include <functional>

// Catalogue installs (installs.cpp) and what they need of the instances.
namespace Installs {

// Where installs put their files together before committing them.
QString stagingFolder(const CoreState &state);
// The pause between two steps of long file work: the scenario's pace in test mode, else none.
int stepPause(const CoreState &state);
// Staging left by a process that ended mid-install.
void removeLeftovers(const CoreState &state);
// A new instance's record with the defaults and a fresh id (instances.cpp).
QJsonObject newInstanceRecord(const CoreState &state, const QString &name, const QString &gameVersion, const QString &loader);
// A new instance folder moved into the library: it joins the saved order.
void instanceAdded(const CoreState &state, const QString &id);

// One catalogue version an instance is built with.
struct Entry
{
    QString kind;
    QString projectId;
    QString versionId;
};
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
Outcome buildInstance(CoreState &state, const QJsonObject &record, const QList<Entry> &entries,
                      const QList<ExtraFile> &extras, std::function<void(const QString &id)> committed);

} // namespace Installs
