// tools/bench: the launcher's figures against anchors built in the tree.
//
//   vyn-bench start    first frame, settled state and idle memory of a start,
//                      against an empty Qt Quick window (bench/emptywindow)
//   vyn-bench bridge   round trips through the Bridge and the stand-in core,
//                      against a raw JSON-line echo pair (bench/rawecho)
//
// Each prints a table and then one line "bench <name> key=value ...". Program
// and anchor alternate within a run, ROUNDS (default 7) rounds each; ratios are
// taken round by round. The figures are read, not asserted: a shared machine
// is noisy, and the pinned bridge figures are the stable ones.
//
// VYN_BENCH_IDLE_MS (default 5000) is when after the start memory is read;
// VYN_BENCH_SCALE (default 1) scales the bridge's operation counts;
// VYN_BENCH_INSTRUCTIONS=1 (tools/bench's default) also counts the bridge's
// instructions per round trip of each side under valgrind.

#include "results.h"
#include "x11close.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>
#include <sched.h>
#include <unistd.h>

using namespace BenchResults;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

void say(const QString &text)
{
    std::fputs(qPrintable(text), stdout);
    std::fflush(stdout);
}

void warn(const QString &text)
{
    std::fprintf(stderr, "bench: %s\n", qPrintable(text));
}

QString binDir()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
}

int envNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

qint64 bootClockNs()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// ---------------------------------------------------------------- processes

struct ProcStat
{
    qint64 parent = -1;
    qint64 startNs = -1; // on the boot-time clock
    QByteArray name;
};

std::optional<ProcStat> procStat(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    const qsizetype open = text.indexOf('('), close = text.lastIndexOf(')');
    if (open < 0 || close < open)
        return std::nullopt;
    // After the name: state, ppid, ... starttime is the 20th field from state.
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    if (fields.size() < 20)
        return std::nullopt;
    ProcStat stat;
    stat.name = text.mid(open + 1, close - open - 1);
    stat.parent = fields.at(1).toLongLong();
    stat.startNs = qint64(double(fields.at(19).toLongLong()) * 1e9 / double(sysconf(_SC_CLK_TCK)));
    return stat;
}

// The process and all its descendants, found through their parents.
QList<qint64> processTree(qint64 root)
{
    QHash<qint64, QList<qint64>> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok)
            continue;
        if (const std::optional<ProcStat> stat = procStat(pid))
            children[stat->parent].append(pid);
    }
    QList<qint64> tree{root};
    for (qsizetype i = 0; i < tree.size(); ++i)
        tree += children.value(tree.at(i));
    return tree;
}

double rssMib(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toDouble() / 1024.0;
    }
    return 0;
}

// Ends a started program as a user would (its window closed), else by force;
// its descendants (the core) go with it or are stopped after it.
void stop(QProcess &process, const QList<std::pair<qint64, QByteArray>> &descendants)
{
    if (process.state() != QProcess::NotRunning) {
        if (!closeWindowsOf(process.processId(), 1000) || !process.waitForFinished(5000)) {
            process.terminate();
            if (!process.waitForFinished(3000)) {
                process.kill();
                process.waitForFinished(3000);
            }
        }
    }
    QDeadlineTimer deadline(3000);
    for (const auto &[pid, name] : descendants) {
        for (;;) {
            const std::optional<ProcStat> stat = procStat(pid);
            if (!stat || stat->name != name)
                break;
            if (deadline.hasExpired()) {
                ::kill(pid_t(pid), SIGKILL);
                break;
            }
            QThread::msleep(20);
        }
    }
}

// ---------------------------------------------------------------- start

struct StartFigures
{
    double firstFrameMs = NaN;
    double settledMs = NaN;
    double rssMib = NaN;
};

