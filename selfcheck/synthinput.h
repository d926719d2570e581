#pragma once

#include <QEvent>
#include <QPoint>
#include <QPointF>
#include <QString>

class QObject;
class QQuickItem;
class QQuickWindow;

// Synthetic pointer input entering Qt where window-system input does: no
// operating-system event, no cursor move, no activation.

// One move, press and release on the item; false, and nothing sent, when the
// item is null, hidden, disabled, empty, clipped away or outside the window.
// A negative x means the item's centre.
bool clickItem(QQuickWindow *window, QQuickItem *item, Qt::MouseButton button = Qt::LeftButton, QPointF point = {-1, -1});

// A number in its shortest round-tripping form, as the checks' messages write them.
QString shortestNumber(double value);

// Why clickItem would refuse the item: "missing" for none, else its state
// ("visible=1 enabled=1 size=WxH scene=X,Y") and, nearest first, every
// clipping ancestor with the item's centre in its coordinates
// ("; clip <name> center=X,Y bounds=WxH"); numbers in shortest notation.
QString clickRefusal(const QQuickItem *item);
// The process-wide click time base: 0 at start, +600 per performed click;
// a wheel turn moves it past every stamp sent so far.
int clickTimeBase();

// Moves every scrolling ancestor (inner first) so that the item sits `margin`
// below its top, clamped to the ancestor's content; then processes events.
void scrollIntoView(QQuickItem *item, qreal margin);
bool scrollAndClick(QQuickWindow *window, QQuickItem *item, qreal margin);
bool scrollClickByName(QQuickWindow *window, const QString &objectName);
// Clicks "confirmation-accept" under the dialog's contentItem, without scrolling.
bool acceptConfirmation(QQuickWindow *window, QObject *dialog);

// One mouse event at a window point, with the caller's own time stamp.
void sendMouse(QQuickWindow *window, QPointF point, Qt::MouseButtons buttons, Qt::MouseButton button, QEvent::Type type,
               int stamp, Qt::KeyboardModifiers modifiers = {});
// One wheel turn at a window point, delivered at once, stamped after every
// synthetic mouse event so far (later clicks follow it).
void sendWheel(QQuickWindow *window, QPointF point, QPoint pixelDelta, QPoint angleDelta);

// Makes the window the application's focus window inside this process only.
void focusWindowLocally(QQuickWindow *window);
