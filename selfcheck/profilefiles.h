#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>

class CheckRun;

// "settings.json" of the profile as an object; empty when missing, unreadable
// or not an object.
QJsonObject readProfileSettings(const QString &profile);

// Every key of `expected` is in `tested` with an equal value, nested values
// compared in full; keys only `tested` has are ignored.
bool containsSettings(const QJsonObject &expected, const QJsonObject &tested);

// Creates or truncates the file; true only when every byte was written.
bool writeFileBytes(const QString &path, const QByteArray &bytes);

// The only way a check builds a path from an id or a file name: every
// component non-empty, without "/", "\", ".." or NUL, and the result under the
// profile after resolving links. Empty, with the reason in `refusal`, otherwise.
QString profileFile(const QString &profile, const QStringList &components, QString *refusal = nullptr);

// Obstructs the settings file: "settings.json" moves to "settings-<tag>.before"
// and an empty directory takes its name, so every save of the core fails.
// Keeps the current settings as the run's baseline. On failure the run
// finishes with the staging or the obstruction message and false is returned.
bool stageSettingsFailure(const std::shared_ptr<CheckRun> &run, const QString &tag, const QString &stagingMessage,
                          const QString &obstructionMessage);

// Undoes the staging in the run's restore order; true when nothing was staged.
bool restoreStagedSettings(CheckRun &run);

// A staging left behind by an earlier run (the ".before" file beside an empty
// directory "settings.json") is put back; true when the profile is clean.
bool healStagedSettings(const QString &profile, const QString &tag);

// A small JSON object fixture: empty when missing, larger than `cap` bytes,
// unparsable or not an object.
QJsonObject readSmallObject(const QString &path, qint64 cap = 64 * 1024);
