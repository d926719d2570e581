#include "setup.h"

#include "hostfakes.h"
#include "schemetheme.h"
#include "testsetup.h"

#include <QQmlEngine>

QmlTestSetup::QmlTestSetup() = default;

void QmlTestSetup::applicationAvailable()
{
    TestSetup::prepareApplication();
    installSwitchableColorScheme();
}

void QmlTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    FakeHostObjects *fakes = TestSetup::installHostFakes(engine);
    // The controls show their texts in English unless a test picks another catalogue.
    fakes->locale->useCatalogue(QStringLiteral("en"));
    engine->addImageProvider(QStringLiteral("glyph"), new FakeGlyphs(TestSetup::assetsDirectory()));
}
