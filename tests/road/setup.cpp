#include "setup.h"

#include "audiofeedback.h"
#include "bridge.h"
#include "glyphs.h"
#include "i18nlocale.h"
#include "motionpreferences.h"
#include "nativetypes.h"
#include "uimemory.h"
#include "windowcontroller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QSaveFile>

bool RoadHome::exists(const QString &relative) const
{
    return QFileInfo::exists(m_path + u'/' + relative);
}

QVariant RoadHome::readJson(const QString &relative) const
{
    QFile file(m_path + u'/' + relative);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).toVariant();
}

bool RoadHome::writeText(const QString &relative, const QString &text) const
{
    QSaveFile file(m_path + u'/' + relative);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
}

RoadSetup::RoadSetup() = default;

void RoadSetup::applicationAvailable()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    registerNativeTypes();
    const QString assets = QStringLiteral(VYN_ASSETS_DIR);
    const int onest = QFontDatabase::addApplicationFont(assets + QStringLiteral("/Onest.ttf"));
    QFontDatabase::addApplicationFont(assets + QStringLiteral("/Monocraft.ttf"));
    if (onest >= 0)
        QGuiApplication::setFont(QFont(QStringLiteral("Onest")));
}

void RoadSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    const QString assets = QStringLiteral(VYN_ASSETS_DIR);
    qputenv("VYN_QT_HOME", m_home.path().toUtf8());
    auto *bridge = new Bridge(QStringLiteral(VYN_CORE_PATH), engine);
    auto *controller = new WindowController(bridge, engine);
    auto *locale = new Locale(assets, engine);

    QQmlContext *context = engine->rootContext();
    context->setContextProperty(QStringLiteral("core"), bridge);
    context->setContextProperty(QStringLiteral("host"), controller);
    context->setContextProperty(QStringLiteral("i18n"), locale);
    context->setContextProperty(QStringLiteral("audioFeedback"), new AudioFeedback(assets, engine));
    context->setContextProperty(QStringLiteral("motionPreferences"), new MotionPreferences(engine));
    context->setContextProperty(QStringLiteral("uiMemory"), new UiMemory(engine));
    context->setContextProperty(QStringLiteral("home"), new RoadHome(m_home.path(), engine));
    context->setContextProperty(QStringLiteral("checkingUi"), false);
    context->setContextProperty(QStringLiteral("renderBenchmark"), false);
    context->setContextProperty(QStringLiteral("isolatedLauncher"), true);
    context->setContextProperty(QStringLiteral("initialThemeLink"), QString());
    context->setContextProperty(QStringLiteral("captureAutomatic"), QString());
    context->setContextProperty(QStringLiteral("captureOffdesktop"), false);
    context->setContextProperty(QStringLiteral("captureDirectory"), QString());
    engine->addImageProvider(QStringLiteral("glyph"), new Glyphs(assets));
}