QProcessEnvironment freshEnvironment(const QString &run, const QString &cache)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A user's start: no test switches, nothing of an earlier home.
    for (const QString &key : environment.keys()) {
        if (key.startsWith(QLatin1String("VYN_")) || key.startsWith(QLatin1String("QT_")) || key.startsWith(QLatin1String("QML")))
            environment.remove(key);
    }
    const QStringList folders{QStringLiteral("home"), QStringLiteral("config"), QStringLiteral("data"), QStringLiteral("state"),
                              QStringLiteral("runtime")};
    for (const QString &folder : folders)
        QDir().mkpath(run + u'/' + folder);
    QFile::setPermissions(run + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("HOME"), run + QStringLiteral("/home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), run + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), run + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), run + QStringLiteral("/state"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), run + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    environment.insert(QStringLiteral("VYN_BENCH_REPORT"), run + QStringLiteral("/report"));
    return environment;
}

StartFigures startOnce(const QString &program, const QString &run, const QString &cache, int idleMs)
{
    StartFigures figures;
    QProcess process;
    process.setProcessEnvironment(freshEnvironment(run, cache));
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setProgram(program);
    const qint64 spawned = bootClockNs();
    process.start();
    if (!process.waitForStarted(10000)) {
        warn(QStringLiteral("%1 did not start").arg(program));
        return figures;
    }
    // The kernel's start time counts dynamic loading; it is kept in clock
    // ticks, so the moment before the start bounds it from below.
    const std::optional<ProcStat> stat = procStat(process.processId());
    const qint64 started = std::max(spawned, stat ? stat->startNs : spawned);

    std::optional<Fields> first, settled;
    QDeadlineTimer deadline(60000);
    while (!settled && !deadline.hasExpired() && process.state() == QProcess::Running) {
        QThread::msleep(5);
        QFile report(run + QStringLiteral("/report"));
        if (!report.open(QIODevice::ReadOnly))
            continue;
        QHash<QByteArray, qint64> marks;
        for (const QByteArray &line : report.readAll().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 2)
                marks.insert(words.at(0), words.at(1).toLongLong());
        }
        if (marks.contains("first_frame"))
            figures.firstFrameMs = double(marks.value("first_frame") - started) / 1e6;
        if (marks.contains("settled")) {
            figures.settledMs = double(marks.value("settled") - started) / 1e6;
            settled = Fields{};
        }
    }
    if (!settled)
        warn(QStringLiteral("%1 never reported its settled frame").arg(QFileInfo(program).fileName()));

    QList<std::pair<qint64, QByteArray>> descendants;
    if (process.state() == QProcess::Running) {
        const qint64 wait = started + qint64(idleMs) * 1000000 - bootClockNs();
        if (wait > 0)
            QThread::usleep(quint64(wait / 1000));
        double rss = 0;
        for (const qint64 pid : processTree(process.processId())) {
            rss += rssMib(pid);
            if (pid != process.processId()) {
                if (const std::optional<ProcStat> child = procStat(pid))
                    descendants.append({pid, child->name});
            }
        }
        figures.rssMib = rss;
    }
    stop(process, descendants);
    return figures;
}

