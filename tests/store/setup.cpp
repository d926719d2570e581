#include "setup.h"

#include "fakes.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>

StoreTestSetup::StoreTestSetup() = default;

void StoreTestSetup::applicationAvailable()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void StoreTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    auto *journal = new FakeJournal(engine);
    auto *core = new FakeCore(journal, engine);
    auto *host = new FakeHost(journal, engine);
    auto *locale = new FakeLocale(journal, engine);
    auto *audio = new FakeAudio(journal, engine);
    auto *motion = new FakeMotion(engine);
    auto *memory = new FakeMemory(journal, engine);
    auto *fakes = new FakeHostObjects(engine, journal, core, host, locale, motion);

    QQmlContext *context = engine->rootContext();
    context->setContextProperty(QStringLiteral("fakes"), fakes);
    context->setContextProperty(QStringLiteral("journal"), journal);
    context->setContextProperty(QStringLiteral("core"), core);
    context->setContextProperty(QStringLiteral("host"), host);
    context->setContextProperty(QStringLiteral("i18n"), locale);
    context->setContextProperty(QStringLiteral("audioFeedback"), audio);
    context->setContextProperty(QStringLiteral("motionPreferences"), motion);
    context->setContextProperty(QStringLiteral("uiMemory"), memory);
    context->setContextProperty(QStringLiteral("checkingUi"), false);
    context->setContextProperty(QStringLiteral("renderBenchmark"), false);
    context->setContextProperty(QStringLiteral("isolatedLauncher"), true);
    context->setContextProperty(QStringLiteral("initialThemeLink"), QString());
    context->setContextProperty(QStringLiteral("captureAutomatic"), QString());
    context->setContextProperty(QStringLiteral("captureOffdesktop"), false);
}
