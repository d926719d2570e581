#include "jsonline.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <algorithm>
#include <limits>

// The bridge's reader of core lines agrees with QJsonDocument on what a line
// holds and on what is not JSON.
class JsonLineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void agreesWithQJsonDocument_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("valid");
        const auto row = [](const char *name, const QByteArray &line, bool valid) { QTest::newRow(name) << line << valid; };
        row("empty object", "{}", true);
        row("spaces", " \t{ \"a\" : 1 , \"b\":[ ] }\r", true);
        row("nested", "{\"id\":3,\"result\":{\"rows\":[{\"a\":[1,2.5,-0,1e3,true,false,null]},[]],\"x\":{}}}", true);
        row("numbers", "{\"a\":0,\"b\":-12,\"c\":9007199254740993,\"d\":92233720368547758070,\"e\":0.1,\"f\":-1.5E-7,\"g\":2e+2}",
            true);
        row("integer edges",
            "{\"a\":999999999999999999,\"b\":-999999999999999999,\"c\":1000000000000000000,"
            "\"d\":9223372036854775807,\"e\":-9223372036854775808,\"f\":9223372036854775808,\"g\":-0}",
            true);
        row("texts", "{\"a\":\"plain\",\"b\":\"q\\\"b\\\\s\\/n\\n\\r\\t\\b\\f\",\"c\":\"\\u00e9\\u4e2d\\ud83d\\ude00\",\"d\":\"é中😀\",\"\":\"empty key\"}",
            true);
        row("repeated key", "{\"a\":1,\"a\":2}", true);
        row("array on top", "[1]", false);
        row("text on top", "\"a\"", false);
        row("nothing", "", false);
        row("garbage after", "{} x", false);
        row("two objects", "{}{}", false);
        row("unclosed", "{\"a\":1", false);
        row("trailing comma", "{\"a\":1,}", false);
        row("array trailing comma", "{\"a\":[1,]}", false);
        row("bare key", "{a:1}", false);
        row("leading zero", "{\"a\":01}", false);
        row("plus sign", "{\"a\":+1}", false);
        row("bad word", "{\"a\":tru}", false);
        row("short unicode escape", "{\"a\":\"\\u12\"}", false);
        row("unclosed text", "{\"a\":\"abc}", false);
        row("invalid UTF-8", "{\"a\":\"\xff\"}", false);
        row("overlong UTF-8", "{\"a\":\"\xc0\xaf\"}", false);
        row("infinite number", "{\"a\":1e999}", false);
    }

    void agreesWithQJsonDocument()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, valid);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        QCOMPARE(error.error == QJsonParseError::NoError && document.isObject(), valid);

        QVariantMap object{{QStringLiteral("untouched"), 1}};
        QCOMPARE(JsonLine::parseObject(line, &object), valid);
        if (valid)
            QCOMPARE(object, document.object().toVariantMap());
        else
            QCOMPARE(object, (QVariantMap{{QStringLiteral("untouched"), 1}}));

        // Member by member, the same line reads the same.
        JsonLine::Members members{{"untouched", "1", false}};
        QCOMPARE(JsonLine::readMembers(line, &members), valid);
        if (!valid) {
            QCOMPARE(members.size(), 1);
            return;
        }
        QVariantMap read;
        QJsonObject readJson;
        for (const JsonLine::Member &member : members) {
            const QString key = JsonLine::toVariant('"' + member.key.toByteArray() + '"').toString();
            QVERIFY(member.is(QLatin1StringView(key.toLatin1())));
            read.insert(key, JsonLine::toVariant(member.value));
            readJson.insert(key, JsonLine::toJsonValue(member.value));
        }
        QCOMPARE(read, object);
        QCOMPARE(readJson, document.object());
    }

    // Keys are matched as read, escapes and all; values are handed on as written.
    void members()
    {
        JsonLine::Members members;
        QVERIFY(JsonLine::readMembers(" {\"\\u0069d\" : 7 , \"id\\\"\":1, \"args\":{ \"a\" : [1, {}] },\"e\":{ },\"l\":[ ]}",
                                      &members));
        QCOMPARE(members.size(), 5);
        QVERIFY(members[0].is(QLatin1StringView("id")));
        QVERIFY(!members[1].is(QLatin1StringView("id")));
        QVERIFY(members[1].is(QLatin1StringView("id\"")));
        QCOMPARE(members[2].value, QByteArrayView("{ \"a\" : [1, {}] }"));
        QCOMPARE(JsonLine::toJsonValue(members[2].value),
                 QJsonValue(QJsonObject{{QStringLiteral("a"), QJsonArray{1, QJsonObject()}}}));
        QCOMPARE(JsonLine::toJsonValue(members[3].value), QJsonValue(QJsonObject()));
        QCOMPARE(JsonLine::toJsonValue(members[4].value), QJsonValue(QJsonArray()));
        QCOMPARE(JsonLine::toJsonValue({}), QJsonValue(QJsonValue::Undefined));
        // Text only from a text, as QJsonValue::toString gives it.
        QCOMPARE(JsonLine::toText("\"a\\u00e9\""), QStringLiteral("a\u00e9"));
        QCOMPARE(JsonLine::toText(members[0].value), QString());
        QCOMPARE(JsonLine::toText({}), QString());
        // A line checked whole: a fault after the members wanted still refuses it.
        QVERIFY(!JsonLine::readMembers("{\"id\":1,\"x\":\"\\ud83d\"}", &members));
        QVERIFY(!JsonLine::readMembers("{\"id\":1,\"x\":[[1]}", &members));
    }

    // Texts are read in blocks: a byte past ASCII, a broken one or an escape at
    // any place of a long text reads as QJsonDocument reads it.
    void longTextsAgree()
    {
        const QList<QByteArray> pieces{"\xc3\xa9", "\xff", "\\n", "\xe4\xb8\xad\\u00e9"};
        for (const int length : {15, 16, 17, 63, 64, 65, 80, 130, 200}) {
            for (const QByteArray &piece : pieces) {
                for (int at = 0; at <= length; at += (at < 20 || length - at < 20) ? 1 : 7) {
                    QByteArray text(length, 'a');
                    text.insert(at, piece);
                    const QByteArray line = "{\"t\":\"" + text + "\",\"n\":1}";
                    QJsonParseError error;
                    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
                    QVariantMap object;
                    const bool valid = JsonLine::parseObject(line, &object);
                    QVERIFY2(valid == (error.error == QJsonParseError::NoError), line.constData());
                    if (valid)
                        QVERIFY2(object == document.object().toVariantMap(), line.constData());
                    JsonLine::Members members;
                    QVERIFY2(JsonLine::readMembers(line, &members) == valid, line.constData());
                }
            }
        }
    }

    // A text that starts plain for thousands of bytes is widened as it is
    // checked: whatever ends its plain start, wherever, and whatever follows
    // the text on its line, it reads as QJsonDocument reads it.
    void veryLongTextsAgree()
    {
        const QList<QByteArray> pieces{"\"", "\xc3\xa9", "\xff", "\\n", "\\u00e9", "\x01", "\x7f"};
        const QList<QByteArray> afters{"\"}", "\",\"n\":[1,\"x\"]}", "\",\"n\":\"" + QByteArray(9000, 'b') + "\"}"};
        // Every byte differs from its neighbours: a block out of place shows.
        const auto plain = [](qsizetype length) {
            static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/= ";
            QByteArray text(length, Qt::Uninitialized);
            for (qsizetype i = 0; i < length; ++i)
                text[i] = letters[i % (sizeof letters - 1)];
            return text;
        };
        // A raw control character QJsonDocument takes; JSON does not.
        const auto agrees = [](const QByteArray &line) {
            QVariantMap ignored;
            if (line.contains('\x01'))
                return !JsonLine::parseObject(line, &ignored);
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(line, &error);
            QVariantMap object;
            const bool valid = JsonLine::parseObject(line, &object);
            if (valid != (error.error == QJsonParseError::NoError))
                return false;
            return !valid || object == document.object().toVariantMap();
        };
        for (const qsizetype length : {4095, 4096, 4097, 4159, 4160, 4161, 5000, 70001}) {
            for (const QByteArray &after : afters) {
                QVERIFY2(agrees("{\"t\":\"" + plain(length) + after), qPrintable(QString::number(length)));
                for (const QByteArray &piece : pieces) {
                    for (const qsizetype at : {qsizetype(0), qsizetype(4032), qsizetype(4095), qsizetype(4096), qsizetype(4097),
                                               length - 17, length - 1, length}) {
                        QByteArray text = plain(length);
                        text.insert(std::clamp<qsizetype>(at, 0, length), piece);
                        QVERIFY2(agrees("{\"t\":\"" + text + after),
                                 qPrintable(QStringLiteral("%1 %2 %3").arg(length).arg(at).arg(QString::fromLatin1(piece.toHex()))));
                    }
                }
            }
        }
        // Longer than the room taken at first: the rest goes on as before.
        const QByteArray longest = plain(4 * 1024 * 1024 + 4099);
        QVERIFY(agrees("{\"t\":\"" + longest + "\"}"));
        QVERIFY(agrees("{\"t\":\"" + longest + "\\n\xc3\xa9" + plain(100) + "\",\"n\":2}"));
        // The text keeps no more room than it needs.
        QVariantMap object;
        QVERIFY(JsonLine::parseObject("{\"t\":\"" + plain(5000) + "\",\"pad\":\"" + plain(1 << 20) + "\"}", &object));
        const QString text = object.value(QStringLiteral("t")).toString();
        QCOMPARE(text, QString::fromLatin1(plain(5000)));
        QVERIFY(text.capacity() < 8000);
    }

    // Where QJsonDocument is lenient or keeps what cannot be text, JSON's rule holds.
    void refusesWhatJsonForbids_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("lone high surrogate") << QByteArray("{\"a\":\"\\ud83d\"}");
        QTest::newRow("lone low surrogate") << QByteArray("{\"a\":\"\\ude00x\"}");
        QTest::newRow("bare dot") << QByteArray("{\"a\":1.}");
        QTest::newRow("unknown escape") << QByteArray("{\"a\":\"\\x\"}");
        QTest::newRow("raw control character") << QByteArray("{\"a\":\"\x01\"}");
        QTest::newRow("too deep") << QByteArray(QByteArray("{\"a\":") + QByteArray(JsonLine::MaxDepth, '[')
                                                + QByteArray(JsonLine::MaxDepth, ']') + '}');
    }

    void refusesWhatJsonForbids()
    {
        QFETCH(QByteArray, line);
        QVariantMap object;
        QVERIFY(!JsonLine::parseObject(line, &object));
    }

    // Written as QJsonDocument writes it, byte for byte.
    void writesAsQJsonDocument_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::newRow("empty") << QJsonObject();
        QTest::newRow("scalars") << QJsonObject{{QStringLiteral("t"), true},
                                                {QStringLiteral("f"), false},
                                                {QStringLiteral("n"), QJsonValue::Null},
                                                {QStringLiteral("i"), -42},
                                                {QStringLiteral("big"), qint64(9007199254740993)},
                                                {QStringLiteral("d"), 0.1},
                                                {QStringLiteral("e"), 1e300},
                                                {QStringLiteral("w"), 2.0}};
        QTest::newRow("texts") << QJsonObject{{QStringLiteral("q\"k"), QStringLiteral("a\"b\\c/d\n\r\t\b\f\x01\x1f end")},
                                              {QStringLiteral("u"), QStringLiteral("é中😀 and a long run of plain text")},
                                              {QString(), QString()}};
        QTest::newRow("nested") << QJsonObject{
            {QStringLiteral("rows"),
             QJsonArray{QJsonObject{{QStringLiteral("a"), QJsonArray{1, QJsonArray{}, QJsonObject{}}}}, QStringLiteral("x")}}};
        QTest::newRow("short and long plain texts") << QJsonObject{{QStringLiteral("a"), QString(64, u'x')},
                                                                   {QStringLiteral("b"), QString(65, u'y')},
                                                                   {QStringLiteral("c"), QString(63, u'z') + u'\u00e9'},
                                                                   {QStringLiteral("d"), QString(63, u'z') + u'\x7f'}};
        QTest::newRow("long texts, nested and plain")
            << QJsonObject{{QStringLiteral("pad"), QString(1 << 20, u'p')},
                           {QStringLiteral("rows"), QJsonArray{QString(70000, u'r') + u'\n', QString(70000, u'\u00e9'), 1.5, -7}}};
        QTest::newRow("numbers at the edges") << QJsonObject{{QStringLiteral("z"), -0.0},
                                                             {QStringLiteral("tiny"), 1e-7},
                                                             {QStringLiteral("max"), std::numeric_limits<qint64>::max()},
                                                             {QStringLiteral("min"), std::numeric_limits<qint64>::min()},
                                                             {QStringLiteral("2^63"), 9223372036854775808.0},
                                                             {QStringLiteral("half"), -2.5}};
        QTest::newRow("keys of every kind") << QJsonObject{
            {QString(16, u'k'), 1},        {QString(17, u'k'), 2},        {QString(15, u'k') + u'\u00e9', 3},
            {QString(16, u'k') + u'"', 4}, {QStringLiteral("\u00fc"), 5}, {QString(100, u'l'), 6}};
        QTest::newRow("escape at every place")
            << QJsonObject{{QStringLiteral("s"), QStringLiteral("0123456789abcdef\"").repeated(5) + QStringLiteral("\\")}};
    }

    void writesAsQJsonDocument()
    {
        QFETCH(QJsonObject, object);
        QByteArray written;
        JsonLine::appendValue(written, object);
        QCOMPARE(written, QJsonDocument(object).toJson(QJsonDocument::Compact));
        // After what an array holds, in room it has or not: what was there stays.
        for (const qsizetype room : {0, 7, 4096}) {
            QByteArray line("{\"a\":");
            line.reserve(room);
            {
                JsonLine::Writer writer(line);
                writer.value(object);
                writer.raw(',');
                writer.object(object);
                writer.raw("}\n");
            }
            QCOMPARE(line, "{\"a\":" + written + ',' + written + "}\n");
        }
        QVariantMap back;
        QVERIFY(JsonLine::parseObject(written, &back));
        QCOMPARE(back, object.toVariantMap());
    }

    // A member given as text already written goes in its place, as it is.
    void writesAMemberGivenAsText_data() { writesAsQJsonDocument_data(); }

    void writesAMemberGivenAsText()
    {
        QFETCH(QJsonObject, object);
        for (auto it = object.begin(); it != object.end(); ++it) {
            QJsonObject expected = object;
            expected.insert(it.key(), QJsonArray{7, QStringLiteral("given")});
            QByteArray written;
            JsonLine::appendObject(written, object, QLatin1StringView(it.key().toLatin1()), "[7,\"given\"]");
            QCOMPARE(written, QJsonDocument(expected).toJson(QJsonDocument::Compact));
        }
        QByteArray written;
        JsonLine::appendObject(written, object, QLatin1StringView("not a key"), "[7]");
        QCOMPARE(written, QJsonDocument(object).toJson(QJsonDocument::Compact));
    }

    // The members of one member's object are found in the pass that checks the line.
    void innerMembers_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("valid");
        const auto row = [](const char *name, const QByteArray &line, bool valid) { QTest::newRow(name) << line << valid; };
        row("plain", R"({"id":1,"command":"x","args":{"mode":"library","n":[1,{"a":2}],"o":{}}})", true);
        row("spaces and escapes", " {\"id\" : 1 , \"\\u0061rgs\" : { \"k\\\"\" : \"v\" , \"e\":{ } } } ", true);
        row("empty", R"({"args":{}})", true);
        row("absent", R"({"id":1,"command":"x"})", true);
        row("not an object", R"({"args":[{"a":1}],"x":{"b":2}})", true);
        row("repeated, the last an object", R"({"args":{"a":1},"args":{"b":2}})", true);
        row("repeated, the last an array", R"({"args":{"a":1},"args":[2]})", true);
        row("repeated key inside", R"({"args":{"a":1,"a":2}})", true);
        row("fault inside", R"({"id":1,"args":{"a":"\ud83d"}})", false);
        row("fault after", R"({"args":{"a":1},"x":tru})", false);
        row("too deep inside",
            QByteArray(R"({"args":{"a":)") + QByteArray(JsonLine::MaxDepth - 1, '[') + QByteArray(JsonLine::MaxDepth - 1, ']')
                + "}}",
            false);
        row("deep but not too deep",
            QByteArray(R"({"args":{"a":)") + QByteArray(JsonLine::MaxDepth - 2, '[') + QByteArray(JsonLine::MaxDepth - 2, ']')
                + "}}",
            true);
    }

    void innerMembers()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, valid);
        JsonLine::Members plain, members, inner{{"untouched", "1", false}};
        QCOMPARE(JsonLine::readMembers(line, &plain), valid);
        QCOMPARE(JsonLine::readMembers(line, &members, QLatin1StringView("args"), &inner), valid);
        if (!valid) {
            QCOMPARE(inner.size(), 1);
            return;
        }
        QCOMPARE(members.size(), plain.size());
        for (qsizetype i = 0; i < members.size(); ++i) {
            QCOMPARE(members[i].key, plain[i].key);
            QCOMPARE(members[i].value, plain[i].value);
        }
        QJsonObject read;
        for (const JsonLine::Member &member : inner)
            read.insert(JsonLine::toText('"' + member.key.toByteArray() + '"'), JsonLine::toJsonValue(member.value));
        QCOMPARE(read, QJsonDocument::fromJson(line).object().value(QLatin1String("args")).toObject());
    }

    // What the bridge takes from a core line agrees with QJsonDocument, and a
    // line is refused whole where parseObject refuses it.
    void coreLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("valid");
        const auto row = [](const char *name, const QByteArray &line, bool valid) { QTest::newRow(name) << line << valid; };
        row("reply", R"({"id":12,"result":{"a":[1,"x",null,{}]}})", true);
        row("null result", R"({"id":1,"result":null})", true);
        row("error", "{\"error\":\"it \\\"failed\\\"\",\"id\":3}", true);
        row("error not a text", R"({"error":{"a":1},"id":3})", true);
        row("event", R"({"event":"progress","payload":{"stage":"x","n":[1.5,-2]}})", true);
        row("event alone", R"({"event":"__ready"})", true);
        row("escaped keys", "{\"\\u0069d\":4,\"r\\u0065sult\":[2],\"\\u0065rror\":\"e\",\"p\\u0061yload\":7}", true);
        row("escaped other keys", "{\"i\\u0064x\":4,\"\\\"id\":5}", true);
        row("keys of the same length", R"({"ix":1,"errer":2,"resulT":3,"paylod":4,"evenT":5,"payloads":6})", true);
        row("repeated", R"({"id":1,"result":1,"error":"a","id":2,"result":[2],"error":"b"})", true);
        row("members inside are not the line's", R"({"x":{"id":9,"result":1},"id":5,"y":[{"event":"e"}]})", true);
        row("spaces", " {\t\"id\" : 7 , \"result\" : \"v\" }\r", true);
        row("empty", "{}", true);
        row("fault after the reply", R"({"id":1,"result":2,"x":tru})", false);
        row("fault in the result", R"({"id":1,"result":"\ud83d"})", false);
        row("fault in a key", "{\"id\":1,\"\\x\":2}", false);
        row("text after", R"({"id":1} 2)", false);
        row("not an object", R"([{"id":1}])", false);
        row("too deep",
            QByteArray(R"({"result":)") + QByteArray(JsonLine::MaxDepth, '[') + QByteArray(JsonLine::MaxDepth, ']') + '}', false);
    }

    void coreLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, valid);
        JsonLine::CoreLine read;
        read.result = QStringLiteral("untouched");
        QVariantMap object;
        QCOMPARE(JsonLine::parseObject(line, &object), valid);
        QCOMPARE(JsonLine::readCoreLine(line, &read), valid);
        if (!valid) {
            QCOMPARE(read.result, QVariant(QStringLiteral("untouched")));
            return;
        }
        const QJsonObject document = QJsonDocument::fromJson(line).object();
        const auto asWritten = [](QByteArrayView view) {
            return view.isNull() ? QJsonValue(QJsonValue::Undefined) : JsonLine::toJsonValue(view);
        };
        QCOMPARE(asWritten(read.id), document.value(QLatin1String("id")));
        QCOMPARE(asWritten(read.error), document.value(QLatin1String("error")));
        QCOMPARE(asWritten(read.event), document.value(QLatin1String("event")));
        QCOMPARE(read.result, object.value(QStringLiteral("result")));
        QCOMPARE(read.payload, object.value(QStringLiteral("payload")));
        QCOMPARE(read.result,
                 document.contains(QLatin1String("result")) ? document.value(QLatin1String("result")).toVariant() : QVariant());
    }

    // What the core takes from a request line agrees with QJsonDocument, and
    // a line is refused whole where parseObject refuses it.
    void requestLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("valid");
        const auto row = [](const char *name, const QByteArray &line, bool valid) { QTest::newRow(name) << line << valid; };
        row("request", R"({"args":{"mode":"library","n":[1,{"a":2}],"o":{}},"command":"presence_view","id":12})", true);
        row("no arguments", "{\"command\":\"x\",\"id\":\"a\\\"b\"}", true);
        row("arguments not an object", R"({"args":[{"a":1}],"command":"x","id":1})", true);
        row("arguments null", R"({"args":null,"id":1})", true);
        row("escaped keys", "{\"\\u0069d\":4,\"comm\\u0061nd\":\"c\",\"\\u0061rgs\":{\"k\\\"\":\"v\"}}", true);
        row("escaped other keys", "{\"i\\u0064x\":4,\"\\\"id\":5,\"args\\\\\":{\"a\":1}}", true);
        row("keys of the same length", R"({"ix":1,"argz":{"a":1},"commanD":"c","ids":2})", true);
        row("repeated", R"({"id":1,"command":"a","args":{"a":1},"id":2,"command":"b","args":{"b":2}})", true);
        row("repeated, the last not an object", R"({"args":{"a":1},"args":[2],"id":1})", true);
        row("members inside are not the line's", R"({"x":{"id":9,"command":"y"},"id":5,"args":{"args":{"id":3}}})", true);
        row("spaces", " {\t\"id\" : 7 , \"args\" : { \"a\" : 1 , \"e\":{ } } }\r", true);
        row("empty", "{}", true);
        row("fault in the arguments", R"({"id":1,"args":{"a":"\ud83d"}})", false);
        row("fault after the arguments", R"({"args":{"a":1},"x":tru,"id":1})", false);
        row("fault in a key", "{\"id\":1,\"\\x\":2}", false);
        row("text after", R"({"id":1} 2)", false);
        row("not an object", R"([{"id":1}])", false);
        row("too deep in the arguments",
            QByteArray(R"({"args":{"a":)") + QByteArray(JsonLine::MaxDepth - 1, '[') + QByteArray(JsonLine::MaxDepth - 1, ']')
                + "}}",
            false);
        row("deep but not too deep",
            QByteArray(R"({"args":{"a":)") + QByteArray(JsonLine::MaxDepth - 2, '[') + QByteArray(JsonLine::MaxDepth - 2, ']')
                + "}}",
            true);
    }

    void requestLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, valid);
        JsonLine::RequestLine read;
        read.command = "untouched";
        QVariantMap object;
        QCOMPARE(JsonLine::parseObject(line, &object), valid);
        QCOMPARE(JsonLine::readRequestLine(line, &read), valid);
        if (!valid) {
            QCOMPARE(read.command, QByteArrayView("untouched"));
            return;
        }
        const QJsonObject document = QJsonDocument::fromJson(line).object();
        const auto asWritten = [](QByteArrayView view) {
            return view.isNull() ? QJsonValue(QJsonValue::Undefined) : JsonLine::toJsonValue(view);
        };
        QCOMPARE(asWritten(read.id), document.value(QLatin1String("id")));
        QCOMPARE(asWritten(read.command), document.value(QLatin1String("command")));
        QCOMPARE(asWritten(read.args), document.value(QLatin1String("args")));
        QJsonObject members;
        for (const JsonLine::Member &member : std::as_const(read.argsMembers))
            members.insert(JsonLine::toText('"' + member.key.toByteArray() + '"'), JsonLine::toJsonValue(member.value));
        QCOMPARE(members, document.value(QLatin1String("args")).toObject());
    }

    // Long plain texts are read in blocks: every length and every unit lands
    // where QJsonDocument puts it.
    void longPlainTextsRead()
    {
        for (const int length : {255, 256, 257, 287, 288, 289, 300, 1000, 70001}) {
            QByteArray text;
            for (int i = 0; i < length; ++i) {
                const char c = char(' ' + (i * 7) % 95);
                text.append(c == '"' || c == '\\' ? 'x' : c);
            }
            const QByteArray line = "{\"t\":\"" + text + "\"}";
            QVariantMap object;
            QVERIFY(JsonLine::parseObject(line, &object));
            QCOMPARE(object.value(QStringLiteral("t")).toString(), QString::fromLatin1(text));
            QCOMPARE(JsonLine::toText("\"" + text + "\""), QString::fromLatin1(text));
        }
    }

    // Long texts are written in blocks: a unit to escape or past ASCII at any
    // place of one is written as QJsonDocument writes it.
    void longTextsWriteAsQJsonDocument()
    {
        const QList<QString> pieces{QStringLiteral("\""),     QStringLiteral("\\"),     QStringLiteral("\x01"),
                                    QStringLiteral("\n"),     QStringLiteral("\x7f"),   QStringLiteral("\u00e9"),
                                    QStringLiteral("\u00ff"), QStringLiteral("\u0100"), QStringLiteral("\u7fff"),
                                    QStringLiteral("\u8000"), QStringLiteral("\uffee"), QStringLiteral("😀")};
        for (const int length : {65, 80, 95, 96, 97, 130, 200}) {
            for (const QString &piece : pieces) {
                for (int at = 0; at <= length; at += (at < 40 || length - at < 40) ? 1 : 5) {
                    // Every unit differs from its neighbours: a block out of order shows.
                    QString text;
                    for (int i = 0; i < length; ++i)
                        text.append(QChar(u'a' + i % 26));
                    text.insert(at, piece);
                    const QJsonObject object{{QStringLiteral("t"), text}};
                    QByteArray written;
                    JsonLine::appendValue(written, object);
                    QVERIFY2(written == QJsonDocument(object).toJson(QJsonDocument::Compact), qPrintable(text));
                }
            }
        }
    }

    void valueTypes()
    {
        QVariantMap object;
        QVERIFY(JsonLine::parseObject("{\"i\":7,\"d\":7.5,\"n\":null,\"b\":true,\"s\":\"x\",\"l\":[1],\"m\":{}}", &object));
        QCOMPARE(object.value(QStringLiteral("i")).typeId(), QMetaType::LongLong);
        QCOMPARE(object.value(QStringLiteral("d")).typeId(), QMetaType::Double);
        QCOMPARE(object.value(QStringLiteral("n")).typeId(), QMetaType::Nullptr);
        QCOMPARE(object.value(QStringLiteral("b")).typeId(), QMetaType::Bool);
        QCOMPARE(object.value(QStringLiteral("s")).typeId(), QMetaType::QString);
        QCOMPARE(object.value(QStringLiteral("l")).typeId(), QMetaType::QVariantList);
        QCOMPARE(object.value(QStringLiteral("m")).typeId(), QMetaType::QVariantMap);
    }
};

QTEST_GUILESS_MAIN(JsonLineTest)
#include "tst_jsonline.moc"
