#include "nativetypes.h"

void registerNativeTypes()
{
}
