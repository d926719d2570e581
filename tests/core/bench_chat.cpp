// tools/bench chat (the core's half): a send into a conversation of 5,000
// messages with a confirmed friend, answer times over the real bridge.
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
    QTemporaryDir home;
    const QJsonArray people{
        QJsonObject{{QStringLiteral("id"), QStringLiteral("p-ana")}, {QStringLiteral("name"), QStringLiteral("Ana")},
                    {QStringLiteral("devices"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("d1")}, {QStringLiteral("label"), QStringLiteral("Laptop")}}}}},
        QJsonObject{{QStringLiteral("id"), QStringLiteral("me")}, {QStringLiteral("name"), QStringLiteral("Me")}}};
    CoreRuns::writeFile(home.filePath(QStringLiteral("core/social/directory.json")), QJsonObject{{QStringLiteral("people"), people}});
    CoreRuns::writeFile(home.filePath(QStringLiteral("core/social/me.json")), QJsonObject{{QStringLiteral("friends"), QJsonArray{QStringLiteral("p-ana")}}});
    CoreRuns::writeFile(home.filePath(QStringLiteral("core/web-session.json")),
                        QJsonObject{{QStringLiteral("account"), QJsonObject{{QStringLiteral("id"), QStringLiteral("me")}}}});
    QJsonArray stored;
    for (int seq = 1; seq <= 5000; ++seq)
        stored.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("m%1").arg(seq)}, {QStringLiteral("seq"), seq}, {QStringLiteral("at"), 1700000000 + seq},
                                  {QStringLiteral("body"), QStringLiteral("An older message, number %1, of an ordinary length").arg(seq)},
                                  {QStringLiteral("own"), seq % 2 == 0}, {QStringLiteral("delivered"), true}, {QStringLiteral("sealed"), true}});
    CoreRuns::writeFile(home.filePath(QStringLiteral("core/chat/me/p-ana.json")), QJsonObject{{QStringLiteral("messages"), stored}, {QStringLiteral("nextSeq"), 5001}});
    CoreRuns::CoreRun run = CoreRuns::startCore(home.path(), {{"VYN_LAUNCHER_TEST", "1"}});
    const auto chat = [&run](const QString &action, const QJsonObject &args) {
        return run.call(QStringLiteral("chat"), {{QStringLiteral("action"), action}, {QStringLiteral("args"), args}});
    };
    const QVariantMap history = chat(QStringLiteral("history"), {{QStringLiteral("peer"), QStringLiteral("p-ana")}}).value.toMap();
    const QVariantMap laptop = history.value(QStringLiteral("trust")).toMap().value(QStringLiteral("devices")).toList().value(0).toMap();
    chat(QStringLiteral("approve"), {{QStringLiteral("peer"), QStringLiteral("p-ana")}, {QStringLiteral("device"), QStringLiteral("d1")},
                                     {QStringLiteral("key"), laptop.value(QStringLiteral("pendingKey")).toString()}});
    std::printf("%-6s %10s %s\n", "round", "send ms", "error");
    for (int round = 1; round <= rounds; ++round) {
        // Under the send rate: one send every 2.1 s would be slow, so pause past the window every fifth.
        if (round % 5 == 0)
            QTest::qWait(10100);
        QElapsedTimer clock;
        clock.start();
        const BridgeRecorder::Reply reply = chat(QStringLiteral("send"), {{QStringLiteral("peer"), QStringLiteral("p-ana")},
                                                                         {QStringLiteral("body"), QStringLiteral("round %1").arg(round)}});
        std::printf("%-6d %10.2f %s\n", round, clock.nsecsElapsed() / 1e6, qPrintable(reply.error));
    }
    return 0;
}
