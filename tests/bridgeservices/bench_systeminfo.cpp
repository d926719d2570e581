// How long one system snapshot takes with the core running, as the advanced
// settings take it on the GUI thread. Figures are printed, not asserted.
//   tools/bench systeminfo   (ROUNDS=n snapshots, 500 by default)

#include "bridgeservices.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QProcess core;
    core.start(QStringLiteral(VYN_CORE_PATH), {});
    if (!core.waitForStarted() || !core.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the core did not start\n");
        return 1;
    }
    const int rounds = std::max(1, qEnvironmentVariableIntValue("ROUNDS") > 0 ? qEnvironmentVariableIntValue("ROUNDS") : 500);
    std::vector<double> times;
    times.reserve(rounds);
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QVariantMap info = BridgeServices::systemInfo(core.processId());
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (info.isEmpty())
            return 1;
    }
    core.closeWriteChannel();
    core.waitForFinished(3000);
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) { return times[std::min<size_t>(times.size() - 1, size_t(share * times.size()))]; };
    std::printf("systemInfo  rounds %d  p50 %.3f ms  p95 %.3f ms  max %.3f ms\n", rounds, at(0.5), at(0.95), times.back());
    return 0;
}
