#include "setup.h"

#include "fakes/hostfakes.h"
#include "fakes/schemetheme.h"
#include "nativetypes.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>

QmlTestSetup::QmlTestSetup() = default;

void QmlTestSetup::applicationAvailable()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    registerNativeTypes();
    installSwitchableColorScheme();
    // The fonts the start-up routine loads, so that text measures as it does in the launcher.
    const QString assets = QStringLiteral(VYN_ASSETS_DIR);
    const int onest = QFontDatabase::addApplicationFont(assets + QStringLiteral("/Onest.ttf"));
    QFontDatabase::addApplicationFont(assets + QStringLiteral("/Monocraft.ttf"));
    if (onest >= 0)
        QGuiApplication::setFont(QFont(QStringLiteral("Onest")));
}

void QmlTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    const QString assets = QStringLiteral(VYN_ASSETS_DIR);
    QQmlContext *context = engine->rootContext();
    context->setContextProperty(QStringLiteral("checkingUi"), false);
    context->setContextProperty(QStringLiteral("renderBenchmark"), false);
    context->setContextProperty(QStringLiteral("isolatedLauncher"), true);
    context->setContextProperty(QStringLiteral("initialThemeLink"), QString());
    context->setContextProperty(QStringLiteral("i18n"), new FakeLocale(assets, engine));
    context->setContextProperty(QStringLiteral("core"), new FakeBridge(assets, engine));
    context->setContextProperty(QStringLiteral("motionPreferences"), new FakeMotionPreferences(engine));
    context->setContextProperty(QStringLiteral("audioFeedback"), new FakeAudioFeedback(engine));
    context->setContextProperty(QStringLiteral("uiMemory"), new FakeUiMemory(engine));
    context->setContextProperty(QStringLiteral("testHost"), new TestHost(engine));
    engine->addImageProvider(QStringLiteral("glyph"), new FakeGlyphs(assets));
}
