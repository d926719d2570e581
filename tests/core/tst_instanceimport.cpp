#include "corerun.h"
#include "testtime.h"
#include "zipwriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(QList<ZipWriter::Entry>)

// Importing instances of other launchers, the storage report, the journal and
// opening the home folder, through the real bridge and core.
class InstanceImportTest : public QObject
{
    Q_OBJECT

private:
    struct Run : CoreRuns::CoreRun
    {
        QJsonArray detect(const QString &path)
        {
            const auto reply = mc(QStringLiteral("detect_instances"), {{QStringLiteral("path"), path}});
            return QJsonArray::fromVariantList(reply.value.toList());
        }
        BridgeRecorder::Reply import(const QString &path)
        {
            return mc(QStringLiteral("import_instance"), {{QStringLiteral("path"), path}});
        }
        int send(const QString &command, const QJsonObject &args) { return bridge->invoke(command, args); }
        qsizetype position(int id) const
        {
            for (qsizetype i = 0; i < recorder->replies.size(); ++i) {
                if (recorder->replies.at(i).id == id)
                    return i;
            }
            return -1;
        }
    };

    static QByteArray multiMcConfig(const QString &name)
    {
        return QStringLiteral("[General]\nname=%1\nMaxMemAlloc=999999\nMinecraftWinWidth=100\nMinecraftWinHeight=99999\n"
                              "JavaPath=/opt/evil/java\nJvmArgs=-javaagent:/tmp/agent.jar\nOverrideJavaArgs=true\n")
            .arg(name)
            .toUtf8();
    }

    static QByteArray multiMcPack(const QString &loaderUid = QStringLiteral("net.fabricmc.fabric-loader"))
    {
        return QJsonDocument(QJsonObject{{QStringLiteral("components"),
                                          QJsonArray{QJsonObject{{QStringLiteral("uid"), QStringLiteral("net.minecraft")},
                                                                 {QStringLiteral("version"), QStringLiteral("1.20.1")}},
                                                     QJsonObject{{QStringLiteral("uid"), loaderUid},
                                                                 {QStringLiteral("version"), QStringLiteral("0.15.7")}}}}})
            .toJson();
    }

    static QByteArray atLauncherRecord(const QString &name)
    {
        return QJsonDocument(QJsonObject{{QStringLiteral("id"), QStringLiteral("1.19.2")},
                                         {QStringLiteral("launcher"),
                                          QJsonObject{{QStringLiteral("name"), name},
                                                      {QStringLiteral("maximumMemory"), 6144},
                                                      {QStringLiteral("javaArguments"), QStringLiteral("-javaagent:x.jar")},
                                                      {QStringLiteral("loaderVersion"),
                                                       QJsonObject{{QStringLiteral("type"), QStringLiteral("Forge")},
                                                                   {QStringLiteral("version"), QStringLiteral("43.2.0")}}}}}})
            .toJson();
    }

    QString home(const QString &relative) const { return m_home.filePath(relative); }
    QString outside(const QString &relative) const { return m_outside.filePath(relative); }

    Run start(int transferDelayMs = 0)
    {
        const QJsonArray rules{QJsonObject{{QStringLiteral("command"), QStringLiteral("minecraft")},
                                           {QStringLiteral("action"), QStringLiteral("import_instance")},
                                           {QStringLiteral("stepDelayMs"), transferDelayMs},
                                           {QStringLiteral("times"), 0}}};
        CoreRuns::writeFile(home(QStringLiteral("scenario.json")), QJsonObject{{QStringLiteral("commands"), rules}});
        return CoreRuns::startCore<Run>(
            m_home.path(),
            {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_LAUNCHER_CORE_SCENARIO", home(QStringLiteral("scenario.json")).toUtf8()}});
    }

    // The home's files but the scenario, each with its bytes: what "unchanged" compares.
    QMap<QString, QByteArray> homeFiles() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(m_home.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.endsWith(QLatin1String("scenario.json")))
                files.insert(path.mid(m_home.path().size()), CoreRuns::readFile(path));
        }
        return files;
    }

