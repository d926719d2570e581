#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// Qt 6.8's V4 engine collects JavaScript garbage incrementally by default, in
// slices between allocations. A compilation unit populated while a collection
// is in progress (a Loader's incubation, say) marks itself onto the
// collector's mark stack when it is done; under load the collection can end
// meanwhile and the engine dies at address 0 in
// QV4::ExecutableCompilationUnit::markObjects. A slice budget of 0
// (QV4_GC_TIMELIMIT, read when an engine is made) runs every collection whole,
// so none is in progress while QML runs. Called before any engine exists; a
// value already set is left alone.
inline void preferWholeScriptCollections()
{
    if (!qEnvironmentVariableIsSet("QV4_GC_TIMELIMIT"))
        qputenv("QV4_GC_TIMELIMIT", "0");
}
