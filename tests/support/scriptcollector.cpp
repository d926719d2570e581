// Every test program runs its QML engines as the launcher does: with whole
// collections (app/scriptcollector.h). Set before main, so before any engine.
#include "../../app/scriptcollector.h"

namespace {
const bool wholeCollections = (preferWholeScriptCollections(), true);
} // namespace
