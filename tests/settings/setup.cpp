#include "setup.h"

#include "glyphs.h"
#include "hostfakes.h"
#include "schemetheme.h"
#include "testsetup.h"

#include <QQmlEngine>

SettingsTestSetup::SettingsTestSetup() = default;

void SettingsTestSetup::applicationAvailable()
{
    TestSetup::prepareApplication();
    installSwitchableColorScheme();
}

void SettingsTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    FakeHostObjects *fakes = TestSetup::installHostFakes(engine);
    fakes->locale->useCatalogue(QStringLiteral("en"));
    // The host's own icons, so that screenshots show the real glyphs.
    engine->addImageProvider(QStringLiteral("glyph"), new Glyphs(TestSetup::assetsDirectory()));
}
