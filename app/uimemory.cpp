#include "uimemory.h"

UiMemory::UiMemory(QObject *parent)
    : QObject(parent)
{
}
