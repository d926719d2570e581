// Settings and the context the front end loads at start.

#include "dispatcher.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

namespace {

// Memory of the machine in whole gigabytes.
int totalMemoryGigabytes()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression pattern(QStringLiteral("^MemTotal:\\s+(\\d+)\\s+kB"),
                                            QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(file.readAll()));
    return match.hasMatch() ? qRound(match.captured(1).toDouble() / (1024.0 * 1024.0)) : 0;
}

Outcome context(CoreState &state, const QJsonObject &)
{
    bool readable = true;
    const QJsonObject settings = JsonFile::read(state.settingsPath(), &readable);
    if (!readable) {
        // The next save replaces the file; keep what was there for the user.
        const QString aside = state.settingsPath() + QStringLiteral(".unreadable");
        QFile::remove(aside);
        QFile::copy(state.settingsPath(), aside);
    }
    return Outcome::ok(QJsonObject{
        {QStringLiteral("settings"), settings},
        {QStringLiteral("running"), false},
        {QStringLiteral("clients"), QJsonArray()},
        {QStringLiteral("launcherVersion"), QStringLiteral(VYN_CORE_VERSION)},
        {QStringLiteral("totalMemory"), totalMemoryGigabytes()},
        {QStringLiteral("gamePath"), state.instancesPath()},
    });
}

// The front end sends the whole object; it is stored as it comes, keys this
// core knows nothing of included.
Outcome saveSettings(CoreState &state, const QJsonObject &args)
{
    const QJsonValue settings = args.value(QLatin1String("settings"));
    if (!settings.isObject())
        return Outcome::fail(QStringLiteral("The settings to save are not an object"));
    QString error;
    if (!JsonFile::write(state.settingsPath(), settings.toObject(), &error))
        return Outcome::fail(error);
    return Outcome::ok(settings);
}

} // namespace

void addSettingsHandlers(Dispatcher &dispatcher)
{
    dispatcher.add(QStringLiteral("context"), context);
    dispatcher.add(QStringLiteral("save_settings"), saveSettings);
}
