#include "corerun.h"
#include "testtime.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sodium.h>
#include <sys/stat.h>

// The stand-in core's encrypted chat with a simulated friend: keys confirmed
// by the owner, boxes sealed only to them, the friend's side in test mode.
class ChatTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    std::optional<CoreRuns::CoreRun> m_run;

    QString home() const { return m_home.path(); }
    CoreRuns::CoreRun &run() { return *m_run; }

    // Ana is a friend with one laptop, Boris only known; each "chat" "counts"
    // request sets off the next of `steps`, as the friend's doing.
    void start(const QJsonArray &steps = {})
    {
        const QJsonArray people{
            QJsonObject{{QStringLiteral("id"), QStringLiteral("p-ana")},
                        {QStringLiteral("name"), QStringLiteral("Ana")},
                        {QStringLiteral("devices"),
                         QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("d1")},
                                                {QStringLiteral("label"), QStringLiteral("Laptop")}}}}},
            QJsonObject{{QStringLiteral("id"), QStringLiteral("p-boris")}, {QStringLiteral("name"), QStringLiteral("Boris")}},
            QJsonObject{{QStringLiteral("id"), QStringLiteral("me")}, {QStringLiteral("name"), QStringLiteral("Me")}},
        };
        CoreRuns::writeFile(home() + QStringLiteral("/core/social/directory.json"),
                            QJsonObject{{QStringLiteral("people"), people}});
        CoreRuns::writeFile(home() + QStringLiteral("/core/social/me.json"),
                            QJsonObject{{QStringLiteral("friends"), QJsonArray{QStringLiteral("p-ana")}}});
        CoreRuns::writeFile(home() + QStringLiteral("/core/web-session.json"),
                            QJsonObject{{QStringLiteral("account"),
                                         QJsonObject{{QStringLiteral("id"), QStringLiteral("me")},
                                                     {QStringLiteral("name"), QStringLiteral("Me")}}}});
        QJsonArray rules;
        for (const QJsonValue &step : steps) {
            QJsonObject timed = step.toObject();
            timed.insert(QStringLiteral("peer"), QStringLiteral("p-ana"));
            rules.append(QJsonObject{{QStringLiteral("command"), QStringLiteral("chat")},
                                     {QStringLiteral("action"), QStringLiteral("counts")},
                                     {QStringLiteral("times"), 1},
                                     // The answer waits a tick, so that it follows the step it set off.
                                     {QStringLiteral("delayMs"), 1},
                                     {QStringLiteral("social"), QJsonArray{timed}}});
        }
        const QString scenario = home() + QStringLiteral("/scenario.json");
        CoreRuns::writeFile(scenario, QJsonObject{{QStringLiteral("commands"), rules}});
        m_run.emplace(CoreRuns::startCore(home(), {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_LAUNCHER_CORE_SCENARIO", scenario.toUtf8()}}));
    }

    BridgeRecorder::Reply chat(const QString &action, QJsonObject args = {}, const QString &peer = QStringLiteral("p-ana"))
    {
        if (!args.contains(QLatin1String("peer")))
            args.insert(QStringLiteral("peer"), peer);
        return run().call(QStringLiteral("chat"), {{QStringLiteral("action"), action}, {QStringLiteral("args"), args}});
    }
    QJsonObject ok(const BridgeRecorder::Reply &reply)
    {
        if (!reply.error.isEmpty())
            qWarning("%s", qPrintable(reply.error));
        return CoreRuns::object(reply.value);
    }
    // The friend's next step; it has landed once the answer is in.
    void friendActs() { chat(QStringLiteral("counts")); }
    static QJsonObject device(const QJsonObject &history, int index = 0)
    {
        return history.value(QLatin1String("trust")).toObject().value(QLatin1String("devices")).toArray().at(index).toObject();
    }
    static QJsonArray messages(const QJsonObject &history) { return history.value(QLatin1String("messages")).toArray(); }
    QJsonObject approved()
    {
        const QJsonObject laptop = device(ok(chat(QStringLiteral("history"))));
        return ok(chat(QStringLiteral("approve"),
                       {{QStringLiteral("device"), laptop.value(QLatin1String("id"))},
                        {QStringLiteral("key"), laptop.value(QLatin1String("pendingKey"))}}));
    }
    // Every file of the simulated service, for bodies that must not be there.
    bool serviceHolds(const QByteArray &text) const
    {
        QDirIterator it(home() + QStringLiteral("/core/service"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            if (CoreRuns::readFile(it.next()).contains(text))
                return true;
        }
        return false;
    }
    QString boxesPath() const { return home() + QStringLiteral("/core/service/boxes/me/p-ana.json"); }
    QJsonArray storedBoxes() const { return CoreRuns::readObject(boxesPath()).value(QLatin1String("boxes")).toArray(); }
    void storeBoxes(const QJsonArray &list) { CoreRuns::writeFile(boxesPath(), QJsonObject{{QStringLiteral("boxes"), list}}); }
    // A box from Ana's laptop to this PC's key as she would seal it: plain is
    // the sealed text, at (when not negative) a time outside the seal.
    QJsonObject laptopBox(const QByteArray &plain, qint64 at = -1) const
    {
        const QJsonObject laptop = CoreRuns::readObject(home() + QStringLiteral("/core/service/people/p-ana.json"))
                                       .value(QLatin1String("devices"))
                                       .toArray()
                                       .at(0)
                                       .toObject();
        const QByteArray secret = QByteArray::fromBase64(laptop.value(QLatin1String("secretKey")).toString().toLatin1());
        const QByteArray to = QByteArray::fromBase64(identity().value(QLatin1String("publicKey")).toString().toLatin1());
        QByteArray nonce(crypto_box_NONCEBYTES, Qt::Uninitialized);
        randombytes_buf(nonce.data(), size_t(nonce.size()));
        QByteArray cipher(plain.size() + crypto_box_MACBYTES, Qt::Uninitialized);
        if (crypto_box_easy(reinterpret_cast<unsigned char *>(cipher.data()),
                            reinterpret_cast<const unsigned char *>(plain.constData()), quint64(plain.size()),
                            reinterpret_cast<const unsigned char *>(nonce.constData()),
                            reinterpret_cast<const unsigned char *>(to.constData()),
                            reinterpret_cast<const unsigned char *>(secret.constData()))
            != 0)
            return {};
        QJsonObject box{{QStringLiteral("kind"), QStringLiteral("in")},
                        {QStringLiteral("device"), QStringLiteral("d1")},
                        {QStringLiteral("nonce"), QString::fromLatin1(nonce.toBase64())},
                        {QStringLiteral("cipher"), QString::fromLatin1(cipher.toBase64())}};
        if (at >= 0)
            box.insert(QStringLiteral("at"), at);
        return box;
    }
    static QByteArray sealedText(const char *id, qint64 at, const char *body)
    {
        return QJsonDocument(QJsonObject{{QStringLiteral("v"), 2},
                                         {QStringLiteral("id"), QLatin1String(id)},
                                         {QStringLiteral("at"), at},
                                         {QStringLiteral("body"), QLatin1String(body)}})
            .toJson(QJsonDocument::Compact);
    }
    static QStringList bodies(const QJsonObject &history)
    {
        QStringList out;
        for (const QJsonValue &message : messages(history))
            out.append(message.toObject().value(QLatin1String("body")).toString());
        return out;
    }
    static mode_t modeOf(const QString &path)
    {
        struct stat info = {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(07777);
    }
    QJsonObject identity() const { return CoreRuns::readObject(home() + QStringLiteral("/core/chat/me/identity.json")); }

private slots:
    void init() { QVERIFY(m_home.isValid()); }
    void cleanup()
    {
        m_run.reset();
        QDir(home()).removeRecursively();
        QDir().mkpath(home());
    }

    void pendingKeyQueuesUntilApproved()
    {
        start();
        const QJsonObject first = ok(chat(QStringLiteral("history")));
        const QJsonObject laptop = device(first);
        QCOMPARE(laptop.value(QLatin1String("label")).toString(), QStringLiteral("Laptop"));
        QCOMPARE(laptop.value(QLatin1String("fingerprint")).toString(), QString());
        QVERIFY(!laptop.value(QLatin1String("pendingKey")).toString().isEmpty());
        QCOMPARE(laptop.value(QLatin1String("pendingFingerprint")).toString().split(u' ').size(), 16);
        QCOMPARE(first.value(QLatin1String("connection")).toString(), QStringLiteral("connected"));
        QCOMPARE(first.value(QLatin1String("transport")).toString(), QStringLiteral("relay"));

        const QJsonObject sent = ok(chat(QStringLiteral("send"), {{QStringLiteral("body"), QStringLiteral("  hello Ana ")}}));
        QCOMPARE(messages(sent).size(), 1);
        QCOMPARE(messages(sent).at(0).toObject().value(QLatin1String("body")).toString(), QStringLiteral("  hello Ana "));
        QTest::qWait(250);
        QCOMPARE(messages(ok(chat(QStringLiteral("history")))).at(0).toObject().value(QLatin1String("delivered")).toBool(), false);
        QVERIFY(CoreRuns::readObject(boxesPath()).value(QLatin1String("boxes")).toArray().isEmpty());

        // A key other than the pending one is refused and changes nothing.
        const QString otherKey = QString::fromLatin1(QByteArray(32, 'x').toBase64());
        QVERIFY(!chat(QStringLiteral("approve"),
                      {{QStringLiteral("device"), QStringLiteral("d1")}, {QStringLiteral("key"), otherKey}})
                     .error.isEmpty());
        QVERIFY(!chat(QStringLiteral("approve"),
                      {{QStringLiteral("device"), QStringLiteral("d9")},
                       {QStringLiteral("key"), laptop.value(QLatin1String("pendingKey"))}})
                     .error.isEmpty());

        const QJsonObject trusted = approved();
        QCOMPARE(device(trusted).value(QLatin1String("pendingKey")).toString(), QString());
        QCOMPARE(device(trusted).value(QLatin1String("fingerprint")).toString(),
                 laptop.value(QLatin1String("pendingFingerprint")).toString());
        // Approving the same key twice is no compare-and-swap any more.
        QVERIFY(!chat(QStringLiteral("approve"),
                      {{QStringLiteral("device"), QStringLiteral("d1")},
                       {QStringLiteral("key"), laptop.value(QLatin1String("pendingKey"))}})
                     .error.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(
            messages(ok(chat(QStringLiteral("history")))).at(0).toObject().value(QLatin1String("delivered")).toBool(),
            TestTime::scaled(5000));
        QVERIFY(!serviceHolds("hello Ana"));
        QVERIFY(run().recorder->eventCount(QStringLiteral("social-chat")) >= 3);
    }

    void tamperedBoxIsAnError()
    {
        start({QJsonObject{{QStringLiteral("offline"), true}}, QJsonObject{{QStringLiteral("offline"), false}}});
        approved();
        friendActs();
        ok(chat(QStringLiteral("send"), {{QStringLiteral("body"), QStringLiteral("secret plan")}}));
        QJsonObject stored = CoreRuns::readObject(boxesPath());
        QJsonArray list = stored.value(QLatin1String("boxes")).toArray();
        QCOMPARE(list.size(), 1);
        QJsonObject box = list.at(0).toObject();
        QByteArray cipher = QByteArray::fromBase64(box.value(QLatin1String("cipher")).toString().toLatin1());
        cipher[cipher.size() - 1] = char(cipher.at(cipher.size() - 1) ^ 1);
        box.insert(QStringLiteral("cipher"), QString::fromLatin1(cipher.toBase64()));
        stored.insert(QStringLiteral("boxes"), QJsonArray{box});
        CoreRuns::writeFile(boxesPath(), stored);
        friendActs();
        QTRY_VERIFY_WITH_TIMEOUT(
            !messages(ok(chat(QStringLiteral("history")))).at(0).toObject().value(QLatin1String("error")).toString().isEmpty(),
            TestTime::scaled(5000));
        QCOMPARE(messages(ok(chat(QStringLiteral("history")))).at(0).toObject().value(QLatin1String("delivered")).toBool(), false);
    }

    void newKeysArePendingAgain()
    {
        start({QJsonObject{{QStringLiteral("newKey"), QStringLiteral("d1")}},
               QJsonObject{{QStringLiteral("addDevice"),
                            QJsonObject{{QStringLiteral("id"), QStringLiteral("d2")},
                                        {QStringLiteral("label"), QStringLiteral("Phone")}}}},
               QJsonObject{{QStringLiteral("dropDevice"), QStringLiteral("d2")}}});
        const QString confirmed = device(approved()).value(QLatin1String("fingerprint")).toString();
        friendActs();
        const QJsonObject changed = ok(chat(QStringLiteral("history")));
        QCOMPARE(device(changed).value(QLatin1String("fingerprint")).toString(), confirmed);
        QVERIFY(!device(changed).value(QLatin1String("pendingKey")).toString().isEmpty());
        QVERIFY(device(changed).value(QLatin1String("pendingFingerprint")).toString() != confirmed);
        // The old key is not used once the device has a new one.
        ok(chat(QStringLiteral("send"), {{QStringLiteral("body"), QStringLiteral("after the change")}}));
        QVERIFY(CoreRuns::readObject(boxesPath()).value(QLatin1String("boxes")).toArray().isEmpty());

        friendActs();
        const QJsonObject added = ok(chat(QStringLiteral("history")));
        QCOMPARE(device(added, 1).value(QLatin1String("label")).toString(), QStringLiteral("Phone"));
        QVERIFY(!device(added, 1).value(QLatin1String("pendingKey")).toString().isEmpty());
        friendActs();
        QCOMPARE(device(ok(chat(QStringLiteral("history"))), 1).value(QLatin1String("active")).toBool(), false);
    }

    void friendMessagesWaitForTheConfirmedKey()
    {
        start({QJsonObject{{QStringLiteral("say"), QStringLiteral("hi there")}, {QStringLiteral("repeat"), 2}}});
        ok(chat(QStringLiteral("history")));
        friendActs();
        QCOMPARE(messages(ok(chat(QStringLiteral("refresh")))).size(), 0);
        QVERIFY(!serviceHolds("hi there"));
        const QJsonArray arrived = messages(approved());
        QCOMPARE(arrived.size(), 2);
        QCOMPARE(arrived.at(1).toObject().value(QLatin1String("body")).toString(), QStringLiteral("hi there"));
        QCOMPARE(arrived.at(1).toObject().value(QLatin1String("own")).toBool(), false);
        QVERIFY(arrived.at(0).toObject().value(QLatin1String("id")) != arrived.at(1).toObject().value(QLatin1String("id")));
    }

    void resetMakesANewPair()
    {
        start({QJsonObject{{QStringLiteral("say"), QStringLiteral("before the reset")}},
               QJsonObject{{QStringLiteral("say"), QStringLiteral("after the reset")}},
               QJsonObject{{QStringLiteral("confirmKey"), true}}});
        const QJsonObject first = ok(chat(QStringLiteral("history")));
        friendActs(); // held: the laptop is not confirmed yet
        QVERIFY(!chat(QStringLiteral("reset"), {{QStringLiteral("confirm"), false}}).error.isEmpty());
        QVERIFY(!chat(QStringLiteral("clear"), {}).error.isEmpty());
        const QJsonObject fresh = ok(chat(QStringLiteral("reset"), {{QStringLiteral("confirm"), true}}));
        const QString before = first.value(QLatin1String("trust")).toObject().value(QLatin1String("fingerprint")).toString();
        QVERIFY(fresh.value(QLatin1String("trust")).toObject().value(QLatin1String("fingerprint")).toString() != before);
        // The box sealed to the old pair no longer opens: an unreadable row.
        const QJsonArray old = messages(approved());
        QCOMPARE(old.size(), 1);
        QVERIFY(!old.at(0).toObject().value(QLatin1String("error")).toString().isEmpty());
        friendActs(); // the friend has not taken the new key: this waits
        QCOMPARE(messages(ok(chat(QStringLiteral("history")))).size(), 1);
        friendActs();
        QTRY_COMPARE_WITH_TIMEOUT(messages(ok(chat(QStringLiteral("history")))).size(), 2, TestTime::scaled(5000));
        QCOMPARE(messages(ok(chat(QStringLiteral("history")))).at(1).toObject().value(QLatin1String("body")).toString(),
                 QStringLiteral("after the reset"));

        const QJsonObject cleared = ok(chat(QStringLiteral("clear"), {{QStringLiteral("confirm"), true}}));
        QCOMPARE(messages(cleared).size(), 0);
        const QJsonArray next = messages(ok(chat(QStringLiteral("send"), {{QStringLiteral("body"), QStringLiteral("again")}})));
        QCOMPARE(next.at(0).toObject().value(QLatin1String("seq")).toInt(), 3);
    }

    void sendLimits()
    {
        start();
        QVERIFY(!chat(QStringLiteral("send"), {{QStringLiteral("body"), QStringLiteral("hi")}}, QStringLiteral("p-boris"))
                     .error.isEmpty());
        QVERIFY(!chat(QStringLiteral("send"), {{QStringLiteral("body"), QStringLiteral(" \n\t ")}}).error.isEmpty());
        QVERIFY(!chat(QStringLiteral("send"), {{QStringLiteral("body"), QString(4001, u'a')}}).error.isEmpty());
        QVERIFY(chat(QStringLiteral("send"), {{QStringLiteral("body"), QString(2000, QChar(0x00E9))}}).error.isEmpty());
        for (int i = 0; i < 4; ++i)
            QVERIFY(chat(QStringLiteral("send"), {{QStringLiteral("body"), QStringLiteral("n%1").arg(i)}}).error.isEmpty());
        const BridgeRecorder::Reply limited = chat(QStringLiteral("send"), {{QStringLiteral("body"), QStringLiteral("one more")}});
        QVERIFY(limited.error.contains(QLatin1String("CHAT_RATE_LIMIT")));
        QVERIFY(!limited.error.startsWith(QLatin1String("VYN_MESSAGE")));
        const qint64 wait = ok(chat(QStringLiteral("history"))).value(QLatin1String("retryAfterMs")).toInteger();
        QVERIFY(wait > 0 && wait <= 10000);
        // A former friend's history stays readable; unknown or malformed peers are errors.
        QVERIFY(chat(QStringLiteral("history"), {}, QStringLiteral("p-boris")).error.isEmpty());
        for (const QJsonValue &peer :
             {QJsonValue(QStringLiteral("p-nobody")), QJsonValue(QStringLiteral("../me")), QJsonValue(7), QJsonValue()})
            QVERIFY(!chat(QStringLiteral("history"), {{QStringLiteral("peer"), peer}}).error.isEmpty());
    }

    void pagesReadAndRecent()
    {
        QJsonArray stored;
        for (int seq = 1; seq <= 120; ++seq)
            stored.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("m%1").arg(seq)},
                                      {QStringLiteral("seq"), seq},
                                      {QStringLiteral("at"), 1000 + seq},
                                      {QStringLiteral("body"), QStringLiteral("line %1").arg(seq)},
                                      {QStringLiteral("own"), seq % 2 == 0},
                                      {QStringLiteral("delivered"), true}});
        CoreRuns::writeFile(home() + QStringLiteral("/core/chat/me/p-ana.json"), QJsonObject{{QStringLiteral("messages"), stored}});
        start();
        const QJsonObject latest = ok(chat(QStringLiteral("history")));
        QCOMPARE(messages(latest).size(), 50);
        QCOMPARE(messages(latest).at(0).toObject().value(QLatin1String("seq")).toInt(), 71);
        QCOMPARE(latest.value(QLatin1String("more")).toBool(), true);
        const QJsonObject middle = ok(chat(QStringLiteral("history"), {{QStringLiteral("before"), 71}}));
        QCOMPARE(messages(middle).at(0).toObject().value(QLatin1String("seq")).toInt(), 21);
        QCOMPARE(messages(middle).last().toObject().value(QLatin1String("seq")).toInt(), 70);
        QCOMPARE(middle.value(QLatin1String("more")).toBool(), true);
        const QJsonObject oldest = ok(chat(QStringLiteral("history"), {{QStringLiteral("before"), 21}}));
        QCOMPARE(messages(oldest).size(), 20);
        QCOMPARE(oldest.value(QLatin1String("more")).toBool(), false);

        QCOMPARE(ok(chat(QStringLiteral("counts"))).value(QLatin1String("unread")).toInt(), 60);
        QVERIFY(!chat(QStringLiteral("read"), {{QStringLiteral("through"), QStringLiteral("m999")}}).error.isEmpty());
        QVERIFY(chat(QStringLiteral("read"), {{QStringLiteral("through"), QStringLiteral("m120")}}).error.isEmpty());
        QCOMPARE(CoreRuns::readObject(home() + QStringLiteral("/core/chat/me/p-ana.json")).value(QLatin1String("lastRead")).toInt(),
                 120);
        QCOMPARE(ok(chat(QStringLiteral("counts"))).value(QLatin1String("unread")).toInt(), 0);
        const QJsonArray recent = ok(chat(QStringLiteral("recent"), {{QStringLiteral("query"), QString()}}))
                                      .value(QLatin1String("conversations"))
                                      .toArray();
        QCOMPARE(recent.size(), 1);
        QCOMPARE(recent.at(0).toObject().value(QLatin1String("preview")).toString(), QStringLiteral("line 120"));
    }

    void exportRules()
    {
        start();
        approved();
        ok(chat(QStringLiteral("send"), {{QStringLiteral("body"), QStringLiteral("for the record")}}));
        const QString outside = QDir::tempPath() + QStringLiteral("/vyn-chat-outside.txt");
        QVERIFY(!chat(QStringLiteral("export"), {{QStringLiteral("exportPath"), outside}}).error.isEmpty());
        QVERIFY(!QFile::exists(outside));
        QVERIFY(!chat(QStringLiteral("export"), {{QStringLiteral("exportPath"), QStringLiteral("relative.txt")}}).error.isEmpty());
        const QString path = home() + QStringLiteral("/exports/chat.txt");
        QDir().mkpath(home() + QStringLiteral("/exports"));
        QVERIFY(chat(QStringLiteral("export"), {{QStringLiteral("exportPath"), path}}).error.isEmpty());
        const QByteArray text = CoreRuns::readFile(path);
        QVERIFY(text.contains("Me: for the record\n"));
        for (const char *key : {"publicKey", "secretKey"})
            QVERIFY(!text.contains(identity().value(QLatin1String(key)).toString().toLatin1()));
        QCOMPARE(QDir(home() + QStringLiteral("/exports")).entryList(QDir::Files), QStringList{QStringLiteral("chat.txt")});
    }

    void keysAndHistoryOutliveARestart()
    {
        start();
        const QString fingerprint = ok(chat(QStringLiteral("history")))
                                        .value(QLatin1String("trust"))
                                        .toObject()
                                        .value(QLatin1String("fingerprint"))
                                        .toString();
        approved();
        ok(chat(QStringLiteral("send"), {{QStringLiteral("body"), QStringLiteral("kept")}}));
        QTRY_VERIFY_WITH_TIMEOUT(
            messages(ok(chat(QStringLiteral("history")))).at(0).toObject().value(QLatin1String("delivered")).toBool(),
            TestTime::scaled(5000));
        const QString secret = identity().value(QLatin1String("secretKey")).toString();
        QVERIFY(!secret.isEmpty());
        QCOMPARE(QFileInfo(home() + QStringLiteral("/core/chat/me/identity.json")).permissions() & QFile::Permissions(0x7077),
                 QFile::ReadOwner | QFile::WriteOwner);
        // No answer or event of the run carries the secret.
        const auto carries = [&secret](const QVariant &value) {
            return QJsonDocument::fromVariant(value).toJson().contains(secret.toLatin1()) || value.toString().contains(secret);
        };
        for (const BridgeRecorder::Reply &reply : std::as_const(run().recorder->replies))
            QVERIFY(!carries(reply.value) && !reply.error.contains(secret));
        for (const BridgeRecorder::Pushed &pushed : std::as_const(run().recorder->events))
            QVERIFY(!carries(pushed.payload));

        m_run.reset();
        m_run.emplace(CoreRuns::startCore(home(), {{"VYN_LAUNCHER_TEST", "1"}}));
        const QJsonObject again = ok(chat(QStringLiteral("history")));
        QCOMPARE(again.value(QLatin1String("trust")).toObject().value(QLatin1String("fingerprint")).toString(), fingerprint);
        QCOMPARE(messages(again).at(0).toObject().value(QLatin1String("body")).toString(), QStringLiteral("kept"));
        QVERIFY(device(again).value(QLatin1String("pendingKey")).toString().isEmpty());
    }

    // A core killed once a message's box has left, before it wrote the
    // history again: the message is still there, the next one gets an id of
    // its own, and no message goes out in two boxes.
    void killedOnceTheBoxLeft()
    {
        start();
        approved();
        m_run.reset();
        {
            CoreRuns::CoreRun killed = CoreRuns::startCore(home(),
                                                           {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_CORE_KILL_AT", "chat-boxes-sent"}});
            killed.bridge->invoke(QStringLiteral("chat"),
                                  {{QStringLiteral("action"), QStringLiteral("send")},
                                   {QStringLiteral("args"),
                                    QJsonObject{{QStringLiteral("peer"), QStringLiteral("p-ana")},
                                                {QStringLiteral("body"), QStringLiteral("first")}}}});
            QVERIFY(killed.recorder->waitForEvent(QStringLiteral("core_error")));
        }
        QCOMPARE(storedBoxes().size(), 1);

        m_run.emplace(CoreRuns::startCore(home(), {{"VYN_LAUNCHER_TEST", "1"}}));
        const QJsonArray kept = messages(ok(chat(QStringLiteral("history"))));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.at(0).toObject().value(QLatin1String("body")).toString(), QStringLiteral("first"));
        const QJsonArray both = messages(ok(chat(QStringLiteral("send"), {{QStringLiteral("body"), QStringLiteral("second")}})));
        QCOMPARE(both.size(), 2);
        QVERIFY(both.at(0).toObject().value(QLatin1String("id")) != both.at(1).toObject().value(QLatin1String("id")));
        QStringList boxed;
        for (const QJsonValue &box : storedBoxes())
            boxed.append(box.toObject().value(QLatin1String("message")).toString());
        QCOMPARE(boxed.removeDuplicates(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QJsonArray now = messages(ok(chat(QStringLiteral("history"))));
                return now.size() == 2 && now.at(0).toObject().value(QLatin1String("delivered")).toBool()
                    && now.at(1).toObject().value(QLatin1String("delivered")).toBool();
            }(),
            TestTime::scaled(5000));
    }

    // A box handed over again, from the service's files, opens to nothing new:
    // not in the same run, not after a restart, not after the history was
    // cleared. Times come from inside the seal, and boxes that arrive together
    // go in by them; boxes of the old form (a bare text, the time outside)
    // still open, and their repeats are known by their nonce.
    void replayedBoxesAreDropped()
    {
        QVERIFY(sodium_init() >= 0);
        start({QJsonObject{{QStringLiteral("say"), QStringLiteral("only once")}}});
        ok(chat(QStringLiteral("history")));
        friendActs(); // held until the laptop is confirmed
        const QJsonArray held = storedBoxes();
        QCOMPARE(held.size(), 1);
        QVERIFY(!held.at(0).toObject().contains(QLatin1String("at")));
        QCOMPARE(bodies(approved()), QStringList{QStringLiteral("only once")});

        QJsonObject moved = held.at(0).toObject();
        moved.insert(QStringLiteral("at"), 86400); // a time outside the seal changes nothing
        const QJsonObject late = laptopBox(sealedText("b2", 2000000000, "later"));
        const QJsonObject early = laptopBox(sealedText("b1", 1000000000, "earlier"));
        const QJsonObject old = laptopBox("of the old form", 1500000000);
        storeBoxes({held.at(0), moved, late, early, old, late});
        const QJsonObject opened = ok(chat(QStringLiteral("refresh")));
        QCOMPARE(bodies(opened),
                 (QStringList{QStringLiteral("only once"), QStringLiteral("earlier"), QStringLiteral("of the old form"),
                              QStringLiteral("later")}));
        const QJsonArray list = messages(opened);
        QVERIFY(list.at(0).toObject().value(QLatin1String("at")).toInteger() > 1700000000);
        QCOMPARE(list.at(1).toObject().value(QLatin1String("at")).toInteger(), 1000000000);
        QCOMPARE(list.at(2).toObject().value(QLatin1String("at")).toInteger(), 1500000000);
        QCOMPARE(list.at(3).toObject().value(QLatin1String("at")).toInteger(), 2000000000);
        for (const QJsonValue &message : list) {
            QVERIFY(!message.toObject().contains(QLatin1String("error")));
            QVERIFY(!message.toObject().contains(QLatin1String("sid")));
        }
        QVERIFY(storedBoxes().isEmpty());

        const auto replayAll = [&]() {
            storeBoxes({held.at(0), moved, late, early, old});
            return ok(chat(QStringLiteral("refresh")));
        };
        QCOMPARE(messages(replayAll()).size(), 4);
        m_run.reset();
        m_run.emplace(CoreRuns::startCore(home(), {{"VYN_LAUNCHER_TEST", "1"}}));
        QCOMPARE(messages(replayAll()).size(), 4);
        QVERIFY(storedBoxes().isEmpty());
        QCOMPARE(messages(ok(chat(QStringLiteral("clear"), {{QStringLiteral("confirm"), true}}))).size(), 0);
        QCOMPARE(messages(replayAll()).size(), 0);
        m_run.reset();
        m_run.emplace(CoreRuns::startCore(home(), {{"VYN_LAUNCHER_TEST", "1"}}));
        QCOMPARE(messages(replayAll()).size(), 0);
        // A new message still comes in.
        storeBoxes({laptopBox(sealedText("b3", 1900000000, "new"))});
        QCOMPARE(bodies(ok(chat(QStringLiteral("refresh")))), QStringList{QStringLiteral("new")});
    }

    // The decrypted history is the user's alone, its folders too, also where
    // an earlier run left them open.
    void historyIsPrivate()
    {
        const QJsonObject old{{QStringLiteral("messages"),
                               QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("m1")},
                                                      {QStringLiteral("seq"), 1},
                                                      {QStringLiteral("at"), 1000},
                                                      {QStringLiteral("body"), QStringLiteral("old")}}}}};
        CoreRuns::writeFile(home() + QStringLiteral("/core/chat/me/p-ana.json"), QJsonDocument(old).toJson(),
                            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        for (const QString &folder : {QStringLiteral("/core/chat"), QStringLiteral("/core/chat/me")})
            QVERIFY(QFile::setPermissions(home() + folder, QFile::Permissions(0x7755)));
        start();
        approved();
        ok(chat(QStringLiteral("send"), {{QStringLiteral("body"), QStringLiteral("private")}}));
        QTRY_VERIFY_WITH_TIMEOUT(
            messages(ok(chat(QStringLiteral("history")))).last().toObject().value(QLatin1String("delivered")).toBool(),
            TestTime::scaled(5000));
        const QString chats = home() + QStringLiteral("/core/chat");
        QCOMPARE(modeOf(chats), mode_t(0700));
        QCOMPARE(modeOf(chats + QStringLiteral("/me")), mode_t(0700));
        QCOMPARE(modeOf(chats + QStringLiteral("/me/p-ana.pages")), mode_t(0700));
        QDirIterator it(chats, QDir::Files, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            QVERIFY2(modeOf(path) == 0600, qPrintable(path));
            ++files;
        }
        QVERIFY(files >= 3); // the head, a page, the keys
    }

    // A history of the old form (messages in one file) is read as it is; the
    // first change moves it into pages, and later sends write the newest page
    // and the head only. A restart reads the same conversation back.
    void historyInPages()
    {
        QJsonArray stored;
        for (int seq = 1; seq <= 1200; ++seq)
            stored.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("m%1").arg(seq)},
                                      {QStringLiteral("seq"), seq},
                                      {QStringLiteral("at"), 1000 + seq},
                                      {QStringLiteral("body"), QStringLiteral("line %1").arg(seq)},
                                      {QStringLiteral("own"), seq % 2 == 0},
                                      {QStringLiteral("delivered"), true},
                                      {QStringLiteral("sealed"), true}});
        const QString head = home() + QStringLiteral("/core/chat/me/p-ana.json");
        CoreRuns::writeFile(head, QJsonObject{{QStringLiteral("messages"), stored}, {QStringLiteral("lastRead"), 1190}});
        start();
        QCOMPARE(messages(ok(chat(QStringLiteral("history")))).last().toObject().value(QLatin1String("seq")).toInt(), 1200);
        QCOMPARE(ok(chat(QStringLiteral("counts"))).value(QLatin1String("unread")).toInt(), 5);
        QVERIFY(CoreRuns::readObject(head).contains(QLatin1String("messages"))); // reading changes nothing

        ok(chat(QStringLiteral("send"), {{QStringLiteral("body"), QStringLiteral("first in pages")}}));
        QVERIFY(!CoreRuns::readObject(head).contains(QLatin1String("messages")));
        const QString pages = home() + QStringLiteral("/core/chat/me/p-ana.pages/");
        QCOMPARE(QDir(pages).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("0.json"), QStringLiteral("1.json"), QStringLiteral("2.json")}));
        const auto identityOf = [](const QString &path) {
            struct stat info = {};
            ::stat(QFile::encodeName(path).constData(), &info);
            return std::pair(info.st_ino, info.st_mtim.tv_nsec);
        };
        const auto first = identityOf(pages + QStringLiteral("0.json"));
        const auto second = identityOf(pages + QStringLiteral("1.json"));
        const QByteArray newest = CoreRuns::readFile(pages + QStringLiteral("2.json"));
        ok(chat(QStringLiteral("send"), {{QStringLiteral("body"), QStringLiteral("second in pages")}}));
        QCOMPARE(identityOf(pages + QStringLiteral("0.json")), first);
        QCOMPARE(identityOf(pages + QStringLiteral("1.json")), second);
        QVERIFY(CoreRuns::readFile(pages + QStringLiteral("2.json")) != newest);

        const QJsonObject recent = ok(chat(QStringLiteral("recent"), {{QStringLiteral("query"), QString()}}))
                                       .value(QLatin1String("conversations"))
                                       .toArray()
                                       .at(0)
                                       .toObject();
        QCOMPARE(recent.value(QLatin1String("preview")).toString(), QStringLiteral("second in pages"));
        m_run.reset();
        start();
        const QJsonObject again = ok(chat(QStringLiteral("history")));
        QCOMPARE(bodies(again).last(), QStringLiteral("second in pages"));
        QCOMPARE(messages(again).last().toObject().value(QLatin1String("seq")).toInt(), 1202);
        QCOMPARE(messages(ok(chat(QStringLiteral("history"), {{QStringLiteral("before"), 502}})))
                     .last()
                     .toObject()
                     .value(QLatin1String("body"))
                     .toString(),
                 QStringLiteral("line 501"));
        QCOMPARE(ok(chat(QStringLiteral("counts"))).value(QLatin1String("unread")).toInt(), 5);
        QCOMPARE(ok(chat(QStringLiteral("recent"), {{QStringLiteral("query"), QString()}}))
                     .value(QLatin1String("conversations"))
                     .toArray()
                     .at(0)
                     .toObject()
                     .value(QLatin1String("preview"))
                     .toString(),
                 QStringLiteral("second in pages"));
    }

    // The friend says ten thousand things into a long conversation; SIGTERM in
    // the middle of that still ends the core within its time.
    void terminatedDuringALongDelivery()
    {
        QJsonArray stored;
        for (int seq = 1; seq <= 100000; ++seq)
            stored.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("m%1").arg(seq)},
                                      {QStringLiteral("seq"), seq},
                                      {QStringLiteral("at"), 1000 + seq},
                                      {QStringLiteral("body"), QStringLiteral("An older message, number %1").arg(seq)},
                                      {QStringLiteral("own"), seq % 2 == 0},
                                      {QStringLiteral("delivered"), true},
                                      {QStringLiteral("sealed"), true}});
        start();
        approved();
        m_run.reset();
        QJsonObject head = CoreRuns::readObject(home() + QStringLiteral("/core/chat/me/p-ana.json"));
        head.insert(QStringLiteral("messages"), stored);
        CoreRuns::writeFile(home() + QStringLiteral("/core/chat/me/p-ana.json"), head);
        QDir(home() + QStringLiteral("/core/chat/me/p-ana.pages")).removeRecursively();
        const QJsonObject many{{QStringLiteral("say"), QStringLiteral("again and again")},
                               {QStringLiteral("repeat"), 10000},
                               {QStringLiteral("peer"), QStringLiteral("p-ana")}};
        const QJsonArray rules{QJsonObject{{QStringLiteral("command"), QStringLiteral("chat")},
                                           {QStringLiteral("action"), QStringLiteral("counts")},
                                           {QStringLiteral("social"), QJsonArray{many, many, many, many, many}}}};
        CoreRuns::writeFile(home() + QStringLiteral("/scenario.json"), QJsonObject{{QStringLiteral("commands"), rules}});

        const auto stopTime = [&](bool busy) {
            QProcess core;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("VYN_QT_HOME"), home());
            environment.insert(QStringLiteral("VYN_LAUNCHER_TEST"), QStringLiteral("1"));
            environment.insert(QStringLiteral("VYN_LAUNCHER_CORE_SCENARIO"), home() + QStringLiteral("/scenario.json"));
            core.setProcessEnvironment(environment);
            core.start(QStringLiteral(VYN_CORE_PATH));
            if (!core.waitForReadyRead(TestTime::scaled(10000)) || !core.readLine().contains("__ready"))
                return qint64(-1);
            if (busy) {
                core.write(R"({"id":1,"command":"chat","args":{"action":"counts","args":{}}})"
                           "\n");
                // Its answer comes first, the friend's steps right after it.
                QByteArray answer;
                while (!answer.contains(R"("id":1)") && core.waitForReadyRead(TestTime::scaled(10000)))
                    answer += core.readAll();
                if (!answer.contains(R"("id":1)"))
                    return qint64(-1);
                QTest::qWait(50);
            }
            QElapsedTimer clock;
            clock.start();
            core.terminate();
            if (!core.waitForFinished(TestTime::scaled(30000)))
                return qint64(-1);
            return clock.elapsed();
        };
        const qint64 idle = stopTime(false);
        QVERIFY(idle >= 0);
        const qint64 busy = stopTime(true);
        QVERIFY(busy >= 0);
        qInfo("ended %lld ms after SIGTERM in the middle of the delivery (%lld ms when idle)", busy, idle);
        QVERIFY2(busy <= TestTime::scaled(1500) + 2 * idle, qPrintable(QStringLiteral("%1 ms (idle: %2 ms)").arg(busy).arg(idle)));
    }
};

QTEST_GUILESS_MAIN(ChatTest)
#include "tst_chat.moc"
