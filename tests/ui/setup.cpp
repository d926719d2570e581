#include "setup.h"

#include "glyphs.h"
#include "hostfakes.h"
#include "schemetheme.h"
#include "testsetup.h"

#include <QQmlEngine>

UiTestSetup::UiTestSetup()
{
    const QString setup = qEnvironmentVariable("VYN_UI_SETUP");
    m_fakeGlyphs = setup == QLatin1String("english-fake-glyphs");
    m_english = m_fakeGlyphs || setup == QLatin1String("english");
    if (!setup.isEmpty() && !m_english)
        qFatal("unknown VYN_UI_SETUP: %s", qPrintable(setup));
}

void UiTestSetup::applicationAvailable()
{
    TestSetup::prepareApplication();
    if (m_english)
        installSwitchableColorScheme();
}

void UiTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    FakeHostObjects *fakes = TestSetup::installHostFakes(engine);
    const QString assets = TestSetup::assetsDirectory();
    if (m_english)
        fakes->locale->useCatalogue(QStringLiteral("en"));
    if (m_fakeGlyphs)
        engine->addImageProvider(QStringLiteral("glyph"), new FakeGlyphs(assets));
    else
        engine->addImageProvider(QStringLiteral("glyph"), new Glyphs(assets));
}
