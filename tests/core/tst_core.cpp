#include "corerun.h"
#include "statusresponder.h"

#include "testtime.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace CoreRuns;

// The stand-in core, spoken to through the real bridge.
class CoreTest : public QObject
{
    Q_OBJECT

private:
    struct Run : CoreRun
    {
        BridgeRecorder::Reply mc(const QString &command, const QString &action, const QJsonObject &args = {})
        {
            return recorder->call(command, {{QStringLiteral("action"), action}, {QStringLiteral("args"), args}});
        }
    };

    // A core on the home; waits for it to be ready unless told otherwise.
    static Run start(const QString &home, const Variables &variables = {}, bool waitReady = true)
    {
        return startCore<Run>(home, variables, waitReady);
    }

    // The core's own end of the wire, spoken to without a bridge.
    struct RawCore
    {
        QProcess process;
        QByteArray output;

        explicit RawCore(const QString &home)
        {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("VYN_QT_HOME"), home);
            process.setProcessEnvironment(environment);
            process.start(QStringLiteral(VYN_CORE_PATH));
        }
        ~RawCore()
        {
            process.closeWriteChannel();
            if (!process.waitForFinished(3000))
                process.kill();
        }
        void send(const QByteArray &bytes)
        {
            process.write(bytes);
            while (process.bytesToWrite() > 0 && process.waitForBytesWritten(10000)) { }
        }
        // Waits for a line starting with the text; false when none came in time.
        bool waitForLine(const QByteArray &head, int timeoutMs = 20000)
        {
            QDeadlineTimer deadline(timeoutMs);
            while (!hasLineStarting(head) && !deadline.hasExpired()) {
                process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
                output += process.readAllStandardOutput();
            }
            return hasLineStarting(head);
        }
        bool waitForReply(int id) { return waitForLine("{\"id\":" + QByteArray::number(id) + ','); }
        bool hasLineStarting(const QByteArray &head) const { return output.startsWith(head) || output.contains('\n' + head); }
    };

    static QByteArray request(int id, const QByteArray &pad = {})
    {
        return "{\"id\":" + QByteArray::number(id) + ",\"command\":\"__window_state\",\"args\":{\"pad\":\"" + pad + "\"}}";
    }

    QTemporaryDir m_home;

