#include "launcherrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

// Capture runs of the real launcher over the stand-in core: the named screen
// is photographed once it has settled, into the capture folder.
class CaptureRuns : public QObject
{
    Q_OBJECT

    static void instance(const QString &profile, const QString &id)
    {
        const QString folder = profile + u"/instances/"_s + id;
        QVERIFY(QDir().mkpath(folder + u"/game/mods"_s));
        QFile record(folder + u"/instance.json"_s);
        QVERIFY(record.open(QIODevice::WriteOnly));
        record.write(R"({"name": "Capture pack", "gameVersion": "1.21.1", "loader": "fabric"})");
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Starts a capture of the page; the run ends when the test has seen enough.
    static void start(LauncherRun &run, const QString &page, const QString &profile, const QString &captures)
    {
        QDir().mkpath(captures);
        QProcessEnvironment &env = run.environment();
        env.insert(u"VYN_LAUNCHER_TEST"_s, u"1"_s);
        env.insert(u"VYN_QT_CAPTURE_AUTO"_s, page);
        env.insert(u"VYN_QT_CAPTURE_DIR"_s, captures);
        env.insert(u"VYN_QT_CAPTURE_VIEWPORT"_s, u"1920x1080"_s);
        env.insert(u"VYN_QT_CAPTURE_OFFDESKTOP"_s, u"1"_s);
        run.start({u"--profile"_s, profile});
    }

    static bool waitForFile(const QString &path, int timeoutMs = 30000)
    {
        return QTest::qWaitFor([&] { return QImage(path).width() > 0; }, timeoutMs);
    }

    static void stop(LauncherRun &run)
    {
        run.process().terminate();
        if (!run.finish(5000))
            run.process().kill();
        run.finish(5000);
    }

    // The page's picture appears at the viewport's size; the run is then ended.
    static void expectShot(LauncherRun &run, const QString &captures, const QString &page)
    {
        const QString shot = captures + u"/qt-"_s + page + u".png"_s;
        const bool written = waitForFile(shot);
        const QSize size = written ? QImage(shot).size() : QSize();
        stop(run);
        QVERIFY2(written, qPrintable(page + u"\n"_s + run.log()));
        QCOMPARE(size, QSize(1920, 1080));
    }

private Q_SLOTS:
    void emptyLibrary()
    {
        LauncherRun run;
        const QString profile = run.home() + u"/profile"_s;
        const QString captures = run.home() + u"/captures"_s;
        start(run, u"library"_s, profile, captures);
        QVERIFY2(waitForFile(captures + u"/qt-library.png"_s), qPrintable(run.log()));
        QVERIFY(run.waitForLog(u"QT_CAPTURE_WINDOW "_s, 5000));
        const QImage shot(captures + u"/qt-library.png"_s);
        QCOMPARE(shot.size(), QSize(1920, 1080));
        QVERIFY(run.log().contains(u"\"offdesktop\":true"_s));
        QVERIFY(run.log().contains(u"QT_RECENT_MOTD []"_s));
        stop(run);
    }

    // A misspelt page photographs the library under its own stem, never the raw name.
    void misspeltPage()
    {
        LauncherRun run;
        const QString profile = run.home() + u"/profile"_s;
        const QString captures = run.home() + u"/captures"_s;
        instance(profile, u"alpha"_s);
        start(run, u"libary"_s, profile, captures);
        QVERIFY2(waitForFile(captures + u"/qt-library.png"_s), qPrintable(run.log()));
        QVERIFY(run.log().contains(u"Capture page \"libary\" is unknown"_s));
        stop(run);
        QCOMPARE(QDir(captures).entryList(QDir::Files), QStringList{u"qt-library.png"_s});
    }

    // The instance page of a two-instance home.
    void modsPage()
    {
        LauncherRun run;
        const QString profile = run.home() + u"/profile"_s;
        const QString captures = run.home() + u"/captures"_s;
        instance(profile, u"alpha"_s);
        instance(profile, u"beta"_s);
        start(run, u"mods"_s, profile, captures);
        expectShot(run, captures, u"mods"_s);
    }

    // The community popup over an authored activity record.
    void communityPage()
    {
        LauncherRun run;
        const QString profile = run.home() + u"/profile"_s;
        const QString captures = run.home() + u"/captures"_s;
        instance(profile, u"alpha"_s);
        QVERIFY(QDir().mkpath(profile + u"/core/vyn"_s));
        QFile activity(profile + u"/core/vyn/activity.json"_s);
        QVERIFY(activity.open(QIODevice::WriteOnly));
        activity.write(R"({"online": 42, "playing": 7, "total": 1200, "today": {"active": 80, "new": 5},
            "newThisWeek": 31, "series": [{"day": "2026-12-18", "new": 4}, {"day": "2026-12-19", "new": 6}]})");
        activity.close();
        start(run, u"community"_s, profile, captures);
        QVERIFY2(waitForFile(captures + u"/qt-community.png"_s), qPrintable(run.log()));
        stop(run);
    }

