// The freedesktop autostart entry. One entry serves the machine; it names the
// home that wrote it, so that another home switching the setting off leaves
// it alone.

#include "autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString EntryName = QStringLiteral("vyn-launcher.desktop");
const QString HomeKey = QStringLiteral("X-VYN-Home=");

// The launcher beside which this core ships: bin/vyn-launcher with the core in bin/backend/.
QString launcherProgram()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../vyn-launcher"));
}

// One argument of an Exec line: quoted, with the characters the quotes keep
// special escaped, then escaped once more as a desktop-entry string.
QString execArgument(const QString &text)
{
    QString quoted;
    for (const QChar c : text) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

// A plain string value: no line breaks, backslashes escaped.
QString stringValue(QString text)
{
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'\n', QStringLiteral("\\n"));
    text.replace(u'\r', QStringLiteral("\\r"));
    return text;
}

QByteArray entry(const CoreState &state, bool inTray)
{
    QString exec = execArgument(launcherProgram()) + QStringLiteral(" --autostart");
    if (inTray)
        exec += QStringLiteral(" --tray");
    // Any home but the user's own is named, so that the start opens the one that asked.
    if (QDir::cleanPath(state.home()) != QDir::cleanPath(CoreState::userHome()))
        exec += QStringLiteral(" --profile ") + execArgument(state.home());
    const QStringList lines{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=VYN Launcher"),
        QStringLiteral("Exec=") + exec,
        QStringLiteral("Icon=vyn-launcher"),
        QStringLiteral("Terminal=false"),
        QStringLiteral("X-GNOME-Autostart-enabled=true"),
        HomeKey + stringValue(state.home()),
    };
    return (lines.join(u'\n') + u'\n').toUtf8();
}

} // namespace

namespace Autostart {

QString entryPath(const CoreState &state)
{
    if (state.testMode)
        return state.home() + QStringLiteral("/core/autostart/") + EntryName;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/") + EntryName;
}

void apply(const CoreState &state, const QJsonObject &settings)
{
    const QString path = entryPath(state);
    QFile current(path);
    const QByteArray stored = current.open(QIODevice::ReadOnly) ? current.read(64 * 1024) : QByteArray();
    current.close();
    if (settings.value(QLatin1String("startWithSystem")).toBool(false)) {
        // Without the launcher beside it an entry would start nothing.
        if (!QFileInfo(launcherProgram()).isExecutable())
            return;
        const QByteArray wanted = entry(state, settings.value(QLatin1String("startInTray")).toBool(false));
        if (stored == wanted)
            return;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QString ignored;
        RecordFile::write(path, wanted, &ignored, RecordFile::Access::Private);
        return;
    }
    const QByteArray mine = (HomeKey + stringValue(state.home()) + u'\n').toUtf8();
    if (!stored.isEmpty() && stored.contains('\n' + mine))
        QFile::remove(path);
}

} // namespace Autostart
