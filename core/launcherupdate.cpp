// Updates of the launcher itself. This core knows of a newer launcher only
// from "core/launcher-update.json" ({version, notes}) in the home, and installs
// nothing: it downloads and runs no code. A real core must check an update's
// signature before it installs it.

#include "dispatcher.h"

#include <QFileInfo>
#include <QVersionNumber>

namespace {

Outcome check(CoreState &state, const Args &)
{
    // Test runs never hear of an update, so no run depends on the home's file.
    if (!qEnvironmentVariableIsEmpty("VYN_LAUNCHER_TEST"))
        return Outcome::ok();
    const QString path = state.home() + QStringLiteral("/core/launcher-update.json");
    if (!QFileInfo(path).isFile())
        return Outcome::ok();
    bool readable = false;
    const QJsonObject offer = JsonFile::read(path, &readable);
    if (!readable)
        return Outcome::fail(QStringLiteral("The launcher update description is damaged"));
    const QString version = offer.value(QLatin1String("version")).toString().trimmed();
    const QVersionNumber offered = QVersionNumber::fromString(version);
    if (offered.isNull() || QVersionNumber::compare(offered, QVersionNumber::fromString(QStringLiteral(VYN_CORE_VERSION))) <= 0)
        return Outcome::ok();
    return Outcome::ok(QJsonObject{
        {QStringLiteral("version"), version},
        {QStringLiteral("notes"), offer.value(QLatin1String("notes")).toString()},
    });
}

Outcome install(CoreState &, const Args &)
{
    return Outcome::fail(QStringLiteral("This launcher cannot install updates"));
}

} // namespace

void addLauncherUpdateHandlers(Dispatcher &dispatcher)
{
    dispatcher.add(QStringLiteral("check_launcher_update"), check);
    dispatcher.add(QStringLiteral("install_launcher_update"), install);
}
