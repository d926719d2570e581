#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The top-level windows of a process as a window manager sees them on the X display.
namespace X11Windows {

struct Window
{
    quint32 id = 0;
    QString title;
};

// Whether windows can be watched here: built with X support and a display.
bool available();
// The mapped top-level windows whose _NET_WM_PID is the process.
QList<Window> shownOf(qint64 pid);
// Asks the window to close as the window manager does when the user closes it.
bool close(quint32 id);

} // namespace X11Windows
