#include "windowcontroller.h"

WindowController::WindowController(Bridge *bridge, QObject *parent)
    : QObject(parent)
    , m_bridge(bridge)
{
}
