#include "profilefiles.h"

#include "checkframe.h"
#include "checkreport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {
QString settingsPath(const QString &profile)
{
    return profile + "/settings.json"_L1;
}

QString beforePath(const QString &profile, const QString &tag)
{
    return profile + "/settings-"_L1 + tag + ".before"_L1;
}

bool validComponent(const QString &component)
{
    return !component.isEmpty() && !component.contains(u'/') && !component.contains(u'\\') && !component.contains(".."_L1)
        && !component.contains(QChar(0)) && component != "."_L1;
}

// Removes the directory "settings.json" and renames the ".before" file back.
bool putBack(const QString &profile, const QString &tag)
{
    if (!QDir(profile).rmdir(u"settings.json"_s))
        return false;
    return QFile::rename(beforePath(profile, tag), settingsPath(profile));
}
} // namespace

QJsonObject readProfileSettings(const QString &profile)
{
    QFile file(settingsPath(profile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isObject() ? document.object() : QJsonObject();
}

bool containsSettings(const QJsonObject &expected, const QJsonObject &tested)
{
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        const auto found = tested.constFind(it.key());
        if (found == tested.constEnd() || found.value() != it.value())
            return false;
    }
    return true;
}

bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

QString profileFile(const QString &profile, const QStringList &components, QString *refusal)
{
    auto refuse = [refusal](const QString &reason) {
        if (refusal)
            *refusal = reason;
        return QString();
    };
    const QString base = QFileInfo(profile).canonicalFilePath();
    if (base.isEmpty() || components.isEmpty())
        return refuse(u"Profile path refused: "_s + profile);
    QString path = base;
    for (const QString &component : components) {
        if (!validComponent(component))
            return refuse(u"Profile path refused: "_s + component);
        path += u'/' + component;
    }
    // The deepest part that exists, links resolved, must stay under the profile.
    QString existing = path;
    while (!QFileInfo::exists(existing) && existing.size() > base.size())
        existing = QFileInfo(existing).path();
    const QString resolved = QFileInfo(existing).canonicalFilePath();
    if (resolved != base && !resolved.startsWith(base + u'/'))
        return refuse(u"Profile path refused: "_s + components.join(u'/'));
    return path;
}

bool stageSettingsFailure(const std::shared_ptr<CheckRun> &run, const QString &tag, const QString &stagingMessage,
                          const QString &obstructionMessage)
{
    const QString profile = run->profile;
    run->baselineSettings = readProfileSettings(profile);
    if (!QFile::rename(settingsPath(profile), beforePath(profile, tag))) {
        finish(run, false, stagingMessage);
        return false;
    }
    if (!QDir(profile).mkdir(u"settings.json"_s)) {
        QFile::rename(beforePath(profile, tag), settingsPath(profile));
        finish(run, false, obstructionMessage);
        return false;
    }
    run->stagedTag = tag;
    run->staged = true;
    return true;
}

bool restoreStagedSettings(CheckRun &run)
{
    if (!run.staged)
        return true;
    if (run.restoreOrder == RestoreOrder::FlagFirst) {
        run.staged = false;
        return putBack(run.profile, run.stagedTag);
    }
    if (!putBack(run.profile, run.stagedTag))
        return false;
    run.staged = false;
    return true;
}

bool healStagedSettings(const QString &profile, const QString &tag)
{
    if (!QFileInfo::exists(beforePath(profile, tag)))
        return true;
    const QFileInfo settings(settingsPath(profile));
    if (!settings.exists())
        return QFile::rename(beforePath(profile, tag), settingsPath(profile));
    if (!settings.isDir() || !QDir(settings.filePath()).isEmpty())
        return false;
    return putBack(profile, tag);
}

QJsonObject readSmallObject(const QString &path, qint64 cap)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One byte past the cap rather than trusting the reported size.
    const QByteArray data = file.read(cap + 1);
    if (data.size() > cap)
        return {};
    return QJsonDocument::fromJson(data).object();
}
