#pragma once

#include <QString>

// Where this platform keeps per-user application data that follows the user:
// the roaming application-data folder on Windows, the XDG data folder here
// ($XDG_DATA_HOME, else ~/.local/share). Empty when the system names none.
QString userDataFolder();

// The folder below userDataFolder() that is the default home directory.
inline constexpr char kHomeFolderName[] = "VYN Launcher";
