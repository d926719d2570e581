#include "setup.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>

QmlTestSetup::QmlTestSetup() = default;

void QmlTestSetup::applicationAvailable()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void QmlTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    QQmlContext *context = engine->rootContext();
    context->setContextProperty(QStringLiteral("checkingUi"), false);
    context->setContextProperty(QStringLiteral("renderBenchmark"), false);
    context->setContextProperty(QStringLiteral("isolatedLauncher"), true);
    context->setContextProperty(QStringLiteral("initialThemeLink"), QString());
}
