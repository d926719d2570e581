#pragma once

#include "selfchecktable.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class QQmlEngine;
class UiMemory;

// Environment as the start-up routine reads it: whole texts, case-sensitive;
// an unset variable reads as empty.
bool envIsSet(const char *name);
QString envValue(const char *name);
bool envEquals(const char *name, QLatin1StringView value);

// The selection of the one self-check table over this process's options and
// environment; switches test mode on where asked. Empty when a selected option lacks a condition.
// `options` are the arguments after the program path; `profileDirectory` is
// empty without "--profile".
std::optional<SelfCheckSelection> selectSelfChecks(const QStringList &options, const QString &profileDirectory, bool profileGiven);

// The first selected option whose check changes the profile although the
// profile is not disposable: it needs "--profile", the ".design-fixture"
// marker in it, and a directory other than the default home. Empty when none.
QString firstUnsafeProfileWriter(const SelfCheckSelection &selection, const QString &profileDirectory, const QString &defaultHome);

// The first selected option whose runner is not built yet (a chosen sub-check
// by its entry name), or empty.
QString firstMissingRunner(const SelfCheckSelection &selection);

// The fixture files of the capture pages, each read, checked and turned into
// the map exposed under its property. Empty when a set fixture is invalid.
struct FixtureMap
{
    QString property;
    QVariantMap map;
};
std::optional<QList<FixtureMap>> readFixtureMaps(bool profileGiven);

// Calls the runner of each option in turn with what that runner takes.
void startSelfChecks(const QStringList &options, const SelfCheckContext &base);

// The script-collection audit: 4000 ms after loading, collect, log the time,
// then ask for an idle reclaim.
void scheduleCollectionAudit(QQmlEngine *engine, UiMemory *memory);
