#include "bridge.h"
#include "bridgerecorder.h"
#include "showntext.h"
#include "testtime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <csignal>

using Recorder = BridgeRecorder;

// The line protocol to the core, driven by a scripted core that writes exactly
// the bytes each case needs.
class BridgeTest : public QObject
{
    Q_OBJECT

private:
    static bool waitReady(Bridge &bridge)
    {
        return QTest::qWaitFor([&] { return bridge.isReady(); }, TestTime::scaled(10000));
    }

    // The replies and events of a recording, leaving out the answer to "raw" itself.
    static QStringList trace(const Recorder &recorder, int rawId)
    {
        QStringList lines;
        for (const Recorder::Reply &reply : recorder.replies) {
            if (reply.id != rawId)
                lines << QStringLiteral("reply %1 %2 '%3'").arg(reply.id).arg(Recorder::describe(reply.value), reply.error);
        }
        for (const Recorder::Pushed &event : recorder.events)
            lines << QStringLiteral("event '%1' %2").arg(event.name, Recorder::describe(event.payload));
        return lines;
    }

    // A text as JSON.stringify writes it.
    static QString stringified(const char *text) { return Recorder::describe(QString::fromUtf8(text)); }

private Q_SLOTS:
    void missingCoreFailsEveryCall()
    {
        Bridge bridge(QStringLiteral("/nonexistent/backend/vyn-launcher-core"));
        Recorder recorder(&bridge);
        QVERIFY(recorder.waitForEvent(QStringLiteral("core_error")));
        QTest::qWait(50);
        QCOMPARE(recorder.eventCount(QStringLiteral("core_error")), 1);
        QVERIFY(!recorder.events.first().payload.toString().isEmpty());
        QVERIFY(!bridge.isReady());

        // A failed call still uses up its id, and fails only once the caller holds it.
        QCOMPARE(bridge.invoke(QStringLiteral("context")), 1);
        QCOMPARE(bridge.invoke(QStringLiteral("context"), {{QStringLiteral("a"), 1}}), 2);
        QVERIFY(recorder.replies.isEmpty());
        QVERIFY(recorder.waitForReply(2));
        for (int id : {1, 2}) {
            QCOMPARE(recorder.reply(id).error, QStringLiteral("Rust core is not running"));
            QVERIFY(!recorder.reply(id).value.isValid());
        }
    }

    void requestLineAndEnvironment()
    {
        qputenv("VYN_QT_HOME", "/tmp/some home");
        auto bridge = startFakeCore();
        qunsetenv("VYN_QT_HOME");
        Recorder recorder(bridge.get());
        QVERIFY(waitReady(*bridge));

        const int id = bridge->invoke(QStringLiteral("line"),
                                      {{QStringLiteral("b"), QStringLiteral("x y")}, {QStringLiteral("a"), 1}});
        QCOMPARE(id, 1);
        QVERIFY(recorder.waitForReply(id));
        QCOMPARE(recorder.reply(id).value.toString(), QStringLiteral(R"({"args":{"a":1,"b":"x y"},"command":"line","id":1})"));

        const QJsonArray names{QStringLiteral("VYN_QT_EXECUTABLE"), QStringLiteral("VYN_QT_PID"), QStringLiteral("VYN_QT_HOME")};
        const QVariantMap env = recorder.call(QStringLiteral("env"), {{QStringLiteral("names"), names}}).value.toMap();
        QCOMPARE(env.value(QStringLiteral("VYN_QT_EXECUTABLE")).toString(), QCoreApplication::applicationFilePath());
        QCOMPARE(env.value(QStringLiteral("VYN_QT_PID")).toString(), QString::number(QCoreApplication::applicationPid()));
        QCOMPARE(env.value(QStringLiteral("VYN_QT_HOME")).toString(), QStringLiteral("/tmp/some home"));
    }

