#include "desktoppreferences.h"

#include <QFile>
#include <QStandardPaths>

namespace {

// One value of a small INI file; empty when the file, group or key is missing.
QString iniValue(const QString &path, const QString &group, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString wantedGroup = QLatin1Char('[') + group + QLatin1Char(']');
    bool inGroup = false;
    QString value;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == wantedGroup;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && line.left(equals).trimmed() == key)
            value = line.mid(equals + 1).trimmed();
    }
    return value;
}

bool isFalse(const QString &value)
{
    return value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || value == QLatin1String("0");
}

bool isHighContrastTheme(const QString &theme)
{
    return theme.contains(QLatin1String("highcontrast"), Qt::CaseInsensitive);
}

} // namespace

DesktopPreferences readDesktopPreferences(const QString &configHome, const QString &gtkTheme)
{
    DesktopPreferences preferences;
    const QString settings = QStringLiteral("Settings");
    for (const QString &gtk : {QStringLiteral("/gtk-3.0/settings.ini"), QStringLiteral("/gtk-4.0/settings.ini")}) {
        const QString path = configHome + gtk;
        if (isFalse(iniValue(path, settings, QStringLiteral("gtk-enable-animations"))))
            preferences.animations = false;
        if (isHighContrastTheme(iniValue(path, settings, QStringLiteral("gtk-theme-name"))))
            preferences.highContrast = true;
    }
    const QString factor = iniValue(configHome + QStringLiteral("/kdeglobals"), QStringLiteral("KDE"),
                                    QStringLiteral("AnimationDurationFactor"));
    bool numeric = false;
    if (const double value = factor.toDouble(&numeric); numeric && value <= 0)
        preferences.animations = false;
    if (isHighContrastTheme(gtkTheme))
        preferences.highContrast = true;
    // The desktops offer no switch for translucency of their own; high contrast turns it off.
    preferences.transparency = !preferences.highContrast;
    return preferences;
}

DesktopPreferences currentDesktopPreferences()
{
    return readDesktopPreferences(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                                  qEnvironmentVariable("GTK_THEME"));
}
