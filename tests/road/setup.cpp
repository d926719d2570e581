#include "setup.h"

#include "testsetup.h"

#include "audiofeedback.h"
#include "bridge.h"
#include "glyphs.h"
#include "i18nlocale.h"
#include "logfile.h"
#include "motionpreferences.h"
#include "uimemory.h"
#include "windowcontroller.h"
#include "zipwriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QQmlContext>
#include <QQmlEngine>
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

namespace {
QtMessageHandler previousHandler = nullptr;

void keptLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    fileMessageHandler(type, context, message);
    if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

void RoadHome::keepLog() const
{
    if (!previousHandler && qEnvironmentVariableIsSet("VYN_QT_LOG"))
        previousHandler = qInstallMessageHandler(keptLine);
}

QString RoadHome::readText(const QString &relative) const
{
    QFile file(m_path + u'/' + relative);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool RoadHome::writeText(const QString &relative, const QString &text) const
{
    QDir().mkpath(QFileInfo(m_path + u'/' + relative).absolutePath());
    QSaveFile file(m_path + u'/' + relative);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
}

bool RoadHome::writeZip(const QString &relative, const QVariantMap &texts) const
{
    QList<ZipWriter::Entry> entries;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        entries.append({it.key().toUtf8(), it.value().toString().toUtf8(), false});
    QDir().mkpath(QFileInfo(m_path + u'/' + relative).absolutePath());
    QSaveFile file(m_path + u'/' + relative);
    return file.open(QIODevice::WriteOnly) && file.write(ZipWriter::archive(entries)) >= 0 && file.commit();
}

QStringList RoadHome::list(const QString &relative) const
{
    return QDir(m_path + u'/' + relative).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

QString RoadHome::sha1(const QString &text) const
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

RoadSetup::RoadSetup() = default;

#if defined(VYN_ROAD_AI) || defined(VYN_ROAD_FIRST)
// The offline catalogue the assistant's road picks its mods from.
static void copyCatalogue(const QString &path)
{
    const QString from = QStringLiteral(VYN_CATALOG_FIXTURE "/core/catalog");
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = path + QStringLiteral("/core/catalog/") + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(source, target);
    }
}
#endif

#ifdef VYN_ROAD_AI
// A signed-in web account, a scripted provider in test mode, and the home's
// "qt.log" for the Qt messages, which the AI road keeps and reads back.
static void prepareAiRoad(const QString &path)
{
    const RoadHome home(path);
    copyCatalogue(path);
    home.writeText(QStringLiteral("core/web-session.json"), QStringLiteral(R"({"account": {"id": "road-acc", "name": "Road"}})"));
    home.writeText(QStringLiteral("core/ai/scripts/road.json"), QStringLiteral(R"({
        "access": {"available": true},
        "keys": {"openai": "sk-road-5ecret-key"},
        "models": {"openai": [{"id": "gpt-road"}, {"id": "gpt-road-mini", "name": "Road mini"}]},
        "replies": [{"action": "modpack", "delayMs": 400, "text": "{\"variants\": [{\"name\": \"Lantern road\", \"description\": \"Lights and caves\", \"mods\": [{\"slug\": \"lumen-lanterns\", \"reason\": \"light\"}, {\"slug\": \"quiet-caves\", \"reason\": \"caves\"}, {\"slug\": \"swift-chunks\", \"reason\": \"speed\"}]}]}"}]})"));
    home.writeText(QStringLiteral("scenario.json"), QStringLiteral(R"({"aiScript": "road"})"));
    qputenv("VYN_LAUNCHER_TEST", "1");
    qputenv("VYN_LAUNCHER_CORE_SCENARIO", (path + QStringLiteral("/scenario.json")).toUtf8());
    qputenv("VYN_QT_LOG", (path + QStringLiteral("/qt.log")).toUtf8());
}
#endif

#ifdef VYN_ROAD_FIRST
// A new player's first minutes: signed out of the web account, the offline
// catalogue, a core that refuses the browser sign-in as a build without it
// does, paced installs, games of a few seconds, and the home's "qt.log".
static void prepareFirstRoad(const QString &path)
{
    const RoadHome home(path);
    copyCatalogue(path);
    home.writeText(QStringLiteral("scenario.json"), QStringLiteral(R"({"commands": [
        {"command": "vyn_account", "action": "login", "error": "VYN sign-in is not available in this build"},
        {"command": "minecraft", "action": "install", "stepDelayMs": 150},
        {"command": "minecraft", "action": "launch", "gameSeconds": 4}]})"));
    qputenv("VYN_LAUNCHER_CORE_SCENARIO", (path + QStringLiteral("/scenario.json")).toUtf8());
    qputenv("VYN_QT_LOG", (path + QStringLiteral("/qt.log")).toUtf8());
}
#endif

void RoadSetup::applicationAvailable()
{
    TestSetup::prepareApplication();
}

void RoadSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    const QString assets = TestSetup::assetsDirectory();
    // Past onboarding: the first-run dialog would sit over the roads, and has tests of its own.
    RoadHome(m_home.path()).writeText(QStringLiteral("settings.json"), QStringLiteral(R"({"onboardingComplete": true})"));
    qputenv("VYN_QT_HOME", m_home.path().toUtf8());
    // The core's test mode: downloads folder inside the home, no outside programs opened.
    qputenv("VYN_LAUNCHER_TEST", "1");
#if defined(VYN_ROAD_AI)
    prepareAiRoad(m_home.path());
#elif defined(VYN_ROAD_FIRST)
    prepareFirstRoad(m_home.path());
#else
    // The other member of the workshop roads: whoever invites "p-ana" to a shared
    // pack sees the invitation accepted shortly after, and a proposal from the
    // catalogue gets Ana's vote for.
    RoadHome(m_home.path()).writeText(QStringLiteral("scenario.json"), QStringLiteral(R"({"commands": [
        {"command": "minecraft", "action": "workshop_invite",
         "workshop": [{"afterMs": 200, "peer": "p-ana", "action": "workshop_accept", "args": {}}]},
        {"command": "minecraft", "action": "workshop_propose_manifest",
         "workshop": [{"afterMs": 200, "peer": "p-ana", "action": "workshop_vote",
                       "args": {"proposalId": "latest", "vote": 1}}]}]})"));
    qputenv("VYN_LAUNCHER_CORE_SCENARIO", (m_home.path() + QStringLiteral("/scenario.json")).toUtf8());
#endif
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
    TestSetup::installStartFlags(context);
    engine->addImageProvider(QStringLiteral("glyph"), new Glyphs(assets));
}