    // The store calls from script: both overloads, script objects as arguments,
    // and replies whose missing value reads as undefined, JSON null as null.
    void calledFromScript()
    {
        auto bridge = startFakeCore();
        QVERIFY(waitReady(*bridge));
        QQmlEngine engine;
        QJSEngine::setObjectOwnership(bridge.get(), QJSEngine::CppOwnership);
        engine.globalObject().setProperty(QStringLiteral("core"), engine.newQObject(bridge.get()));
        const QJSValue seen = engine.evaluate(QStringLiteral(
            "(function() {"
            "    var seen = [];"
            "    core.response.connect(function(id, value, error) {"
            "        seen.push(id + ' ' + (value === undefined ? 'undefined' : JSON.stringify(value)) + ' \\'' + error + '\\'');"
            "    });"
            "    return seen;"
            "})()"));
        QVERIFY(seen.isArray());
        QCOMPARE(engine.evaluate(QStringLiteral("core.ready")).toBool(), true);
        QCOMPARE(engine.evaluate(QStringLiteral("core.invoke('line', {b: [true, null], a: {c: 'd'}})")).toInt(), 1);
        QCOMPARE(engine.evaluate(QStringLiteral("core.invoke('line')")).toInt(), 2);
        const QString parts = QStringLiteral("['{\"id\":7}\\n', '{\"id\":8,\"result\":null}\\n']");
        QCOMPARE(engine.evaluate(QStringLiteral("core.invoke('raw', {parts: %1})").arg(parts)).toInt(), 3);
        QVERIFY(QTest::qWaitFor([&] { return seen.property(QStringLiteral("length")).toInt() == 5; }, TestTime::scaled(10000)));
        QCOMPARE(seen.property(0).toString(),
                 QStringLiteral("1 ") + stringified(R"({"args":{"a":{"c":"d"},"b":[true,null]},"command":"line","id":1})")
                     + QStringLiteral(" ''"));
        QCOMPARE(seen.property(1).toString(),
                 QStringLiteral("2 ") + stringified(R"({"args":{},"command":"line","id":2})") + QStringLiteral(" ''"));
        QCOMPARE(seen.property(2).toString(), QStringLiteral("7 undefined ''"));
        QCOMPARE(seen.property(3).toString(), QStringLiteral("8 null ''"));
    }

    void homeIsPassedOnlyWhenSet()
    {
        qunsetenv("VYN_QT_HOME");
        auto bridge = startFakeCore();
        Recorder recorder(bridge.get());
        QVERIFY(waitReady(*bridge));
        const QVariantMap env = recorder
                                    .call(QStringLiteral("env"),
                                          {{QStringLiteral("names"), QJsonArray{QStringLiteral("VYN_QT_HOME")}}})
                                    .value.toMap();
        QVERIFY(env.contains(QStringLiteral("VYN_QT_HOME")));
        QVERIFY(env.value(QStringLiteral("VYN_QT_HOME")).isNull());
    }

