#include "synthinput.h"

#include "finditem.h"

#include <QCoreApplication>
#include <QLocale>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>

// Qt Gui's entry for window-system mouse input (exported, declared by its users).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global, Qt::MouseButtons state,
                                      Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);

namespace {
int g_clickTime = 0;
// The latest stamp any synthetic mouse event carried.
int g_lastStamp = 0;

bool clippedAway(QQuickItem *item, QPointF point)
{
    for (QQuickItem *ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        if (ancestor->clip() && !ancestor->contains(item->mapToItem(ancestor, point)))
            return true;
    }
    return false;
}
// Layouts place their children at the next polish, before the next frame: a
// step that runs first would read the places of the last frame. Inner layouts
// size themselves before the outer ones place them, and a second pass takes
// what the outer ones changed.
void polishTree(QQuickItem *item)
{
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        polishTree(child);
    item->ensurePolished();
}

void polishWindowOf(QQuickItem *item)
{
    QQuickItem *top = item->window() ? item->window()->contentItem() : nullptr;
    for (int pass = 0; top && pass < 2; ++pass)
        polishTree(top);
}
} // namespace

int clickTimeBase()
{
    return g_clickTime;
}

void sendMouse(QQuickWindow *window, QPointF point, Qt::MouseButtons buttons, Qt::MouseButton button, QEvent::Type type,
               int stamp, Qt::KeyboardModifiers modifiers)
{
    if (!window)
        return;
    g_lastStamp = std::max(g_lastStamp, stamp);
    qt_handleMouseEvent(window, point, window->mapToGlobal(point), buttons, button, type, modifiers, stamp);
}

void sendWheel(QQuickWindow *window, QPointF point, QPoint pixelDelta, QPoint angleDelta)
{
    if (!window)
        return;
    // A Flickable drops a wheel stamped no later than its last press or
    // wheel, so this one comes after every synthetic stamp so far.
    g_clickTime = std::max(g_clickTime, g_lastStamp) + 600;
    g_lastStamp = g_clickTime;
    QWindowSystemInterface::handleWheelEvent(window, ulong(g_clickTime), point, window->mapToGlobal(point), pixelDelta,
                                             angleDelta, Qt::NoModifier, Qt::NoScrollPhase, Qt::MouseEventNotSynthesized);
    QWindowSystemInterface::flushWindowSystemEvents();
}

QString shortestNumber(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString clickRefusal(const QQuickItem *item)
{
    if (!item)
        return QStringLiteral("missing");
    const QPointF scene = item->mapToScene(QPointF(0, 0));
    QString text = QStringLiteral("visible=%1 enabled=%2 size=%3x%4 scene=%5,%6")
                       .arg(item->isVisible() ? 1 : 0)
                       .arg(item->isEnabled() ? 1 : 0)
                       .arg(shortestNumber(item->width()), shortestNumber(item->height()), shortestNumber(scene.x()),
                            shortestNumber(scene.y()));
    const QPointF centre(item->width() / 2, item->height() / 2);
    for (const QQuickItem *ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        if (!ancestor->clip())
            continue;
        const QPointF inside = item->mapToItem(ancestor, centre);
        text += QStringLiteral("; clip %1 center=%2,%3 bounds=%4x%5")
                    .arg(ancestor->objectName(), shortestNumber(inside.x()), shortestNumber(inside.y()),
                         shortestNumber(ancestor->width()), shortestNumber(ancestor->height()));
    }
    return text;
}

bool clickItem(QQuickWindow *window, QQuickItem *item, Qt::MouseButton button, QPointF point)
{
    if (item)
        polishWindowOf(item);
    if (!window || !item || !item->isVisible() || !item->isEnabled() || item->width() <= 0 || item->height() <= 0)
        return false;
    if (point.x() < 0)
        point = QPointF(item->width() / 2, item->height() / 2);
    if (clippedAway(item, point))
        return false;
    const QPointF scene = item->mapToScene(point);
    // Edges count as inside.
    if (scene.x() < 0 || scene.y() < 0 || scene.x() > window->width() || scene.y() > window->height())
        return false;

    g_clickTime += 600;
    const int t = g_clickTime;
    sendMouse(window, scene, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, t - 1);
    QCoreApplication::processEvents();
    sendMouse(window, scene, button, button, QEvent::MouseButtonPress, t);
    QCoreApplication::processEvents();
    const bool pressed = item->property("pressed").toBool();
    sendMouse(window, scene, Qt::NoButton, button, QEvent::MouseButtonRelease, t + 1);
    QCoreApplication::processEvents();
    if (qEnvironmentVariableIsSet("VYN_QT_AUDIO_TRACE")) {
        qInfo() << "Audit pointer" << item->objectName() << scene << "pressed" << pressed << "released"
                << !item->property("pressed").toBool();
    }
    return true;
}

void scrollIntoView(QQuickItem *item, qreal margin)
{
    if (!item)
        return;
    polishWindowOf(item);
    for (QQuickItem *ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        const QVariant contentYValue = ancestor->property("contentY");
        if (!contentYValue.isValid())
            continue;
        const qreal contentY = contentYValue.toReal();
        const qreal maxY = qMax<qreal>(0, ancestor->property("contentHeight").toReal() - ancestor->height());
        const qreal y = item->mapToItem(ancestor, QPointF(0, 0)).y();
        if (y >= margin && y + item->height() <= ancestor->height())
            continue;
        ancestor->setProperty("contentY", qMax<qreal>(0, qMin(maxY, y + contentY - margin)));
    }
    QCoreApplication::processEvents();
}

bool scrollAndClick(QQuickWindow *window, QQuickItem *item, qreal margin)
{
    scrollIntoView(item, margin);
    return clickItem(window, item);
}

bool scrollClickByName(QQuickWindow *window, const QString &objectName)
{
    if (!window)
        return false;
    return scrollAndClick(window, findItem(window->contentItem(), objectName), 190);
}

bool acceptConfirmation(QQuickWindow *window, QObject *dialog)
{
    if (!dialog)
        return false;
    auto *content = dialog->property("contentItem").value<QQuickItem *>();
    return clickItem(window, findItem(content, QStringLiteral("confirmation-accept")));
}

void focusWindowLocally(QQuickWindow *window)
{
    QWindowSystemInterface::handleFocusWindowChanged<QWindowSystemInterface::SynchronousDelivery>(window, Qt::OtherFocusReason);
}