    // The LAN dialog's five pages replay the fixture's states.
    void lanPages()
    {
        for (const QString &page : {u"lan-host"_s, u"lan-join"_s, u"lan-active"_s, u"lan-details"_s, u"lan-guest"_s}) {
            LauncherRun run;
            const QString profile = run.home() + u"/profile"_s;
            const QString captures = run.home() + u"/captures"_s;
            instance(profile, u"alpha"_s);
            run.environment().insert(u"VYN_QT_CAPTURE_LAN"_s, QStringLiteral(VYN_LAN_FIXTURE));
            start(run, page, profile, captures);
            QVERIFY2(waitForFile(captures + u"/qt-"_s + page + u".png"_s), qPrintable(page + u"\n"_s + run.log()));
            stop(run);
        }
    }

    // The AI provider section of a signed-in profile, with no interface warnings.
    void aiProviderSettings()
    {
        LauncherRun run;
        const QString profile = run.home() + u"/profile"_s;
        const QString captures = run.home() + u"/captures"_s;
        instance(profile, u"alpha"_s);
        QVERIFY(QDir().mkpath(profile + u"/core"_s));
        QFile session(profile + u"/core/web-session.json"_s);
        QVERIFY(session.open(QIODevice::WriteOnly));
        session.write(R"({"account": {"id": "capture-acc", "name": "Capture"}})");
        session.close();
        start(run, u"settings-ai"_s, profile, captures);
        expectShot(run, captures, u"settings-ai"_s);
        QCOMPARE(run.interfaceWarnings(), QStringList());
    }

    // The assistant's pack tasks on a signed-in profile, with no interface warnings.
    void assistantPages()
    {
        for (const QString &page : {u"assistant"_s, u"assistant-discover"_s}) {
            LauncherRun run;
            const QString profile = run.home() + u"/profile"_s;
            const QString captures = run.home() + u"/captures"_s;
            instance(profile, u"alpha"_s);
            write(profile + u"/core/web-session.json"_s, R"({"account": {"id": "capture-acc", "name": "Capture"}})");
            start(run, page, profile, captures);
            expectShot(run, captures, page);
            QCOMPARE(run.interfaceWarnings(), QStringList());
        }
    }

