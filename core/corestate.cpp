#include "corestate.h"
#include "messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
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

namespace {

// Every byte to the descriptor: a short count is carried on until the system
// says why it stops, and that reason is the answer (0 when all went).
int writeAll(int fd, const QByteArray &bytes)
{
    qint64 put = 0;
    while (put < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.constData() + put, size_t(bytes.size() - put));
        const int code = wrote < 0 ? errno : ENOSPC;
        if (wrote < 0 && code == EINTR)
            continue;
        if (wrote <= 0)
            return code;
        put += wrote;
    }
    return 0;
}

// A temporary named as the start's sweep of leftovers knows them: the
// record's name and six letters or digits.
QByteArray temporaryBeside(const QByteArray &record)
{
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = record + '.';
    for (int i = 0; i < 6; ++i)
        name.append(Letters[QRandomGenerator::global()->bounded(int(sizeof(Letters) - 1))]);
    return name;
}

// QSaveFile's commit syncs whatever it is told, and a review of a large
// library would wait on thousands of syncs: an unsynced record goes by a
// temporary and a rename of its own, with the same checks.
bool writeUnsynced(const QString &path, const QByteArray &bytes, RecordFile::Access access, const std::function<void()> &written,
                   const std::function<bool(int, const QString &)> &failed)
{
    const QByteArray record = QFile::encodeName(path);
    mode_t mode = access == RecordFile::Access::Private ? 0600 : 0666;
    struct stat kept{};
    const bool keep = access == RecordFile::Access::Kept && ::stat(record.constData(), &kept) == 0;
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = temporaryBeside(record);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return failed(errno, {});
    // The umask narrows what open made; a kept record's own bits come back.
    if (keep)
        ::fchmod(fd, kept.st_mode & 07777);
    int code = writeAll(fd, bytes);
    if (code == 0 && written)
        written();
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0 && ::rename(temporary.constData(), record.constData()) != 0)
        code = errno;
    if (code != 0) {
        ::unlink(temporary.constData());
        return failed(code, {});
    }
    return true;
}

} // namespace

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
    if (!sync)
        return writeUnsynced(path, bytes, access, written, failed);
    // The temporary is not committed unless every step below held: QSaveFile
    // removes it otherwise.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(0, file.errorString());
    if (access == Access::Private)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (const int code = writeAll(file.handle(), bytes))
        return failed(code);
    if (::fsync(file.handle()) != 0)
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
