#pragma once

#include <QString>

class FakeHostObjects;
class QQmlContext;
class QQmlEngine;

// What every QML test runner sets up the way the launcher's start-up does.
namespace TestSetup {

QString assetsDirectory();
// The Basic style, the native item types and the launcher's fonts, so that the
// interface measures and looks as it does in the launcher.
void prepareApplication();
// Every host fake and start flag in the engine's root context. The "glyph" image
// provider is left to the runner: a fake one or the host's own.
// The start flags as a plain launcher run sets them, and the screenshot folder.
void installStartFlags(QQmlContext *context);
FakeHostObjects *installHostFakes(QQmlEngine *engine);

} // namespace TestSetup
