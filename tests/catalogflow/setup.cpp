#include "setup.h"

#include "bridge.h"
#include "glyphs.h"
#include "hostfakes.h"
#include "testsetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QUrl>

namespace {

void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(path, target);
    }
}

// The file of the first version of a fixture project.
QString firstBlob(const QString &home, const QString &projectId)
{
    QFile file(home + QStringLiteral("/core/catalog/modrinth.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QJsonValue &project : QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("projects")).toArray()) {
        if (project.toObject().value(QLatin1String("project_id")).toString() == projectId) {
            return project.toObject()
                .value(QLatin1String("versions"))
                .toArray()
                .at(0)
                .toObject()
                .value(QLatin1String("files"))
                .toArray()
                .at(0)
                .toObject()
                .value(QLatin1String("sha1"))
                .toString();
        }
    }
    return {};
}

} // namespace

CatalogFlowSetup::CatalogFlowSetup() = default;

void CatalogFlowSetup::applicationAvailable()
{
    TestSetup::prepareApplication();
    const QString assets = TestSetup::assetsDirectory();
    // The bridge finds the assets beside the program, as in the launcher.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/assets");
    if (!QFileInfo::exists(beside))
        QFile::link(assets, beside);

    const QString home = m_home.path();
    copyTree(QStringLiteral(VYN_CATALOG_FIXTURE), home);
    const QString instance = home + QStringLiteral("/instances/alpha");
    QDir().mkpath(instance + QStringLiteral("/game/mods"));
    QFile record(instance + QStringLiteral("/instance.json"));
    if (record.open(QIODevice::WriteOnly))
        record.write(R"({"name": "Alpha", "gameVersion": "1.21.1", "loader": "fabric", "createdAt": 1})");
    record.close();
    // Past onboarding: the first-run dialog would sit over the catalogue.
    QFile settings(home + QStringLiteral("/settings.json"));
    if (settings.open(QIODevice::WriteOnly))
        settings.write(R"({"onboardingComplete": true})");
    settings.close();
    // A jar copied from a catalogue blob: the core knows it by its hash.
    QFile::copy(home + QStringLiteral("/core/catalog/blobs/") + firstBlob(home, QStringLiteral("mr001001")),
                instance + QStringLiteral("/game/mods/lanterns.jar"));
}

void CatalogFlowSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    const QString assets = TestSetup::assetsDirectory();
    FakeHostObjects *fakes = TestSetup::installHostFakes(engine);
    fakes->locale->useCatalogue(QStringLiteral("en"));
    // Installs are paced, so a test can cancel one mid-copy; the first fails.
    const QString scenario = m_home.path() + QStringLiteral("/scenario.json");
    QFile rules(scenario);
    if (rules.open(QIODevice::WriteOnly))
        rules.write(
            R"({"commands": [{"command": "minecraft", "action": "install", "error": "Disk full", "times": 1, "stepDelayMs": 250}]})");
    rules.close();
    qputenv("VYN_QT_HOME", m_home.path().toUtf8());
    qputenv("VYN_LAUNCHER_TEST", "1");
    qputenv("VYN_LAUNCHER_CORE_SCENARIO", scenario.toUtf8());
    auto *bridge = new Bridge(QStringLiteral(VYN_CORE_PATH), engine);
    qunsetenv("VYN_QT_HOME");
    qunsetenv("VYN_LAUNCHER_TEST");
    qunsetenv("VYN_LAUNCHER_CORE_SCENARIO");
    QQmlContext *context = engine->rootContext();
    context->setContextProperty(QStringLiteral("core"), bridge);
    context->setContextProperty(QStringLiteral("captureCatalogSource"), QStringLiteral("modrinth"));
    context->setContextProperty(QStringLiteral("homeDirectory"), m_home.path());
    engine->addImageProvider(QStringLiteral("glyph"), new Glyphs(assets));
}