int benchStart(int rounds)
{
    const QString launcher = binDir() + QStringLiteral("/vyn-launcher");
    const QString anchor = binDir() + QStringLiteral("/bench/emptywindow");
    const int idleMs = envNumber("VYN_BENCH_IDLE_MS", 5000);
    QTemporaryDir base;
    if (!base.isValid())
        return 2;
    int runs = 0;
    const auto nextRun = [&] { return base.filePath(QStringLiteral("run-%1").arg(++runs)); };
    const QString warmCache = base.filePath(QStringLiteral("cache"));

    say(QStringLiteral(
            "bench start: %1 rounds on %2, %3 build; launcher (with its core) against %4; memory read %5 ms after the start\n")
            .arg(rounds)
            .arg(qEnvironmentVariable("DISPLAY"), QStringLiteral(VYN_BUILD_TYPE), QStringLiteral("bench/emptywindow"))
            .arg(idleMs));
    // The caches of the warm rounds are filled once, by runs not counted.
    startOnce(launcher, nextRun(), warmCache, 0);
    startOnce(anchor, nextRun(), warmCache, 0);

    struct Series
    {
        QList<double> firstFrame, settled, rss;
        void add(const StartFigures &f)
        {
            firstFrame.append(f.firstFrameMs);
            settled.append(f.settledMs);
            rss.append(f.rssMib);
        }
    };
    Series program, reference, coldProgram, coldReference;
    for (int round = 0; round < rounds; ++round) {
        // Who goes first changes every round, so that neither always meets
        // the caches and the machine the other left.
        const bool programFirst = round % 2 == 0;
        for (int step = 0; step < 2; ++step) {
            if ((step == 0) == programFirst)
                program.add(startOnce(launcher, nextRun(), warmCache, idleMs));
            else
                reference.add(startOnce(anchor, nextRun(), warmCache, idleMs));
        }
        for (int step = 0; step < 2; ++step) {
            const QString cache = nextRun() + QStringLiteral("-cache");
            if ((step == 0) == programFirst)
                coldProgram.add(startOnce(launcher, nextRun(), cache, idleMs));
            else
                coldReference.add(startOnce(anchor, nextRun(), cache, idleMs));
        }
        say(QStringLiteral("  round %1 of %2: first frame %3 / %4 ms\n")
                .arg(round + 1)
                .arg(rounds)
                .arg(figure(program.firstFrame.constLast()), figure(reference.firstFrame.constLast())));
    }

    const auto differences = [](const QList<double> &a, const QList<double> &b) {
        QList<double> result;
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
            if (std::isfinite(a.at(i)) && std::isfinite(b.at(i)))
                result.append(a.at(i) - b.at(i));
        }
        return result;
    };
    const auto finite = [](QList<double> values) {
        values.removeIf([](double v) { return !std::isfinite(v); });
        return values;
    };
    QList<QStringList> rows{{QString(), QStringLiteral("launcher min med max"), QStringLiteral("empty window min med max"),
                             QStringLiteral("ratio min med max")}};
    const auto row = [&](const QString &label, const QList<double> &a, const QList<double> &b, bool difference) {
        rows.append({label, spreadText(spread(finite(a))), spreadText(spread(finite(b))),
                     difference ? QStringLiteral("+") + spreadText(spread(differences(a, b))) + QStringLiteral(" MiB")
                                : spreadText(spread(ratios(a, b)))});
    };
    row(QStringLiteral("first frame, ms"), program.firstFrame, reference.firstFrame, false);
    row(QStringLiteral("settled, ms"), program.settled, reference.settled, false);
    row(QStringLiteral("idle memory (RSS), MiB"), program.rss, reference.rss, true);
    row(QStringLiteral("first frame, empty caches, ms"), coldProgram.firstFrame, coldReference.firstFrame, false);
    row(QStringLiteral("settled, empty caches, ms"), coldProgram.settled, coldReference.settled, false);
    row(QStringLiteral("idle memory, empty caches, MiB"), coldProgram.rss, coldReference.rss, true);
    say(table(rows));
    say(QStringLiteral(
            "bench start first_frame_ratio=%1 settled_ratio=%2 rss_mib=%3 anchor_rss_mib=%4 cold_first_frame_ratio=%5\n")
            .arg(figure(spread(ratios(program.firstFrame, reference.firstFrame)).median),
                 figure(spread(ratios(program.settled, reference.settled)).median), figure(spread(finite(program.rss)).median),
                 figure(spread(finite(reference.rss)).median),
                 figure(spread(ratios(coldProgram.firstFrame, coldReference.firstFrame)).median)));
    return 0;
}

// ---------------------------------------------------------------- bridge

struct Kind
{
    QString name; // bridgeclient's word for it
    QString label; // its row in the table
    long count; // operations per measurement
    long inFlight;
    bool rate; // a rate (higher is better), else a time per operation
};

