#include "schemesetup.h"

#include "glyphs.h"
#include "hostfakes.h"
#include "schemetheme.h"
#include "testsetup.h"

#include <QQmlEngine>

SchemeTestSetup::SchemeTestSetup(GlyphSource glyphs)
    : m_glyphs(glyphs)
{
}

void SchemeTestSetup::applicationAvailable()
{
    TestSetup::prepareApplication();
    installSwitchableColorScheme();
}

void SchemeTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    FakeHostObjects *fakes = TestSetup::installHostFakes(engine);
    // The controls show their texts in English unless a test picks another catalogue.
    fakes->locale->useCatalogue(QStringLiteral("en"));
    const QString assets = TestSetup::assetsDirectory();
    if (m_glyphs == GlyphSource::Host)
        engine->addImageProvider(QStringLiteral("glyph"), new Glyphs(assets));
    else
        engine->addImageProvider(QStringLiteral("glyph"), new FakeGlyphs(assets));
}
