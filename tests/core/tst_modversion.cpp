#include "corerun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// Switching an installed mod to another version of its project, over the
// offline catalogue the tests ship.
class ModVersionTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

    QString home(const QString &relative) const { return m_home.filePath(relative); }
    QString mods(const QString &name = {}) const { return home(QStringLiteral("instances/one/game/mods/") + name); }

    CoreRuns::CoreRun start(int stepDelayMs = 0)
    {
        CoreRuns::writeFile(home(QStringLiteral("scenario.json")),
                            QJsonObject{{QStringLiteral("commands"),
                                         QJsonArray{QJsonObject{{QStringLiteral("command"), QStringLiteral("minecraft")},
                                                                {QStringLiteral("action"), QStringLiteral("change_mod_version")},
                                                                {QStringLiteral("stepDelayMs"), stepDelayMs},
                                                                {QStringLiteral("times"), 0}}}}});
        return CoreRuns::startCore(
            m_home.path(),
            {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_LAUNCHER_CORE_SCENARIO", home(QStringLiteral("scenario.json")).toUtf8()}});
    }

    void install(const QString &filename, const QString &projectId, const QString &versionId, const QString &source)
    {
        CoreRuns::writeFile(mods(filename), "old bytes");
        QJsonObject content = CoreRuns::readObject(home(QStringLiteral("instances/one/content.json")));
        content.insert(QStringLiteral("mod//") + filename,
                       QJsonObject{{QStringLiteral("title"), QStringLiteral("Recorded")},
                                   {QStringLiteral("projectId"), projectId},
                                   {QStringLiteral("versionId"), versionId},
                                   {QStringLiteral("source"), source}});
        CoreRuns::writeFile(home(QStringLiteral("instances/one/content.json")), content);
    }

    static QJsonObject change(const QString &filename, const QString &versionId)
    {
        return {{QStringLiteral("id"), QStringLiteral("one")},
                {QStringLiteral("filename"), filename},
                {QStringLiteral("versionId"), versionId}};
    }

private slots:
    void init()
    {
        QDir(m_home.path()).removeRecursively();
        QVERIFY(CoreRuns::copyTree(QStringLiteral(VYN_CATALOG_FIXTURE), m_home.path()));
        CoreRuns::writeFile(home(QStringLiteral("instances/one/instance.json")),
                            QJsonObject{{QStringLiteral("name"), QStringLiteral("One")},
                                        {QStringLiteral("gameVersion"), QStringLiteral("1.21.1")},
                                        {QStringLiteral("loader"), QStringLiteral("fabric")}});
        install(QStringLiteral("lumen-lanterns-1.0.0.jar"), QStringLiteral("mr001001"), QStringLiteral("mr001001-v100"),
                QStringLiteral("modrinth"));
    }

    void changesTheFileAndItsRecord()
    {
        auto run = start();
        const auto reply = run.mc(QStringLiteral("change_mod_version"),
                                  change(QStringLiteral("lumen-lanterns-1.0.0.jar"), QStringLiteral("mr001001-v200")));
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        QCOMPARE(reply.value.toMap().value(QStringLiteral("servedBy")).toString(), QStringLiteral("offline catalogue"));
        QVERIFY(!QFileInfo::exists(mods(QStringLiteral("lumen-lanterns-1.0.0.jar"))));
        QCOMPARE(CoreRuns::readFile(mods(QStringLiteral("lumen-lanterns-2.0.0.jar"))),
                 CoreRuns::readFile(home(QStringLiteral("core/catalog/blobs/acc32c18aa3764819d8fd64dcd7eb916bd4ee4bb"))));
        QCOMPARE(QDir(home(QStringLiteral("instances/one/.trash"))).entryList(QDir::Files).size(), 1);
        const QJsonObject content = CoreRuns::readObject(home(QStringLiteral("instances/one/content.json")));
        QVERIFY(!content.contains(QStringLiteral("mod//lumen-lanterns-1.0.0.jar")));
        const QJsonObject record = content.value(QStringLiteral("mod//lumen-lanterns-2.0.0.jar")).toObject();
        QCOMPARE(record.value(QLatin1String("versionId")).toString(), QStringLiteral("mr001001-v200"));
        QCOMPARE(record.value(QLatin1String("version")).toString(), QStringLiteral("2.0.0"));
        QCOMPARE(record.value(QLatin1String("title")).toString(), QStringLiteral("Recorded"));
    }

    void cancelKeepsTheOldFile()
    {
        auto run = start(300);
        const int id = run.bridge->invoke(
            QStringLiteral("minecraft"),
            {{QStringLiteral("action"), QStringLiteral("change_mod_version")},
             {QStringLiteral("args"), change(QStringLiteral("lumen-lanterns-1.0.0.jar"), QStringLiteral("mr001001-v200"))}});
        QVERIFY(run.call(QStringLiteral("cancel"), {{QStringLiteral("requestId"), id}}).error.isEmpty());
        QVERIFY(run.recorder->waitForReply(id, 5000));
        QVERIFY(run.recorder->reply(id).error.contains(QStringLiteral("message.core.cancelled")));
        QCOMPARE(CoreRuns::readFile(mods(QStringLiteral("lumen-lanterns-1.0.0.jar"))), QByteArray("old bytes"));
        QVERIFY(!QFileInfo::exists(mods(QStringLiteral("lumen-lanterns-2.0.0.jar"))));
        QVERIFY(!QFileInfo::exists(home(QStringLiteral("instances/one/.trash"))));
    }

    // The instance deleted while the change waits ends it as cancelled: no
    // trash folder brings the instance's folder back, and the undo works.
    void deleteCancelsTheChange()
    {
        auto run = start(300);
        const int id = run.bridge->invoke(
            QStringLiteral("minecraft"),
            {{QStringLiteral("action"), QStringLiteral("change_mod_version")},
             {QStringLiteral("args"), change(QStringLiteral("lumen-lanterns-1.0.0.jar"), QStringLiteral("mr001001-v200"))}});
        const auto deleted = run.mc(QStringLiteral("delete_with_undo"), {{QStringLiteral("id"), QStringLiteral("one")}});
        QVERIFY2(deleted.error.isEmpty(), qPrintable(deleted.error));
        QVERIFY(run.recorder->waitForReply(id, 5000));
        QVERIFY(run.recorder->reply(id).error.contains(QStringLiteral("message.core.cancelled")));
        QVERIFY(!QFileInfo::exists(home(QStringLiteral("instances/one"))));
        const auto restored = run.mc(QStringLiteral("recovery_restore"),
                                     {{QStringLiteral("kind"), QStringLiteral("deleted")},
                                      {QStringLiteral("key"), deleted.value.toMap().value(QStringLiteral("key")).toString()}});
        QVERIFY2(restored.error.isEmpty(), qPrintable(restored.error));
        QCOMPARE(CoreRuns::readFile(mods(QStringLiteral("lumen-lanterns-1.0.0.jar"))), QByteArray("old bytes"));
        QVERIFY(!QFileInfo::exists(home(QStringLiteral("instances/one/.trash"))));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QString>("versionId");
        QTest::addColumn<QString>("reason");
        QTest::newRow("incompatible") << "lumen-lanterns-1.0.0.jar" << "mr001001-v100" << "does not fit";
        QTest::newRow("another project's version") << "lumen-lanterns-1.0.0.jar" << "310051-v43" << "not one of the project's";
        QTest::newRow("../ filename") << "../instance.json" << "mr001001-v200" << "is not the name of a mod file";
        QTest::newRow("not from a catalogue") << "plain.jar" << "mr001001-v200" << "was not installed from a catalogue";
        QTest::newRow("restricted") << "ranger-bows-3.3.jar" << "310051-v43" << "VYN_MANUAL_DOWNLOAD ";
    }

    void refusals()
    {
        QFETCH(QString, filename);
        QFETCH(QString, versionId);
        QFETCH(QString, reason);
        CoreRuns::writeFile(mods(QStringLiteral("plain.jar")), "plain");
        install(QStringLiteral("ranger-bows-3.3.jar"), QStringLiteral("310051"), QStringLiteral("310051-v33"),
                QStringLiteral("curseforge"));
        const QByteArray before = CoreRuns::readFile(home(QStringLiteral("instances/one/content.json")));
        auto run = start();
        const auto reply = run.mc(QStringLiteral("change_mod_version"), change(filename, versionId));
        QVERIFY2(reply.error.contains(reason), qPrintable(reply.error));
        QCOMPARE(CoreRuns::readFile(home(QStringLiteral("instances/one/content.json"))), before);
        QCOMPARE(QDir(mods()).entryList(QDir::Files).size(), 3);
    }
};

QTEST_GUILESS_MAIN(ModVersionTest)
#include "tst_modversion.moc"
