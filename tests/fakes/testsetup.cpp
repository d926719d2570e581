#include "testsetup.h"

#include "fonts.h"
#include "hostfakes.h"
#include "nativetypes.h"
#include "testtime.h"

#include <QDesktopServices>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>
#include <QQuickWindow>

namespace {

// A window a test made with createObject(null) belongs to the script engine.
// One still there when the file's tests end (never destroyed, or destroyed on a
// turn that never came) would go in the engine's final sweep, which frees the
// script objects its popups still write to as they close: it is deleted here,
// as the tests quit, while the engine is whole.
void releaseWindowsAtQuit(QQmlEngine *engine)
{
    QObject::connect(engine, &QQmlEngine::quit, engine, [engine] {
        QList<QPointer<QQuickWindow>> left;
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            auto *quick = qobject_cast<QQuickWindow *>(window);
            if (quick && !qobject_cast<QQuickView *>(quick) && !quick->parent() && qmlEngine(quick) == engine
                && QJSEngine::objectOwnership(quick) == QJSEngine::JavaScriptOwnership)
                left.append(quick);
        }
        for (const QPointer<QQuickWindow> &window : left)
            delete window.data();
    });
}

} // namespace

namespace TestSetup {

QString assetsDirectory()
{
    return QStringLiteral(VYN_ASSETS_DIR);
}

void prepareApplication()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    registerNativeTypes();
    if (!loadApplicationFonts(assetsDirectory()).isEmpty())
        QGuiApplication::setFont(QFont(QStringLiteral("Onest")));
}

void installStartFlags(QQmlContext *context)
{
    context->setContextProperty(QStringLiteral("checkingUi"), false);
    context->setContextProperty(QStringLiteral("shareLinkHost"), QStringLiteral(VYN_LINK_HOST));
    context->setContextProperty(QStringLiteral("renderBenchmark"), false);
    context->setContextProperty(QStringLiteral("isolatedLauncher"), true);
    context->setContextProperty(QStringLiteral("initialThemeLink"), QString());
    context->setContextProperty(QStringLiteral("captureAutomatic"), QString());
    context->setContextProperty(QStringLiteral("captureOffdesktop"), false);
    context->setContextProperty(QStringLiteral("captureReviewResult"), QVariantMap());
    context->setContextProperty(QStringLiteral("captureLanResult"), QVariantMap());
    context->setContextProperty(QStringLiteral("captureWorkshopResult"), QVariantMap());
    for (const char *name :
         {"captureLogResult", "capturePackResult", "captureMigrationResult", "captureServerResult", "captureOrganizerResult"})
        context->setContextProperty(QLatin1String(name), QVariantMap());
    context->setContextProperty(QStringLiteral("captureDirectory"), QString());
    const QString shots = QStringLiteral(VYN_SCREENSHOT_DIR);
    QDir().mkpath(shots);
    context->setContextProperty(QStringLiteral("screenshotDirectory"), shots);
    // How much slower the machine runs now (tests/support/QuickFixture.js).
    context->setContextProperty(QStringLiteral("testTimeFactor"), TestTime::factor());
    releaseWindowsAtQuit(context->engine());
}

FakeHostObjects *installHostFakes(QQmlEngine *engine)
{
    const QString assets = assetsDirectory();
    auto *fakes = new FakeHostObjects(engine);
    fakes->journal = new FakeJournal(engine);
    fakes->core = new FakeCore(fakes->journal, assets, engine);
    fakes->host = new FakeHost(fakes->journal, engine);
    fakes->locale = new FakeLocale(fakes->journal, assets, engine);
    fakes->audio = new FakeAudio(fakes->journal, engine);
    fakes->motion = new FakeMotion(engine);
    fakes->memory = new FakeMemory(fakes->journal, engine);

    QQmlContext *context = engine->rootContext();
    context->setContextProperty(QStringLiteral("fakes"), fakes);
    context->setContextProperty(QStringLiteral("journal"), fakes->journal);
    context->setContextProperty(QStringLiteral("core"), fakes->core);
    context->setContextProperty(QStringLiteral("host"), fakes->host);
    context->setContextProperty(QStringLiteral("i18n"), fakes->locale);
    context->setContextProperty(QStringLiteral("audioFeedback"), fakes->audio);
    context->setContextProperty(QStringLiteral("motionPreferences"), fakes->motion);
    context->setContextProperty(QStringLiteral("uiMemory"), fakes->memory);
    context->setContextProperty(QStringLiteral("testHost"), new TestHost(engine));

    installStartFlags(context);
    return fakes;
}

} // namespace TestSetup