// One measurement: "result ops=<n> ns=<t> ..." of a client, as a rate per
// second or milliseconds per operation.
double measure(const QStringList &command, const Kind &kind, int cpu, Fields *fields)
{
    QProcess process;
    process.setProgram(command.constFirst());
    process.setArguments(command.mid(1));
    process.setStandardErrorFile(QProcess::nullDevice());
    if (cpu >= 0) {
        // Both processes of the pair on one CPU: the child passes it on.
        process.setChildProcessModifier([cpu] {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(cpu, &set);
            sched_setaffinity(0, sizeof set, &set);
        });
    }
    process.start();
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        warn(QStringLiteral("%1 %2 failed").arg(QFileInfo(command.constFirst()).fileName(), kind.name));
        process.kill();
        process.waitForFinished(1000);
        return NaN;
    }
    const std::optional<Fields> result = lastFields(process.readAllStandardOutput(), QStringLiteral("result"));
    const std::optional<double> ops = result ? number(*result, QStringLiteral("ops")) : std::nullopt;
    const std::optional<double> ns = result ? number(*result, QStringLiteral("ns")) : std::nullopt;
    if (!ops || !ns || *ops <= 0 || *ns <= 0) {
        warn(QStringLiteral("%1 %2 printed no result").arg(QFileInfo(command.constFirst()).fileName(), kind.name));
        return NaN;
    }
    if (fields)
        *fields = *result;
    return kind.rate ? *ops / (*ns / 1e9) : *ns / *ops / 1e6;
}

// The last CPU this process may run on; the pinned pairs go there.
int pinnedCpu()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 0;
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu) {
        if (CPU_ISSET(cpu, &set))
            return cpu;
    }
    return 0;
}

// Instructions of one side of a pair per round trip, counted by valgrind
// (cachegrind, no cache simulation; hardware counters are often missing in a
// container). Two runs of different lengths: their difference leaves out the
// start and the end. The first side is the client, the second the process it
// started.
struct SideInstructions
{
    double client = NaN;
    double server = NaN;
};

// Total instructions of the client and of its child in one run under valgrind.
std::optional<std::pair<double, double>> countedRun(const QString &valgrind, const QStringList &command, int cpu)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return std::nullopt;
    QProcess process;
    process.setProgram(valgrind);
    process.setArguments(QStringList{QStringLiteral("--tool=cachegrind"), QStringLiteral("--cache-sim=no"),
                                     QStringLiteral("--trace-children=yes"), QStringLiteral("--quiet"),
                                     QStringLiteral("--cachegrind-out-file=%1/counts.%p").arg(dir.path())}
                         + command);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (cpu >= 0) {
        process.setChildProcessModifier([cpu] {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(cpu, &set);
            sched_setaffinity(0, sizeof set, &set);
        });
    }
    process.start();
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    // One file a process: the client's command line is the one run here.
    double client = NaN, server = NaN;
    const QString clientCommand = command.join(u' ');
    for (const QFileInfo &info : QDir(dir.path()).entryInfoList(QDir::Files)) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString cmd;
        double total = NaN;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.startsWith("cmd: "))
                cmd = QString::fromLocal8Bit(line.mid(5)).trimmed();
            else if (line.startsWith("summary: "))
                total = line.mid(9).trimmed().split(' ').constFirst().toDouble();
        }
        if (cmd == clientCommand)
            client = total;
        else
            server = total;
    }
    if (!std::isfinite(client) || !std::isfinite(server))
        return std::nullopt;
    return std::pair{client, server};
}

// A client's round trips for a count: the count and the tenth that warms up.
SideInstructions instructionsPerTrip(const QString &valgrind, const std::function<QStringList(long)> &command, long count, int cpu)
{
    const long longer = 3 * count;
    const auto shortRun = countedRun(valgrind, command(count), cpu);
    const auto longRun = countedRun(valgrind, command(longer), cpu);
    if (!shortRun || !longRun)
        return {};
    const double trips = double((longer + longer / 10) - (count + count / 10));
    return {(longRun->first - shortRun->first) / trips, (longRun->second - shortRun->second) / trips};
}

