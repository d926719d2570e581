#include "corerun.h"

#include "testtime.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

// The stand-in core's social service over a directory of people, and its chats.
class SocialTest : public QObject
{
    Q_OBJECT

private:
    static QJsonObject person(const QString &id, const QString &name, const QString &username, const QJsonObject &privacy = {},
                              const QJsonObject &presence = {})
    {
        return {{QStringLiteral("id"), id},
                {QStringLiteral("name"), name},
                {QStringLiteral("username"), username},
                {QStringLiteral("avatarUrl"), QStringLiteral("https://pictures.example.org/%1.png").arg(id)},
                {QStringLiteral("privacy"), privacy},
                {QStringLiteral("presence"), presence}};
    }

    // Ana, Boris, Cleo, Dan and the owner "me" himself.
    static void prepare(const QString &home, const QJsonObject &relations, const QJsonArray &extra = {})
    {
        const QJsonObject open{{QStringLiteral("showOnline"), true},
                               {QStringLiteral("showActivity"), true},
                               {QStringLiteral("showServer"), true},
                               {QStringLiteral("allowJoin"), true}};
        QJsonArray people{
            person(QStringLiteral("p-ana"), QStringLiteral("Ana Lima"), QStringLiteral("ana_l"), open,
                   {{QStringLiteral("online"), true},
                    {QStringLiteral("activity"), QStringLiteral("minecraft")},
                    {QStringLiteral("server"), QStringLiteral("play.example.org")}}),
            person(QStringLiteral("p-boris"), QStringLiteral("Boris"), QStringLiteral("bor1s")),
            person(QStringLiteral("p-cleo"), QStringLiteral("Cleo Anand"), QStringLiteral("cleo")),
            person(QStringLiteral("p-dan"), QStringLiteral("Dan"), QStringLiteral("danny")),
            person(QStringLiteral("me"), QStringLiteral("Me"), QStringLiteral("taken_by_me")),
        };
        for (const QJsonValue &value : extra)
            people.append(value);
        CoreRuns::writeFile(home + QStringLiteral("/core/social/directory.json"), QJsonObject{{QStringLiteral("people"), people}});
        CoreRuns::writeFile(home + QStringLiteral("/core/social/me.json"), relations);
        CoreRuns::writeFile(home + QStringLiteral("/core/web-session.json"),
                            QJsonObject{{QStringLiteral("account"),
                                         QJsonObject{{QStringLiteral("id"), QStringLiteral("me")},
                                                     {QStringLiteral("name"), QStringLiteral("Me")}}}});
    }

    static CoreRuns::CoreRun start(const QString &home, const CoreRuns::Variables &more = {})
    {
        return CoreRuns::startCore(home, CoreRuns::Variables{{"VYN_LAUNCHER_TEST", "1"}} + more);
    }

    static BridgeRecorder::Reply social(CoreRuns::CoreRun &run, const QString &action, const QJsonObject &args = {},
                                        const QString &command = QStringLiteral("social"))
    {
        return run.call(command, {{QStringLiteral("action"), action}, {QStringLiteral("args"), args}});
    }

    static QStringList ids(const QJsonObject &snapshot, const QString &list)
    {
        QStringList out;
        for (const QJsonValue &value : snapshot.value(list).toArray())
            out.append(value.toObject().value(QLatin1String("id")).toString());
        return out;
    }