    QStringList instanceIds() const
    {
        return QDir(home(QStringLiteral("instances"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_home;
    QTemporaryDir m_outside;

private slots:
    void init()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(m_outside.isValid());
        QDir(m_home.path()).removeRecursively();
        QDir().mkpath(m_home.path());
        QDir(m_outside.path()).removeRecursively();
        QDir().mkpath(m_outside.path());
    }

    void detectsAndImportsBothLayouts()
    {
        // A launcher root with one instance of each layout, and two archives.
        const QString root = outside(QStringLiteral("launcher"));
        CoreRuns::writeFile(root + QStringLiteral("/instances/Alpha/instance.cfg"), multiMcConfig(QStringLiteral("Alpha <b>")));
        CoreRuns::writeFile(root + QStringLiteral("/instances/Alpha/mmc-pack.json"), multiMcPack());
        CoreRuns::writeFile(root + QStringLiteral("/instances/Alpha/.minecraft/mods/a.jar"), "alpha mod");
        CoreRuns::writeFile(root + QStringLiteral("/instances/Alpha/.minecraft/options.txt"), "fov:70");
        QVERIFY(QFile::link(outside(QStringLiteral("secret.txt")), root + QStringLiteral("/instances/Alpha/.minecraft/link.txt")));
        CoreRuns::writeFile(outside(QStringLiteral("secret.txt")), "secret");
        CoreRuns::writeFile(root + QStringLiteral("/instances/Beta/instance.json"), atLauncherRecord(QStringLiteral("Beta")));
        CoreRuns::writeFile(root + QStringLiteral("/instances/Beta/mods/b.jar"), "beta mod");
        CoreRuns::writeFile(root + QStringLiteral("/instances/Plain/readme.txt"), "not an instance");
        CoreRuns::writeFile(root + QStringLiteral("/flat.zip"),
                            ZipWriter::archive({{"instance.cfg", multiMcConfig(QStringLiteral("Flat"))},
                                                {"mmc-pack.json", multiMcPack(QStringLiteral("net.neoforged"))},
                                                {"minecraft/mods/c.jar", QByteArray(300000, 'c')}}));
        CoreRuns::writeFile(root + QStringLiteral("/topped.zip"),
                            ZipWriter::archive({{"Gamma/instance.json", atLauncherRecord(QStringLiteral("Gamma"))},
                                                {"Gamma/config/d.cfg", "d", false}}));
        CoreRuns::writeFile(root + QStringLiteral("/broken.zip"), "PK\x03\x04 not really");

        Run run = start();
        const QJsonArray rows = run.detect(root);
        QStringList paths;
        QStringList names;
        for (const QJsonValue &value : rows) {
            paths.append(value[QLatin1String("path")].toString());
            names.append(value[QLatin1String("instance")][QLatin1String("name")].toString());
        }
        QCOMPARE(paths,
                 (QStringList{root + QStringLiteral("/flat.zip"), root + QStringLiteral("/instances/Alpha"),
                              root + QStringLiteral("/instances/Beta"), root + QStringLiteral("/topped.zip")}));
        QCOMPARE(
            names,
            (QStringList{QStringLiteral("Flat"), QStringLiteral("Alpha <b>"), QStringLiteral("Beta"), QStringLiteral("Gamma")}));
        const QJsonObject alpha = rows.at(1)[QLatin1String("instance")].toObject();
        QCOMPARE(alpha.value(QLatin1String("loader")).toString(), QStringLiteral("fabric"));
        QCOMPARE(alpha.value(QLatin1String("loaderVersion")).toString(), QStringLiteral("0.15.7"));
        QCOMPARE(rows.at(0)[QLatin1String("instance")][QLatin1String("loader")].toString(), QStringLiteral("neoforge"));
        QCOMPARE(rows.at(2)[QLatin1String("instance")][QLatin1String("loader")].toString(), QStringLiteral("forge"));
        QCOMPARE(rows.at(2)[QLatin1String("instance")][QLatin1String("gameVersion")].toString(), QStringLiteral("1.19.2"));
        QCOMPARE(alpha.value(QLatin1String("icon")).toString(), QString());

        for (const QString &path : paths) {
            const auto reply = run.import(path);
            QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        }
        QCOMPARE(instanceIds().size(), 4);
        QMap<QString, QJsonObject> records;
        for (const QString &id : instanceIds())
            records.insert(CoreRuns::readObject(home(QStringLiteral("instances/%1/instance.json").arg(id)))
                               .value(QLatin1String("name"))
                               .toString(),
                           {{QStringLiteral("id"), id}});
        const auto game = [&](const QString &name, const QString &relative) {
            return home(
                QStringLiteral("instances/%1/game/%2").arg(records.value(name).value(QLatin1String("id")).toString(), relative));
        };
        QCOMPARE(CoreRuns::readFile(game(QStringLiteral("Alpha <b>"), QStringLiteral("mods/a.jar"))), QByteArray("alpha mod"));
        QCOMPARE(CoreRuns::readFile(game(QStringLiteral("Alpha <b>"), QStringLiteral("options.txt"))), QByteArray("fov:70"));
        QVERIFY(!QFileInfo::exists(game(QStringLiteral("Alpha <b>"), QStringLiteral("link.txt"))));
        QCOMPARE(CoreRuns::readFile(game(QStringLiteral("Beta"), QStringLiteral("mods/b.jar"))), QByteArray("beta mod"));
        QVERIFY(!QFileInfo::exists(game(QStringLiteral("Beta"), QStringLiteral("instance.json"))));
        QCOMPARE(CoreRuns::readFile(game(QStringLiteral("Flat"), QStringLiteral("mods/c.jar"))), QByteArray(300000, 'c'));
        QCOMPARE(CoreRuns::readFile(game(QStringLiteral("Gamma"), QStringLiteral("config/d.cfg"))), QByteArray("d"));

        // Clamped to the editor's bounds; nothing of the foreign Java comes along.
        const auto recordOf = [&](const QString &name) {
            return CoreRuns::readObject(
                home(QStringLiteral("instances/%1/instance.json").arg(records.value(name).value(QLatin1String("id")).toString())));
        };
        const QJsonObject record = recordOf(QStringLiteral("Alpha <b>"));
        QCOMPARE(record.value(QLatin1String("memory")).toInt(), 256);
        QCOMPARE(record.value(QLatin1String("width")).toInt(), 640);
        QCOMPARE(record.value(QLatin1String("height")).toInt(), 4320);
        QCOMPARE(record.value(QLatin1String("javaPath")).toString(), QString());
        QCOMPARE(record.value(QLatin1String("jvmArgs")).toArray(), QJsonArray());
        const QJsonObject beta = recordOf(QStringLiteral("Beta"));
        QCOMPARE(beta.value(QLatin1String("memory")).toInt(), 6);
        QCOMPARE(beta.value(QLatin1String("jvmArgs")).toArray(), QJsonArray());

        // The library lists them, and the journal names each import.
        QCOMPARE(run.mc(QStringLiteral("list")).value.toList().size(), 4);
        const QStringList lines = run.call(QStringLiteral("logs")).value.toStringList();
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines.at(1).contains(QStringLiteral("\"Alpha <b>\"")));
        QVERIFY(!QDir(home(QStringLiteral("core/staging"))).exists() || QDir(home(QStringLiteral("core/staging"))).isEmpty());
    }

    void refusesWithoutWriting_data()
    {
        QTest::addColumn<QList<ZipWriter::Entry>>("entries");
        QTest::addColumn<QString>("reason");
        const QByteArray config = multiMcConfig(QStringLiteral("Hostile"));
        const QByteArray pack = multiMcPack();
        const auto with = [&](const ZipWriter::Entry &extra) {
            return QList<ZipWriter::Entry>{{"instance.cfg", config}, {"mmc-pack.json", pack}, extra};
        };
        QTest::newRow("zip slip") << with({"minecraft/../../escape.txt", "x"}) << "leaves the archive's folder";
        QTest::newRow("absolute name") << with({"/tmp/escape.txt", "x"}) << "absolute name";
        QTest::newRow("backslash") << with({"minecraft\\..\\escape.txt", "x"}) << "backslashes";
        QTest::newRow("drive letter") << with({"C:/escape.txt", "x"}) << "names a drive";
        QTest::newRow("symlink entry") << with({"minecraft/link", "/etc/passwd", false, 0, 0120777}) << "symbolic link";
        QTest::newRow("encrypted") << with({"minecraft/mods/e.jar", "x", false, 1}) << "encrypted";
        QTest::newRow("64 MiB of zeros") << with({"minecraft/zeros.bin", QByteArray(64 << 20, '\0')})
                                         << "compressed more than 200 to 1";
        QTest::newRow("forged size") << with({"minecraft/mods/f.jar", QByteArray(5000, 'f'), true, 0, 0100644, 100})
                                     << "broken archive";
    }

    void refusesWithoutWriting()
    {
        QFETCH(QList<ZipWriter::Entry>, entries);
        QFETCH(QString, reason);
        const QString archive = outside(QStringLiteral("drop/hostile.zip"));
        CoreRuns::writeFile(archive, ZipWriter::archive(entries));
        Run run = start();
        QCOMPARE(run.detect(outside(QStringLiteral("drop"))).size(), 1);
        const auto before = homeFiles();
        const auto reply = run.import(archive);
        QVERIFY2(reply.error.contains(archive) && reply.error.contains(reason), qPrintable(reply.error));
        QCOMPARE(homeFiles(), before);
        QVERIFY(instanceIds().isEmpty());
        QVERIFY(!QFileInfo::exists(outside(QStringLiteral("escape.txt"))));
    }

    void refusesWhatChangedOrWasNeverFound_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("truncated") << "truncate" << "broken archive";
        QTest::newRow("mmc-pack.json removed") << "remove pack" << "can no longer be read";
        QTest::newRow("not a candidate") << "other path" << "not an instance found by a scan";
    }

    void refusesWhatChangedOrWasNeverFound()
    {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        const QString folder = outside(QStringLiteral("drop/Folder"));
        CoreRuns::writeFile(folder + QStringLiteral("/instance.cfg"), multiMcConfig(QStringLiteral("Folder")));
        CoreRuns::writeFile(folder + QStringLiteral("/mmc-pack.json"), multiMcPack());
        const QString archive = outside(QStringLiteral("drop/packed.zip"));
        CoreRuns::writeFile(archive,
                            ZipWriter::archive({{"instance.cfg", multiMcConfig(QStringLiteral("Packed"))},
                                                {"mmc-pack.json", multiMcPack()},
                                                {"minecraft/mods/g.jar", QByteArray(100000, 'g')}}));
        Run run = start();
        QCOMPARE(run.detect(outside(QStringLiteral("drop"))).size(), 2);
        QString target = archive;
        if (change == QLatin1String("truncate")) {
            QFile file(archive);
            QVERIFY(file.resize(file.size() / 2));
        } else if (change == QLatin1String("remove pack")) {
            QVERIFY(QFile::remove(folder + QStringLiteral("/mmc-pack.json")));
            target = folder;
        } else {
            target = outside(QStringLiteral("drop"));
        }
        const auto before = homeFiles();
        const auto reply = run.import(target);
        QVERIFY2(reply.error.contains(reason), qPrintable(reply.error));
        QCOMPARE(homeFiles(), before);
    }

    void cancelStopsOnlyWhatItNames()
    {
        const QString folder = outside(QStringLiteral("drop/Many"));
        CoreRuns::writeFile(folder + QStringLiteral("/instance.cfg"), multiMcConfig(QStringLiteral("Many")));
        CoreRuns::writeFile(folder + QStringLiteral("/mmc-pack.json"), multiMcPack());
        // More files than one step copies, steps well apart: the cancel below
        // comes while the import still has steps to go.
        for (int i = 0; i < 600; ++i)
            CoreRuns::writeFile(folder + QStringLiteral("/.minecraft/mods/m%1.jar").arg(i), "m");
        Run run = start(TestTime::scaled(300));
        QCOMPARE(run.detect(outside(QStringLiteral("drop"))).size(), 1);

        // Another request's id leaves the import running to its end.
        const int first = run.send(QStringLiteral("minecraft"),
                                   {{QStringLiteral("action"), QStringLiteral("import_instance")},
                                    {QStringLiteral("args"), QJsonObject{{QStringLiteral("path"), folder}}}});
        const auto other = run.call(QStringLiteral("cancel"), {{QStringLiteral("requestId"), first + 1000}});
        QVERIFY(other.error.isEmpty());
        QVERIFY(run.recorder->waitForReply(first, 20000));
        QVERIFY(run.recorder->reply(first).error.isEmpty());
        QCOMPARE(instanceIds().size(), 1);

        // Cancel by its own id: answered first, then the import fails and commits nothing.
        const auto before = homeFiles();
        const qsizetype seen = run.recorder->events.size();
        const int second = run.send(QStringLiteral("minecraft"),
                                    {{QStringLiteral("action"), QStringLiteral("import_instance")},
                                     {QStringLiteral("args"), QJsonObject{{QStringLiteral("path"), folder}}}});
        // This import's own first progress, not the last one of the import before.
        QTRY_VERIFY_WITH_TIMEOUT(run.recorder->events.size() > seen && run.recorder->events.last().name == QLatin1String("progress"),
                                 TestTime::scaled(5000));
        const int cancel = run.send(QStringLiteral("cancel"), {{QStringLiteral("requestId"), second}});
        QVERIFY(run.recorder->waitForReply(second, 5000));
        QVERIFY(run.position(cancel) >= 0 && run.position(cancel) < run.position(second));
        QVERIFY(run.recorder->reply(second).error.contains(QStringLiteral("message.core.cancelled")));
        QCOMPARE(instanceIds().size(), 1);
        QCOMPARE(homeFiles(), before);
    }

    void startRemovesLeftoverStaging()
    {
        CoreRuns::writeFile(home(QStringLiteral("core/staging/old/game/mods/x.jar")), "x");
        Run run = start();
        run.waitSwept();
        QVERIFY(!QFileInfo::exists(home(QStringLiteral("core/staging/old"))));
    }

    void storageByKind()
    {
        const QString game = home(QStringLiteral("instances/one/game"));
        CoreRuns::writeFile(home(QStringLiteral("instances/one/instance.json")),
                            QJsonObject{{QStringLiteral("name"), QStringLiteral("One")}});
        CoreRuns::writeFile(game + QStringLiteral("/mods/a.jar"), QByteArray(300, 'a'));
        CoreRuns::writeFile(game + QStringLiteral("/saves/w/level.dat"), QByteArray(50, 'w'));
        CoreRuns::writeFile(game + QStringLiteral("/shaderpacks/s.zip"), QByteArray(20, 's'));
        CoreRuns::writeFile(game + QStringLiteral("/logs/latest.log"), QByteArray(7, 'l'));
        CoreRuns::writeFile(game + QStringLiteral("/options.txt"), QByteArray(3, 'o'));
        CoreRuns::writeFile(outside(QStringLiteral("big.bin")), QByteArray(100000, 'b'));
        QVERIFY(QFile::link(outside(QStringLiteral("big.bin")), game + QStringLiteral("/mods/link.jar")));
        Run run = start();
        const QJsonObject report = CoreRuns::object(
            run.mc(QStringLiteral("storage"), {{QStringLiteral("id"), QStringLiteral("one")}}).value);
        QCOMPARE(report.value(QLatin1String("total")).toInteger(), 380);
        QCOMPARE(report.value(QLatin1String("incomplete")).toBool(), false);
        QMap<QString, qint64> bytes;
        for (const QJsonValue &category : report.value(QLatin1String("categories")).toArray())
            bytes.insert(category[QLatin1String("kind")].toString(), category[QLatin1String("bytes")].toInteger());
        QCOMPARE(bytes.value(QStringLiteral("mods")), 300);
        QCOMPARE(bytes.value(QStringLiteral("worlds")), 50);
        QCOMPARE(bytes.value(QStringLiteral("shaders")), 20);
        QCOMPARE(bytes.value(QStringLiteral("other")), 10);
        QVERIFY(!run.mc(QStringLiteral("storage"), {{QStringLiteral("id"), QStringLiteral("../one")}}).error.isEmpty());
    }

    void journalAndHomeFolder()
    {
        QByteArray journal;
        for (int i = 0; i < 5003; ++i)
            journal += "2026-01-01 00:00:00 line " + QByteArray::number(i) + (i == 5002 ? " token=abc123 <i>kept</i>" : "") + "\n";
        CoreRuns::writeFile(home(QStringLiteral("journal.log")), journal);
        Run run = start();
        const QStringList lines = run.call(QStringLiteral("logs")).value.toStringList();
        QCOMPARE(lines.size(), 5000);
        QCOMPARE(lines.first(), QStringLiteral("2026-01-01 00:00:00 line 3"));
        QCOMPARE(lines.last(), QStringLiteral("2026-01-01 00:00:00 line 5002 token=[hidden] <i>kept</i>"));
        QVERIFY(run.call(QStringLiteral("open_folder"), {{QStringLiteral("target"), QStringLiteral("home")}}).error.isEmpty());
        QVERIFY(!run.call(QStringLiteral("open_folder"), {{QStringLiteral("target"), QStringLiteral("/etc")}}).error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(InstanceImportTest)
#include "tst_instanceimport.moc"
