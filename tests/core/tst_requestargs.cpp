#include "args.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// A handler's arguments read in place from the request line read as the
// QJsonObject the line holds would, and outlive the line when kept.
class RequestArgsTest : public QObject
{
    Q_OBJECT

    // A member read without a QJsonValue in between reads as the QJsonValue would.
    static void readsAsTheValue(const ArgValue &value, const QJsonValue &expected)
    {
        QCOMPARE(value.toJsonValue(), expected);
        QCOMPARE(value.type(), expected.type());
        QCOMPARE(value.isUndefined(), expected.isUndefined());
        QCOMPARE(value.isNull(), expected.isNull());
        QCOMPARE(value.isBool(), expected.isBool());
        QCOMPARE(value.isDouble(), expected.isDouble());
        QCOMPARE(value.isString(), expected.isString());
        QCOMPARE(value.isArray(), expected.isArray());
        QCOMPARE(value.isObject(), expected.isObject());
        QCOMPARE(value.toString(), expected.toString());
        QCOMPARE(value.toString(QStringLiteral("none")), expected.toString(QStringLiteral("none")));
        QCOMPARE(value.toBool(true), expected.toBool(true));
        QCOMPARE(value.toBool(false), expected.toBool(false));
        QCOMPARE(value.toInt(-3), expected.toInt(-3));
        QCOMPARE(value.toInteger(-3), expected.toInteger(-3));
        QCOMPARE(value.toDouble(-3), expected.toDouble(-3));
        QCOMPARE(value.toObject(), expected.toObject());
        QCOMPARE(value.toArray(), expected.toArray());
        QCOMPARE(value.toVariant(), expected.toVariant());
    }

private Q_SLOTS:
    void readsAsTheObject_data()
    {
        QTest::addColumn<QByteArray>("text");
        const auto row = [](const char *name, const QByteArray &text) { QTest::newRow(name) << text; };
        row("empty", "{}");
        row("spaces", "{ \"mode\" : \"library\" ,\t\"n\":1 }");
        row("every kind",
            "{\"s\":\"x\",\"esc\":\"a\\\"\\u00e9\\n\",\"i1\":1,\"whole\":2.0,\"e\":1e3,\"neg\":-0,\"huge\":3e9,\"i\":-12,\"big\":"
            "9223372036854775808,\"r\":0.5,\"t\":true,\"f\":false,\"z\":null,"
            "\"a\":[1,{\"b\":2}],\"o\":{\"p\":[]}}");
        row("repeated key", "{\"a\":1,\"b\":2,\"a\":\"last\"}");
        row("escaped keys", "{\"\\u0069d\":7,\"id\\\"\":1,\"q\\\\\":2}");
        row("keys past ASCII", "{\"\xc3\xa9t\xc3\xa9\":1,\"\xe4\xb8\xad\":\"\\u00e9\",\"\":\"empty key\"}");
    }

    void readsAsTheObject()
    {
        QFETCH(QByteArray, text);
        const QJsonObject expected = QJsonDocument::fromJson(text).object();
        // The bytes as a request line holds them: nothing after the object is read.
        const QByteArray line = text + ",\"tail\":1}";
        const Args args = Args::borrow(QByteArrayView(line).first(text.size()));

        QCOMPARE(args.size(), expected.size());
        QCOMPARE(args.isEmpty(), expected.isEmpty());
        QCOMPARE(args.toObject(), expected);
        QCOMPARE(QJsonObject(args), expected);
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            QVERIFY2(args.contains(it.key()), qPrintable(it.key()));
            QCOMPARE(args.value(it.key()), it.value());
            QCOMPARE(args[QStringView(it.key())], it.value());
            if (it.value().isObject())
                QCOMPARE(args.object(it.key()).toObject(), it.value().toObject());
            else
                QVERIFY(args.object(it.key()).isEmpty());
        }
        for (const char *missing : {"missing", "tail", "\\u0069d", "ID"}) {
            QVERIFY(!args.contains(QLatin1StringView(missing)));
            QCOMPARE(args.value(QLatin1StringView(missing)), QJsonValue(QJsonValue::Undefined));
            readsAsTheValue(args.value(QLatin1StringView(missing)), QJsonValue(QJsonValue::Undefined));
        }
        for (auto it = expected.begin(); it != expected.end(); ++it)
            readsAsTheValue(args.value(it.key()), it.value());

        // Made from the object instead, as tests and scripted requests do: the same.
        const Args made(expected);
        QCOMPARE(made.size(), expected.size());
        QCOMPARE(made.toObject(), expected);
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            QCOMPARE(made.value(it.key()), it.value());
            readsAsTheValue(made.value(it.key()), it.value());
            QCOMPARE(made.object(it.key()).toObject(), it.value().toObject());
        }
    }

    // What is not an object has no members.
    void notAnObject()
    {
        for (const QByteArray &text : {QByteArray(), QByteArray("[1]"), QByteArray("\"a\""), QByteArray("7"), QByteArray("null")}) {
            const Args args = Args::borrow(text);
            QVERIFY(args.isEmpty());
            QCOMPARE(args.toObject(), QJsonObject());
            QVERIFY(!args.contains(QLatin1StringView("a")));
        }
    }

    // Work kept for later holds a copy: the line's buffer is reused once the
    // request is answered, and the copy reads as it did.
    void copiesOutliveTheLine()
    {
        QByteArray line = R"({"id":3,"args":{"pack":{"packId":"p1","n":[1,2]},"name":"caf\u00e9"}})";
        const qsizetype at = line.indexOf("{\"pack\"");
        const QByteArrayView argsText = QByteArrayView(line).sliced(at, line.size() - at - 1);
        const Args borrowed = Args::borrow(argsText);
        const Args inner = borrowed.object(QLatin1StringView("pack"));

        Args kept = borrowed;
        const Args keptInner = inner;
        Args assigned;
        assigned = borrowed;
        const Args innerOfKept = kept.object(QLatin1StringView("pack"));
        line.fill('#');

        for (const Args *args : {&kept, &assigned}) {
            QCOMPARE(args->value(QLatin1StringView("name")), QJsonValue(QStringLiteral("caf\u00e9")));
            QCOMPARE(args->object(QLatin1StringView("pack")).value(QLatin1StringView("packId")), QJsonValue(QStringLiteral("p1")));
            QCOMPARE(args->size(), 2);
        }
        for (const Args *args : {&keptInner, &innerOfKept}) {
            QCOMPARE(args->value(QLatin1StringView("packId")), QJsonValue(QStringLiteral("p1")));
            QCOMPARE(args->value(QLatin1StringView("n")), QJsonValue(QJsonArray{1, 2}));
        }
        // A copy of a copy shares its bytes and still reads them after the first is gone.
        Args second = kept;
        kept = Args();
        QCOMPARE(second.value(QLatin1StringView("name")), QJsonValue(QStringLiteral("caf\u00e9")));
        const Args moved = std::move(second);
        QCOMPARE(moved.object(QLatin1StringView("pack")).toObject().value(QLatin1StringView("n")), QJsonValue(QJsonArray{1, 2}));
    }
};

QTEST_GUILESS_MAIN(RequestArgsTest)
#include "tst_requestargs.moc"