    // The product pages from the review fixture: the home, its bottom, the
    // updates tab, a release article, the profile, a match, the add-ons and
    // the web account dialog.
    void productPages()
    {
        for (const QString &page : {u"vyn-home"_s, u"vyn-home-bottom"_s, u"vyn-updates"_s, u"vyn-article"_s, u"vyn-profile"_s,
                                    u"vyn-match"_s, u"vyn-addons"_s, u"vyn-account"_s}) {
            LauncherRun run;
            const QString profile = run.home() + u"/profile"_s;
            const QString captures = run.home() + u"/captures"_s;
            instance(profile, u"alpha"_s);
            // The web account dialog reads the core's session, not the fixture,
            // and a fixture handed to a page that does not read it stops the launcher.
            if (page != "vyn-account"_L1)
                run.environment().insert(u"VYN_QT_CAPTURE_REVIEW"_s, QStringLiteral(VYN_REVIEW_FIXTURE));
            start(run, page, profile, captures);
            expectShot(run, captures, page);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The local server dialog against the real core: the review of an
    // instance with mods of each side, and an installed server of it.
    void localServerPages()
    {
        for (const QString &page :
             {u"local-server-review"_s, u"local-server-unknown"_s, u"local-server-prepared"_s, u"local-server-options"_s}) {
            LauncherRun run;
            const QString profile = run.home() + u"/profile"_s;
            const QString captures = run.home() + u"/captures"_s;
            instance(profile, u"alpha"_s);
            const QString game = profile + u"/instances/alpha/game"_s;
            for (const QString &mod : {u"lithium.jar"_s, u"mystery.jar"_s})
                write(game + u"/mods/"_s + mod, "not an archive");
            write(game + u"/config/lithium.properties"_s, "mixin.gen=true\n");
            write(game + u"/saves/Survival/level.dat"_s, "level");
            if (page == "local-server-prepared"_L1 || page == "local-server-options"_L1)
                write(profile + u"/servers/alpha-capture/server.json"_s,
                      R"({"instanceId": "alpha", "stage": "runtime", "copiedWorld": "Survival", "createdMs": 1,
                          "runtime": {"javaMajor": 21}, "instance": {"memory": 4}})");
            start(run, page, profile, captures);
            expectShot(run, captures, page);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The manual-download dialog from the workshop fixture's plan: every file
    // ready and a long error, nothing sent to the core.
    void manualDownloads()
    {
        LauncherRun run;
        const QString profile = run.home() + u"/profile"_s;
        const QString captures = run.home() + u"/captures"_s;
        const QString fixture = run.home() + u"/workshop.json"_s;
        QFile file(fixture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"pack\": {\"manifest\": {}}, \"manual\": {\"files\": ["
                   "{\"versionId\": \"v1\", \"title\": \"Ranger Bows\", \"filename\": \"ranger-bows-3.3.jar\", \"url\": "
                   "\"https://files.example/ranger\"},"
                   "{\"versionId\": \"v2\", \"title\": \"Tidal Towns\", \"filename\": \"tidal-towns-1.4.2.jar\", \"url\": "
                   "\"https://files.example/tidal\"}],"
                   "\"ready\": [\"v1\", \"v2\"], \"error\": \"The download folder could not be searched because it is not there "
                   "any more.\"}}");
        file.close();
        run.environment().insert(u"VYN_QT_CAPTURE_WORKSHOP"_s, fixture);
        instance(profile, u"alpha"_s);
        start(run, u"manual-downloads"_s, profile, captures);
        expectShot(run, captures, u"manual-downloads"_s);
    }

    // The shared-link dialog describing the current instance through the core.
    void dnaPage()
    {
        LauncherRun run;
        const QString profile = run.home() + u"/profile"_s;
        const QString captures = run.home() + u"/captures"_s;
        instance(profile, u"alpha"_s);
        start(run, u"dna"_s, profile, captures);
        expectShot(run, captures, u"dna"_s);
    }

    // The workshop's review pages from a fixture pack of 400 files: each one
    // writes its picture without a web account or a core answer.
    void workshopPages()
    {
        QJsonArray files;
        for (int i = 0; i < 400; ++i) {
            files.append(QJsonObject{{u"projectId"_s, (i % 3 ? u"mr-"_s : u"cf-"_s) + QString::number(i)},
                                     {u"versionId"_s, u"v"_s + QString::number(i)},
                                     {u"title"_s, u"Content file "_s + QString::number(i)},
                                     {u"kind"_s, i % 7 ? u"mod"_s : u"shader"_s},
                                     {u"enabled"_s, i % 11 != 0}});
        }
        const QJsonObject pack{
            {u"id"_s, u"p1"_s},
            {u"name"_s, u"Friends' Skyblock"_s},
            {u"owner"_s, u"owner"_s},
            {u"role"_s, u"owner"_s},
            {u"gameVersion"_s, u"1.21.1"_s},
            {u"loader"_s, u"fabric"_s},
            {u"packRevision"_s, 4},
            {u"manifest"_s, QJsonObject{{u"files"_s, files}, {u"missing"_s, QJsonArray()}}},
            {u"members"_s,
             QJsonArray{QJsonObject{{u"id"_s, u"owner"_s}, {u"name"_s, u"Olga"_s}, {u"role"_s, u"owner"_s}},
                        QJsonObject{{u"id"_s, u"ana"_s}, {u"name"_s, u"Ana"_s}, {u"role"_s, u"editor"_s}}}},
            {u"invites"_s, QJsonArray{QJsonObject{{u"id"_s, u"bo"_s}, {u"name"_s, u"Bo"_s}}}},
            {u"proposals"_s,
             QJsonArray{QJsonObject{{u"id"_s, u"x"_s},
                                    {u"status"_s, u"open"_s},
                                    {u"message"_s, u"Faster chunks"_s},
                                    {u"author"_s, QJsonObject{{u"id"_s, u"ana"_s}, {u"name"_s, u"Ana"_s}}},
                                    {u"changes"_s, QJsonArray{QJsonObject{{u"after"_s, files.at(1)}}}},
                                    {u"yes"_s, QJsonArray{u"ana"_s}},
                                    {u"no"_s, QJsonArray()}}}},
            {u"threshold"_s, 1},
            {u"history"_s,
             QJsonArray{QJsonObject{{u"action"_s, u"create"_s},
                                    {u"packRevision"_s, 1},
                                    {u"actorProfile"_s, QJsonObject{{u"name"_s, u"Olga"_s}}},
                                    {u"at"_s, u"2026-03-01T10:00:00Z"_s}}}},
        };
        const QJsonObject fixture{
            {u"pack"_s, pack},
            {u"preparationStates"_s,
             QJsonObject{{u"preparation-ready"_s, QJsonObject{{u"enabled"_s, true}, {u"readyRevision"_s, 3}}}}},
            {u"catalog"_s,
             QJsonObject{{u"hits"_s, QJsonArray{QJsonObject{{u"project_id"_s, u"fabric-api"_s}, {u"title"_s, u"Fabric API"_s}}}},
                         {u"total"_s, 1},
                         {u"projectId"_s, u"fabric-api"_s},
                         {u"versions"_s,
                          QJsonArray{QJsonObject{{u"id"_s, u"f2"_s}, {u"version_number"_s, u"0.102.0"_s}},
                                     QJsonObject{{u"id"_s, u"f1"_s}, {u"version_number"_s, u"0.100.4"_s}}}},
                         {u"plan"_s,
                          QJsonObject{{u"report"_s, QJsonObject{{u"ok"_s, true}, {u"issues"_s, QJsonArray()}}},
                                      {u"changes"_s,
                                       QJsonArray{QJsonObject{{u"after"_s,
                                                               QJsonObject{{u"projectId"_s, u"fabric-api"_s},
                                                                           {u"versionId"_s, u"f1"_s},
                                                                           {u"kind"_s, u"mod"_s},
                                                                           {u"title"_s, u"Fabric API"_s}}}}}},
                                      {u"packRevision"_s, 4},
                                      {u"manifest"_s, QJsonObject()}}}}},
        };
        for (const QString &page : {u"workshop-files"_s, u"workshop-members"_s, u"workshop-history"_s,
                                    u"workshop-preparation-ready"_s, u"workshop-proposals"_s, u"workshop-catalog-plan"_s}) {
            LauncherRun run;
            const QString profile = run.home() + u"/profile"_s;
            const QString captures = run.home() + u"/captures"_s;
            const QString path = run.home() + u"/workshop.json"_s;
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QJsonDocument(fixture).toJson());
            file.close();
            run.environment().insert(u"VYN_QT_CAPTURE_WORKSHOP"_s, path);
            instance(profile, u"alpha"_s);
            start(run, page, profile, captures);
            expectShot(run, captures, page);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_GUILESS_MAIN(CaptureRuns)
#include "tst_captureruns.moc"
