#include "setup.h"

#include "fakes.h"
#include "glyphs.h"
#include "nativetypes.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QUrl>

StoreTestSetup::StoreTestSetup() = default;

void StoreTestSetup::applicationAvailable()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    registerNativeTypes();
    // The fonts the start-up routine loads, so that the frame measures and looks
    // as it does in the launcher.
    const QString assets = QStringLiteral(VYN_ASSETS_DIR);
    const int onest = QFontDatabase::addApplicationFont(assets + QStringLiteral("/Onest.ttf"));
    QFontDatabase::addApplicationFont(assets + QStringLiteral("/Monocraft.ttf"));
    if (onest >= 0)
        QGuiApplication::setFont(QFont(QStringLiteral("Onest")));
}

void StoreTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    const QString assets = QStringLiteral(VYN_ASSETS_DIR);
    auto *journal = new FakeJournal(engine);
    auto *core = new FakeCore(journal, QUrl::fromLocalFile(assets + QLatin1Char('/')).toString(), engine);
    auto *host = new FakeHost(journal, engine);
    auto *locale = new FakeLocale(journal, assets, engine);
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
    context->setContextProperty(QStringLiteral("captureDirectory"), QString());
    const QString shots = QStringLiteral(VYN_SCREENSHOT_DIR);
    QDir().mkpath(shots);
    context->setContextProperty(QStringLiteral("screenshotDirectory"), shots);
    engine->addImageProvider(QStringLiteral("glyph"), new Glyphs(assets));
}
