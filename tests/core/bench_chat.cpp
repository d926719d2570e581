// tools/bench chat (the core's half): a send into a conversation of 100,000
// messages (MESSAGES) with a confirmed friend, answer times over the real
// bridge, against a send into an empty conversation with another friend.
// Figures are printed, not asserted.

#include "corerun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = qEnvironmentVariableIsSet("ROUNDS") ? qEnvironmentVariableIntValue("ROUNDS") : 5;
    const int count = qEnvironmentVariableIsSet("MESSAGES") ? qEnvironmentVariableIntValue("MESSAGES") : 100000;
    QTemporaryDir home;
    const QJsonArray people{
        QJsonObject{{QStringLiteral("id"), QStringLiteral("p-ana")},
                    {QStringLiteral("name"), QStringLiteral("Ana")},
                    {QStringLiteral("devices"),
                     QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("d1")},
                                            {QStringLiteral("label"), QStringLiteral("Laptop")}}}}},
        QJsonObject{{QStringLiteral("id"), QStringLiteral("p-bo")}, {QStringLiteral("name"), QStringLiteral("Bo")}},
        QJsonObject{{QStringLiteral("id"), QStringLiteral("me")}, {QStringLiteral("name"), QStringLiteral("Me")}}};
    CoreRuns::writeFile(home.filePath(QStringLiteral("core/social/directory.json")),
                        QJsonObject{{QStringLiteral("people"), people}});
    CoreRuns::writeFile(home.filePath(QStringLiteral("core/social/me.json")),
                        QJsonObject{{QStringLiteral("friends"), QJsonArray{QStringLiteral("p-ana"), QStringLiteral("p-bo")}}});
    CoreRuns::writeFile(home.filePath(QStringLiteral("core/web-session.json")),
                        QJsonObject{{QStringLiteral("account"), QJsonObject{{QStringLiteral("id"), QStringLiteral("me")}}}});
    QJsonArray stored;
    for (int seq = 1; seq <= count; ++seq)
        stored.append(
            QJsonObject{{QStringLiteral("id"), QStringLiteral("m%1").arg(seq)},
                        {QStringLiteral("seq"), seq},
                        {QStringLiteral("at"), 1700000000 + seq},
                        {QStringLiteral("body"), QStringLiteral("An older message, number %1, of an ordinary length").arg(seq)},
                        {QStringLiteral("own"), seq % 2 == 0},
                        {QStringLiteral("delivered"), true},
                        {QStringLiteral("sealed"), true}});
    CoreRuns::writeFile(home.filePath(QStringLiteral("core/chat/me/p-ana.json")),
                        QJsonObject{{QStringLiteral("messages"), stored}, {QStringLiteral("nextSeq"), count + 1}});
    CoreRuns::CoreRun run = CoreRuns::startCore(home.path(), {{"VYN_LAUNCHER_TEST", "1"}});
    const auto chat = [&run](const QString &action, const QJsonObject &args) {
        return run.call(QStringLiteral("chat"), {{QStringLiteral("action"), action}, {QStringLiteral("args"), args}});
    };
    const QVariantMap history = chat(QStringLiteral("history"), {{QStringLiteral("peer"), QStringLiteral("p-ana")}}).value.toMap();
    const QVariantMap laptop = history.value(QStringLiteral("trust")).toMap().value(QStringLiteral("devices")).toList().value(0).toMap();
    chat(QStringLiteral("approve"),
         {{QStringLiteral("peer"), QStringLiteral("p-ana")},
          {QStringLiteral("device"), QStringLiteral("d1")},
          {QStringLiteral("key"), laptop.value(QStringLiteral("pendingKey")).toString()}});
    std::printf("%-6s %12s %12s %s\n", "round", qPrintable(QStringLiteral("%1 ms").arg(count)), "empty ms", "error");
    for (int round = 1; round <= rounds; ++round) {
        // Two sends a round, under the rate of five in ten seconds.
        if (round > 1 && round % 2 == 1)
            QTest::qWait(10100);
        double spent[2] = {};
        QString error;
        for (int i = 0; i < 2; ++i) {
            QElapsedTimer clock;
            clock.start();
            const BridgeRecorder::Reply reply = chat(
                QStringLiteral("send"),
                {{QStringLiteral("peer"), i == 0 ? QStringLiteral("p-ana") : QStringLiteral("p-bo")},
                 {QStringLiteral("body"), QStringLiteral("round %1").arg(round)}});
            spent[i] = clock.nsecsElapsed() / 1e6;
            error += reply.error;
        }
        std::printf("%-6d %12.2f %12.2f %s\n", round, spent[0], spent[1], qPrintable(error));
    }
    return 0;
}
