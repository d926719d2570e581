#pragma once

#include <QIcon>
#include <QString>

// The window icon from an .ico file. Qt's reader decodes a PNG frame by
// probing it with every image-format plugin, loading them all at start-up;
// here PNG frames are decoded as PNG and the others by the ico reader alone.
// Anything unexpected in the file leaves the reading to Qt.
QIcon iconFromIco(const QString &path);
