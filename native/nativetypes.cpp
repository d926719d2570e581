#include "nativetypes.h"

#include "keyedrows.h"
#include "selectionspring.h"
#include "skinmodel.h"

#include <QtQml/qqml.h>

void registerNativeTypes()
{
    qmlRegisterType<KeyedRows>("Vyn.Native", 1, 0, "KeyedRows");
    qmlRegisterType<SkinModel>("Vyn.Native", 1, 0, "SkinModel");
    qmlRegisterType<SelectionSpring>("Vyn.Native", 1, 0, "SelectionSpring");
}