private Q_SLOTS:
    void init()
    {
        QDir(m_home.path()).removeRecursively();
        QDir().mkpath(m_home.path());
    }

    void contextOfAFreshHome()
    {
        Run run = start(m_home.path());
        QVERIFY(run.bridge->isReady());
        const BridgeRecorder::Reply reply = run.call(QStringLiteral("context"));
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        const QJsonObject context = object(reply.value);
        QCOMPARE(context.value(QLatin1String("settings")).toObject(), QJsonObject());
        QCOMPARE(context.value(QLatin1String("running")), QJsonValue(false));
        QCOMPARE(context.value(QLatin1String("clients")).toArray(), QJsonArray());
        QCOMPARE(context.value(QLatin1String("launcherVersion")).toString(), QStringLiteral("0.1.0"));
        QVERIFY(context.value(QLatin1String("totalMemory")).toInt() > 0);
        QCOMPARE(context.value(QLatin1String("gamePath")).toString(), m_home.filePath(QStringLiteral("instances")));
        QCOMPARE(run.call(QStringLiteral("presence_view"), {{QStringLiteral("mode"), QStringLiteral("vyn")}}).error, QString());
        QCOMPARE(
            run.call(QStringLiteral("__window_state"), {{QStringLiteral("visible"), true}, {QStringLiteral("revision"), 1}}).error,
            QString());
        QCOMPARE(run.call(QStringLiteral("focus_game")).error, QStringLiteral("Game client is not running"));
    }

    void unknownNamesAreAnswered_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("command") << QStringLiteral("no_such_command") << QJsonObject() << QStringLiteral("no_such_command");
        QTest::newRow("action") << QStringLiteral("minecraft")
                                << QJsonObject{{QStringLiteral("action"), QStringLiteral("teleport")}}
                                << QStringLiteral("teleport");
        QTest::newRow("no action") << QStringLiteral("minecraft") << QJsonObject() << QStringLiteral("minecraft");
        QTest::newRow("envelope without actions yet")
            << QStringLiteral("captcha_browser") << QJsonObject{{QStringLiteral("action"), QStringLiteral("open")}}
            << QStringLiteral("open");
    }

    void unknownNamesAreAnswered()
    {
        QFETCH(QString, command);
        QFETCH(QJsonObject, args);
        QFETCH(QString, mentions);
        Run run = start(m_home.path());
        const BridgeRecorder::Reply reply = run.call(command, args);
        QVERIFY(run.recorder->hasReply(reply.id));
        QVERIFY2(reply.error.contains(mentions), qPrintable(reply.error));
        // The core goes on answering.
        QCOMPARE(run.call(QStringLiteral("context")).error, QString());
    }

    void settingsPersist()
    {
        const QString path = m_home.filePath(QStringLiteral("settings.json"));
        writeFile(path, R"({"theme": "light", "fromElsewhere": {"kept": [1, 2]}})");
        QJsonObject saved;
        {
            Run run = start(m_home.path());
            QJsonObject settings = object(run.call(QStringLiteral("context")).value).value(QLatin1String("settings")).toObject();
            QCOMPARE(settings.value(QLatin1String("theme")).toString(), QStringLiteral("light"));
            settings.insert(QStringLiteral("theme"), QStringLiteral("dark"));
            settings.insert(QStringLiteral("discord"), QJsonObject{{QStringLiteral("enabled"), false}});
            const BridgeRecorder::Reply reply = run.call(QStringLiteral("save_settings"), {{QStringLiteral("settings"), settings}});
            QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
            saved = object(reply.value);
            QCOMPARE(saved, settings);
            QCOMPARE(readObject(path), settings);

            // A malformed save changes nothing.
            QVERIFY(!run.call(QStringLiteral("save_settings"), {{QStringLiteral("settings"), QStringLiteral("x")}}).error.isEmpty());
            QCOMPARE(readObject(path), settings);
        }
        Run again = start(m_home.path());
        QCOMPARE(object(again.call(QStringLiteral("context")).value).value(QLatin1String("settings")).toObject(), saved);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".unreadable")));
    }

    // Within one run every save, and every change of the file on disk, shows
    // in the next "context", long texts past ASCII included.
    void contextFollowsEachSave()
    {
        const QString path = m_home.filePath(QStringLiteral("settings.json"));
        Run run = start(m_home.path());
        const auto settings = [&run] {
            return object(run.call(QStringLiteral("context")).value).value(QLatin1String("settings")).toObject();
        };
        QCOMPARE(settings(), QJsonObject());
        const QJsonObject first{{QStringLiteral("pad"), QString(70000, u'\u00e9') + QStringLiteral("\"\n")},
                                {QStringLiteral("uiVolume"), 20}};
        const QJsonObject second{{QStringLiteral("pad"), QStringLiteral("short")},
                                 {QStringLiteral("theme"), QStringLiteral("dark")}};
        for (const QJsonObject &saved : {first, second, first}) {
            QCOMPARE(run.call(QStringLiteral("save_settings"), {{QStringLiteral("settings"), saved}}).error, QString());
            QCOMPARE(settings(), saved);
            QCOMPARE(settings(), saved);
        }
        writeFile(path, second);
        QCOMPARE(settings(), second);
    }

    // The nested settings (presets, presence, workspace layouts) come back as
    // they were written, in this run and the next.
    void nestedSettingsPersist()
    {
        const QJsonObject settings =
            QJsonDocument::fromJson(
                R"({"themePresets": [{"name": "Night", "code": "vyn-launcher://theme?data=%7B%7D"}, {"name": "", "code": ""}],)"
                R"( "discord": {"enabled": true, "details": "\u00dcn\u00efcode \u2713", "buttons": [{"label": "a", "url": "https://x"}]},)"
                R"( "workspaceLayouts": {"minecraft": {"navigation": ["news", "library", "catalog"], "sidebar": false}, "vyn": {}},)"
                R"( "uiVolume": 35})")
                .object();
        QVERIFY(!settings.isEmpty());
        {
            Run run = start(m_home.path());
            const BridgeRecorder::Reply reply = run.call(QStringLiteral("save_settings"), {{QStringLiteral("settings"), settings}});
            QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
            QCOMPARE(object(reply.value), settings);
        }
        Run again = start(m_home.path());
        QCOMPARE(object(again.call(QStringLiteral("context")).value).value(QLatin1String("settings")).toObject(), settings);
    }

    void unreadableSettingsAreKept()
    {
        const QString path = m_home.filePath(QStringLiteral("settings.json"));
        writeFile(path, "{\"theme\": ");
        Run run = start(m_home.path());
        QCOMPARE(object(run.call(QStringLiteral("context")).value).value(QLatin1String("settings")).toObject(), QJsonObject());
        QFile aside(path + QStringLiteral(".unreadable"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), QByteArray("{\"theme\": "));
    }

    // A directory in the file's place fails every save and changes nothing;
    // once the file is back, saves work again.
    void settingsBlockedByDirectory()
    {
        const QString path = m_home.filePath(QStringLiteral("settings.json"));
        const QJsonObject before{{QStringLiteral("theme"), QStringLiteral("light")}};
        writeFile(m_home.filePath(QStringLiteral("settings-theme.before")), before);
        QVERIFY(QDir(m_home.path()).mkdir(QStringLiteral("settings.json")));
        Run run = start(m_home.path());
        QCOMPARE(object(run.call(QStringLiteral("context")).value).value(QLatin1String("settings")).toObject(), QJsonObject());

        const QJsonObject changed{{QStringLiteral("theme"), QStringLiteral("graphite")}};
        const BridgeRecorder::Reply refused = run.call(QStringLiteral("save_settings"), {{QStringLiteral("settings"), changed}});
        QVERIFY(!refused.error.isEmpty());
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".unreadable")));
        // Nothing of the refused save stays in memory either.
        QCOMPARE(object(run.call(QStringLiteral("context")).value).value(QLatin1String("settings")).toObject(), QJsonObject());

        QVERIFY(QDir(m_home.path()).rmdir(QStringLiteral("settings.json")));
        QVERIFY(QFile::rename(m_home.filePath(QStringLiteral("settings-theme.before")), path));
        QCOMPARE(object(run.call(QStringLiteral("context")).value).value(QLatin1String("settings")).toObject(), before);
        QCOMPARE(run.call(QStringLiteral("save_settings"), {{QStringLiteral("settings"), changed}}).error, QString());
        QCOMPARE(readObject(path), changed);
    }

    // A reader polling the file while it is saved over and over sees one whole
    // object or the other, never a part; no temporary file stays behind.
    void settingsSavesAreWhole()
    {
        const QString path = m_home.filePath(QStringLiteral("settings.json"));
        Run run = start(m_home.path());
        const QJsonObject a{{QStringLiteral("uiVolume"), 20}, {QStringLiteral("pad"), QString(4000, u'a')}};
        const QJsonObject b{{QStringLiteral("uiVolume"), 90}, {QStringLiteral("pad"), QString(9000, u'b')}};
        QCOMPARE(run.call(QStringLiteral("save_settings"), {{QStringLiteral("settings"), a}}).error, QString());

        std::atomic<bool> stop = false;
        std::atomic<int> reads = 0;
        std::atomic<int> partial = 0;
        std::thread reader([&] {
            while (!stop) {
                QFile file(path);
                if (file.open(QIODevice::ReadOnly)) {
                    const QJsonObject seen = QJsonDocument::fromJson(file.readAll()).object();
                    if (seen != a && seen != b)
                        ++partial;
                    ++reads;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        });
        for (int i = 0; i < 200; ++i)
            QCOMPARE(run.call(QStringLiteral("save_settings"), {{QStringLiteral("settings"), i % 2 ? a : b}}).error, QString());
        stop = true;
        reader.join();
        QVERIFY(reads > 0);
        QCOMPARE(partial.load(), 0);
        QCOMPARE(QDir(m_home.path()).entryList({QStringLiteral("*settings*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("settings.json")});
    }

    void defaultHomeUnderDataFolder()
    {
        qunsetenv("VYN_QT_HOME");
        const QString data = m_home.filePath(QStringLiteral("xdg"));
        Run run = start(QString(), {{"XDG_DATA_HOME", data.toUtf8()}});
        const QJsonObject settings{{QStringLiteral("language"), QStringLiteral("uk")}};
        QCOMPARE(run.call(QStringLiteral("save_settings"), {{QStringLiteral("settings"), settings}}).error, QString());
        QCOMPARE(readObject(data + QStringLiteral("/VYN Launcher/settings.json")), settings);
    }

    void libraryAndContent()
    {
        const QString instances = m_home.filePath(QStringLiteral("instances"));
        writeFile(instances + QStringLiteral("/alpha/instance.json"), R"({"name": "Alpha", "createdAt": 20, "loader": "fabric"})");
        writeFile(instances + QStringLiteral("/beta/instance.json"), R"({"createdAt": 10, "custom": "kept"})");
        QDir().mkpath(instances + QStringLiteral("/stray"));
        const QString alpha = instances + QStringLiteral("/alpha/game");
        writeFile(alpha + QStringLiteral("/mods/sodium.jar"), "12345");
        writeFile(alpha + QStringLiteral("/mods/old.jar.disabled"), "1");
        writeFile(alpha + QStringLiteral("/mods/notes.txt"), "x");
        writeFile(alpha + QStringLiteral("/resourcepacks/Faithful.zip"), "12");
        writeFile(alpha + QStringLiteral("/saves/World/datapacks/trees.zip"), "123");
        // Beside instance.json, outside the game folder: not the game's content.
        writeFile(instances + QStringLiteral("/alpha/mods/stray.jar"), "1");
        writeFile(instances + QStringLiteral("/alpha/saves/World/datapacks/stray.zip"), "1");

        Run run = start(m_home.path());
        const QJsonArray rows = QJsonArray::fromVariantList(
            run.mc(QStringLiteral("minecraft"), QStringLiteral("list")).value.toList());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).toObject(),
                 (QJsonObject{{QStringLiteral("id"), QStringLiteral("beta")},
                              {QStringLiteral("name"), QStringLiteral("beta")},
                              {QStringLiteral("createdAt"), 10},
                              {QStringLiteral("custom"), QStringLiteral("kept")}}));
        QCOMPARE(rows.at(1).toObject().value(QLatin1String("name")).toString(), QStringLiteral("Alpha"));

        const auto describe = [](const QVariant &files) {
            QStringList lines;
            for (const QVariant &file : files.toList()) {
                const QVariantMap row = file.toMap();
                lines << QStringLiteral("%1/%2/%3 '%4' %5 %6")
                             .arg(row.value(QStringLiteral("kind")).toString(), row.value(QStringLiteral("world")).toString(),
                                  row.value(QStringLiteral("filename")).toString(), row.value(QStringLiteral("title")).toString(),
                                  row.value(QStringLiteral("enabled")).toBool() ? QStringLiteral("on") : QStringLiteral("off"))
                             .arg(row.value(QStringLiteral("size")).toLongLong());
            }
            return lines;
        };
        const QStringList before{
            QStringLiteral("mod//old.jar.disabled 'old' off 1"),
            QStringLiteral("mod//sodium.jar 'sodium' on 5"),
            QStringLiteral("resourcepack//Faithful.zip 'Faithful' on 2"),
            QStringLiteral("datapack/World/trees.zip 'trees' on 3"),
        };
        QCOMPARE(
            describe(
                run.mc(QStringLiteral("minecraft"), QStringLiteral("files"), {{QStringLiteral("id"), QStringLiteral("alpha")}}).value),
            before);

        // An import lands on disk and in the answer, and the next listing sees it;
        // a copy of a switched-off file replaces it.
        QTemporaryDir picked;
        writeFile(picked.filePath(QStringLiteral("lithium.jar")), "1234567");
        writeFile(picked.filePath(QStringLiteral("old.jar")), "1234");
        writeFile(picked.filePath(QStringLiteral("pack.zip")), "1");
        const QJsonObject import{
            {QStringLiteral("id"), QStringLiteral("alpha")},
            {QStringLiteral("kind"), QStringLiteral("mod")},
            {QStringLiteral("paths"),
             QJsonArray{picked.filePath(QStringLiteral("lithium.jar")), picked.filePath(QStringLiteral("old.jar"))}}};
        QStringList after = before;
        after[0] = QStringLiteral("mod//old.jar 'old' on 4");
        after.insert(0, QStringLiteral("mod//lithium.jar 'lithium' on 7"));
        const BridgeRecorder::Reply imported = run.mc(QStringLiteral("minecraft"), QStringLiteral("import_files"), import);
        QVERIFY2(imported.error.isEmpty(), qPrintable(imported.error));
        QCOMPARE(describe(imported.value), after);
        QVERIFY(QFileInfo(alpha + QStringLiteral("/mods/lithium.jar")).isFile());
        QCOMPARE(
            describe(
                run.mc(QStringLiteral("minecraft"), QStringLiteral("files"), {{QStringLiteral("id"), QStringLiteral("alpha")}}).value),
            after);

        // Refusals name what is wrong and change nothing.
        QJsonObject wrongKind = import;
        wrongKind.insert(QStringLiteral("paths"), QJsonArray{picked.filePath(QStringLiteral("pack.zip"))});
        QJsonObject outside = import;
        outside.insert(QStringLiteral("id"), QStringLiteral("../alpha"));
        QJsonObject missing = import;
        missing.insert(QStringLiteral("paths"), QJsonArray{picked.filePath(QStringLiteral("gone.jar"))});
        for (const QJsonObject &args : {wrongKind, outside, missing})
            QVERIFY(!run.mc(QStringLiteral("minecraft"), QStringLiteral("import_files"), args).error.isEmpty());
        QVERIFY(!run.mc(QStringLiteral("minecraft"), QStringLiteral("files"), {{QStringLiteral("id"), QStringLiteral("stray")}})
                     .error.isEmpty());
        QCOMPARE(QDir(alpha + QStringLiteral("/mods")).entryList(QDir::Files).size(), 4);
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("found");
        QTest::newRow("icon") << QStringLiteral("minecraft") << QStringLiteral("icon")
                              << QStringLiteral("https://cdn.example.org/data/a/icon.png") << true;
        QTest::newRow("avatar") << QStringLiteral("social") << QStringLiteral("avatar")
                                << QStringLiteral("https://cdn.example.org/data/a/icon.png") << true;
        QTest::newRow("not here") << QStringLiteral("minecraft") << QStringLiteral("icon")
                                  << QStringLiteral("https://cdn.example.org/data/b/icon.png") << false;
        QTest::newRow("not the web") << QStringLiteral("minecraft") << QStringLiteral("icon")
                                     << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("climbing out") << QStringLiteral("minecraft") << QStringLiteral("icon")
                                      << QStringLiteral("https://cdn.example.org/%2e%2e/%2e%2e/settings.json") << false;
    }

    void pictures()
    {
        QFETCH(QString, command);
        QFETCH(QString, action);
        QFETCH(QString, url);
        QFETCH(bool, found);
        const QString picture = m_home.filePath(QStringLiteral("pictures/cdn.example.org/data/a/icon.png"));
        writeFile(picture, "png");
        writeFile(m_home.filePath(QStringLiteral("settings.json")), "{}");
        Run run = start(m_home.path());
        const BridgeRecorder::Reply reply = run.mc(command, action, {{QStringLiteral("url"), url}});
        QCOMPARE(reply.error.isEmpty(), found);
        if (found)
            QCOMPARE(QUrl(reply.value.toString()).toLocalFile(), picture);
    }

    void accounts()
    {
        const QString path = m_home.filePath(QStringLiteral("accounts.json"));
        Run run = start(m_home.path());
        const auto rows = [&] {
            const BridgeRecorder::Reply reply = run.mc(QStringLiteral("minecraft"), QStringLiteral("accounts"));
            return reply.error.isEmpty() ? BridgeRecorder::describe(reply.value) : QStringLiteral("error: ") + reply.error;
        };
        // A fresh home has none.
        QCOMPARE(rows(), QStringLiteral("[]"));

        // Each ask reads the file: what another run wrote shows at once. Only
        // the shown fields leave the core; rows that cannot be told apart are left out.
        writeFile(path, R"({"accounts": [
            {"id": "ms-1", "name": "Steve", "offline": false, "accessToken": "secret", "uuid": "0f3c"},
            {"id": "off-1", "name": "Alex", "offline": true},
            {"name": "NoId"},
            {"id": "ms-1", "name": "Again"},
            "stray",
            {"id": "ms-2", "name": "Kai"}
        ]})");
        QCOMPARE(rows(),
                 QStringLiteral(R"([{"id":"ms-1","name":"Steve","offline":false},)"
                                R"({"id":"off-1","name":"Alex","offline":true},)"
                                R"({"id":"ms-2","name":"Kai","offline":false}])"));

        // A broken file is reported, not taken for an empty list, and left as it is.
        for (const QByteArray &broken : {QByteArray(R"({"accounts": )"), QByteArray(R"({"accounts": {"id": "x"}})")}) {
            writeFile(path, broken);
            const QString answer = rows();
            QVERIFY2(answer.startsWith(QLatin1String("error: ")) && answer.contains(QLatin1String("accounts.json")),
                     qPrintable(answer));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), broken);
        }
        QCOMPARE(run.call(QStringLiteral("context")).error, QString());
    }

    void skins_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // "classic", "slim" or a part of the error
        QTest::newRow("classic") << QStringLiteral("Steve.png") << QSize(64, 64) << QStringLiteral("Steve")
                                 << QStringLiteral("classic");
        QTest::newRow("any case") << QStringLiteral("Steve.png") << QSize(64, 64) << QStringLiteral("sTEVE")
                                  << QStringLiteral("classic");
        QTest::newRow("slim arms") << QStringLiteral("Alex.slim.png") << QSize(64, 64) << QStringLiteral("alex")
                                   << QStringLiteral("slim");
        QTest::newRow("old layout") << QStringLiteral("Notch.png") << QSize(64, 32) << QStringLiteral("Notch")
                                    << QStringLiteral("classic");
        QTest::newRow("old layout, slim") << QStringLiteral("Alex.slim.png") << QSize(64, 32) << QStringLiteral("Alex")
                                          << QStringLiteral("not a skin");
        QTest::newRow("wrong size") << QStringLiteral("Steve.png") << QSize(32, 32) << QStringLiteral("Steve")
                                    << QStringLiteral("not a skin");
        QTest::newRow("not a picture") << QStringLiteral("Steve.png") << QSize() << QStringLiteral("Steve")
                                       << QStringLiteral("not a skin");
        QTest::newRow("someone else") << QStringLiteral("Steve.png") << QSize(64, 64) << QStringLiteral("Herobrine")
                                      << QStringLiteral("not available");
        QTest::newRow("part of a name") << QStringLiteral("Steve.png") << QSize(64, 64) << QStringLiteral("Ste")
                                        << QStringLiteral("not available");
        QTest::newRow("no name") << QStringLiteral("Steve.png") << QSize(64, 64) << QString() << QStringLiteral("name");
        QTest::newRow("climbing out") << QStringLiteral("Steve.png") << QSize(64, 64) << QStringLiteral("../settings")
                                      << QStringLiteral("not available");
    }

    void skins()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QByteArray bytes = "not a png";
        if (size.isValid()) {
            QImage image(size, QImage::Format_ARGB32);
            image.fill(Qt::darkCyan);
            QBuffer buffer(&bytes);
            QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
        }
        writeFile(m_home.filePath(QStringLiteral("skins/") + file), bytes);
        writeFile(m_home.filePath(QStringLiteral("settings.png")), bytes);
        Run run = start(m_home.path());
        const BridgeRecorder::Reply reply = run.call(QStringLiteral("skin"), {{QStringLiteral("name"), name}});
        if (expected != QLatin1String("classic") && expected != QLatin1String("slim")) {
            QVERIFY2(reply.error.contains(expected), qPrintable(reply.error));
            return;
        }
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        const QVariantMap answer = reply.value.toMap();
        QCOMPARE(answer.value(QStringLiteral("slim")).toBool(), expected == QLatin1String("slim"));
        const QString data = answer.value(QStringLiteral("data")).toString();
        const QString prefix = QStringLiteral("data:image/png;base64,");
        QVERIFY(data.startsWith(prefix));
        QCOMPARE(QByteArray::fromBase64(data.mid(prefix.size()).toLatin1()), bytes);
    }

    // The core's own failures go out coded, for the interface to translate:
    // every key has its text in each shipped language.
    void ownFailuresAreCoded_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // the one value, by name=text; a path value is given from the home
        const QString missing = m_home.filePath(QStringLiteral("picked/gone.jar"));
        QTest::newRow("unknown instance") << QStringLiteral("minecraft") << QStringLiteral("files")
                                          << QJsonObject{{QStringLiteral("id"), QStringLiteral("stray")}}
                                          << QStringLiteral("message.core.noInstance") << QStringLiteral("id=stray");
        QTest::newRow("instance outside the library")
            << QStringLiteral("minecraft") << QStringLiteral("files")
            << QJsonObject{{QStringLiteral("id"), QStringLiteral("../alpha")}} << QStringLiteral("message.core.refusedPath")
            << QStringLiteral("path=../alpha");
        QTest::newRow("picture outside its folder")
            << QStringLiteral("minecraft") << QStringLiteral("icon")
            << QJsonObject{{QStringLiteral("url"), QStringLiteral("https://cdn.example.org/%2e%2e/settings.json")}}
            << QStringLiteral("message.core.refusedPath") << QStringLiteral("path=https://cdn.example.org/%2e%2e/settings.json");
        QTest::newRow("unreadable account list") << QStringLiteral("minecraft") << QStringLiteral("accounts") << QJsonObject()
                                                 << QStringLiteral("message.core.unreadableFile")
                                                 << QStringLiteral("path=") + m_home.filePath(QStringLiteral("accounts.json"));
        QTest::newRow("file to import missing")
            << QStringLiteral("minecraft") << QStringLiteral("import_files")
            << QJsonObject{{QStringLiteral("id"), QStringLiteral("alpha")},
                           {QStringLiteral("kind"), QStringLiteral("mod")},
                           {QStringLiteral("paths"), QJsonArray{missing}}}
            << QStringLiteral("message.core.unreadableFile") << QStringLiteral("path=") + missing;
    }

    void ownFailuresAreCoded()
    {
        QFETCH(QString, command);
        QFETCH(QString, action);
        QFETCH(QJsonObject, args);
        QFETCH(QString, key);
        QFETCH(QString, value);
        writeFile(m_home.filePath(QStringLiteral("instances/alpha/instance.json")), "{}");
        writeFile(m_home.filePath(QStringLiteral("accounts.json")), R"({"accounts": )");
        Run run = start(m_home.path());
        const BridgeRecorder::Reply reply = run.mc(command, action, args);
        const QString prefix = QStringLiteral("VYN_MESSAGE ");
        QVERIFY2(reply.error.startsWith(prefix), qPrintable(reply.error));
        const QJsonObject message = QJsonDocument::fromJson(reply.error.mid(prefix.size()).toUtf8()).object();
        QCOMPARE(message.value(QLatin1String("key")).toString(), key);
        const QJsonObject values = message.value(QLatin1String("values")).toObject();
        QCOMPARE(values.size(), 1);
        const QString name = value.section(u'=', 0, 0);
        QCOMPARE(values.value(name).toString(), value.section(u'=', 1));

        for (const QString &language : {QStringLiteral("en"), QStringLiteral("ru"), QStringLiteral("uk")}) {
            QString text;
            const QDir fragments(QStringLiteral(VYN_SOURCE_DIR "/assets/translations/") + language);
            for (const QString &fragment : fragments.entryList({QStringLiteral("*.json")}, QDir::Files))
                text += readObject(fragments.filePath(fragment)).value(key).toString();
            QVERIFY2(text.contains(u'{' + name + u'}'), qPrintable(language + u' ' + key));
        }
    }

    void stats()
    {
        writeFile(m_home.filePath(QStringLiteral("instances/alpha/instance.json")), "{}");
        writeFile(m_home.filePath(QStringLiteral("instances/beta/instance.json")), "{}");
        writeFile(m_home.filePath(QStringLiteral("core/playtime.json")),
                  R"({"alpha": {"millis": 5400000, "launches": 7}, "gone": {"millis": 1, "launches": 1}})");
        Run run = start(m_home.path());
        const auto stats = [&](const QString &id) {
            const BridgeRecorder::Reply reply = run.mc(QStringLiteral("minecraft"), QStringLiteral("stats"),
                                                       {{QStringLiteral("id"), id}});
            return reply.error.isEmpty() ? BridgeRecorder::describe(reply.value) : QStringLiteral("error");
        };
        QCOMPARE(stats(QStringLiteral("alpha")), QStringLiteral(R"({"launches":7,"millis":5400000})"));
        QCOMPARE(stats(QStringLiteral("beta")), QStringLiteral(R"({"launches":0,"millis":0})"));
        QCOMPARE(stats(QStringLiteral("gone")), QStringLiteral("error"));
        QCOMPARE(stats(QStringLiteral("../alpha")), QStringLiteral("error"));
        QCOMPARE(stats(QString()), QStringLiteral("error"));
    }

    void recentServers()
    {
        writeFile(m_home.filePath(QStringLiteral("instances/alpha/instance.json")), "{}");
        writeFile(m_home.filePath(QStringLiteral("instances/beta/instance.json")), "{}");
        const QString path = m_home.filePath(QStringLiteral("core/recent-servers.json"));
        writeFile(path, R"([
            {"instanceId": "alpha", "address": "old.example.org", "name": "Old", "icon": "", "lastPlayed": 1000},
            {"instanceId": "vanished", "address": "gone.example.org", "name": "Gone", "lastPlayed": 9000},
            {"instanceId": "beta", "address": "new.example.org:25570", "name": "New", "icon": "data:image/png;base64,AA==", "lastPlayed": 5000},
            {"instanceId": "alpha", "name": "No address", "lastPlayed": 7000},
            "stray"
        ])");
        Run run = start(m_home.path());
        const auto list = [&] {
            const BridgeRecorder::Reply reply = run.mc(QStringLiteral("minecraft"), QStringLiteral("recent_servers"));
            return reply.error.isEmpty() ? BridgeRecorder::describe(reply.value) : QStringLiteral("error: ") + reply.error;
        };
        QCOMPARE(list(),
                 QStringLiteral(R"([{"address":"new.example.org:25570","icon":"data:image/png;base64,AA==",)"
                                R"("instanceId":"beta","lastPlayed":5000,"name":"New"},)"
                                R"({"address":"old.example.org","icon":"","instanceId":"alpha","lastPlayed":1000,"name":"Old"}])"));

        // An unreadable list shows nothing and stays on disk as it was.
        for (const QByteArray &broken : {QByteArray("[{\"instanceId\": "), QByteArray(R"({"instanceId": "alpha"})")}) {
            writeFile(path, broken);
            QCOMPARE(list(), QStringLiteral("[]"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), broken);
        }
        QFile::remove(path);
        QCOMPARE(list(), QStringLiteral("[]"));
    }

    void serverStatus()
    {
        QByteArray png;
        {
            QImage image(QSize(16, 16), QImage::Format_ARGB32);
            image.fill(Qt::darkGreen);
            QBuffer buffer(&png);
            QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
        }
        const QString icon = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
        const QJsonObject description{{QStringLiteral("text"), QStringLiteral("Hello ")},
                                      {QStringLiteral("extra"),
                                       QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("World")},
                                                              {QStringLiteral("color"), QStringLiteral("gold")},
                                                              {QStringLiteral("bold"), true}}}}};
        const QJsonObject status{
            {QStringLiteral("version"), QJsonObject{{QStringLiteral("name"), QStringLiteral("1.21")}}},
            {QStringLiteral("players"), QJsonObject{{QStringLiteral("online"), 3}, {QStringLiteral("max"), 20}}},
            {QStringLiteral("description"), description},
            {QStringLiteral("favicon"), icon}};
        StatusResponder server(StatusResponder::Answer, QJsonDocument(status).toJson(QJsonDocument::Compact));
        QJsonObject plain = status;
        plain.insert(QStringLiteral("description"), QStringLiteral("\u00a7aPlain"));
        plain.insert(QStringLiteral("favicon"), QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(png.toBase64()));
        plain.insert(QStringLiteral("players"),
                     QJsonObject{{QStringLiteral("online"), QStringLiteral("many")}, {QStringLiteral("max"), -4}});
        StatusResponder plainServer(StatusResponder::Answer, QJsonDocument(plain).toJson(QJsonDocument::Compact));
        StatusResponder garbage(StatusResponder::Garbage);
        StatusResponder oversized(StatusResponder::Oversized);
        quint16 closedPort = 0;
        {
            QTcpServer gone;
            QVERIFY(gone.listen(QHostAddress::LocalHost));
            closedPort = gone.serverPort();
        }

        writeFile(m_home.filePath(QStringLiteral("instances/alpha/instance.json")), "{}");
        Run run = start(m_home.path(), {{"VYN_LAUNCHER_TEST", "1"}});
        const auto check = [&](const QString &address, const QString &id = QStringLiteral("alpha")) {
            return run.mc(QStringLiteral("minecraft"), QStringLiteral("recent_server_status"),
                          {{QStringLiteral("id"), id}, {QStringLiteral("address"), address}});
        };

        const BridgeRecorder::Reply online = check(server.address());
        QVERIFY2(online.error.isEmpty(), qPrintable(online.error));
        const QJsonObject answer = object(online.value);
        QCOMPARE(answer.value(QLatin1String("online")), QJsonValue(true));
        QCOMPARE(answer.value(QLatin1String("players")), QJsonValue(3));
        QCOMPARE(answer.value(QLatin1String("maximum")), QJsonValue(20));
        QCOMPARE(answer.value(QLatin1String("motd")).toString(), QStringLiteral("Hello \u00a7r\u00a76\u00a7lWorld"));
        QCOMPARE(answer.value(QLatin1String("motdComponent")).toObject(), description);
        QCOMPARE(answer.value(QLatin1String("icon")).toString(), icon);
        // A status handshake naming the address asked for.
        QVERIFY(server.requested());
        QVERIFY(server.handshake().contains("127.0.0.1"));
        QCOMPARE(server.handshake().back(), '\x01');

        // Fields of the wrong type are typed; only a PNG goes through as the icon.
        const QJsonObject typed = object(check(plainServer.address()).value);
        QCOMPARE(typed,
                 (QJsonObject{{QStringLiteral("online"), true},
                              {QStringLiteral("players"), 0},
                              {QStringLiteral("maximum"), 0},
                              {QStringLiteral("motd"), QStringLiteral("\u00a7aPlain")},
                              {QStringLiteral("motdComponent"), QStringLiteral("\u00a7aPlain")},
                              {QStringLiteral("icon"), QString()}}));

        const QVariantMap offline{{QStringLiteral("online"), false}};
        QCOMPARE(check(garbage.address()).value.toMap(), offline);
        QCOMPARE(check(oversized.address()).value.toMap(), offline);
        QCOMPARE(check(QStringLiteral("127.0.0.1:%1").arg(closedPort)).value.toMap(), offline);

        // Test runs reach nothing beyond this machine, and say so at once.
        for (const QString &outside : {QStringLiteral("192.0.2.1:25565"), QStringLiteral("example.org")}) {
            QElapsedTimer clock;
            clock.start();
            QCOMPARE(check(outside).value.toMap(), offline);
            QVERIFY2(clock.elapsed() < TestTime::scaled(500), qPrintable(outside));
        }

        for (const QString &bad : {QString(), QStringLiteral("host:0"), QStringLiteral("host:65536"), QStringLiteral("host:"),
                                   QStringLiteral("two words"), QStringLiteral("[::1"), QStringLiteral("http://host"),
                                   QStringLiteral("[not-v6]:25565")})
            QVERIFY2(!check(bad).error.isEmpty(), qPrintable(bad));
        QVERIFY(!check(server.address(), QStringLiteral("missing")).error.isEmpty());
    }

    // A server that takes the connection and never answers is given up within
    // the deadline, and the core goes on answering meanwhile.
    void silentServer()
    {
        StatusResponder silent(StatusResponder::Silent);
        writeFile(m_home.filePath(QStringLiteral("instances/alpha/instance.json")), "{}");
        Run run = start(m_home.path(), {{"VYN_LAUNCHER_TEST", "1"}});
        QElapsedTimer clock;
        clock.start();
        const int pending = run.bridge->invoke(
            QStringLiteral("minecraft"),
            {{QStringLiteral("action"), QStringLiteral("recent_server_status")},
             {QStringLiteral("args"),
              QJsonObject{{QStringLiteral("id"), QStringLiteral("alpha")}, {QStringLiteral("address"), silent.address()}}}});
        QVERIFY(QTest::qWaitFor([&] { return silent.requested(); }, TestTime::scaled(2000)));
        QElapsedTimer meanwhile;
        meanwhile.start();
        QCOMPARE(run.call(QStringLiteral("context")).error, QString());
        QVERIFY(meanwhile.elapsed() < TestTime::scaled(1000));
        QVERIFY(!run.recorder->hasReply(pending));

        QVERIFY(run.recorder->waitForReply(pending, 5000));
        QVERIFY2(clock.elapsed() < 3000 + TestTime::scaled(500), qPrintable(QString::number(clock.elapsed())));
        QVERIFY(clock.elapsed() >= 2900);
        QCOMPARE(run.recorder->reply(pending).value.toMap(), (QVariantMap{{QStringLiteral("online"), false}}));
    }

    void scenario()
    {
        const QString path = m_home.filePath(QStringLiteral("scenario.json"));
        writeFile(path, R"({
            "readyDelayMs": 400,
            "events": [{"event": "__window", "payload": {"action": "hide"}, "afterMs": 0}],
            "commands": [
                {"command": "minecraft", "action": "list", "delayMs": 200, "error": "Library unavailable", "times": 1,
                 "events": [{"event": "progress", "payload": {"stage": "Reading"}}]},
                {"command": "presence_view", "exitCode": 3}
            ]})");
        QElapsedTimer clock;
        clock.start();
        Run run = start(m_home.path(), {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_LAUNCHER_CORE_SCENARIO", path.toUtf8()}}, false);
        QVERIFY(QTest::qWaitFor([&] { return run.bridge->isReady(); }, TestTime::scaled(10000)));
        QVERIFY(clock.elapsed() >= 400);
        QVERIFY(run.recorder->waitForEvent(QStringLiteral("__window")));
        QCOMPARE(run.recorder->events.last().payload.toMap().value(QStringLiteral("action")).toString(), QStringLiteral("hide"));

        clock.restart();
        const BridgeRecorder::Reply failed = run.mc(QStringLiteral("minecraft"), QStringLiteral("list"));
        QVERIFY(clock.elapsed() >= 200);
        QCOMPARE(failed.error, QStringLiteral("Library unavailable"));
        QCOMPARE(run.recorder->eventCount(QStringLiteral("progress")), 1);
        // Used up: the next one is answered from the home.
        QCOMPARE(run.mc(QStringLiteral("minecraft"), QStringLiteral("list")).error, QString());

        QCOMPARE(run.call(QStringLiteral("presence_view"), {{QStringLiteral("mode"), QStringLiteral("minecraft")}}).error,
                 QString());
        QVERIFY(run.recorder->waitForEvent(QStringLiteral("core_error")));
        QVERIFY(!run.bridge->isReady());
    }

    void scenarioOnlyInTestMode()
    {
        const QString path = m_home.filePath(QStringLiteral("scenario.json"));
        writeFile(path, R"({"commands": [{"command": "context", "error": "scripted"}]})");
        Run run = start(m_home.path(), {{"VYN_LAUNCHER_CORE_SCENARIO", path.toUtf8()}});
        QCOMPARE(run.call(QStringLiteral("context")).error, QString());
    }

    // A line over the cap is dropped whole: nothing after the cut runs, and the
    // next line is answered.
    void overlongLineIsDroppedToItsEnd()
    {
        RawCore core(m_home.path());
        QVERIFY(core.waitForLine("{\"event\":\"__ready\"}"));
        core.send(QByteArray(64 * 1024 * 1024 + 1, 'x') + request(1) + '\n' + request(2) + '\n');
        QVERIFY(core.waitForReply(2));
        QVERIFY(!core.hasLineStarting("{\"id\":1,"));
    }

    // A line over the cap is answered, so its sender does not wait for good:
    // with an error for its id wherever the id stands among the line's own
    // members in what was read of it, else with the line's place on the
    // input. The lines after it are read as usual.
    void overlongLineIsRefused_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("end");
        QTest::addColumn<QByteArray>("answer");
        const QByteArray pad = "\"args\":{\"pad\":\"";
        const QByteArray refused = "{\"error\":\"The request is longer than the core accepts\",\"id\":";
        const QByteArray placed = "{\"event\":\"core_error\",\"payload\":\"The request on line 2 of the input is longer than the "
                                  "core accepts\"}";
        QTest::newRow("number") << "{\"id\":7,\"command\":\"x\"," + pad << QByteArray("\"}}") << refused + "7}";
        QTest::newRow("spaced text") << " { \"id\" : \"r-7\" , " + pad << QByteArray("\"}}") << refused + "\"r-7\"}";
        QTest::newRow("id not first") << "{\"command\":\"x\",\"id\":7," + pad << QByteArray("\"}}") << refused + "7}";
        QTest::newRow("id after the long member") << "{\"command\":\"x\"," + pad << QByteArray("\"},\"id\":7}") << refused + "7}";
        QTest::newRow("name with escapes") << "{\"command\":\"x\",\"\\u0069d\":7," + pad << QByteArray("\"}}") << refused + "7}";
        QTest::newRow("id only inside a member") << QByteArray("{\"args\":{\"id\":7,\"pad\":\"") << QByteArray("\"}}") << placed;
        QTest::newRow("id in a text") << "{\"command\":\"\\\",\\\"id\\\":7\"," + pad << QByteArray("\"}}") << placed;
        QTest::newRow("id of the long text") << QByteArray("{\"id\":\"r-7") << QByteArray("\"}") << placed;
    }

    void overlongLineIsRefused()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, end);
        QFETCH(QByteArray, answer);
        RawCore core(m_home.path());
        QVERIFY(core.waitForLine("{\"event\":\"__ready\"}"));
        core.send(request(1) + '\n' + start + QByteArray(64 * 1024 * 1024, 'a') + end + '\n' + request(3) + '\n');
        QVERIFY(core.waitForReply(3));
        const QByteArray output = core.output;
        QCOMPARE(output.count("\"error\":") + output.count("\"core_error\""), 1);
        QVERIFY2(output.contains('\n' + answer + '\n'), output.constData());
    }

    // The bridge writes no request the core would drop: one over the core's
    // limit fails at once without taking a pending slot, one at the limit is
    // answered by the core.
    void bridgeRefusesWhatTheCoreWouldDrop()
    {
        Run run = start(m_home.path());
        QVERIFY(run.bridge->isReady());
        const auto sized = [](qsizetype length, int id) {
            const qsizetype frame = QByteArray(R"({"args":{"pad":""},"command":"__window_state","id":)").size()
                + QByteArray::number(id).size() + 1;
            return QJsonObject{{QStringLiteral("pad"), QString(length - frame, u'a')}};
        };
        const int over = run.bridge->invoke(QStringLiteral("__window_state"), sized(Bridge::MaxRequest + 1, 1));
        QCOMPARE(over, 1);
        QCOMPARE(run.bridge->pendingRequests(), 0);
        QVERIFY(run.recorder->waitForReply(over));
        QCOMPARE(run.recorder->reply(over).error, QStringLiteral("The request is longer than the core accepts"));
        const int at = run.bridge->invoke(QStringLiteral("__window_state"), sized(Bridge::MaxRequest, 2));
        QVERIFY(run.recorder->waitForReply(at, 60000));
        QCOMPARE(run.recorder->reply(at).error, QString());
    }

    // A write the core was killed in leaves a temporary file beside its record;
    // the next start removes those, and nothing else.
    void leftoverTemporariesRemoved()
    {
        const QStringList leftovers{QStringLiteral("settings.json.Ab12Cd"),
                                    QStringLiteral("accounts.json.zZ9yY8"),
                                    QStringLiteral("instances/one/instance.json.Q1w2E3"),
                                    QStringLiteral("library-order.json.Aa11Bb"),
                                    QStringLiteral("library-history.json.Cc22Dd"),
                                    QStringLiteral("instances/one/content.json.Ee33Ff"),
                                    QStringLiteral("instances/.two/checkpoint.json.Rr00Ss"),
                                    QStringLiteral("recovery/k1/recovery.json.Gg44Hh"),
                                    QStringLiteral("pack-update-backups/p1/checkpoint.json.Ii55Jj"),
                                    QStringLiteral("servers/s1/server.json.Kk66Ll"),
                                    QStringLiteral("core/chat/owner/p-ana.json.Mm77Nn"),
                                    QStringLiteral("core/social/owner.json.Oo88Pp"),
                                    QStringLiteral("cache/core/verified/0123456789abcdef0123456789abcdef01234567.Qq99Rr")};
        const QStringList kept{QStringLiteral("settings.json.keep"),
                               QStringLiteral("notes.json.Ab12Cd"),
                               QStringLiteral("settings.json.Ab12Cd.bak"),
                               QStringLiteral("settings.json.Ab-2Cd"),
                               QStringLiteral("instances/one/game/mods/sodium.jar.Ab12Cd"),
                               QStringLiteral("instances/one/game/config/mod.json.Ab12Cd"),
                               QStringLiteral("core/chat/owner/notes.txt.Ab12Cd"),
                               QStringLiteral("core/chat/owner/p-ana.json")};
        for (const QString &name : leftovers + kept)
            writeFile(m_home.filePath(name), "{}");
        // Links are never followed nor removed, and a folder by such a name is no temporary.
        writeFile(m_home.filePath(QStringLiteral("outside/instance.json.Tt11Uu")), "{}");
        QVERIFY(QFile::link(m_home.filePath(QStringLiteral("outside")), m_home.filePath(QStringLiteral("instances/linked"))));
        QVERIFY(QFile::link(m_home.filePath(QStringLiteral("settings.json.keep")),
                            m_home.filePath(QStringLiteral("instances/one/instance.json.Vv22Ww"))));
        QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("instances/one/content.json.Xx33Yy")));
        Run run = start(m_home.path());
        run.waitSwept();
        for (const QString &name : leftovers)
            QVERIFY2(!QFileInfo::exists(m_home.filePath(name)), qPrintable(name));
        for (const QString &name : kept
                 + QStringList{QStringLiteral("outside/instance.json.Tt11Uu"), QStringLiteral("instances/one/content.json.Xx33Yy")})
            QVERIFY2(QFileInfo::exists(m_home.filePath(name)), qPrintable(name));
        QVERIFY(QFileInfo(m_home.filePath(QStringLiteral("instances/one/instance.json.Vv22Ww"))).isSymLink());
    }

    // A library large enough that its folders are swept by several threads:
    // the temporaries of every share go, and nothing else does.
    void leftoverTemporariesOfALargeLibrary()
    {
        QStringList leftovers;
        QStringList kept;
        for (int i = 0; i < 4100; ++i) {
            const QString folder = QStringLiteral("instances/i%1/").arg(i, 4, 10, QChar(u'0'));
            writeFile(m_home.filePath(folder + QStringLiteral("instance.json")), "{}");
            if (i % 7 == 0)
                leftovers.append(folder + QStringLiteral("instance.json.Ab12Cd"));
            if (i % 11 == 0)
                kept.append(folder + QStringLiteral("notes.json.Ab12Cd"));
        }
        for (const QString &name : leftovers + kept)
            writeFile(m_home.filePath(name), "{}");
        Run run = start(m_home.path());
        run.waitSwept();
        for (const QString &name : leftovers)
            QVERIFY2(!QFileInfo::exists(m_home.filePath(name)), qPrintable(name));
        for (const QString &name : kept)
            QVERIFY2(QFileInfo::exists(m_home.filePath(name)), qPrintable(name));
    }

    // The start's first answers do not wait for its sweeps; a request that
    // may read what they repair does, in the order it came.
    void firstAnswersBeforeSweeps()
    {
        const QString temporary = m_home.filePath(QStringLiteral("instances/one/instance.json.Q1w2E3"));
        const QString staging = m_home.filePath(QStringLiteral("core/staging/old/0"));
        const QString emptyPoint = m_home.filePath(QStringLiteral("recovery/k1"));
        const QString hold = m_home.filePath(QStringLiteral("hold"));
        writeFile(m_home.filePath(QStringLiteral("instances/one/instance.json")), QJsonObject{{"name", "One"}});
        for (const QString &path : {temporary, staging, hold})
            writeFile(path, "{}");
        QVERIFY(QDir().mkpath(emptyPoint));
        Run run = start(m_home.path(), {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_CORE_HOLD_SWEEPS", hold.toUtf8()}});
        const int listed = run.sendMc(QStringLiteral("list"));
        const int restorePoints = run.sendMc(QStringLiteral("recovery_list"), {{"id", ""}});
        const BridgeRecorder::Reply context = run.call(QStringLiteral("context"));
        QCOMPARE(context.error, QString());
        QCOMPARE(run.call(QStringLiteral("save_settings"), {{"settings", QJsonObject{{"language", "en"}}}}).error, QString());
        QVERIFY(!run.recorder->hasReply(listed));
        QVERIFY(!run.recorder->hasReply(restorePoints));
        for (const QString &path : {temporary, staging, emptyPoint})
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));

        QVERIFY(QFile::remove(hold));
        QVERIFY(run.recorder->waitForReply(restorePoints));
        QCOMPARE(run.order(listed), run.order(restorePoints) - 1);
        for (const QString &path : {temporary, staging, emptyPoint})
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        QCOMPARE(run.recorder->reply(listed).value.toList().size(), 1);
        QCOMPARE(readObject(m_home.filePath(QStringLiteral("settings.json"))).value("language").toString(), QStringLiteral("en"));
    }

    void endsOnRequest_data()
    {
        QTest::addColumn<bool>("terminate");
        QTest::newRow("input closed") << false;
        QTest::newRow("terminated") << true;
    }

    void endsOnRequest()
    {
        QFETCH(bool, terminate);
        QProcess core;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VYN_QT_HOME"), m_home.path());
        core.setProcessEnvironment(environment);
        core.start(QStringLiteral(VYN_CORE_PATH));
        QVERIFY(core.waitForReadyRead(10000));
        QCOMPARE(core.readLine(), QByteArray("{\"event\":\"__ready\"}\n"));
        if (terminate)
            core.terminate();
        else
            core.closeWriteChannel();
        QVERIFY(core.waitForFinished(3000));
        QCOMPARE(core.exitStatus(), QProcess::NormalExit);
        QCOMPARE(core.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(CoreTest)
#include "tst_core.moc"