    // A request that asks for it has its object or list answer kept as a C++
    // value, which script hands on without reading and C++ readers take as
    // what it holds; a null, a single value or a failure arrive as read, and
    // so does every answer of a request that did not ask.
    void keptAnswers_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QByteArray>("reply"); // the reply's members after its id
        QTest::addColumn<bool>("kept");
        const QByteArray map = R"("result":{"a":{"checkedAt":1,"rows":[{"status":"update"}]},"b":null})";
        const QByteArray list = R"("result":[{"id":"a"},2,"three"])";
        QTest::newRow("map") << true << map << true;
        QTest::newRow("list") << true << list << true;
        QTest::newRow("map, not asked") << false << map << false;
        QTest::newRow("list, not asked") << false << list << false;
        QTest::newRow("null") << true << QByteArray(R"("result":null)") << false;
        QTest::newRow("a number") << true << QByteArray(R"("result":3)") << false;
        QTest::newRow("a text") << true << QByteArray(R"("result":"plan")") << false;
        QTest::newRow("a failure") << true << QByteArray(R"("error":"core busy")") << false;
    }

    void keptAnswers()
    {
        QFETCH(bool, keep);
        QFETCH(QByteArray, reply);
        QFETCH(bool, kept);
        auto bridge = startFakeCore();
        QVERIFY(waitReady(*bridge));
        Recorder recorder(bridge.get());
        // The core leaves "hold" unanswered; the answer is written by "raw".
        const int id = bridge->invoke(QStringLiteral("hold"), {}, keep);
        const QByteArray line = "{\"id\":" + QByteArray::number(id) + "," + reply + "}";
        const QJsonObject read = QJsonDocument::fromJson(line).object();
        QVERIFY(!read.isEmpty());
        recorder.call(QStringLiteral("raw"), {{QStringLiteral("parts"), QJsonArray{QString::fromUtf8(line + '\n')}}});
        QVERIFY(recorder.waitForReply(id));
        const Recorder::Reply answer = recorder.reply(id);
        QCOMPARE(answer.error, read.value(QLatin1String("error")).toString());
        const QVariant expected = read.value(QLatin1String("result")).toVariant();
        QCOMPARE(answer.value.metaType(), kept ? QMetaType::fromType<KeptAnswer>() : expected.metaType());
        if (expected.metaType() == QMetaType::fromType<QVariantMap>())
            QCOMPARE(answer.value.toMap(), expected.toMap());
        else if (expected.metaType() == QMetaType::fromType<QVariantList>())
            QCOMPARE(answer.value.toList(), expected.toList());
        else
            QCOMPARE(answer.value, expected);

        // Script holds the value itself, not an object made of it.
        QJSEngine engine;
        const QJSValue seen = engine.toScriptValue(answer.value);
        QCOMPARE(seen.toVariant().metaType() == QMetaType::fromType<KeptAnswer>(), kept);
    }

    // Script asks with a third argument, as the router does; the core reads
    // the same line either way, and the flag holds for its own request only.
    void keepAskedFromScript()
    {
        auto bridge = startFakeCore();
        QVERIFY(waitReady(*bridge));
        Recorder recorder(bridge.get());
        QQmlEngine engine;
        QJSEngine::setObjectOwnership(bridge.get(), QJSEngine::CppOwnership);
        engine.globalObject().setProperty(QStringLiteral("core"), engine.newQObject(bridge.get()));
        const QString cached = QStringLiteral("{action: 'pack_update_cached', args: {ids: ['a', 'b']}}");
        const int kept = engine.evaluate(QStringLiteral("core.invoke('minecraft', %1, true)").arg(cached)).toInt();
        const int plain = engine.evaluate(QStringLiteral("core.invoke('minecraft', %1)").arg(cached)).toInt();
        const int refused = engine.evaluate(QStringLiteral("core.invoke('minecraft', %1, false)").arg(cached)).toInt();
        const int keptLine = engine.evaluate(QStringLiteral("core.invoke('line', %1, true)").arg(cached)).toInt();
        const int plainLine = engine.evaluate(QStringLiteral("core.invoke('line', %1)").arg(cached)).toInt();
        QCOMPARE(QList<int>({kept, plain, refused, keptLine, plainLine}), QList<int>({1, 2, 3, 4, 5}));
        QVERIFY(recorder.waitForReply(plainLine));

        const QVariantMap args{{QStringLiteral("action"), QStringLiteral("pack_update_cached")},
                               {QStringLiteral("args"),
                                QVariantMap{{QStringLiteral("ids"), QVariantList{QStringLiteral("a"), QStringLiteral("b")}}}}};
        QCOMPARE(recorder.reply(kept).value.metaType(), QMetaType::fromType<KeptAnswer>());
        QCOMPARE(recorder.reply(kept).value.toMap(), args);
        for (const int id : {plain, refused}) {
            QCOMPARE(recorder.reply(id).value.metaType(), QMetaType::fromType<QVariantMap>());
            QCOMPARE(recorder.reply(id).value.toMap(), args);
        }
        const QString written = recorder.reply(plainLine).value.toString();
        QVERIFY(written.contains(QLatin1String(R"("args":{"action":"pack_update_cached","args":{"ids":["a","b"]}})")));
        QCOMPARE(recorder.reply(keptLine).value.toString(),
                 QString(written).replace(QLatin1String("\"id\":5"), QLatin1String("\"id\":4")));
    }

    // Lines long enough to be read off the interface thread still arrive in
    // the order written, with the lines after them, and before the core's end.
    void longLinesKeepTheOrder_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("exit");
        QString records;
        for (int i = 0; i < 3000; ++i)
            records += QStringLiteral("%1{\"id\":\"i%2\",\"name\":\"Instance %2\"}").arg(i ? QStringLiteral(",") : QString()).arg(i);
        const QString longReply = QStringLiteral("{\"id\":301,\"result\":[%1]}").arg(records);
        const QString longEvent = QStringLiteral("{\"event\":\"list\",\"payload\":[%1]}").arg(records);
        const QString shortReply = QStringLiteral("{\"id\":302,\"result\":2}");
        const QString event = QStringLiteral("{\"event\":\"game\",\"payload\":1}");
        QTest::newRow("a long reply, then short lines") << QStringList{longReply, event, shortReply} << false;
        QTest::newRow("long lines in a row") << QStringList{longEvent, longReply, shortReply} << false;
        QTest::newRow("the core ends after a long line") << QStringList{shortReply, longReply} << true;
    }

    void longLinesKeepTheOrder()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, exit);
        auto bridge = startFakeCore();
        QVERIFY(waitReady(*bridge));
        QStringList log;
        connect(bridge.get(), &Bridge::response, this, [&log](int id, const QVariant &value, const QString &error) {
            const qsizetype size = value.metaType() == QMetaType::fromType<QVariantList>() ? value.toList().size() : -1;
            log << QStringLiteral("reply %1 %2%3").arg(id).arg(size).arg(error.isEmpty() ? QString() : QStringLiteral(" failed"));
        });
        connect(bridge.get(), &Bridge::event, this, [&log](const QString &name, const QVariant &payload) {
            log << QStringLiteral("event %1 %2").arg(name).arg(payload.toList().size());
        });
        const int raw = bridge->invoke(QStringLiteral("raw"),
                                       {{QStringLiteral("parts"), QJsonArray::fromStringList({lines.join(u'\n') + u'\n'})}});
        const int end = exit ? bridge->invoke(QStringLiteral("exit"), {{QStringLiteral("code"), 0}}) : -1;
        const QString last = exit ? QStringLiteral("reply %1 -1 failed").arg(end) : QStringLiteral("reply %1 -1").arg(raw);
        QVERIFY(QTest::qWaitFor([&] { return log.contains(last); }, TestTime::scaled(10000)));
        QStringList expected;
        for (const QString &line : lines) {
            if (line.startsWith(QLatin1String("{\"event\":\"game\"")))
                expected << QStringLiteral("event game 0");
            else if (line.startsWith(QLatin1String("{\"event\"")))
                expected << QStringLiteral("event list 3000");
            else
                expected << (line.size() > 1000 ? QStringLiteral("reply 301 3000") : QStringLiteral("reply 302 -1"));
        }
        expected << QStringLiteral("reply %1 -1").arg(raw);
        if (exit)
            expected << last;
        QCOMPARE(log.mid(0, expected.size()), expected);
    }

    void linesFromCore_data()
    {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("two lines in one read")
            << QStringList{QStringLiteral("{\"id\":101,\"result\":1}\n{\"id\":102,\"error\":\"no\"}\n")}
            << QStringList{QStringLiteral("reply 101 1 ''"), QStringLiteral("reply 102 undefined 'no'")};
        QTest::newRow("line split across reads")
            << QStringList{QStringLiteral("{\"id\":103,\"res"), QStringLiteral("ult\":[\"x\"]}\n")}
            << QStringList{QStringLiteral("reply 103 [\"x\"] ''")};
        QTest::newRow("only an id") << QStringList{QStringLiteral("{\"id\":5}\n")}
                                    << QStringList{QStringLiteral("reply 5 undefined ''")};
        QTest::newRow("null result") << QStringList{QStringLiteral("{\"id\":6,\"result\":null}\n")}
                                     << QStringList{QStringLiteral("reply 6 null ''")};
        QTest::newRow("error not a string") << QStringList{QStringLiteral("{\"id\":7,\"error\":42,\"result\":{\"a\":1}}\n")}
                                            << QStringList{QStringLiteral("reply 7 {\"a\":1} ''")};
        QTest::newRow("id and event is a reply")
            << QStringList{QStringLiteral("{\"id\":8,\"event\":\"game\",\"payload\":true}\n")}
            << QStringList{QStringLiteral("reply 8 undefined ''")};
        QTest::newRow("id never issued") << QStringList{QStringLiteral("{\"id\":999,\"result\":true}\n")}
                                         << QStringList{QStringLiteral("reply 999 true ''")};
        QTest::newRow("id not a number") << QStringList{QStringLiteral("{\"id\":\"9\",\"result\":1}\n")}
                                         << QStringList{QStringLiteral("reply 0 1 ''")};
        QTest::newRow("ids as a whole number that fits, else 0")
            << QStringList{QStringLiteral("{\"id\":123456789}\n{\"id\":1234567890}\n{\"id\":2147483648}\n{\"id\":-4}\n"
                                          "{\"id\":1e1}\n{\"id\":2.5}\n{\"id\":12}\n")}
            << QStringList{QStringLiteral("reply 123456789 undefined ''"), QStringLiteral("reply 1234567890 undefined ''"),
                           QStringLiteral("reply 0 undefined ''"),         QStringLiteral("reply -4 undefined ''"),
                           QStringLiteral("reply 10 undefined ''"),        QStringLiteral("reply 0 undefined ''"),
                           QStringLiteral("reply 12 undefined ''")};
        QTest::newRow("malformed lines dropped")
            << QStringList{QStringLiteral("garbage\n[1]\n\n{}\n{\"payload\":1}\n{\"id\":10}\n")}
            << QStringList{QStringLiteral("reply 10 undefined ''")};
        QTest::newRow("carriage return") << QStringList{QStringLiteral("{\"id\":11,\"result\":\"a\"}\r\n")}
                                         << QStringList{QStringLiteral("reply 11 \"a\" ''")};
        QTest::newRow("events") << QStringList{QStringLiteral("{\"event\":\"game\"}\n{\"event\":3,\"payload\":{\"a\":[1]}}\n")}
                                << QStringList{QStringLiteral("event 'game' undefined"), QStringLiteral("event '' {\"a\":[1]}")};
    }

    // A shown text keeps its whole lines up to the limit and says that more
    // was left out; a first line that alone is too long keeps its start.
    void shownTextBounds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString line = QString(9, u'a') + u'\n';
        QTest::newRow("short") << QStringLiteral("a\nb") << QStringLiteral("a\nb");
        QTest::newRow("at the limit") << QString(20, u'x') << QString(20, u'x');
        QTest::newRow("whole lines") << line.repeated(5) << QString(9, u'a') + QStringLiteral("\n\u2026");
        QTest::newRow("two lines fit") << QStringLiteral("abc\ndef\n") + QString(30, u'x') << QStringLiteral("abc\ndef\n\u2026");
        QTest::newRow("one long line") << QString(30, u'x') << QString(19, u'x') + QStringLiteral("\u2026");
        QTest::newRow("a pair at the cut") << QString(18, u'x') + QStringLiteral("\U0001F600tail")
                                           << QString(18, u'x') + QStringLiteral("\u2026");
        QTest::newRow("line break first") << QStringLiteral("\n") + QString(30, u'x')
                                          << QStringLiteral("\n") + QString(18, u'x') + QStringLiteral("\u2026");
    }
    void shownTextBounds()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(ShownText::bound(text, 20), shown);
        QVERIFY(ShownText::bound(text, 20).size() <= 20);
    }

    // A core that sends megabytes where a line is meant (three 8 MiB texts in
    // one progress event, well inside the line limit): the progress texts,
    // the core failure and the answer's error reach the interface bounded,
    // everything else as it came; coded messages and plans keep what they need.
    void hugeTextsFromCore()
    {
        auto bridge = startFakeCore();
        QVERIFY(waitReady(*bridge));
        Recorder recorder(bridge.get());
        const qsizetype size = 8 * 1024 * 1024;
        const int id = bridge->invoke(QStringLiteral("huge"), {{QStringLiteral("size"), double(size)}});
        // Reading and bounding 24 MiB is the slowest answer of the suite: its bound scales with the machine.
        QVERIFY(recorder.waitForReply(id));
        QVERIFY(recorder.waitForEvent(QStringLiteral("core_error")));
        const auto boundedLines = [](const QString &text) {
            return text.size() <= ShownText::Limit && text.size() > ShownText::Limit - 40
                && text.startsWith(QLatin1String("line 000001 of a long text\nline 000002"))
                && text.endsWith(QStringLiteral("text\n\u2026"));
        };
        QVariantMap progress;
        QString failure;
        for (const Recorder::Pushed &pushed : std::as_const(recorder.events)) {
            if (pushed.name == QLatin1String("progress"))
                progress = pushed.payload.toMap();
            else if (pushed.name == QLatin1String("core_error"))
                failure = pushed.payload.toString();
        }
        for (const char *field : {"stage", "detail", "error"})
            QVERIFY2(boundedLines(progress.value(QLatin1String(field)).toString()), field);
        QCOMPARE(progress.value(QStringLiteral("total")).toInt(), 3);
        QCOMPARE(progress.value(QStringLiteral("file")).toString().size(), 1000);
        QVERIFY(boundedLines(failure));
        QVERIFY(boundedLines(recorder.reply(id).error));

        const QString coded = QStringLiteral("VYN_MESSAGE {\"key\":\"message.failed\",\"values\":{\"a\":\"%1\"}}")
                                  .arg(QString(2000, u'x'));
        QCOMPARE(ShownText::boundError(coded), coded);
        QVERIFY(ShownText::boundError(coded + QString(ShownText::CodedLimit, u' ')).size() <= ShownText::CodedLimit);
        const QString plan = QStringLiteral("VYN_MANUAL_DOWNLOAD {\"files\":[\"%1\"]}").arg(QString(20000, u'f'));
        QCOMPARE(ShownText::boundError(plan), plan);
        QCOMPARE(ShownText::boundEvent(QStringLiteral("core_error"), coded).toString(), coded);
        const QVariantMap other{{QStringLiteral("stage"), QString(1000, u's')}};
        QCOMPARE(ShownText::boundEvent(QStringLiteral("social-chat"), other).toMap(), other);
    }

    // A manual-download plan keeps its files, with what the dialog shows of
    // them bounded as any shown text; a plan past its own bound reads as a
    // broken one, and what is no plan passes for the store to judge.
    void manualDownloadPlanBounded()
    {
        using namespace Qt::StringLiterals;
        const QString prefix = QStringLiteral("VYN_MANUAL_DOWNLOAD ");
        const QString longText = QString(5000, u'n');
        const auto plan = [&](const QJsonObject &object) {
            return prefix + QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
        };
        const QJsonObject fair{{"versionId"_L1, u"v1"_s},
                               {"title"_L1, u"Bows"_s},
                               {"filename"_L1, u"bows.jar"_s},
                               {"url"_L1, u"https://example.invalid/bows"_s}};
        QCOMPARE(ShownText::boundError(plan({{"files"_L1, QJsonArray{fair}}})), plan({{"files"_L1, QJsonArray{fair}}}));

        QJsonObject hostile = fair;
        hostile.insert("title"_L1, longText);
        hostile.insert("filename"_L1, longText + u".jar"_s);
        const QString bounded = ShownText::boundError(
            plan({{"files"_L1, QJsonArray{hostile, fair, u"odd"_s}}, {"error"_L1, longText}, {"ready"_L1, QJsonArray{u"v1"_s}}}));
        QVERIFY(bounded.startsWith(prefix));
        const QJsonObject read = QJsonDocument::fromJson(bounded.mid(prefix.size()).toUtf8()).object();
        const QJsonArray files = read.value("files"_L1).toArray();
        QCOMPARE(files.size(), 3);
        const QJsonObject first = files.at(0).toObject();
        for (const char *field : {"title", "filename"})
            QCOMPARE(first.value(QLatin1String(field)).toString(), ShownText::bound(longText));
        QCOMPARE(first.value("versionId"_L1).toString(), u"v1"_s);
        QCOMPARE(first.value("url"_L1).toString(), fair.value("url"_L1).toString());
        QCOMPARE(files.at(1).toObject(), fair);
        QCOMPARE(files.at(2).toString(), u"odd"_s);
        QCOMPARE(read.value("error"_L1).toString(), ShownText::bound(longText));
        QCOMPARE(read.value("ready"_L1).toArray(), QJsonArray{u"v1"_s});

        // Too long as a whole: cut like a text, it no longer parses.
        QJsonArray many;
        for (int i = 0; i < 2000; ++i)
            many.append(QJsonObject{{"versionId"_L1, u"v%1"_s.arg(i)}, {"title"_L1, QString(200, u't')}});
        const QString huge = ShownText::boundError(plan({{"files"_L1, many}}));
        QVERIFY(huge.size() <= ShownText::Limit);
        QVERIFY(huge.startsWith(prefix));
        QVERIFY(QJsonDocument::fromJson(huge.mid(prefix.size()).toUtf8()).isNull());

        const QString broken = prefix + u"[broken "_s + longText;
        QCOMPARE(ShownText::boundError(broken), broken);
    }

    void linesFromCore()
    {
        QFETCH(QStringList, parts);
        QFETCH(QStringList, expected);
        auto bridge = startFakeCore();
        QVERIFY(waitReady(*bridge));
        Recorder recorder(bridge.get());
        const int id = bridge->invoke(
            QStringLiteral("raw"),
            {{QStringLiteral("parts"), QJsonArray::fromStringList(parts)}, {QStringLiteral("pauseMs"), 150}});
        QVERIFY(recorder.waitForReply(id));
        QCOMPARE(trace(recorder, id), expected);
        QVERIFY(bridge->isReady());
    }

    // A receiver that runs an event loop of its own (a file dialog) still gets
    // the lines that follow, in their order.
    void nestedEventLoopKeepsOrder()
    {
        auto bridge = startFakeCore();
        QVERIFY(waitReady(*bridge));
        QList<int> order;
        connect(bridge.get(), &Bridge::response, this, [&](int id) {
            order.append(id);
            if (id == 201)
                QVERIFY(QTest::qWaitFor([&] { return order.contains(203); }, TestTime::scaled(5000)));
        });
        const QStringList parts{QStringLiteral("{\"id\":201}\n{\"id\":202}\n"), QStringLiteral("{\"id\":203}\n")};
        const int id = bridge->invoke(
            QStringLiteral("raw"),
            {{QStringLiteral("parts"), QJsonArray::fromStringList(parts)}, {QStringLiteral("pauseMs"), 200}});
        QVERIFY(QTest::qWaitFor([&] { return order.contains(id); }, TestTime::scaled(10000)));
        QCOMPARE(order, (QList<int>{201, 202, 203, id}));
    }

    // Requests issued in one pass of the event loop leave in one write; the
    // pause between them would let a core read the first one alone.
    void requestsOfOnePassLeaveTogether()
    {
        auto bridge = startFakeCore({{"VYN_FAKE_CORE_READS", "1"}});
        QVERIFY(waitReady(*bridge));
        Recorder recorder(bridge.get());
        const int first = bridge->invoke(QStringLiteral("echo"));
        QThread::msleep(100);
        const int second = bridge->invoke(QStringLiteral("echo"), {{QStringLiteral("n"), 2}});
        QVERIFY(recorder.waitForReply(second));
        QCOMPARE(recorder.reply(first).value.toInt(), 2);
        QCOMPARE(recorder.reply(second).value.toInt(), 2);

        // Requests that replies read together set off leave together, once those replies are handled.
        int a = 0, b = 0;
        QList<int> followers;
        connect(bridge.get(), &Bridge::response, this, [&](int id) {
            if (id == a || id == b)
                followers.append(bridge->invoke(QStringLiteral("echo")));
        });
        a = bridge->invoke(QStringLiteral("echo"));
        b = bridge->invoke(QStringLiteral("echo"));
        QVERIFY(QTest::qWaitFor([&] { return followers.size() == 2 && recorder.hasReply(followers.last()); },
                                TestTime::scaled(10000)));
        QCOMPARE(recorder.reply(b).value.toInt(), 2);
        QCOMPARE(recorder.reply(followers.first()).value.toInt(), 2);
        QCOMPARE(recorder.reply(followers.last()).value.toInt(), 2);
    }

    // A request leaves before the loop sleeps, whatever loop runs: a plain
    // one, one that only polls, or one nested in a reply's receiver.
    void requestsLeaveBeforeTheLoopSleeps()
    {
        auto bridge = startFakeCore();
        QVERIFY(waitReady(*bridge));
        Recorder recorder(bridge.get());
        QEventLoop loop;
        connect(bridge.get(), &Bridge::response, &loop, &QEventLoop::quit);
        const int plain = bridge->invoke(QStringLiteral("echo"));
        QTimer::singleShot(TestTime::scaled(10000), &loop, [&] { loop.exit(1); });
        QCOMPARE(loop.exec(), 0);
        QVERIFY(recorder.hasReply(plain));

        int nested = 0;
        bool nestedAnswered = false;
        connect(bridge.get(), &Bridge::response, this, [&](int id) {
            if (id != plain + 1)
                return;
            nested = bridge->invoke(QStringLiteral("echo"));
            nestedAnswered = QTest::qWaitFor([&] { return recorder.hasReply(nested); }, TestTime::scaled(10000));
        });
        const int outer = bridge->invoke(QStringLiteral("echo"));
        QVERIFY(recorder.waitForReply(outer));
        QVERIFY(QTest::qWaitFor([&] { return nestedAnswered; }, TestTime::scaled(10000)));
    }

    void readyEveryTime()
    {
        auto bridge = startFakeCore({{"VYN_FAKE_CORE_READY", "0"}});
        Recorder recorder(bridge.get());
        // Once the process runs, requests before readiness are written at once and answered.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return recorder.call(QStringLiteral("echo"), {{QStringLiteral("a"), 1}}).value.toMap().value(QStringLiteral("a")).toInt()
                    == 1;
            },
            TestTime::scaled(10000)));
        QVERIFY(!bridge->isReady());
        QCOMPARE(recorder.readyChanges, 0);

        const QString ready = QStringLiteral("{\"event\":\"__ready\"}\n");
        const int id = bridge->invoke(QStringLiteral("raw"), {{QStringLiteral("parts"), QJsonArray{ready, ready}}});
        QVERIFY(recorder.waitForReply(id));
        QCOMPARE(recorder.readyChanges, 2);
        QCOMPARE(recorder.eventCount(QStringLiteral("__ready")), 2);
        QVERIFY(bridge->isReady());
    }

    void pendingLimit()
    {
        auto bridge = startFakeCore();
        QVERIFY(waitReady(*bridge));
        Recorder recorder(bridge.get());
        for (int i = 1; i < Bridge::MaxPending; ++i)
            QCOMPARE(bridge->invoke(QStringLiteral("hold")), i);
        const int late = bridge->invoke(QStringLiteral("later"), {{QStringLiteral("ms"), 400}});
        QCOMPARE(late, 64);

        const int refused = bridge->invoke(QStringLiteral("echo"));
        QCOMPARE(refused, 65);
        QVERIFY(!recorder.hasReply(refused));
        QVERIFY(recorder.waitForReply(refused));
        QCOMPARE(recorder.reply(refused).error, QStringLiteral("Too many pending operations"));
        QVERIFY(!recorder.hasReply(late));

        // One answer frees one place.
        QVERIFY(recorder.waitForReply(late));
        QCOMPARE(recorder.reply(late).value.toString(), QStringLiteral("late"));
        const Recorder::Reply written = recorder.call(QStringLiteral("echo"), {{QStringLiteral("n"), 66}});
        QCOMPARE(written.id, 66);
        QVERIFY(written.error.isEmpty());
        QCOMPARE(written.value.toMap().value(QStringLiteral("n")).toInt(), 66);
    }

    void outputLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("killed");
        QTest::newRow("exactly the limit") << qint64(Bridge::MaxBuffered) << false;
        QTest::newRow("one byte more") << qint64(Bridge::MaxBuffered + 1) << true;
    }

    void outputLimit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, killed);
        auto bridge = startFakeCore();
        QVERIFY(waitReady(*bridge));
        Recorder recorder(bridge.get());
        const int held = bridge->invoke(QStringLiteral("hold"));
        const int id = bridge->invoke(QStringLiteral("flood"), {{QStringLiteral("size"), double(size)}});
        QVERIFY(recorder.waitForReply(id, 30000));

        if (!killed) {
            QVERIFY(recorder.reply(id).error.isEmpty());
            QCOMPARE(recorder.reply(id).value.toString().size(), size - qsizetype(sizeof("{\"id\":2,\"result\":\"\"}\n") - 1));
            QCOMPARE(recorder.call(QStringLiteral("echo")).error, QString());
            QVERIFY(!recorder.hasReply(held));
            return;
        }
        QVERIFY(!recorder.reply(id).error.isEmpty());
        QVERIFY(recorder.waitForEvent(QStringLiteral("core_error"), 2));
        QVERIFY(!recorder.reply(held).error.isEmpty());
        QCOMPARE(recorder.events.last().payload.toString(), QStringLiteral("Rust core stopped"));
        QVERIFY(!bridge->isReady());
        QCOMPARE(recorder.call(QStringLiteral("echo")).error, QStringLiteral("Rust core is not running"));
    }

    void coreEnds_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("coreErrors");
        QTest::newRow("exits") << QStringLiteral("exit") << 1;
        QTest::newRow("crashes") << QStringLiteral("crash") << 2;
    }

    void coreEnds()
    {
        QFETCH(QString, command);
        QFETCH(int, coreErrors);
        auto bridge = startFakeCore();
        QVERIFY(waitReady(*bridge));
        Recorder recorder(bridge.get());
        const int held = bridge->invoke(QStringLiteral("hold"));
        bridge->invoke(command);
        QVERIFY(recorder.waitForEvent(QStringLiteral("core_error"), coreErrors));
        QVERIFY(QTest::qWaitFor([&] { return recorder.events.last().payload.toString() == QLatin1String("Rust core stopped"); },
                                TestTime::scaled(5000)));
        QTest::qWait(50);
        QCOMPARE(recorder.eventCount(QStringLiteral("core_error")), coreErrors);
        QVERIFY(!recorder.reply(held).error.isEmpty());
        QVERIFY(!bridge->isReady());
        QCOMPARE(recorder.readyChanges, 1);
        if (coreErrors == 1)
            QCOMPARE(recorder.reply(held).error, QStringLiteral("Rust core stopped"));

        // No restart: the core stays gone.
        QCOMPARE(recorder.call(QStringLiteral("echo")).error, QStringLiteral("Rust core is not running"));
    }

    // A core that stops reading fails the next request; the write ends nothing,
    // whatever SIGPIPE's disposition as the core starts, and a handler of the
    // process's own is not called for it.
    void coreStopsReading_data()
    {
        QTest::addColumn<int>("disposition");
        QTest::newRow("signal ignored") << 0;
        QTest::newRow("signal at default") << 1;
        QTest::newRow("a handler of its own") << 2;
    }

    void coreStopsReading()
    {
        QFETCH(int, disposition);
        static int handled = 0;
        handled = 0;
        struct sigaction previous = {};
        ::sigaction(SIGPIPE, nullptr, &previous);
        const auto restore = qScopeGuard([&] { ::sigaction(SIGPIPE, &previous, nullptr); });
        std::signal(SIGPIPE, disposition == 0 ? SIG_IGN : disposition == 1 ? SIG_DFL : [](int) { ++handled; });

        auto bridge = startFakeCore();
        QVERIFY(waitReady(*bridge));
        Recorder recorder(bridge.get());
        QVERIFY(recorder.call(QStringLiteral("deaf")).value.toBool());
        const Recorder::Reply refused = recorder.call(QStringLiteral("echo"));
        QCOMPARE(refused.error, QStringLiteral("Error writing to process"));
        QVERIFY(recorder.waitForEvent(QStringLiteral("core_error"), 1));
        QCOMPARE(recorder.events.last().payload.toString(), QStringLiteral("Error writing to process"));
        QCOMPARE(handled, 0);
    }

    void shutdown_data()
    {
        QTest::addColumn<QByteArray>("onEof");
        QTest::addColumn<int>("minMs");
        QTest::addColumn<int>("maxMs");
        QTest::newRow("exits when its input closes") << QByteArray("exit") << 0 << 1000;
        QTest::newRow("terminated") << QByteArray("linger") << 1450 << 1950;
        QTest::newRow("killed") << QByteArray("stubborn") << 1950 << 2500;
    }

    void shutdown()
    {
        QFETCH(QByteArray, onEof);
        QFETCH(int, minMs);
        QFETCH(int, maxMs);
        auto bridge = startFakeCore({{"VYN_FAKE_CORE_ON_EOF", onEof}});
        QVERIFY(waitReady(*bridge));
        Recorder recorder(bridge.get());

        QElapsedTimer clock;
        clock.start();
        QVERIFY(QMetaObject::invokeMethod(bridge.get(), "onAboutToQuit", Qt::DirectConnection));
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(elapsed >= minMs && elapsed <= maxMs, qPrintable(QString::number(elapsed)));
        // A core that ends during the waits is reported then; a killed one a moment later.
        const bool endedInWait = !recorder.events.isEmpty()
            && recorder.events.last().payload.toString() == QLatin1String("Rust core stopped");
        QCOMPARE(endedInWait, onEof != "stubborn");
        QVERIFY(QTest::qWaitFor(
            [&] {
                return !recorder.events.isEmpty()
                    && recorder.events.last().payload.toString() == QLatin1String("Rust core stopped");
            },
            TestTime::scaled(5000)));
        QVERIFY(!bridge->isReady());
    }
};

QTEST_GUILESS_MAIN(BridgeTest)
#include "tst_bridge.moc"
