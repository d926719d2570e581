#include "results.h"

#include <QProcess>
#include <QTest>

#include <cmath>

using namespace BenchResults;

class BenchTest : public QObject
{
    Q_OBJECT

private:
    static QString program(const char *name) { return QStringLiteral(VYN_BENCH_DIR "/") + QLatin1String(name); }

    // One run of the instrument; its output, or empty when it failed.
    static QByteArray bench(const QString &command, const QStringList &variables)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &variable : variables)
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program("vyn-bench"), {command});
        if (!process.waitForFinished(240000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return {};
        return process.readAllStandardOutput();
    }

    // Every key of the last line holds a positive number.
    static void verifyLastLine(const QByteArray &output, const QString &tag, const QStringList &keys)
    {
        const QString lastLine = QString::fromUtf8(output.trimmed()).section(u'\n', -1);
        QVERIFY2(lastLine.startsWith(QStringLiteral("bench ") + tag + u' '), qPrintable(lastLine));
        const std::optional<Fields> fields = lastFields(output, QStringLiteral("bench ") + tag);
        QVERIFY(fields);
        QCOMPARE(QStringList(fields->keys()), keys);
        for (const QString &key : keys) {
            const std::optional<double> value = number(*fields, key);
            QVERIFY2(value && *value > 0, qPrintable(key + u'=' + fields->value(key)));
        }
    }

private Q_SLOTS:
    void parsing()
    {
        const QByteArray output = "noise\nresult ops=10 ns=2000 note=x\nresult ops=20 ns=5e3\ntrailing words\n";
        const std::optional<Fields> last = lastFields(output, QStringLiteral("result"));
        QVERIFY(last);
        QCOMPARE(number(*last, QStringLiteral("ops")), 20.0);
        QCOMPARE(number(*last, QStringLiteral("ns")), 5000.0);
        QVERIFY(!number(*last, QStringLiteral("note")));
        QVERIFY(!lastFields(output, QStringLiteral("bench")));
        QCOMPARE(lastFields("bench start a=1 b=x\n", QStringLiteral("bench start"))->value(QStringLiteral("b")),
                 QStringLiteral("x"));
        QVERIFY(!lastFields("result ops=1 broken\n", QStringLiteral("result")));
        QVERIFY(!number(Fields{{QStringLiteral("x"), QStringLiteral("nan")}}, QStringLiteral("x")));

        const Spread odd = spread({3, 1, 2});
        QCOMPARE(odd.min, 1.0);
        QCOMPARE(odd.median, 2.0);
        QCOMPARE(odd.max, 3.0);
        QCOMPARE(spread({4, 1, 2, 3}).median, 2.5);
        QCOMPARE(spread({}).median, 0.0);
        // A round that failed on either side counts for neither.
        const double failed = std::nan("");
        QCOMPARE(ratios({2, failed, 9}, {1, 5, 3, 7}), (QList<double>{2, 3}));
        QCOMPARE(figure(0.24712), QStringLiteral("0.247"));
        QCOMPARE(figure(28.44), QStringLiteral("28.4"));
        QCOMPARE(figure(6513.2), QStringLiteral("6513"));
        QCOMPARE(figure(failed), QStringLiteral("-"));
        QCOMPARE(table({{QString(), QStringLiteral("a")}, {QStringLiteral("long"), QStringLiteral("b")}}),
                 QStringLiteral("      a\nlong  b\n"));
    }

    // The anchor's two ends: lines of the sizes asked for, every one answered.
    void rawEchoPair()
    {
        QProcess echo;
        echo.start(program("rawecho"), {QStringLiteral("echo"), QStringLiteral("40")});
        QVERIFY(echo.waitForStarted());
        echo.write("{\"a\":1}\n{\"b\"");
        echo.write(":2}\n");
        echo.closeWriteChannel();
        QVERIFY(echo.waitForFinished(5000));
        const QList<QByteArray> lines = echo.readAllStandardOutput().split('\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0).size() + 1, 40);
        QCOMPARE(lines.at(0), lines.at(1));
        QVERIFY(lines.at(0).startsWith("{\"id\":1,\"result\":\""));

        for (const QString &inFlight : {QStringLiteral("1"), QStringLiteral("8")}) {
            QProcess client;
            client.start(program("rawecho"),
                         {QStringLiteral("client"), QStringLiteral("50"), inFlight, QStringLiteral("100000"), QStringLiteral("30")});
            QVERIFY(client.waitForFinished(20000));
            QCOMPARE(client.exitCode(), 0);
            const std::optional<Fields> result = lastFields(client.readAllStandardOutput(), QStringLiteral("result"));
            QVERIFY(result);
            QCOMPARE(number(*result, QStringLiteral("ops")), 50.0);
            QVERIFY(number(*result, QStringLiteral("ns")).value_or(0) > 0);
            QCOMPARE(number(*result, QStringLiteral("request_bytes")), 100000.0);
            QCOMPARE(number(*result, QStringLiteral("reply_bytes")), 30.0);
        }
    }

    void bridgeRun()
    {
        const QByteArray output = bench(QStringLiteral("bridge"),
                                        {QStringLiteral("ROUNDS=2"), QStringLiteral("VYN_BENCH_SCALE=0.02")});
        QVERIFY(!output.isEmpty());
        verifyLastLine(output, QStringLiteral("bridge"),
                       {QStringLiteral("inflight_pinned_ratio"), QStringLiteral("mib_reply_unpinned_ratio"),
                        QStringLiteral("mib_request_unpinned_ratio"), QStringLiteral("small_pinned_ratio")});
    }

    void startRun()
    {
        const QByteArray output = bench(QStringLiteral("start"),
                                        {QStringLiteral("ROUNDS=2"), QStringLiteral("VYN_BENCH_IDLE_MS=500")});
        QVERIFY(!output.isEmpty());
        verifyLastLine(output, QStringLiteral("start"),
                       {QStringLiteral("anchor_rss_mib"), QStringLiteral("cold_first_frame_ratio"),
                        QStringLiteral("first_frame_ratio"), QStringLiteral("rss_mib"), QStringLiteral("settled_ratio")});
        QVERIFY(output.contains("first frame, ms"));
    }
};

QTEST_GUILESS_MAIN(BenchTest)
#include "tst_bench.moc"
