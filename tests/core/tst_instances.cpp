#include "corerun.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>

using namespace CoreRuns;

// Saving instances and the version sources of the stand-in core, through the real bridge.
class InstancesTest : public QObject
{
    Q_OBJECT

private:
    struct Run : CoreRun
    {
        QJsonObject object(const QString &action, const QJsonObject &args = {})
        {
            const BridgeRecorder::Reply reply = mc(action, args);
            if (!reply.error.isEmpty())
                qWarning("%s: %s", qPrintable(action), qPrintable(reply.error));
            return QJsonObject::fromVariantMap(reply.value.toMap());
        }
        QJsonArray list(const QString &action, const QJsonObject &args = {})
        {
            const BridgeRecorder::Reply reply = mc(action, args);
            if (!reply.error.isEmpty())
                qWarning("%s: %s", qPrintable(action), qPrintable(reply.error));
            return QJsonArray::fromVariantList(reply.value.toList());
        }
    };

    Run start(const QByteArray &path = qgetenv("PATH")) { return startCore<Run>(m_home.path(), {{"PATH", path}}); }

    static QJsonObject validDraft()
    {
        return {{QStringLiteral("name"), QStringLiteral("Survival")},
                {QStringLiteral("gameVersion"), QStringLiteral("1.21.1")},
                {QStringLiteral("loader"), QStringLiteral("fabric")},
                {QStringLiteral("memory"), 6},
                {QStringLiteral("width"), 1280},
                {QStringLiteral("height"), 720},
                {QStringLiteral("jvmArgs"), QJsonArray()},
                {QStringLiteral("icon"), QString()},
                {QStringLiteral("javaPath"), QString()}};
    }

    static QStringList ids(const QJsonArray &rows)
    {
        QStringList out;
        for (const QJsonValue &row : rows)
            out << row.toObject().value(QLatin1String("id")).toString();
        return out;
    }

    QString instances() const { return m_home.filePath(QStringLiteral("instances")); }

    QTemporaryDir m_home;
    QTemporaryDir m_tools;

private Q_SLOTS:
    void init()
    {
        QDir(m_home.path()).removeRecursively();
        QDir().mkpath(m_home.path());
    }

