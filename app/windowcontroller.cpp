#include "windowcontroller.h"

WindowController::WindowController(Bridge *bridge, QObject *parent)
    : QObject(parent)
    , m_bridge(bridge)
{
}

void WindowController::attachWindow(QWindow *window, bool offDesktop)
{
    Q_UNUSED(window)
    Q_UNUSED(offDesktop)
}

void WindowController::showWindow()
{
}
