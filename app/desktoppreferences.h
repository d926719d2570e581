#pragma once

#include <QString>

// What the desktop says about animation and contrast, read from sources that
// need no desktop libraries: the GTK settings files, KDE's kdeglobals and the
// GTK_THEME variable. Anything unreadable reads as the defaults.
struct DesktopPreferences
{
    bool animations = true;
    bool highContrast = false;
    bool transparency = true;

    bool operator==(const DesktopPreferences &) const = default;
};

// Reads the files under configHome (the XDG configuration folder) and the
// given value of GTK_THEME.
DesktopPreferences readDesktopPreferences(const QString &configHome, const QString &gtkTheme);
// The same for this session's configuration folder and environment.
DesktopPreferences currentDesktopPreferences();
