#include "corestate.h"
#include "messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <unistd.h>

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

bool RecordFile::write(const QString &path, const QByteArray &bytes, QString *error, Access access, bool sync,
                       const std::function<void()> &written)
{
    QString ignored;
    QString &text = error ? *error : ignored;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        text = QStringLiteral("Cannot create the folder of %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    const auto failed = [&](int code, const QString &reason = {}) {
        // What a full disk or a size limit gives: the user can make room.
        if (code == ENOSPC || code == EDQUOT || code == EFBIG)
            text = CoreMessage::noFreeSpace(path);
        else
            text = QStringLiteral("Cannot write %1: %2")
                       .arg(QDir::toNativeSeparators(path), reason.isEmpty() ? qt_error_string(code) : reason);
        return false;
    };
    // The temporary is not committed unless every step below held: QSaveFile
    // removes it otherwise.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(0, file.errorString());
    if (access == Access::Private)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Straight to the descriptor: a short count is carried on until the
    // system says why it stops, and that reason is the answer.
    const int fd = file.handle();
    qint64 put = 0;
    while (put < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.constData() + put, size_t(bytes.size() - put));
        const int code = wrote < 0 ? errno : ENOSPC;
        if (wrote < 0 && code == EINTR)
            continue;
        if (wrote <= 0)
            return failed(code);
        put += wrote;
    }
    if (sync && ::fsync(fd) != 0)
        return failed(errno);
    if (written)
        written();
    if (!file.commit())
        return failed(0, file.errorString());
    return true;
}

namespace {

bool writeDocument(const QString &path, const QJsonDocument &document, QString *error)
{
    return RecordFile::write(path, document.toJson(QJsonDocument::Indented), error);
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
