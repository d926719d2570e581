#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Pointer input on the X display through the server's test extension, as a
// hand on the mouse would give it.
namespace X11Input {

// The window's top left corner on the screen; false when it cannot be found.
bool origin(quint32 window, int *x, int *y);
// Drags the pointer with the left button held from one screen point to another
// in small steps; false without the test extension.
bool drag(int fromX, int fromY, int toX, int toY);
// A left click at the screen point; false without the test extension.
bool click(int x, int y);
// Presses and releases each key in turn, as the keyboard's own key codes
// (X servers with evdev rules: the Linux key code plus 8, Return is 36).
bool keys(const QList<int> &codes);
// Types the text as key presses on a US layout: letters (capitals with Shift),
// digits, space, "-", ".", "/" and a line break as Return; false for any other
// character (nothing is typed then) or without the test extension.
bool type(const QString &text);

} // namespace X11Input