int benchBridge(int rounds)
{
    const QString client = binDir() + QStringLiteral("/bench/bridgeclient");
    const QString echo = binDir() + QStringLiteral("/bench/rawecho");
    bool scaleOk = false;
    double scale = qEnvironmentVariable("VYN_BENCH_SCALE").toDouble(&scaleOk);
    if (!scaleOk || scale <= 0)
        scale = 1;
    const auto scaled = [scale](long count) { return std::max(1L, long(std::lround(double(count) * scale))); };
    const QList<Kind> kinds{
        {QStringLiteral("small"), QStringLiteral("small round trips/s"), scaled(20000), 1, true},
        {QStringLiteral("inflight"), QStringLiteral("64 in flight, round trips/s"), scaled(40000), 64, true},
        {QStringLiteral("request"), QStringLiteral("1 MiB request, ms"), scaled(200), 1, false},
        {QStringLiteral("reply"), QStringLiteral("1 MiB reply, ms"), scaled(200), 1, false},
    };
    const int cpu = pinnedCpu();
    say(QStringLiteral(
            "bench bridge: %1 rounds, %2 build; Bridge + stand-in core against bench/rawecho; pinned: both processes on CPU %3\n")
            .arg(rounds)
            .arg(QStringLiteral(VYN_BUILD_TYPE))
            .arg(cpu));

    // Per kind and pinning: the program's and the anchor's figures by round.
    QHash<QString, QList<double>> program, reference;
    QHash<QString, Fields> sizes;
    for (int round = 0; round < rounds; ++round) {
        const bool programFirst = round % 2 == 0;
        for (const Kind &kind : kinds) {
            for (const bool pinned : {false, true}) {
                const QString key = kind.name + (pinned ? QStringLiteral("/pinned") : QString());
                for (int step = 0; step < 2; ++step) {
                    if ((step == 0) == programFirst) {
                        Fields fields;
                        program[key].append(
                            measure({client, kind.name, QString::number(kind.count)}, kind, pinned ? cpu : -1, &fields));
                        if (!sizes.contains(kind.name) && fields.contains(QStringLiteral("request_bytes")))
                            sizes.insert(kind.name, fields);
                    } else if (!sizes.contains(kind.name)) {
                        // The first round's program run tells the line sizes.
                        reference[key].append(NaN);
                    } else {
                        const Fields size = sizes.value(kind.name);
                        reference[key].append(
                            measure({echo, QStringLiteral("client"), QString::number(kind.count), QString::number(kind.inFlight),
                                     size.value(QStringLiteral("request_bytes")), size.value(QStringLiteral("reply_bytes"))},
                                    kind, pinned ? cpu : -1, nullptr));
                    }
                }
            }
        }
        say(QStringLiteral("  round %1 of %2: small pinned %3 / %4 round trips/s\n")
                .arg(round + 1)
                .arg(rounds)
                .arg(figure(program.value(QStringLiteral("small/pinned")).constLast()),
                     figure(reference.value(QStringLiteral("small/pinned")).constLast())));
    }

    const auto finite = [](QList<double> values) {
        values.removeIf([](double v) { return !std::isfinite(v); });
        return values;
    };
    QList<QStringList> rows{{QString(), QStringLiteral("bridge min med max"), QStringLiteral("raw echo min med max"),
                             QStringLiteral("ratio min med max")}};
    for (const Kind &kind : kinds) {
        for (const bool pinned : {false, true}) {
            const QString key = kind.name + (pinned ? QStringLiteral("/pinned") : QString());
            rows.append({kind.label + (pinned ? QStringLiteral(", pinned") : QStringLiteral(", unpinned")),
                         spreadText(spread(finite(program.value(key)))), spreadText(spread(finite(reference.value(key)))),
                         spreadText(spread(ratios(program.value(key), reference.value(key))))});
        }
    }
    say(table(rows));
    say(QStringLiteral("(rates: bridge/raw, higher is better; times: bridge/raw, lower is better; lines: %1)\n").arg([&] {
        QStringList parts;
        for (const Kind &kind : kinds)
            parts << QStringLiteral("%1 %2+%3 B")
                         .arg(kind.name, sizes.value(kind.name).value(QStringLiteral("request_bytes")),
                              sizes.value(kind.name).value(QStringLiteral("reply_bytes")));
        return parts.join(QStringLiteral(", "));
    }()));
    // Where the time goes: instructions per round trip of each side, pinned as above.
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (qEnvironmentVariableIntValue("VYN_BENCH_INSTRUCTIONS") == 0) {
        say(QStringLiteral("(instructions per trip: not counted without VYN_BENCH_INSTRUCTIONS=1)\n"));
    } else if (valgrind.isEmpty()) {
        say(QStringLiteral("(instructions per trip: not counted, no valgrind)\n"));
    } else {
        QList<QStringList> counted{{QString(), QStringLiteral("bridge"), QStringLiteral("core"), QStringLiteral("raw client"),
                                    QStringLiteral("raw echo"), QStringLiteral("bridge+core / raw")}};
        QStringList fields;
        for (const Kind &kind : kinds) {
            const Fields size = sizes.value(kind.name);
            // Few trips are enough for a count; the long lines' kinds take fewer.
            const long count = std::max(2L, kind.rate ? scaled(500) : scaled(10));
            const SideInstructions bridgeSide = instructionsPerTrip(
                valgrind, [&](long n) { return QStringList{client, kind.name, QString::number(n)}; }, count, cpu);
            const SideInstructions rawSide = instructionsPerTrip(
                valgrind,
                [&](long n) {
                    return QStringList{echo,
                                       QStringLiteral("client"),
                                       QString::number(n),
                                       QString::number(kind.inFlight),
                                       size.value(QStringLiteral("request_bytes"), QStringLiteral("100")),
                                       size.value(QStringLiteral("reply_bytes"), QStringLiteral("100"))};
                },
                count, cpu);
            const auto thousands = [](double value) { return std::isfinite(value) ? figure(value / 1000) : QStringLiteral("-"); };
            counted.append({kind.label.section(u',', 0, 0), thousands(bridgeSide.client), thousands(bridgeSide.server),
                            thousands(rawSide.client), thousands(rawSide.server),
                            figure((bridgeSide.client + bridgeSide.server) / (rawSide.client + rawSide.server))});
            fields << QStringLiteral("%1_bridge=%2 %1_core=%3 %1_raw_client=%4 %1_raw_echo=%5")
                          .arg(kind.name, figure(bridgeSide.client), figure(bridgeSide.server), figure(rawSide.client),
                               figure(rawSide.server));
        }
        say(QStringLiteral("instructions per round trip, thousands (valgrind, pinned):\n") + table(counted));
        say(QStringLiteral("bench bridge-instructions %1\n").arg(fields.join(u' ')));
    }
    const auto median = [&](const QString &key) { return figure(spread(ratios(program.value(key), reference.value(key))).median); };
    // Medians of the round-by-round ratios; the names say which runs they are of.
    say(QStringLiteral("bench bridge small_pinned_ratio=%1 inflight_pinned_ratio=%2 mib_request_unpinned_ratio=%3 "
                       "mib_reply_unpinned_ratio=%4\n")
            .arg(median(QStringLiteral("small/pinned")), median(QStringLiteral("inflight/pinned")),
                 median(QStringLiteral("request")), median(QStringLiteral("reply"))));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString command = argc == 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    bool ok = true;
    const int rounds = qEnvironmentVariableIsSet("ROUNDS") ? qEnvironmentVariableIntValue("ROUNDS", &ok) : 7;
    if (!ok || rounds < 1) {
        warn(QStringLiteral("ROUNDS must be a whole number from 1"));
        return 2;
    }
    if (command == QLatin1String("start"))
        return benchStart(rounds);
    if (command == QLatin1String("bridge"))
        return benchBridge(rounds);
    std::fprintf(stderr, "usage: tools/bench start|bridge   (ROUNDS=n sets the rounds, 7 by default)\n");
    return 2;
}
