#include "platformpaths.h"

#include <QDir>
#include <QStandardPaths>

QString userDataFolder()
{
    // XDG asks to ignore a relative value; QStandardPaths then falls back to
    // ~/.local/share itself.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}
