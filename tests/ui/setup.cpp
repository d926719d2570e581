#include "setup.h"

#include "glyphs.h"
#include "testsetup.h"

#include <QQmlEngine>

StoreTestSetup::StoreTestSetup() = default;

void StoreTestSetup::applicationAvailable()
{
    TestSetup::prepareApplication();
}

void StoreTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    TestSetup::installHostFakes(engine);
    engine->addImageProvider(QStringLiteral("glyph"), new Glyphs(TestSetup::assetsDirectory()));
}
