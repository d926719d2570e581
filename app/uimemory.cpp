#include "uimemory.h"

UiMemory::UiMemory(QObject *parent)
    : QObject(parent)
{
}

void UiMemory::reclaimLater()
{
}

void connectIdleReclaim(QQmlEngine *engine, UiMemory *memory, QQuickWindow *window)
{
    Q_UNUSED(engine)
    Q_UNUSED(memory)
    Q_UNUSED(window)
}
