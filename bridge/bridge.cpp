#include "bridge.h"

Bridge::Bridge(QObject *parent)
    : QObject(parent)
{
}
