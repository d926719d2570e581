#include "corestate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The home folder's name under the user's data folder; the front end uses the same.
const QString HomeFolderName = QStringLiteral("VYN Launcher");

} // namespace

CoreState::CoreState(const QString &home)
    : m_home(home)
{
}

QString CoreState::defaultHome()
{
    const QString home = qEnvironmentVariable("VYN_QT_HOME");
    if (!home.isEmpty())
        return home;
    return userHome();
}

QString CoreState::userHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + HomeFolderName;
}

QString CoreState::settingsPath() const
{
    return m_home + QStringLiteral("/settings.json");
}

QString CoreState::instancesPath() const
{
    return m_home + QStringLiteral("/instances");
}

QString CoreState::picturesPath() const
{
    return m_home + QStringLiteral("/pictures");
}

QString CoreState::accountsPath() const
{
    return m_home + QStringLiteral("/accounts.json");
}

QString CoreState::skinsPath() const
{
    return m_home + QStringLiteral("/skins");
}

QJsonObject JsonFile::read(const QString &path, bool *ok)
{
    if (ok)
        *ok = true;
    QFile file(path);
    if (!file.exists())
        return {};
    QJsonParseError error{};
    const QJsonDocument document = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &error)
                                                                  : QJsonDocument();
    if (!document.isObject()) {
        if (ok)
            *ok = false;
        return {};
    }
    return document.object();
}

namespace {

bool writeDocument(const QString &path, const QJsonDocument &document, QString *error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("Cannot create the folder of %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document.toJson(QJsonDocument::Indented)) < 0 || !file.commit()) {
        *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

} // namespace

bool JsonFile::write(const QString &path, const QJsonObject &object, QString *error)
{
    return writeDocument(path, QJsonDocument(object), error);
}

bool JsonFile::write(const QString &path, const QJsonArray &array, QString *error)
{
    return writeDocument(path, QJsonDocument(array), error);
}
