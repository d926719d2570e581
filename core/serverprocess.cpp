#include "serverprocess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QProcess>

#include <csignal>
#include <memory>
#include <sys/prctl.h>

namespace {

constexpr qsizetype consoleLimit = 256 * 1024;

struct Server
{
    QPointer<QProcess> process;
    QByteArray console;
    QByteArray partial; // output after the last newline
    bool ready = false;
    bool stopping = false;
    std::unique_ptr<QFile> log;
};

QHash<QString, std::shared_ptr<Server>> &servers()
{
    static QHash<QString, std::shared_ptr<Server>> all;
    return all;
}

// Keeps the tail, cut at a line start so no character is split.
void trim(QByteArray &text)
{
    if (text.size() <= consoleLimit)
        return;
    qsizetype from = text.size() - consoleLimit;
    const qsizetype newline = text.indexOf('\n', from);
    from = newline < 0 ? from : newline + 1;
    text.remove(0, from);
}

void take(Server &server, const QByteArray &bytes)
{
    if (server.log) {
        server.log->write(bytes);
        server.log->flush();
    }
    server.console += bytes;
    trim(server.console);
    server.partial += bytes;
    qsizetype newline;
    while ((newline = server.partial.indexOf('\n')) >= 0) {
        const QByteArray line = server.partial.left(newline);
        server.partial.remove(0, newline + 1);
        if (line.contains("]: Done ("))
            server.ready = true;
    }
    if (server.partial.size() > consoleLimit)
        server.partial.clear();
}

std::shared_ptr<Server> live(const QString &serverId)
{
    const auto found = servers().constFind(serverId);
    if (found == servers().constEnd() || !(*found)->process || (*found)->process->state() == QProcess::NotRunning)
        return {};
    return *found;
}

} // namespace

bool ServerProcess::start(const QString &serverId, const Launch &launch, QString *error)
{
    if (running(serverId)) {
        *error = QStringLiteral("The server already runs");
        return false;
    }
    auto server = std::make_shared<Server>();
    QDir().mkpath(launch.folder + QStringLiteral("/logs"));
    server->log = std::make_unique<QFile>(launch.folder + QStringLiteral("/logs/latest.log"));
    if (!server->log->open(QIODevice::WriteOnly | QIODevice::Truncate))
        server->log.reset();
    auto *process = new QProcess(qApp);
    process->setProgram(launch.program);
    process->setArguments(launch.arguments);
    process->setWorkingDirectory(launch.folder);
    process->setProcessChannelMode(QProcess::MergedChannels);
    if (launch.testMode)
        process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    server->process = process;
    Server *raw = server.get();
    QObject::connect(process, &QProcess::readyReadStandardOutput, process,
                     [raw, process] { take(*raw, process->readAllStandardOutput()); });
    QObject::connect(process, &QProcess::finished, process, [raw, process] {
        take(*raw, process->readAllStandardOutput());
        if (!raw->partial.isEmpty())
            take(*raw, QByteArrayLiteral("\n"));
        raw->ready = false;
        raw->stopping = false;
        if (raw->log)
            raw->log->close();
        process->deleteLater();
    });
    servers().insert(serverId, server);
    process->start();
    if (!process->waitForStarted(5000)) {
        *error = QStringLiteral("The server program could not be started: %1").arg(process->errorString());
        process->deleteLater();
        return false;
    }
    return true;
}

bool ServerProcess::running(const QString &serverId)
{
    return live(serverId) != nullptr;
}

QJsonObject ServerProcess::status(const QString &serverId)
{
    const auto server = live(serverId);
    if (!server)
        return {{QStringLiteral("running"), false}, {QStringLiteral("ready"), false}, {QStringLiteral("stopping"), false}};
    return {{QStringLiteral("running"), true},
            {QStringLiteral("ready"), server->ready},
            {QStringLiteral("stopping"), server->stopping}};
}

QString ServerProcess::console(const QString &serverId, const QString &folder)
{
    const auto found = servers().constFind(serverId);
    if (found != servers().constEnd())
        return QString::fromUtf8((*found)->console);
    QFile log(folder + QStringLiteral("/logs/latest.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    if (log.size() > consoleLimit)
        log.seek(log.size() - consoleLimit);
    QByteArray text = log.readAll();
    trim(text);
    return QString::fromUtf8(text);
}

bool ServerProcess::stop(const QString &serverId)
{
    const auto server = live(serverId);
    if (!server)
        return false;
    server->process->write("stop\n");
    server->stopping = true;
    return true;
}

void ServerProcess::kill(const QString &serverId)
{
    const auto server = live(serverId);
    if (!server)
        return;
    server->process->kill();
    server->process->waitForFinished(1000);
}

void ServerProcess::shutdownAll(int budgetMs)
{
    QList<QPointer<QProcess>> processes;
    for (const auto &server : std::as_const(servers())) {
        if (server->process && server->process->state() != QProcess::NotRunning) {
            server->process->write("stop\n");
            server->process->waitForBytesWritten(100);
            processes.append(server->process);
        }
    }
    const QDeadlineTimer deadline(budgetMs);
    for (const QPointer<QProcess> &process : std::as_const(processes)) {
        if (process && process->state() != QProcess::NotRunning)
            process->waitForFinished(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    for (const QPointer<QProcess> &process : std::as_const(processes)) {
        if (process && process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(200);
        }
    }
}