    void initTestCase()
    {
        // A PATH of our own: an executable "java", and a "javac" that cannot run.
        writeFile(m_tools.filePath(QStringLiteral("java")), "#!/bin/sh\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeFile(m_tools.filePath(QStringLiteral("plain")), "not a program", QFile::ReadOwner | QFile::WriteOwner);
    }

    void saveChecksTheDraft_data()
    {
        QTest::addColumn<QJsonObject>("change");
        QTest::addColumn<QString>("refusedField");
        const QString java = m_tools.filePath(QStringLiteral("java"));
        const auto row = [](const char *tag, const QJsonObject &change, const QString &field) {
            QTest::newRow(tag) << change << field;
        };
        row("valid", {}, {});
        row("automatic java", {{QStringLiteral("javaPath"), QString()}}, {});
        row("java by absolute path", {{QStringLiteral("javaPath"), java}}, {});
        row("java by name on PATH", {{QStringLiteral("javaPath"), QStringLiteral("java")}}, {});
        row("java missing", {{QStringLiteral("javaPath"), m_tools.filePath(QStringLiteral("gone/java"))}},
            QStringLiteral("javaPath"));
        row("java not executable", {{QStringLiteral("javaPath"), m_tools.filePath(QStringLiteral("plain"))}},
            QStringLiteral("javaPath"));
        row("java name not on PATH", {{QStringLiteral("javaPath"), QStringLiteral("plain")}}, QStringLiteral("javaPath"));
        row("java relative path", {{QStringLiteral("javaPath"), QStringLiteral("bin/java")}}, QStringLiteral("javaPath"));
        row("blank name", {{QStringLiteral("name"), QStringLiteral("   ")}}, QStringLiteral("name"));
        row("no game version", {{QStringLiteral("gameVersion"), QString()}}, QStringLiteral("gameVersion"));
        row("version as path", {{QStringLiteral("gameVersion"), QStringLiteral("../../etc")}}, QStringLiteral("gameVersion"));
        row("loader version as path", {{QStringLiteral("loaderVersion"), QStringLiteral("0.16/../x")}},
            QStringLiteral("loaderVersion"));
        row("unknown loader", {{QStringLiteral("loader"), QStringLiteral("rift")}}, QStringLiteral("loader"));
        row("memory 0", {{QStringLiteral("memory"), 0}}, QStringLiteral("memory"));
        row("memory as text", {{QStringLiteral("memory"), QStringLiteral("4")}}, QStringLiteral("memory"));
        row("width too small", {{QStringLiteral("width"), 639}}, QStringLiteral("width"));
        row("height too large", {{QStringLiteral("height"), 4321}}, QStringLiteral("height"));
        row("jvmArgs a text", {{QStringLiteral("jvmArgs"), QStringLiteral("-Xmx2G")}}, QStringLiteral("jvmArgs"));
        row("jvmArgs with a number", {{QStringLiteral("jvmArgs"), QJsonArray{QStringLiteral("-Xss2M"), 4}}},
            QStringLiteral("jvmArgs"));
        row("icon from the assets", {{QStringLiteral("icon"), QStringLiteral("/assets/instance-icons/dirt.png")}}, {});
        row("icon on the web", {{QStringLiteral("icon"), QStringLiteral("https://example.org/a.png")}}, {});
        row("icon as data", {{QStringLiteral("icon"), QStringLiteral("data:image/png;base64,AAAA")}}, {});
        row("icon over http", {{QStringLiteral("icon"), QStringLiteral("http://example.org/a.png")}}, QStringLiteral("icon"));
        row("icon a local file", {{QStringLiteral("icon"), QStringLiteral("file:///etc/passwd")}}, QStringLiteral("icon"));
        row("icon data too long", {{QStringLiteral("icon"), QStringLiteral("data:image/png;base64,") + QString(3145728, u'A')}},
            QStringLiteral("icon"));
        row("record over 8 MiB", {{QStringLiteral("notes"), QString(8 * 1024 * 1024, u'x')}}, QStringLiteral("8 MiB"));
    }

    void saveChecksTheDraft()
    {
        QFETCH(QJsonObject, change);
        QFETCH(QString, refusedField);
        QJsonObject draft = validDraft();
        for (auto it = change.begin(); it != change.end(); ++it)
            draft.insert(it.key(), it.value());
        Run run = start(m_tools.path().toUtf8());

        const BridgeRecorder::Reply created = run.mc(QStringLiteral("save"), {{QStringLiteral("instance"), draft}});
        if (refusedField.isEmpty()) {
            QVERIFY2(created.error.isEmpty(), qPrintable(created.error));
            QCOMPARE(QDir(instances()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
            return;
        }
        QVERIFY2(created.error.contains(refusedField), qPrintable(created.error));
        QVERIFY(!QFileInfo::exists(instances()) || QDir(instances()).isEmpty());

        // The same refusal for an edit, which leaves the stored record alone.
        const QByteArray stored = R"({"name": "Kept", "gameVersion": "1.20.1", "loader": "vanilla"})";
        writeFile(instances() + QStringLiteral("/kept/instance.json"), stored);
        draft.insert(QStringLiteral("id"), QStringLiteral("kept"));
        const BridgeRecorder::Reply edited = run.mc(QStringLiteral("save"), {{QStringLiteral("instance"), draft}});
        QVERIFY2(edited.error.contains(refusedField), qPrintable(edited.error));
        QFile file(instances() + QStringLiteral("/kept/instance.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), stored);
    }

    void createThenEdit()
    {
        writeFile(m_home.filePath(QStringLiteral("library-order.json")), R"(["older"])");
        Run run = start();
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        // The assistant's short form: defaults fill the rest.
        const QJsonObject created = run.object(QStringLiteral("save"),
                                               {{QStringLiteral("instance"),
                                                 QJsonObject{{QStringLiteral("name"), QStringLiteral("  Quick  ")},
                                                             {QStringLiteral("gameVersion"), QStringLiteral("1.21")},
                                                             {QStringLiteral("loader"), QStringLiteral("quilt")}}}});
        const QString id = created.value(QLatin1String("id")).toString();
        QVERIFY(!QUuid::fromString(id).isNull());
        QCOMPARE(created.value(QLatin1String("name")).toString(), QStringLiteral("Quick"));
        QCOMPARE(created.value(QLatin1String("memory")).toInt(), 4);
        QCOMPARE(created.value(QLatin1String("width")).toInt(), 1280);
        QVERIFY(created.value(QLatin1String("createdAt")).toInteger() >= before);
        const QString folder = instances() + u'/' + id;
        QCOMPARE(readObject(folder + QStringLiteral("/instance.json")), created);
        for (const char *sub : {"game/mods", "game/resourcepacks", "game/shaderpacks", "game/saves", "game/config"})
            QVERIFY2(QFileInfo(folder + u'/' + QLatin1String(sub)).isDir(), sub);
        QVERIFY(QDir(m_home.filePath(QStringLiteral("core/staging"))).isEmpty());
        QFile order(m_home.filePath(QStringLiteral("library-order.json")));
        QVERIFY(order.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(order.readAll()).array(), (QJsonArray{QStringLiteral("older"), id}));
        QCOMPARE(ids(run.list(QStringLiteral("list"))), QStringList{id});

        // An edit lays the draft over the stored record: unknown fields of both stay,
        // a scene the draft leaves out goes.
        QJsonObject stored = created;
        stored.insert(QStringLiteral("fromTheCore"), QJsonObject{{QStringLiteral("kept"), true}});
        stored.insert(QStringLiteral("iconScene"), QJsonObject{{QStringLiteral("color"), QStringLiteral("#5b9fff")}});
        QFile record(folder + QStringLiteral("/instance.json"));
        QVERIFY(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
        record.write(QJsonDocument(stored).toJson());
        record.close();
        const QJsonObject edited = run.object(QStringLiteral("save"),
                                              {{QStringLiteral("instance"),
                                                QJsonObject{{QStringLiteral("id"), id},
                                                            {QStringLiteral("name"), QStringLiteral("Renamed")},
                                                            {QStringLiteral("fromTheEditor"), 7}}}});
        QCOMPARE(edited.value(QLatin1String("name")).toString(), QStringLiteral("Renamed"));
        QCOMPARE(edited.value(QLatin1String("loader")).toString(), QStringLiteral("quilt"));
        QCOMPARE(edited.value(QLatin1String("createdAt")), created.value(QLatin1String("createdAt")));
        QCOMPARE(edited.value(QLatin1String("fromTheCore")).toObject().value(QLatin1String("kept")), QJsonValue(true));
        QCOMPARE(edited.value(QLatin1String("fromTheEditor")).toInt(), 7);
        QVERIFY(!edited.contains(QLatin1String("iconScene")));
        QCOMPARE(readObject(folder + QStringLiteral("/instance.json")), edited);
        QCOMPARE(ids(run.list(QStringLiteral("list"))), QStringList{id});

        // Ids that name no instance are refused, a record that is a folder included.
        QDir().mkpath(instances() + QStringLiteral("/hollow/instance.json"));
        for (const QString &other : {QStringLiteral("missing"), QStringLiteral("../") + id, QStringLiteral("hollow")}) {
            QJsonObject draft = validDraft();
            draft.insert(QStringLiteral("id"), other);
            const BridgeRecorder::Reply reply = run.mc(QStringLiteral("save"), {{QStringLiteral("instance"), draft}});
            QVERIFY2(reply.error.contains(other), qPrintable(reply.error));
        }
        QVERIFY(!run.mc(QStringLiteral("save"), {{QStringLiteral("instance"), QStringLiteral("x")}}).error.isEmpty());
    }

    // What the editor's sections put in the draft comes back and is stored as it was.
    void saveKeepsWhatTheEditorMakes()
    {
        Run run = start();
        const QString prefix = QStringLiteral("data:image/png;base64,");
        const QString icon = prefix + QString(3145728 - prefix.size(), u'A');
        const QJsonObject scene{{QStringLiteral("source"), prefix + QStringLiteral("iVBORw0KGgo=")},
                                {QStringLiteral("color"), QStringLiteral("#e24c76")},
                                {QStringLiteral("rotation"), -25},
                                {QStringLiteral("relief"), false},
                                {QStringLiteral("block"), true},
                                {QStringLiteral("shadow"), false},
                                {QStringLiteral("light"), QStringLiteral("right")}};
        const QJsonArray args{QStringLiteral("-Xss4M"), QStringLiteral("-Dvyn.title=My pack  two"), QStringLiteral("-Xss4M")};
        QJsonObject draft = validDraft();
        draft.insert(QStringLiteral("icon"), icon);
        draft.insert(QStringLiteral("iconScene"), scene);
        draft.insert(QStringLiteral("jvmArgs"), args);
        const QJsonObject created = run.object(QStringLiteral("save"), {{QStringLiteral("instance"), draft}});
        const QString id = created.value(QLatin1String("id")).toString();
        QVERIFY(!id.isEmpty());
        const QJsonObject stored = readObject(instances() + u'/' + id + QStringLiteral("/instance.json"));
        QCOMPARE(stored.value(QLatin1String("icon")).toString(), icon);
        QCOMPARE(stored.value(QLatin1String("iconScene")).toObject(), scene);
        QCOMPARE(stored.value(QLatin1String("jvmArgs")).toArray(), args);

        // A plain picture hands over a null scene: the record then has none.
        draft.insert(QStringLiteral("id"), id);
        draft.insert(QStringLiteral("icon"), prefix + QStringLiteral("iVBORw0KGgo="));
        draft.insert(QStringLiteral("iconScene"), QJsonValue::Null);
        const QJsonObject plain = run.object(QStringLiteral("save"), {{QStringLiteral("instance"), draft}});
        QVERIFY(!plain.contains(QLatin1String("iconScene")));
        QVERIFY(!readObject(instances() + u'/' + id + QStringLiteral("/instance.json")).contains(QLatin1String("iconScene")));
    }

    void builtInVersions()
    {
        Run run = start();
        QCOMPARE(ids(run.list(QStringLiteral("version_sources"))),
                 (QStringList{QStringLiteral("mojang"), QStringLiteral("betacraft"), QStringLiteral("betacraft-mods")}));

        const QJsonArray official = run.list(QStringLiteral("versions"), {{QStringLiteral("source"), QJsonValue::Null}});
        const QStringList officialIds = ids(official);
        QCOMPARE(officialIds.first(), QStringLiteral("1.21.4"));
        QVERIFY(officialIds.indexOf(QStringLiteral("24w46a")) > 0);
        QVERIFY(officialIds.contains(QStringLiteral("b1.7.3")));
        QSet<QString> types;
        for (const QJsonValue &row : official)
            types.insert(row.toObject().value(QLatin1String("type")).toString());
        QVERIFY(types.contains(QStringLiteral("snapshot")) && types.contains(QStringLiteral("old_beta")));

        // The record's address is never followed: only the id picks the list.
        const QJsonObject planted{{QStringLiteral("id"), QStringLiteral("mojang")},
                                  {QStringLiteral("url"), QStringLiteral("https://attacker.example/list.json")}};
        QCOMPARE(run.list(QStringLiteral("versions"), {{QStringLiteral("source"), planted}}), official);

        const QJsonArray mods = run.list(
            QStringLiteral("versions"),
            {{QStringLiteral("source"), QJsonObject{{QStringLiteral("id"), QStringLiteral("betacraft-mods")}}}});
        QVERIFY(!mods.isEmpty());
        for (const QJsonValue &row : mods) {
            QVERIFY(row.toObject().value(QLatin1String("label")).toString().startsWith(QLatin1String("BTA ")));
            QCOMPARE(row.toObject().value(QLatin1String("category")).toString(), QStringLiteral("Better Than Adventure"));
        }
        const QJsonArray history = run.list(
            QStringLiteral("versions"),
            {{QStringLiteral("source"), QJsonObject{{QStringLiteral("id"), QStringLiteral("betacraft")}}}});
        QVERIFY(ids(history).contains(QStringLiteral("b1.7.3")));

        for (const QString &id : {QStringLiteral("elsewhere"), QStringLiteral("repo-000000000000"), QStringLiteral("../mojang")}) {
            const BridgeRecorder::Reply reply = run.mc(
                QStringLiteral("versions"),
                {{QStringLiteral("source"),
                  QJsonObject{{QStringLiteral("id"), id},
                              {QStringLiteral("url"), QStringLiteral("https://example.org/list.json")}}}});
            QVERIFY2(!reply.error.isEmpty(), qPrintable(id));
        }
    }

    void addedSourceOutlivesItsRemoval()
    {
        const QString address = QStringLiteral("https://versions.example.org/lists/main.json");
        writeFile(m_home.filePath(QStringLiteral("version-manifests/versions.example.org/lists/main.json")),
                  R"({"versions": [{"id": "1.0-custom", "type": "release"}, {"id": "2.0-beta", "type": "snapshot"}]})");
        writeFile(m_home.filePath(QStringLiteral("version-manifests/versions.example.org/broken.json")), "{not json");
        Run run = start();

        const auto save = [&](const QString &name, const QString &url) {
            return run.mc(QStringLiteral("version_source_save"), {{QStringLiteral("name"), name}, {QStringLiteral("url"), url}});
        };
        const QStringList refusedAddresses{
            QStringLiteral("http://versions.example.org/lists/main.json"),
            QStringLiteral("https://user:pw@versions.example.org/lists/main.json"),
            QStringLiteral("file:///etc/passwd"),
            QStringLiteral("https:///lists/main.json"),
        };
        for (const QString &url : refusedAddresses) {
            const BridgeRecorder::Reply reply = save(QStringLiteral("Mine"), url);
            QVERIFY2(reply.error.contains(QLatin1String("HTTP")), qPrintable(url + u' ' + reply.error));
        }
        QVERIFY(!save(QStringLiteral("   "), address).error.isEmpty());
        QVERIFY(!save(QStringLiteral("Mine"), QStringLiteral("https://versions.example.org/missing.json")).error.isEmpty());
        QVERIFY(!save(QStringLiteral("Mine"), QStringLiteral("https://versions.example.org/broken.json")).error.isEmpty());
        QVERIFY(
            !save(QStringLiteral("Mine"), QStringLiteral("https://versions.example.org/lists/../../other/x.json")).error.isEmpty());
        QCOMPARE(run.list(QStringLiteral("version_sources")).size(), 3);

        const BridgeRecorder::Reply saved = save(QStringLiteral("  Mine  "), QStringLiteral("  ") + address + QStringLiteral(" "));
        QVERIFY2(saved.error.isEmpty(), qPrintable(saved.error));
        const QJsonObject record = QJsonObject::fromVariantMap(saved.value.toMap());
        const QString id = QStringLiteral("repo-")
            + QString::fromLatin1(QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha256).toHex().left(12));
        QCOMPARE(record,
                 (QJsonObject{{QStringLiteral("id"), id},
                              {QStringLiteral("name"), QStringLiteral("Mine")},
                              {QStringLiteral("url"), address}}));
        QCOMPARE(ids(run.list(QStringLiteral("version_sources"))).last(), id);
        const QJsonObject source{{QStringLiteral("source"), record}};
        QCOMPARE(ids(run.list(QStringLiteral("versions"), source)),
                 (QStringList{QStringLiteral("1.0-custom"), QStringLiteral("2.0-beta")}));

        // Built-in sources stay; a removed one is gone from the list but still serves its versions.
        QVERIFY(
            !run.mc(QStringLiteral("version_source_remove"), {{QStringLiteral("id"), QStringLiteral("mojang")}}).error.isEmpty());
        QCOMPARE(run.mc(QStringLiteral("version_source_remove"), {{QStringLiteral("id"), id}}).error, QString());
        QVERIFY(!ids(run.list(QStringLiteral("version_sources"))).contains(id));
        QVERIFY(!run.mc(QStringLiteral("version_source_remove"), {{QStringLiteral("id"), id}}).error.isEmpty());
        QFile::remove(m_home.filePath(QStringLiteral("version-manifests/versions.example.org/lists/main.json")));
        QCOMPARE(ids(run.list(QStringLiteral("versions"), source)),
                 (QStringList{QStringLiteral("1.0-custom"), QStringLiteral("2.0-beta")}));

        // The offline store is looked up by host and path alone; the id is of the whole address.
        writeFile(m_home.filePath(QStringLiteral("version-manifests/versions.example.org/lists/main.json")),
                  R"({"versions": [{"id": "1.0-custom", "type": "release"}]})");
        const QString marked = address + QStringLiteral("?review=1");
        const BridgeRecorder::Reply queried = save(QStringLiteral("Marked"), marked);
        QVERIFY2(queried.error.isEmpty(), qPrintable(queried.error));
        QCOMPARE(queried.value.toMap().value(QStringLiteral("id")).toString(),
                 QStringLiteral("repo-")
                     + QString::fromLatin1(QCryptographicHash::hash(marked.toUtf8(), QCryptographicHash::Sha256).toHex().left(12)));
    }
};

QTEST_GUILESS_MAIN(InstancesTest)
#include "tst_instances.moc"
