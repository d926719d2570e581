// tools/bench storage: the core's disk-use walk over a home of 200,000 files
// in 5,000 folders, and how soon a "context" sent during the walk is answered.
// Figures are printed, not asserted.

#include "corerun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = qEnvironmentVariableIsSet("ROUNDS") ? qEnvironmentVariableIntValue("ROUNDS") : 3;
    QTemporaryDir home;
    const QByteArray root = QFile::encodeName(home.filePath(QStringLiteral("instances")));
    for (int folder = 0; folder < 5000; ++folder) {
        const QByteArray dir = root + '/' + QByteArray::number(folder / 50) + '/' + QByteArray::number(folder);
        QDir().mkpath(QFile::decodeName(dir));
        for (int file = 0; file < 40; ++file) {
            const int fd = ::open((dir + '/' + QByteArray::number(file)).constData(), O_CREAT | O_WRONLY, 0644);
            if (fd >= 0) {
                ::ftruncate(fd, file * 100);
                ::close(fd);
            }
        }
    }
    CoreRuns::CoreRun run = CoreRuns::startCore(home.path());
    std::printf("%-6s %10s %10s %10s %s\n", "round", "walk ms", "context ms", "files", "incomplete");
    for (int round = 1; round <= rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        const int walk = run.bridge->invoke(QStringLiteral("launcher_storage"), {});
        QTest::qWait(100);
        QElapsedTimer contextClock;
        contextClock.start();
        const int context = run.bridge->invoke(QStringLiteral("context"), {});
        run.recorder->waitForReply(context);
        const qint64 contextMs = contextClock.elapsed();
        run.recorder->waitForReply(walk, 20000);
        const qint64 walkMs = clock.elapsed();
        const QVariantMap report = run.recorder->reply(walk).value.toMap();
        std::printf("%-6d %10lld %10lld %10lld %s\n", round, walkMs, contextMs, report.value(QStringLiteral("files")).toLongLong(),
                    report.value(QStringLiteral("incomplete")).toBool() ? "yes" : "no");
    }
    return 0;
}
