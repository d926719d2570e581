// tools/bench assistant-migrate: a migration plan of an instance with 500 mods
// over a catalogue of 700 projects, with the scripted provider answering at
// once, so the figure is the core's own planning time. Printed, not asserted.

#include "corerun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = qEnvironmentVariableIsSet("ROUNDS") ? qEnvironmentVariableIntValue("ROUNDS") : 5;
    QTemporaryDir home;
    const auto path = [&](const QString &relative) { return home.filePath(relative); };
    QJsonArray projects;
    QJsonArray picks;
    for (int i = 0; i < 700; ++i) {
        const QString id = u"p%1"_s.arg(i);
        // The first 350 have a version for the target; the next 150 are held only on the old one.
        const QString game = i < 350 || i >= 500 ? u"1.21.1"_s : u"1.20.1"_s;
        const QByteArray bytes = id.toUtf8() + " bytes";
        const QString sha1 = CoreRuns::writeBlob(home.path(), bytes);
        projects.append(QJsonObject{
            {u"project_id"_s, id},
            {u"slug"_s, id},
            {u"title"_s, u"Project "_s + id},
            {u"author"_s, u"a%1"_s.arg(i % 7)},
            {u"project_type"_s, u"mod"_s},
            {u"versions"_s,
             QJsonArray{QJsonObject{
                 {u"id"_s, id + u"-v"_s},
                 {u"name"_s, id + u" 1"_s},
                 {u"game_versions"_s, QJsonArray{game}},
                 {u"loaders"_s, QJsonArray{u"fabric"_s}},
                 {u"files"_s,
                  QJsonArray{QJsonObject{{u"filename"_s, id + u".jar"_s}, {u"sha1"_s, sha1}, {u"size"_s, bytes.size()}}}}}}}});
        if (i < 500) {
            // The instance holds the old files of the first 500.
            const QByteArray held = i < 350 ? bytes : id.toUtf8() + " old";
            CoreRuns::writeFile(path(u"instances/big/game/mods/"_s + id + u".jar"_s), held);
        }
        if (i >= 350 && i < 500)
            picks.append(QJsonObject{{u"ref"_s, id + u".jar"_s}, {u"slug"_s, u"p%1"_s.arg(i + 150)}});
    }
    CoreRuns::writeFile(path(u"core/catalog/modrinth.json"_s), QJsonObject{{u"projects"_s, projects}});
    CoreRuns::writeFile(path(u"instances/big/instance.json"_s),
                        QJsonObject{{u"name"_s, u"Big"_s}, {u"gameVersion"_s, u"1.20.1"_s}, {u"loader"_s, u"fabric"_s}});
    const QString answer = QString::fromUtf8(QJsonDocument(QJsonObject{{u"alternatives"_s, picks}}).toJson(QJsonDocument::Compact));
    CoreRuns::writeFile(path(u"core/ai/scripts/bench.json"_s),
                        QJsonObject{{u"replies"_s, QJsonArray{QJsonObject{{u"action"_s, u"migrate"_s}, {u"text"_s, answer}}}}});
    CoreRuns::writeFile(path(u"scenario.json"_s), QJsonObject{{u"aiScript"_s, u"bench"_s}});
    CoreRuns::writeFile(path(u"core/web-session.json"_s), QJsonObject{{u"account"_s, QJsonObject{{u"id"_s, u"bench"_s}}}});

    CoreRuns::CoreRun run = CoreRuns::startCore(
        home.path(), {{"VYN_LAUNCHER_TEST", "1"}, {"VYN_LAUNCHER_CORE_SCENARIO", path(u"scenario.json"_s).toUtf8()}});
    std::printf("%-6s %10s %8s %8s %8s\n", "round", "plan ms", "exact", "altern.", "missing");
    for (int round = 1; round <= rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        const auto reply = run.call(u"launcher_ai"_s,
                                    {{u"action"_s, u"migrate"_s},
                                     {u"args"_s,
                                      QJsonObject{{u"id"_s, u"big"_s},
                                                  {u"gameVersion"_s, u"1.21.1"_s},
                                                  {u"loader"_s, u"auto"_s},
                                                  {u"accountId"_s, u"bench"_s},
                                                  {u"requestId"_s, u"bench"_s}}}});
        const qint64 ms = clock.elapsed();
        QHash<QString, int> counts;
        for (const QVariant &file : reply.value.toMap().value(u"files"_s).toList())
            counts[file.toMap().value(u"status"_s).toString()] += 1;
        if (!reply.error.isEmpty())
            std::printf("error: %s\n", qPrintable(reply.error));
        std::printf("%-6d %10lld %8d %8d %8d\n", round, ms, counts.value(u"exact"_s), counts.value(u"alternative"_s),
                    counts.value(u"missing"_s));
    }
    return 0;
}
