#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The dedicated server processes of local servers, by server id: started
// with an argument vector (no shell), their console kept in memory and in
// logs/latest.log, stopped through their console.
namespace ServerProcess {
struct Launch
{
    QString program;
    QStringList arguments;
    QString folder;
    bool testMode = false;
};
// False with the reason when the program could not be started.
bool start(const QString &serverId, const Launch &launch, QString *error);
bool running(const QString &serverId);
// {running, ready, stopping}; {running: false} for a server without a process.
QJsonObject status(const QString &serverId);
// The last 256 KiB of the server's output: of its process in this run, else of
// its log file.
QString console(const QString &serverId, const QString &folder);
// Writes "stop" to the server's console; false when it does not run.
bool stop(const QString &serverId);
// Kills the process and waits for it briefly.
void kill(const QString &serverId);
// At the core's exit: "stop" to every server, up to budgetMs for them to end,
// then kill what is left.
void shutdownAll(int budgetMs);
} // namespace ServerProcess