    static QJsonObject lastEvent(const CoreRuns::CoreRun &run, const QString &name)
    {
        for (auto it = run.recorder->events.crbegin(); it != run.recorder->events.crend(); ++it) {
            if (it->name == name)
                return CoreRuns::object(it->payload);
        }
        return {};
    }

private slots:
    void relations_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected"); // "friends|incoming|outgoing|blocked" after, or empty for a refusal
        // Start: friend Ana, incoming Boris, outgoing Cleo, blocked nobody; Dan is a stranger.
        QTest::newRow("accept") << "accept" << "p-boris" << "p-ana,p-boris||p-cleo|";
        QTest::newRow("accept a stranger") << "accept" << "p-dan" << "";
        QTest::newRow("decline") << "decline" << "p-boris" << "p-ana||p-cleo|";
        QTest::newRow("cancel") << "cancel" << "p-cleo" << "p-ana|p-boris||";
        QTest::newRow("cancel an incoming") << "cancel" << "p-boris" << "";
        QTest::newRow("request") << "request" << "p-dan" << "p-ana|p-boris|p-cleo,p-dan|";
        QTest::newRow("request a friend") << "request" << "p-ana" << "";
        QTest::newRow("request one who asked") << "request" << "p-boris" << "";
        QTest::newRow("request again") << "request" << "p-cleo" << "";
        QTest::newRow("request self") << "request" << "me" << "";
        QTest::newRow("request nobody") << "request" << "p-nobody" << "";
        QTest::newRow("request a path") << "request" << "../me" << "";
        QTest::newRow("remove") << "remove" << "p-ana" << "|p-boris|p-cleo|";
        QTest::newRow("remove a stranger") << "remove" << "p-dan" << "";
        QTest::newRow("block a friend") << "block" << "p-ana" << "|p-boris|p-cleo|p-ana";
        QTest::newRow("block an asker") << "block" << "p-boris" << "p-ana||p-cleo|p-boris";
        QTest::newRow("block self") << "block" << "me" << "";
        QTest::newRow("unblock nobody blocked") << "unblock" << "p-dan" << "";
    }

    void relations()
    {
        QFETCH(QString, action);
        QFETCH(QString, id);
        QFETCH(QString, expected);
        QTemporaryDir home;
        prepare(home.path(),
                {{QStringLiteral("revision"), 3},
                 {QStringLiteral("friends"), QJsonArray{QStringLiteral("p-ana")}},
                 {QStringLiteral("incoming"), QJsonArray{QStringLiteral("p-boris")}},
                 {QStringLiteral("outgoing"), QJsonArray{QStringLiteral("p-cleo")}}});
        CoreRuns::CoreRun run = start(home.path());
        const BridgeRecorder::Reply reply = social(run, action, {{QStringLiteral("id"), id}});
        const QJsonObject stored = CoreRuns::readObject(home.filePath(QStringLiteral("core/social/me.json")));
        if (expected.isEmpty()) {
            QVERIFY(reply.error.startsWith(QLatin1String("VYN_MESSAGE ")));
            QVERIFY(reply.error.contains(QLatin1String("message.social.")));
            QCOMPARE(stored.value(QLatin1String("revision")).toInt(), 3);
            QCOMPARE(run.recorder->eventCount(QStringLiteral("social-notice")), 0);
            return;
        }
        QVERIFY2(reply.error.isEmpty(), qPrintable(reply.error));
        const QJsonObject snapshot = CoreRuns::object(reply.value);
        const QStringList lists = expected.split(u'|');
        const QStringList names{QStringLiteral("friends"), QStringLiteral("incoming"), QStringLiteral("outgoing"),
                                QStringLiteral("blocked")};
        for (int i = 0; i < names.size(); ++i) {
            const QStringList want = lists.at(i).isEmpty() ? QStringList() : lists.at(i).split(u',');
            QCOMPARE(ids(snapshot, names.at(i)), want);
        }
        QCOMPARE(snapshot.value(QLatin1String("revision")).toInt(), 4);
        QCOMPARE(stored.value(QLatin1String("revision")).toInt(), 4);
        const QJsonObject notice = lastEvent(run, QStringLiteral("social-notice"));
        QCOMPARE(notice.value(QLatin1String("owner")).toString(), QStringLiteral("me"));
        QCOMPARE(notice.value(QLatin1String("revision")).toInt(), 4);
        QCOMPARE(notice.value(QLatin1String("incoming")).toInt(), ids(snapshot, QStringLiteral("incoming")).size());
    }

    void profilePrivacySearch()
    {
        QTemporaryDir home;
        prepare(home.path(),
                {{QStringLiteral("friends"), QJsonArray{QStringLiteral("p-ana")}},
                 {QStringLiteral("incoming"), QJsonArray{QStringLiteral("p-cleo")}},
                 {QStringLiteral("blocked"), QJsonArray{QStringLiteral("p-dan")}}});
        CoreRuns::CoreRun run = start(home.path());
        const struct
        {
            const char *name;
            bool ok;
        } usernames[] = {
            {"  new.name_1  ", true}, {"ab", false}, {"has space", false}, {"ANA_L", false}, {"abcdefghijklmnopqrstuvwxy", false},
        };
        for (const auto &entry : usernames) {
            const BridgeRecorder::Reply reply = social(run, QStringLiteral("profile"),
                                                       {{QStringLiteral("username"), QString::fromLatin1(entry.name)}});
            QVERIFY2(reply.error.isEmpty() == entry.ok, entry.name);
        }
        const QJsonObject status = CoreRuns::object(social(run, QStringLiteral("status")).value);
        QCOMPARE(status.value(QLatin1String("profile")).toObject().value(QLatin1String("username")).toString(),
                 QStringLiteral("new.name_1"));

        QVERIFY(social(run, QStringLiteral("privacy"), {{QStringLiteral("allowJoin"), true}}).error.isEmpty());
        for (const QJsonObject &refused : {QJsonObject{}, QJsonObject{{QStringLiteral("allowJoin"), 1}},
                                           QJsonObject{{QStringLiteral("showOnline"), true}, {QStringLiteral("allowJoin"), true}},
                                           QJsonObject{{QStringLiteral("everything"), true}}})
            QVERIFY(!social(run, QStringLiteral("privacy"), refused).error.isEmpty());
        const QJsonObject privacy = CoreRuns::object(social(run, QStringLiteral("status")).value)
                                        .value(QLatin1String("profile"))
                                        .toObject()
                                        .value(QLatin1String("privacy"))
                                        .toObject();
        QCOMPARE(privacy.value(QLatin1String("allowJoin")).toBool(), true);
        QCOMPARE(privacy.value(QLatin1String("showOnline")).toBool(), false);

        // Username prefix or name substring; never the owner or a blocked person.
        const struct
        {
            const char *query;
            const char *found;
        } searches[] = {
            {"  @ana ", "p-ana,p-cleo"}, {"BOR", "p-boris"}, {"anny", ""}, {"dan", ""}, {"taken", ""},
        };
        for (const auto &entry : searches) {
            const BridgeRecorder::Reply reply = social(run, QStringLiteral("search"),
                                                       {{QStringLiteral("query"), QString::fromLatin1(entry.query)}});
            QVERIFY2(reply.error.isEmpty(), entry.query);
            const QJsonObject answer = CoreRuns::object(reply.value);
            QCOMPARE(ids(answer, QStringLiteral("users")).join(u','), QString::fromLatin1(entry.found));
            for (const QJsonValue &user : answer.value(QLatin1String("users")).toArray()) {
                const QJsonObject record = user.toObject();
                QCOMPARE(record.value(QLatin1String("friend")).toBool(),
                         record.value(QLatin1String("id")).toString() == QLatin1String("p-ana"));
                QCOMPARE(record.value(QLatin1String("incoming")).toBool(),
                         record.value(QLatin1String("id")).toString() == QLatin1String("p-cleo"));
                QVERIFY(!record.contains(QLatin1String("presence")));
            }
        }
        QVERIFY(social(run, QStringLiteral("search"), {{QStringLiteral("query"), QStringLiteral(" @an ")}})
                    .error.contains(QLatin1String("shortQuery")));
        QVERIFY(
            !social(run, QStringLiteral("avatar"), {{QStringLiteral("url"), QStringLiteral("http://pictures.example.org/a.png")}})
                 .error.isEmpty());
    }

    void friendsSeenThroughTheirPrivacy()
    {
        QTemporaryDir home;
        const QJsonObject playing{{QStringLiteral("online"), true},
                                  {QStringLiteral("activity"), QStringLiteral("minecraft")},
                                  {QStringLiteral("server"), QStringLiteral("s.example.org")},
                                  {QStringLiteral("world"), QStringLiteral("W")},
                                  {QStringLiteral("instance"), QStringLiteral("Pack")}};
        const auto privacy = [](bool online, bool activity, bool server, bool join) {
            return QJsonObject{{QStringLiteral("showOnline"), online},
                               {QStringLiteral("showActivity"), activity},
                               {QStringLiteral("showServer"), server},
                               {QStringLiteral("allowJoin"), join}};
        };
        QJsonObject hidden = person(QStringLiteral("p-hidden"), QStringLiteral("H"), QStringLiteral("hid"),
                                    privacy(false, true, true, true), playing);
        QJsonObject quiet = person(QStringLiteral("p-quiet"), QStringLiteral("Q"), QStringLiteral("qui"),
                                   privacy(true, false, true, true), playing);
        QJsonObject nameless = person(QStringLiteral("p-place"), QStringLiteral("P"), QStringLiteral("pla"),
                                      privacy(true, true, false, false), playing);
        QJsonObject host = person(QStringLiteral("p-host"), QStringLiteral("Ho"), QStringLiteral("hos"),
                                  privacy(true, true, true, true), playing);
        host.insert(QStringLiteral("hosting"), QJsonObject{{QStringLiteral("invite"), QStringLiteral("secret-invite")}});
        QJsonObject closed = nameless;
        closed.insert(QStringLiteral("id"), QStringLiteral("p-closed"));
        closed.insert(QStringLiteral("hosting"), QJsonObject{{QStringLiteral("invite"), QStringLiteral("other-invite")}});
        prepare(home.path(),
                {{QStringLiteral("friends"),
                  QJsonArray{QStringLiteral("p-hidden"), QStringLiteral("p-quiet"), QStringLiteral("p-place"),
                             QStringLiteral("p-host"), QStringLiteral("p-closed")}}},
                QJsonArray{hidden, quiet, nameless, host, closed});
        CoreRuns::CoreRun run = start(home.path());
        const BridgeRecorder::Reply reply = social(run, QStringLiteral("status"));
        QVERIFY(!QJsonDocument(CoreRuns::object(reply.value)).toJson().contains("secret-invite"));
        QHash<QString, QJsonObject> byId;
        for (const QJsonValue &value : CoreRuns::object(reply.value).value(QLatin1String("friends")).toArray())
            byId.insert(value.toObject().value(QLatin1String("id")).toString(),
                        value.toObject().value(QLatin1String("presence")).toObject());
        QVERIFY(byId.value(QStringLiteral("p-hidden")).isEmpty());
        QCOMPARE(byId.value(QStringLiteral("p-quiet")).keys(), (QStringList{QStringLiteral("canJoin"), QStringLiteral("online")}));
        QCOMPARE(byId.value(QStringLiteral("p-place")).value(QLatin1String("instance")).toString(), QStringLiteral("Pack"));
        QVERIFY(!byId.value(QStringLiteral("p-place")).contains(QLatin1String("server")));
        QCOMPARE(byId.value(QStringLiteral("p-host")).value(QLatin1String("canJoin")).toBool(), true);
        QCOMPARE(byId.value(QStringLiteral("p-closed")).value(QLatin1String("canJoin")).toBool(), false);
        // The first status of the run told the badge at once.
        QCOMPARE(run.recorder->eventCount(QStringLiteral("social-notice")), 1);
        social(run, QStringLiteral("status"));
        QCOMPARE(run.recorder->eventCount(QStringLiteral("social-notice")), 1);

        QCOMPARE(CoreRuns::object(social(run, QStringLiteral("join"), {{QStringLiteral("id"), QStringLiteral("p-host")}}).value)
                     .value(QLatin1String("invite"))
                     .toString(),
                 QStringLiteral("secret-invite"));
        for (const char *refused : {"p-closed", "p-hidden", "p-nobody"})
            QVERIFY(social(run, QStringLiteral("join"), {{QStringLiteral("id"), QString::fromLatin1(refused)}})
                        .error.contains(QLatin1String("cannotJoin")));
    }

    // A second core hosts the friend's world; the invite it gives reaches the guest through "join".
    void joinAFriendHostedGame()
    {
        QTemporaryDir hostHome, guestHome;
        QTcpServer world;
        QVERIFY(world.listen(QHostAddress(QHostAddress::LocalHost), 0));
        CoreRuns::writeFile(hostHome.filePath(QStringLiteral("core/web-session.json")),
                            QJsonObject{{QStringLiteral("account"), QJsonObject{{QStringLiteral("id"), QStringLiteral("p-ana")}}}});
        CoreRuns::CoreRun host = start(hostHome.path());
        const BridgeRecorder::Reply hosted = social(host, QStringLiteral("host"),
                                                    {{QStringLiteral("port"), int(world.serverPort())},
                                                     {QStringLiteral("invite"), QString()},
                                                     {QStringLiteral("accountId"), QStringLiteral("p-ana")}},
                                                    QStringLiteral("lan_session"));
        QVERIFY2(hosted.error.isEmpty(), qPrintable(hosted.error));
        const QString invite = CoreRuns::object(hosted.value).value(QLatin1String("invite")).toString();

        prepare(guestHome.path(), {{QStringLiteral("friends"), QJsonArray{QStringLiteral("p-ana")}}});
        CoreRuns::CoreRun guest = start(guestHome.path());
        QVERIFY(social(guest, QStringLiteral("launch"), {{QStringLiteral("id"), QStringLiteral("any")}},
                       QStringLiteral("lan_session"))
                    .error.contains(QLatin1String("noGuestSession")));
        QVERIFY(social(guest, QStringLiteral("join"), {{QStringLiteral("id"), QStringLiteral("p-ana")}})
                    .error.contains(QLatin1String("cannotJoin")));
        QJsonObject directory = CoreRuns::readObject(guestHome.filePath(QStringLiteral("core/social/directory.json")));
        QJsonArray people = directory.value(QLatin1String("people")).toArray();
        QJsonObject ana = people.at(0).toObject();
        ana.insert(QStringLiteral("hosting"), QJsonObject{{QStringLiteral("invite"), invite}});
        people.replace(0, ana);
        directory.insert(QStringLiteral("people"), people);
        CoreRuns::writeFile(guestHome.filePath(QStringLiteral("core/social/directory.json")), directory);

        const QString given = CoreRuns::object(
                                  social(guest, QStringLiteral("join"), {{QStringLiteral("id"), QStringLiteral("p-ana")}}).value)
                                  .value(QLatin1String("invite"))
                                  .toString();
        QCOMPARE(given, invite);
        const BridgeRecorder::Reply joined = social(guest, QStringLiteral("join"), {{QStringLiteral("invite"), given}},
                                                    QStringLiteral("lan_session"));
        QVERIFY2(joined.error.isEmpty(), qPrintable(joined.error));
        QVERIFY(CoreRuns::object(joined.value).value(QLatin1String("address")).toString().startsWith(QLatin1String("127.0.0.1:")));
        QVERIFY(!social(guest, QStringLiteral("launch"), {{QStringLiteral("id"), QStringLiteral("no-such-instance")}},
                        QStringLiteral("lan_session"))
                     .error.isEmpty());
        social(guest, QStringLiteral("stop"), {}, QStringLiteral("lan_session"));
        social(host, QStringLiteral("stop"), {}, QStringLiteral("lan_session"));
    }

    void chats()
    {
        QTemporaryDir home;
        // 25 conversations with strangers "c00".."c24" plus Ana's; Ana's is the newest.
        QJsonArray extra;
        for (int i = 0; i < 25; ++i) {
            const QString id = QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0'));
            extra.append(person(id, QStringLiteral("Chat %1").arg(i), QStringLiteral("chat%1").arg(i)));
            CoreRuns::writeFile(home.filePath(QStringLiteral("core/chat/me/%1.json").arg(id)),
                                QJsonObject{{QStringLiteral("order"), i + 1},
                                            {QStringLiteral("lastRead"), 0},
                                            {QStringLiteral("messages"),
                                             QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("m")},
                                                                    {QStringLiteral("seq"), 1},
                                                                    {QStringLiteral("at"), 100 + i},
                                                                    {QStringLiteral("body"), QStringLiteral("own words")},
                                                                    {QStringLiteral("own"), true}}}}});
        }
        prepare(home.path(), {}, extra);
        CoreRuns::writeFile(home.filePath(QStringLiteral("core/chat/me/p-ana.json")),
                            QJsonObject{{QStringLiteral("order"), 99},
                                        {QStringLiteral("lastRead"), 1},
                                        {QStringLiteral("messages"),
                                         QJsonArray{QJsonObject{{QStringLiteral("seq"), 1},
                                                                {QStringLiteral("at"), 500},
                                                                {QStringLiteral("body"), QStringLiteral("old")}},
                                                    QJsonObject{{QStringLiteral("seq"), 2},
                                                                {QStringLiteral("at"), 600},
                                                                {QStringLiteral("body"), QStringLiteral("hi")}},
                                                    QJsonObject{{QStringLiteral("seq"), 3},
                                                                {QStringLiteral("at"), 700},
                                                                {QStringLiteral("body"), QStringLiteral("there")},
                                                                {QStringLiteral("error"), QStringLiteral("not delivered")}}}}});
        CoreRuns::CoreRun run = start(home.path());
        QCOMPARE(CoreRuns::object(social(run, QStringLiteral("counts"), {}, QStringLiteral("chat")).value)
                     .value(QLatin1String("unread"))
                     .toInt(),
                 2);

        const QJsonObject first = CoreRuns::object(
            social(run, QStringLiteral("recent"), {{QStringLiteral("query"), QString()}}, QStringLiteral("chat")).value);
        QCOMPARE(first.value(QLatin1String("owner")).toString(), QStringLiteral("me"));
        QCOMPARE(first.value(QLatin1String("conversations")).toArray().size(), 20);
        QCOMPARE(first.value(QLatin1String("more")).toBool(), true);
        const QJsonObject newest = first.value(QLatin1String("conversations")).toArray().at(0).toObject();
        QCOMPARE(newest.value(QLatin1String("id")).toString(), QStringLiteral("p-ana"));
        QCOMPARE(newest.value(QLatin1String("preview")).toString(), QStringLiteral("there"));
        QCOMPARE(newest.value(QLatin1String("at")).toInt(), 700);
        QCOMPARE(newest.value(QLatin1String("unread")).toInt(), 2);
        QCOMPARE(newest.value(QLatin1String("error")).toString(), QStringLiteral("not delivered"));
        const int cursor = first.value(QLatin1String("conversations")).toArray().last().toObject().value(QLatin1String("seq")).toInt();
        const QJsonObject second = CoreRuns::object(
            social(run, QStringLiteral("recent"), {{QStringLiteral("query"), QString()}, {QStringLiteral("before"), cursor}},
                   QStringLiteral("chat"))
                .value);
        QCOMPARE(ids(second, QStringLiteral("conversations")),
                 (QStringList{QStringLiteral("c05"), QStringLiteral("c04"), QStringLiteral("c03"), QStringLiteral("c02"),
                              QStringLiteral("c01"), QStringLiteral("c00")}));
        QCOMPARE(second.value(QLatin1String("more")).toBool(), false);
        // The raw query, no minimum: name or username, ignoring case.
        const QJsonObject filtered = CoreRuns::object(
            social(run, QStringLiteral("recent"), {{QStringLiteral("query"), QStringLiteral("ANA_")}}, QStringLiteral("chat")).value);
        QCOMPARE(ids(filtered, QStringLiteral("conversations")), QStringList{QStringLiteral("p-ana")});

        QCOMPARE(CoreRuns::object(social(run, QStringLiteral("preferences"), {}, QStringLiteral("chat")).value)
                     .value(QLatin1String("direct"))
                     .toBool(),
                 false);
        QVERIFY(!social(run, QStringLiteral("preferences"), {{QStringLiteral("direct"), QStringLiteral("yes")}},
                        QStringLiteral("chat"))
                     .error.isEmpty());
        QCOMPARE(CoreRuns::object(
                     social(run, QStringLiteral("preferences"), {{QStringLiteral("direct"), true}}, QStringLiteral("chat")).value)
                     .value(QLatin1String("direct"))
                     .toBool(),
                 true);
        QTRY_COMPARE_WITH_TIMEOUT(lastEvent(run, QStringLiteral("chat-preferences")).value(QLatin1String("direct")).toBool(),
                                  true, TestTime::scaled(5000));
        run = {};
        CoreRuns::CoreRun again = start(home.path());
        QCOMPARE(CoreRuns::object(social(again, QStringLiteral("preferences"), {}, QStringLiteral("chat")).value)
                     .value(QLatin1String("direct"))
                     .toBool(),
                 true);
    }

    void signedOut()
    {
        QTemporaryDir home;
        prepare(home.path(), {{QStringLiteral("incoming"), QJsonArray{QStringLiteral("p-ana")}}});
        CoreRuns::writeFile(home.filePath(QStringLiteral("core/web-session.json")),
                            QJsonObject{{QStringLiteral("account"), QJsonValue::Null}});
        CoreRuns::CoreRun run = start(home.path());
        for (const char *action : {"status", "accept", "search", "profile", "privacy", "join"})
            QVERIFY(social(run, QString::fromLatin1(action), {{QStringLiteral("id"), QStringLiteral("p-ana")}})
                        .error.contains(QLatin1String("message.social.signedOut")));
        for (const char *action : {"counts", "preferences", "recent"})
            QVERIFY(social(run, QString::fromLatin1(action), {}, QStringLiteral("chat"))
                        .error.contains(QLatin1String("message.social.signedOut")));
    }

    void scenarioSteps()
    {
        QTemporaryDir home;
        prepare(home.path(), {{QStringLiteral("outgoing"), QJsonArray{QStringLiteral("p-boris")}}});
        const QString scenario = home.filePath(QStringLiteral("scenario.json"));
        CoreRuns::writeFile(
            scenario,
            QJsonObject{{QStringLiteral("social"),
                         QJsonArray{
                             QJsonObject{{QStringLiteral("afterMs"), 50},
                                         {QStringLiteral("peer"), QStringLiteral("p-ana")},
                                         {QStringLiteral("request"), true}},
                             QJsonObject{{QStringLiteral("afterMs"), 100},
                                         {QStringLiteral("peer"), QStringLiteral("p-boris")},
                                         {QStringLiteral("accept"), true}},
                             QJsonObject{{QStringLiteral("afterMs"), 150},
                                         {QStringLiteral("peer"), QStringLiteral("p-boris")},
                                         {QStringLiteral("host"), QJsonObject{{QStringLiteral("invite"), QStringLiteral("inv")}}}},
                         }}});
        CoreRuns::CoreRun run = start(home.path(), {{"VYN_LAUNCHER_CORE_SCENARIO", scenario.toUtf8()}});
        QTRY_COMPARE_WITH_TIMEOUT(run.recorder->eventCount(QStringLiteral("social-notice")), 3, TestTime::scaled(5000));
        QCOMPARE(lastEvent(run, QStringLiteral("social-notice")).value(QLatin1String("incoming")).toInt(), 1);
        const QJsonObject snapshot = CoreRuns::object(social(run, QStringLiteral("status")).value);
        QCOMPARE(ids(snapshot, QStringLiteral("incoming")), QStringList{QStringLiteral("p-ana")});
        QCOMPARE(ids(snapshot, QStringLiteral("friends")), QStringList{QStringLiteral("p-boris")});
        QCOMPARE(snapshot.value(QLatin1String("revision")).toInt(), 3);
    }
};

QTEST_GUILESS_MAIN(SocialTest)
#include "tst_social.moc"
