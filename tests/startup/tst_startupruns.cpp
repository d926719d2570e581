#include "instanceserver.h"
#include "launcherrun.h"
#include "testtime.h"
#include "x11close.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
const QString kPrefix = u"vyn-launcher://theme?data="_s;
const QString kLink = kPrefix + u"eyJhY2NlbnQiOiJtaW50In0"_s;
const QString kRunnerMissing = u"Self-check runner not built:"_s;
const QString kNotDisposable = u"Self-check needs a disposable profile:"_s;

QString linkOfLength(qsizetype length)
{
    return kPrefix + QString(length - kPrefix.size(), u'a');
}

QByteArray padded(const QByteArray &json, qsizetype size)
{
    return json + QByteArray(size - json.size(), ' ');
}

// Waits with the event loop running, so that servers in this process answer.
bool finishServing(LauncherRun &run, int timeoutMs = 30000)
{
    return QTest::qWaitFor([&run]() { return run.process().state() == QProcess::NotRunning; }, TestTime::scaled(timeoutMs));
}

// A launcher answers on the socket of the home (a left-over socket refuses).
bool listensFor(const QString &home)
{
    QLocalSocket probe;
    probe.connectToServer(instancePaths(home).socketPath);
    const bool connected = probe.waitForConnected(500);
    probe.abort();
    return connected;
}

bool waitUntilListening(LauncherRun &run, const QString &home)
{
    return QTest::qWaitFor([&]() { return run.process().state() == QProcess::NotRunning || listensFor(home); },
                           TestTime::scaled(30000))
        && run.process().state() == QProcess::Running;
}

// Ends a running launcher the way a user does: closing its window.
bool closeNormally(LauncherRun &run)
{
    if (!closeWindowsOf(run.process().processId(), TestTime::scaled(20000)))
        return false;
    // A close that reaches the window while a hand-over's "show" has mapped it
    // ahead of the interface's own decision can be dropped by Qt before the
    // interface sees it; like a user, click close again while the window
    // shows. Once it is gone the launcher is ending, however long that takes.
    QDeadlineTimer deadline(TestTime::scaled(60000));
    while (!finishServing(run, 3000) && !deadline.hasExpired())
        closeWindowsOf(run.process().processId(), 0);
    if (run.process().state() != QProcess::NotRunning)
        return false;
    return run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

// Plays the running instance of a home: holds its lock, listens on its socket
// (at once, or when told), records what a later start sends and answers as
// told (nothing: closes).
class FakeInstance : public QObject
{
public:
    FakeInstance(const QString &home, const QList<QByteArray> &answerPieces, bool listening = true)
        : m_lock(instancePaths(home).lockPath)
        , m_answer(answerPieces)
        , m_home(home)
    {
        m_locked = m_lock.tryLock(0);
        if (listening)
            listen();
        connect(&m_server, &QLocalServer::newConnection, this, [this]() {
            while (QLocalSocket *socket = m_server.nextPendingConnection()) {
                ++m_connections;
                connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
                    m_received += socket->readAll();
                    if (m_received.endsWith('\n'))
                        answer(socket, 0);
                });
            }
        });
    }

    bool listen()
    {
        const QString name = instancePaths(m_home).socketPath;
        QLocalServer::removeServer(name);
        m_ready = m_locked && m_server.listen(name);
        return m_ready;
    }
    bool locked() const { return m_locked; }
    bool ready() const { return m_ready; }
    QByteArray received() const { return m_received; }
    int connections() const { return m_connections; }

private:
    void answer(QLocalSocket *socket, qsizetype part)
    {
        if (part >= m_answer.size()) {
            if (m_answer.isEmpty())
                socket->abort();
            else
                socket->disconnectFromServer();
            return;
        }
        socket->write(m_answer.at(part));
        socket->flush();
        // A pause between pieces, so the client sees them in separate reads.
        QTimer::singleShot(150, socket, [this, socket, part]() { answer(socket, part + 1); });
    }

    QLockFile m_lock;
    QLocalServer m_server;
    QList<QByteArray> m_answer;
    QByteArray m_received;
    QString m_home;
    int m_connections = 0;
    bool m_locked = false;
    bool m_ready = false;
};
} // namespace

class StartupRunsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<LauncherRun> m_shared;

private Q_SLOTS:
    void cleanupTestCase()
    {
        if (m_shared) {
            QVERIFY(closeNormally(*m_shared));
            m_shared.reset();
        }
    }

    void init()
    {
        const QByteArray test = QTest::currentTestFunction();
        if (test != "handOver" && test != "exitCodes" && test != "packagingAuditFails" && !canCloseWindows())
            QSKIP("needs an X display to close the launcher's window on");
    }

    // A later start's request to the running instance, and how its answer ends the start.
    void handOver_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QList<QByteArray>>("answer");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("request"); // empty: the start never connects

        const QList<QByteArray> ok = {"ok\n"};
        const QByteArray show = "show\n";
        const QByteArray theme = "theme " + kLink.toUtf8() + '\n';
        QTest::newRow("show") << QStringList() << ok << 0 << show;
        QTest::newRow("answer in pieces") << QStringList() << QList<QByteArray>{"o", "k\n"} << 0 << show;
        QTest::newRow("refused") << QStringList() << QList<QByteArray>{"no\n"} << 2 << show;
        QTest::newRow("no answer") << QStringList() << QList<QByteArray>() << 2 << show;
        QTest::newRow("answer with more") << QStringList() << QList<QByteArray>{"ok\nok\n"} << 2 << show;
        QTest::newRow("theme url alone") << QStringList{u"--theme-url"_s} << ok << 0 << show;
        QTest::newRow("theme url with link") << QStringList{u"--theme-url"_s, kLink} << ok << 0 << theme;
        QTest::newRow("bare link") << QStringList{kLink} << ok << 0 << theme;
        QTest::newRow("bare prefix") << QStringList{kPrefix} << ok << 0 << QByteArray("theme " + kPrefix.toUtf8() + '\n');
        QTest::newRow("longest link") << QStringList{linkOfLength(8192)} << ok << 0
                                      << QByteArray("theme " + linkOfLength(8192).toUtf8() + '\n');
        QTest::newRow("link after an option") << QStringList{u"--tray"_s, kLink} << ok << 0 << theme;
        QTest::newRow("audit without profile") << QStringList{u"--audit-tray"_s} << ok << 0 << show;

        QTest::newRow("theme url with two more") << QStringList{u"--theme-url"_s, kLink, u"--tray"_s} << ok << 2 << QByteArray();
        QTest::newRow("theme url not first") << QStringList{u"--tray"_s, u"--theme-url"_s, kLink} << ok << 2 << QByteArray();
        QTest::newRow("theme url with other link")
            << QStringList{u"--theme-url"_s, u"https://example.com/theme"_s} << ok << 2 << QByteArray();
        QTest::newRow("bare link with more") << QStringList{kLink, u"--profile"_s} << ok << 2 << QByteArray();
        QTest::newRow("bare invalid link") << QStringList{u"vyn-launcher:settings"_s} << ok << 2 << QByteArray();
        QTest::newRow("link with space") << QStringList{kLink + u" x"_s} << ok << 2 << QByteArray();
        QTest::newRow("link one too long") << QStringList{linkOfLength(8193)} << ok << 2 << QByteArray();
    }
    void handOver()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QList<QByteArray>, answer);
        QFETCH(int, code);
        QFETCH(QByteArray, request);
        LauncherRun run;
        FakeInstance running(run.home(), answer);
        QVERIFY(running.ready());
        run.start(arguments);
        QVERIFY(finishServing(run));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), code);
        QCOMPARE(running.received(), request);
        QCOMPARE(running.connections(), request.isEmpty() ? 0 : 1);
    }

    // A holder of the lock that is still starting and does not listen yet: a
    // later start waits for its channel. A marker naming another process
    // than the lock's holder tells nothing: the later start gives up at once.
    void holderNotListeningYet_data()
    {
        QTest::addColumn<bool>("holderMarked");
        QTest::newRow("the holder is starting") << true;
        QTest::newRow("a marker of another process") << false;
    }
    void holderNotListeningYet()
    {
        QFETCH(bool, holderMarked);
        LauncherRun run;
        FakeInstance running(run.home(), {"ok\n"}, false);
        QVERIFY(running.locked());
        QFile marker(run.home() + u'/' + QLatin1String(kStartingMarkerName));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.write(QByteArray::number(holderMarked ? QCoreApplication::applicationPid() : 1) + '\n');
        marker.close();

        run.start();
        const QString waiting = u"still starting: waiting for its answer"_s;
        if (holderMarked) {
            QVERIFY2(run.waitForLog(waiting), qPrintable(run.log()));
            QVERIFY(running.listen());
        }
        QVERIFY(finishServing(run));
        QCOMPARE(run.exitCode(), holderMarked ? 0 : 2);
        QCOMPARE(running.received(), holderMarked ? QByteArray("show\n") : QByteArray());
        if (!holderMarked) {
            QVERIFY2(!run.log().contains(waiting), qPrintable(run.log()));
            QVERIFY2(run.log().contains(u"answers on none of its channels"_s), qPrintable(run.log()));
        }
    }

    // The first start holds the lock in its home and listens for the current
    // user only; a second start hands over and ends; closing the window ends
    // the first one normally and releases the lock.
    void firstAndSecondStart_data()
    {
        QTest::addColumn<bool>("profile");
        QTest::newRow("home from the environment") << false;
        QTest::newRow("profile") << true;
    }
    void firstAndSecondStart()
    {
        QFETCH(bool, profile);
        LauncherRun first;
        QTemporaryDir profileDir;
        const QString home = profile ? profileDir.filePath(u"new/profile"_s) : first.home();
        const QStringList arguments = profile ? QStringList{u"--profile"_s, home} : QStringList();
        first.start(arguments);
        QVERIFY(waitUntilListening(first, home));
        const QString lockPath = home + u"/.launcher.lock"_s;
        QVERIFY(QFile::exists(lockPath));
        if (profile)
            QVERIFY(!QFile::exists(first.home() + u"/.launcher.lock"_s));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
            | QFileDevice::WriteOther;
        const QFileInfo socketFile(instancePaths(home).socketPath);
        QVERIFY(socketFile.exists());
        QVERIFY(!QFile::exists(QDir::tempPath() + u'/' + instancePaths(home).socketName));
        QCOMPARE(socketFile.permissions() & others, QFileDevice::Permissions());

        LauncherRun second;
        second.environment().insert(u"VYN_QT_HOME"_s, first.home());
        second.start(arguments);
        QVERIFY(second.finish(15000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.process().state(), QProcess::Running);

        QVERIFY(closeNormally(first));
        QVERIFY(!QFile::exists(lockPath));
    }

    // Requests sent by hand to a running instance.
    void protocol_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("minimumMs");
        QTest::newRow("show") << QList<QByteArray>{"show\n"} << true << 0;
        QTest::newRow("theme") << QList<QByteArray>{"theme " + kPrefix.toUtf8() + '\n'} << true << 0;
        QTest::newRow("request in pieces") << QList<QByteArray>{"sh", "ow\n"} << true << 0;
        QTest::newRow("longest request") << QList<QByteArray>{"theme " + linkOfLength(8192).toUtf8() + '\n'} << true << 0;
        QTest::newRow("carriage return") << QList<QByteArray>{"show\r\n"} << false << 0;
        QTest::newRow("two requests") << QList<QByteArray>{"show\nshow\n"} << false << 0;
        QTest::newRow("link with space") << QList<QByteArray>{"theme " + kPrefix.toUtf8() + "a b\n"} << false << 0;
        QTest::newRow("at the read limit") << QList<QByteArray>{QByteArray(8200, 'a')} << false << 0;
        QTest::newRow("unfinished") << QList<QByteArray>{"sh"} << false << 1500;
    }
    void protocol()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(bool, answered);
        QFETCH(int, minimumMs);
        if (!m_shared) {
            m_shared = std::make_unique<LauncherRun>();
            m_shared->start();
            QVERIFY(waitUntilListening(*m_shared, m_shared->home()));
        }
        QLocalSocket client;
        QByteArray answer;
        connect(&client, &QLocalSocket::readyRead, this, [&]() { answer += client.readAll(); });
        client.connectToServer(instancePaths(m_shared->home()).socketPath);
        QVERIFY(client.waitForConnected(TestTime::scaled(2000)));
        QElapsedTimer clock;
        clock.start();
        for (const QByteArray &piece : pieces) {
            client.write(piece);
            client.flush();
            QTest::qWait(100);
        }
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::UnconnectedState, TestTime::scaled(5000));
        answer += client.readAll();
        QCOMPARE(answer, answered ? QByteArray("ok\n") : QByteArray());
        QVERIFY(clock.elapsed() >= minimumMs);
        QCOMPARE(m_shared->process().state(), QProcess::Running);
    }

    // A lock and socket left by a run that was killed are taken over.
    void leftoversOfAKilledRun()
    {
        LauncherRun killed;
        killed.start();
        QVERIFY(waitUntilListening(killed, killed.home()));
        killed.process().kill();
        QVERIFY(killed.finish(10000));
        QVERIFY(QFile::exists(killed.home() + u"/.launcher.lock"_s));
        // Under load the killed run's listener can outlive it for a moment;
        // a start then would find a channel that answers nobody. Once it
        // refuses, the socket is a leftover.
        QVERIFY(QTest::qWaitFor([&]() { return !listensFor(killed.home()); }, TestTime::scaled(30000)));

        LauncherRun next;
        next.environment().insert(u"VYN_QT_HOME"_s, killed.home());
        next.start();
        QVERIFY(waitUntilListening(next, killed.home()));
        qint64 holder = 0;
        QString host;
        QString application;
        QVERIFY(QLockFile(killed.home() + u"/.launcher.lock"_s).getLockInfo(&holder, &host, &application));
        QCOMPARE(holder, next.process().processId());
        LauncherRun later;
        later.environment().insert(u"VYN_QT_HOME"_s, killed.home());
        later.start();
        QVERIFY(finishServing(later));
        QCOMPARE(later.exitCode(), 0);
        QVERIFY(closeNormally(next));
    }

    // Later starts while the first is held in its window build, past their
    // usual answer time: they wait while it lives and is still starting.
    // Once it runs it answers each of them; when it dies instead, they end.
    void secondStartWhileTheFirstStarts_data()
    {
        QTest::addColumn<bool>("firstDies");
        QTest::newRow("the first goes on") << false;
        QTest::newRow("the first dies") << true;
    }
    void secondStartWhileTheFirstStarts()
    {
        QFETCH(bool, firstDies);
        LauncherRun first;
        const QString go = first.home() + u"/go"_s;
        first.environment().insert(u"VYN_LAUNCHER_TEST"_s, u"1"_s);
        first.environment().insert(u"VYN_QT_TEST_HOLD_START"_s, go);
        first.start();
        QVERIFY(waitUntilListening(first, first.home()));

        std::vector<std::unique_ptr<LauncherRun>> later;
        for (const QStringList &arguments : {QStringList(), QStringList{kLink}}) {
            later.push_back(std::make_unique<LauncherRun>());
            later.back()->environment().insert(u"VYN_QT_HOME"_s, first.home());
            later.back()->start(arguments);
        }
        for (const auto &run : later) {
            QVERIFY2(run->waitForLog(u"still starting: waiting for its answer"_s, 60000), qPrintable(run->log()));
            QCOMPARE(run->process().state(), QProcess::Running);
        }
        QCOMPARE(first.process().state(), QProcess::Running);

        if (firstDies) {
            first.process().kill();
        } else {
            QFile release(go);
            QVERIFY(release.open(QIODevice::WriteOnly));
        }
        for (const auto &run : later) {
            QVERIFY(finishServing(*run, 60000));
            QCOMPARE(run->exitStatus(), QProcess::NormalExit);
            QCOMPARE(run->exitCode(), firstDies ? 2 : 0);
        }
        if (firstDies) {
            QVERIFY(finishServing(first));
        } else {
            QVERIFY(!QFile::exists(first.home() + u'/' + QLatin1String(kStartingMarkerName)));
            QVERIFY(closeNormally(first));
        }
    }

    // A fatal signal leaves its name and a stack in the log and on standard
    // error, and still ends the run as a crash; in a test run a debugger on
    // the path adds every thread's stack, and one that hangs is ended.
    void crashLeavesItsStack_data()
    {
        QTest::addColumn<bool>("testRun");
        QTest::addColumn<bool>("hangingDebugger");
        QTest::newRow("player's run") << false << false;
        QTest::newRow("test run") << true << false;
        QTest::newRow("test run, debugger hangs") << true << true;
    }

    void crashLeavesItsStack()
    {
        QFETCH(bool, testRun);
        QFETCH(bool, hangingDebugger);
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("a sanitizer build leaves a crash to the sanitizer's own report");
#endif
        if (testRun && !hangingDebugger && QStandardPaths::findExecutable(u"gdb"_s).isEmpty())
            QSKIP("no debugger on the path");
        LauncherRun run;
        if (testRun) {
            run.environment().insert(u"VYN_LAUNCHER_TEST"_s, u"1"_s);
            // The debugger's bound stretches as this test's wait does, and stays below it;
            // one that hangs meets the bound unstretched.
            const double factor = hangingDebugger ? 1.0 : TestTime::factor();
            run.environment().insert(u"VYN_TEST_TIME_FACTOR"_s, QString::number(factor, 'f', 1));
        }
        if (hangingDebugger) {
            const QString bin = run.home() + u"/bin"_s;
            QVERIFY(QDir().mkpath(bin));
            QFile gdb(bin + u"/gdb"_s);
            QVERIFY(gdb.open(QIODevice::WriteOnly));
            gdb.write("#!/bin/sh\nexec sleep 100000\n");
            gdb.close();
            QVERIFY(gdb.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            run.environment().insert(u"PATH"_s, bin + u':' + run.environment().value(u"PATH"_s));
        }
        run.process().setProcessChannelMode(QProcess::SeparateChannels);
        run.start();
        QVERIFY(waitUntilListening(run, run.home()));
        QCOMPARE(::kill(pid_t(run.process().processId()), SIGSEGV), 0);
        QVERIFY(run.finish(60000));
        QCOMPARE(run.exitStatus(), QProcess::CrashExit);

        const QString headline = u"vyn-launcher crashed: signal 11 (Segmentation fault)"_s;
        const QStringList log = run.log().split(u'\n');
        const auto crash = std::find_if(log.begin(), log.end(), [&](const QString &line) { return line.startsWith(headline); });
        QVERIFY2(crash != log.end(), qPrintable(run.log().right(2000)));
        QVERIFY2(crash + 1 != log.end() && (crash + 1)->contains(u"vyn-launcher("_s), qPrintable(run.log().right(2000)));

        const QString errors = QString::fromUtf8(run.process().readAllStandardError());
        QVERIFY2(errors.contains(headline), qPrintable(errors.right(2000)));
        QCOMPARE(errors.contains(u"Thread 1 "_s), testRun && !hangingDebugger);
        QCOMPARE(errors.contains(u"the debugger ran out of time"_s), hangingDebugger);
    }

    // A flood of connections that hold on, more than the running instance may
    // open descriptors: it keeps listening, and a later start hands over.
    void floodOfConnections()
    {
        LauncherRun first;
        first.start();
        QVERIFY(waitUntilListening(first, first.home()));
        const pid_t pid = pid_t(first.process().processId());
        const int open = QDir(u"/proc/%1/fd"_s.arg(pid)).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
        QVERIFY(open > 0);
        rlimit limit{};
        QCOMPARE(::prlimit(pid, RLIMIT_NOFILE, nullptr, &limit), 0);
        limit.rlim_cur = rlim_t(open + 2 * kInstanceConnectionCap);
        QCOMPARE(::prlimit(pid, RLIMIT_NOFILE, &limit, nullptr), 0);

        const QString name = instancePaths(first.home()).socketPath;
        std::vector<std::unique_ptr<QLocalSocket>> clients;
        for (rlim_t i = 0; i < limit.rlim_cur + kInstanceConnectionCap; ++i) {
            clients.push_back(std::make_unique<QLocalSocket>());
            clients.back()->connectToServer(name);
        }
        // Those over the cap are closed at once, the others at their deadline.
        QVERIFY(QTest::qWaitFor(
            [&]() {
                return std::all_of(clients.cbegin(), clients.cend(),
                                   [](const auto &client) { return client->state() == QLocalSocket::UnconnectedState; });
            },
            TestTime::scaled(30000)));
        QCOMPARE(first.process().state(), QProcess::Running);

        LauncherRun second;
        second.environment().insert(u"VYN_QT_HOME"_s, first.home());
        second.start();
        QVERIFY(second.finish(15000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(closeNormally(first));
    }

    // Idle clients that reconnect as soon as they are dropped keep the server
    // at its cap the whole time: a later start is still answered, and the
    // idle ones still go at their deadline.
    void idleClientsAtTheCap()
    {
        LauncherRun first;
        first.start();
        QVERIFY(waitUntilListening(first, first.home()));
        const QString name = instancePaths(first.home()).socketPath;
        std::vector<std::unique_ptr<QLocalSocket>> clients;
        int drops = 0;
        bool reconnecting = true;
        for (int i = 0; i < kInstanceConnectionCap; ++i) {
            clients.push_back(std::make_unique<QLocalSocket>());
            QLocalSocket *client = clients.back().get();
            connect(client, &QLocalSocket::disconnected, this, [&, client]() {
                ++drops;
                if (reconnecting)
                    QTimer::singleShot(0, client, [client, name]() { client->connectToServer(name); });
            });
            client->connectToServer(name);
        }
        QVERIFY(QTest::qWaitFor(
            [&]() {
                return std::all_of(clients.cbegin(), clients.cend(),
                                   [](const auto &client) { return client->state() == QLocalSocket::ConnectedState; });
            },
            TestTime::scaled(10000)));
        // The pool is full; each later start must get its answer all the same.
        for (int start = 0; start < 3; ++start) {
            LauncherRun second;
            second.environment().insert(u"VYN_QT_HOME"_s, first.home());
            second.start();
            QVERIFY(finishServing(second));
            QCOMPARE(second.exitCode(), 0);
        }
        // Left alone, every idle client is dropped at its deadline.
        reconnecting = false;
        QVERIFY(QTest::qWaitFor(
            [&]() {
                return std::all_of(clients.cbegin(), clients.cend(),
                                   [](const auto &client) { return client->state() == QLocalSocket::UnconnectedState; });
            },
            TestTime::scaled(30000)));
        QVERIFY(drops >= kInstanceConnectionCap);
        QCOMPARE(first.process().state(), QProcess::Running);
        QVERIFY(closeNormally(first));
    }

    // Another local user leaves what they like where a channel could be: a file
    // or a live socket at the bare name in the temporary folder, a folder at
    // the user's old fixed channel name made first, a runtime folder of
    // theirs. The launcher runs as a user of its own (only root can set that
    // up) and is never kept from starting, not even with a home too long for
    // a socket; with no folder left (and a temporary folder it cannot write
    // in) it says why.
    void anotherUser_data()
    {
        QTest::addColumn<QString>("squat"); // what the other user prepared
        QTest::addColumn<QString>("runtime"); // XDG_RUNTIME_DIR: none, own, theirs
        QTest::addColumn<bool>("longHome"); // too long a path for a socket in it
        QTest::addColumn<QString>("channel"); // where the socket lands: runtime, temp, none
        QTest::newRow("a file at the bare name") << u"file"_s << u"none"_s << false << u"temp"_s;
        QTest::newRow("a live socket at the bare name") << u"socket"_s << u"none"_s << false << u"temp"_s;
        QTest::newRow("own runtime folder") << u"socket"_s << u"own"_s << false << u"runtime"_s;
        QTest::newRow("their runtime folder") << u"file"_s << u"theirs"_s << false << u"temp"_s;
        QTest::newRow("their folder at the fixed name, a long home") << u"folder"_s << u"none"_s << true << u"temp"_s;
        QTest::newRow("no folder left") << u"folder"_s << u"theirs"_s << true << u"none"_s;
    }
    void anotherUser()
    {
        QFETCH(QString, squat);
        QFETCH(QString, runtime);
        QFETCH(bool, longHome);
        QFETCH(QString, channel);
        if (::geteuid() != 0 || !QFile::exists(u"/usr/bin/setpriv"_s))
            QSKIP("needs root and setpriv to run the launcher as a user of its own");
        // Ids no account uses: the launcher's user and the other one.
        const uid_t own = 61731;
        const uid_t other = 61732;
        const auto give = [](const QString &path, uid_t uid, mode_t mode) {
            const QByteArray native = QFile::encodeName(path);
            return ::chown(native.constData(), uid, uid) == 0 && ::chmod(native.constData(), mode) == 0;
        };

        QTemporaryDir temp;
        QVERIFY(give(temp.path(), 0, channel == u"none"_s ? 0755 : 01777));
        QTemporaryDir runtimes;
        QVERIFY(give(runtimes.path(), 0, 0755));
        const QString ownRuntime = runtimes.filePath(u"own"_s);
        const QString theirRuntime = runtimes.filePath(u"theirs"_s);
        QVERIFY(QDir().mkpath(ownRuntime) && give(ownRuntime, own, 0700));
        QVERIFY(QDir().mkpath(theirRuntime) && give(theirRuntime, other, 0700));

        // A home too long for a socket in it, so that only the other folders count.
        QTemporaryDir homes;
        QVERIFY(give(homes.path(), 0, 0755));
        QString home = homes.path();
        if (longHome) {
            while (home.size() <= kLocalSocketPathMax)
                home += u"/deeper-and-deeper"_s;
        } else {
            home += u"/home"_s;
        }
        QVERIFY(QDir().mkpath(home));
        for (QString folder = home; folder.size() > homes.path().size(); folder = QFileInfo(folder).path())
            QVERIFY(give(folder, own, 0755));

        const QString name = instancePaths(home).socketName;
        const QString bare = temp.filePath(name);
        const QString fixedFolder = temp.filePath(u"vyn-launcher-%1"_s.arg(own));
        QLocalServer squatter;
        if (squat == u"file"_s) {
            QFile file(bare);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QVERIFY(give(bare, other, 0644));
        } else if (squat == u"socket"_s) {
            squatter.setSocketOptions(QLocalServer::WorldAccessOption);
            QVERIFY(squatter.listen(bare));
        } else {
            QVERIFY(QDir().mkpath(fixedFolder) && give(fixedFolder, other, 0777));
        }

        const auto prepare = [&](LauncherRun &run) {
            run.setProgram(u"/usr/bin/setpriv"_s);
            run.environment().insert(u"TMPDIR"_s, temp.path());
            run.environment().insert(u"HOME"_s, home);
            run.environment().insert(u"VYN_QT_LOG"_s, home + u"/launcher.log"_s);
            run.environment().insert(u"VYN_BENCH_REPORT"_s, home + u"/start-report"_s);
            run.environment().insert(u"XDG_DATA_HOME"_s, home + u"/xdg"_s);
            run.environment().remove(u"XDG_RUNTIME_DIR"_s);
            if (runtime != u"none"_s)
                run.environment().insert(u"XDG_RUNTIME_DIR"_s, runtime == u"own"_s ? ownRuntime : theirRuntime);
            run.process().setProcessChannelMode(QProcess::SeparateChannels);
        };
        const QStringList asOwn = {u"--reuid=%1"_s.arg(own),
                                   u"--regid=%1"_s.arg(own),
                                   u"--clear-groups"_s,
                                   u"--"_s,
                                   QStringLiteral(VYN_LAUNCHER_PATH),
                                   u"--profile"_s,
                                   home};
        const auto logOf = [&home]() {
            QFile file(home + u"/launcher.log"_s);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };

        LauncherRun first;
        prepare(first);
        first.start(asOwn);
        if (channel == u"none"_s) {
            QVERIFY(first.finish(30000));
            QCOMPARE(first.exitCode(), 2);
            const QString said = QString::fromLocal8Bit(first.process().readAllStandardError());
            QVERIFY2(said.contains(u"no folder to live in"_s), qPrintable(said));
            QVERIFY2(said.contains(u"belongs to another user"_s), qPrintable(said));
            QVERIFY2(said.contains(u"too long a path"_s), qPrintable(said));
            QVERIFY2(said.contains(u"no folder can be made in"_s), qPrintable(said));
            QVERIFY2(logOf().contains(u"no folder to live in"_s), qPrintable(logOf()));
            return;
        }
        // The temporary channel folder is the one the home records.
        const auto folder = [&]() {
            if (channel == u"runtime"_s)
                return ownRuntime;
            QFile record(home + u'/' + QLatin1String(kChannelRecordName));
            return record.open(QIODevice::ReadOnly) ? QString::fromUtf8(record.readAll()).chopped(1) : QString();
        };
        QVERIFY(QTest::qWaitFor(
            [&]() {
                if (first.process().state() == QProcess::NotRunning)
                    return true;
                QLocalSocket probe;
                probe.connectToServer(folder() + u'/' + name);
                return probe.waitForConnected(500);
            },
            TestTime::scaled(30000)));
        QVERIFY2(first.process().state() == QProcess::Running,
                 qPrintable(QString::fromLocal8Bit(first.process().readAllStandardError()) + logOf()));
        struct stat info = {};
        QCOMPARE(::stat(QFile::encodeName(folder()).constData(), &info), 0);
        QCOMPARE(info.st_uid, own);
        if (channel == u"temp"_s) {
            QCOMPARE(info.st_mode & 07777, mode_t(0700));
            QCOMPARE(QFileInfo(folder()).path(), temp.path());
            QVERIFY(folder() != fixedFolder);
        }
        // A user of its own starts with empty caches: its window comes late
        // on a loaded machine. Closing it waits until the start has settled.
        QVERIFY2(QTest::qWaitFor(
                     [&]() {
                         QFile report(home + u"/start-report"_s);
                         return first.process().state() != QProcess::Running
                             || (report.open(QIODevice::ReadOnly) && report.readAll().contains("\nsettled "));
                     },
                     TestTime::scaled(120000))
                     && first.process().state() == QProcess::Running,
                 qPrintable(logOf()));

        LauncherRun second;
        prepare(second);
        second.start(asOwn);
        QVERIFY(finishServing(second));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(closeNormally(first),
                 qPrintable(
                     u"state %1, exit %2 %3\n"_s.arg(int(first.process().state())).arg(int(first.exitStatus())).arg(first.exitCode())
                     + QString::fromLocal8Bit(first.process().readAllStandardError()) + logOf()));
    }

    // Two homes that differ only in letter case share a socket name here, but
    // are two folders. In one runtime folder the second start fails and leaves
    // the first one's socket; without one each home has a temporary channel
    // folder of its own, and both run.
    void homesDifferingInCase_data()
    {
        QTest::addColumn<bool>("runtimeFolder");
        QTest::newRow("one runtime folder") << true;
        QTest::newRow("temporary folders") << false;
    }
    void homesDifferingInCase()
    {
        QFETCH(bool, runtimeFolder);
        QTemporaryDir dir;
        QTemporaryDir runtime;
        const QString upper = dir.filePath(u"Home"_s);
        const QString lower = dir.filePath(u"home"_s);
        QVERIFY(QDir().mkpath(upper));
        QVERIFY(QDir().mkpath(lower));
        const auto prepare = [&](LauncherRun &run, const QString &home) {
            run.environment().insert(u"VYN_QT_HOME"_s, home);
            if (runtimeFolder)
                run.environment().insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
            else
                run.environment().remove(u"XDG_RUNTIME_DIR"_s);
        };
        LauncherRun first;
        prepare(first, upper);
        first.start();
        QVERIFY(QTest::qWaitFor(
            [&]() {
                const QString channel = runtimeFolder ? runtime.filePath(instancePaths(upper).socketName)
                                                      : instancePaths(upper).socketPath;
                QLocalSocket probe;
                probe.connectToServer(channel);
                return first.process().state() == QProcess::NotRunning || probe.waitForConnected(500);
            },
            TestTime::scaled(30000)));
        QCOMPARE(first.process().state(), QProcess::Running);

        LauncherRun other;
        prepare(other, lower);
        other.start();
        if (runtimeFolder) {
            QVERIFY(other.finish(15000));
            QCOMPARE(other.exitCode(), 2);
            QVERIFY(!QFile::exists(lower + u"/.launcher.lock"_s));
        } else {
            QVERIFY(waitUntilListening(other, lower));
            QVERIFY(instancePaths(lower).socketPath != instancePaths(upper).socketPath);
        }

        LauncherRun again;
        prepare(again, upper);
        again.start();
        QVERIFY(again.finish(15000));
        QCOMPARE(again.exitCode(), 0);
        QVERIFY(closeNormally(first));
        if (!runtimeFolder)
            QVERIFY(closeNormally(other));
    }

    // The packaging audit runs beside a running instance of the same home: it
    // takes no lock and hands nothing over.
    void packagingAuditPasses()
    {
        LauncherRun running;
        running.start();
        QVERIFY(waitUntilListening(running, running.home()));
        LauncherRun audit;
        audit.environment().insert(u"VYN_QT_HOME"_s, running.home());
        audit.start({u"--check-ui"_s});
        QVERIFY(audit.finish(30000));
        QCOMPARE(audit.exitCode(), 0);
        const QString log = audit.log();
        const qsizetype audited = log.indexOf(u"QT_PROTECTED_SOURCES"_s);
        QVERIFY2(audited >= 0, qPrintable(log));
        // The interface font is told before the audit, though a check draws no frame.
        const qsizetype font = log.indexOf(u"UI font:"_s);
        QVERIFY2(font >= 0 && font < audited, qPrintable(log));
        QVERIFY(closeNormally(running));
    }

    void packagingAuditFails()
    {
        // A copy of the launcher whose assets hold a picture that does not decode.
        QTemporaryDir dir;
        const QString program = dir.filePath(u"vyn-launcher"_s);
        QVERIFY(QFile::copy(QStringLiteral(VYN_LAUNCHER_PATH), program));
        QVERIFY(QDir().mkpath(dir.filePath(u"assets"_s)));
        QFile picture(dir.filePath(u"assets/mod-sodium.webp"_s));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.write("RIFF\x10\0\0\0WEBPVP8 not a picture");
        picture.close();

        LauncherRun audit;
        audit.setProgram(program);
        audit.start({u"--check-ui"_s});
        QVERIFY(audit.finish(30000));
        QCOMPARE(audit.exitCode(), 2);
        QVERIFY2(audit.log().contains(u" 2 WebP asset decoding failed:"_s), qPrintable(audit.log()));
    }

    // Command-line rules, self-check preconditions and fixtures. "$PROFILE" is a
    // fresh profile folder, "$FIXTURE" a file in it holding the fixture column,
    // "$CAPTURE" a folder in it. The runs that pass the checks end through the
    // packaging audit ("--check-ui") or at a self-check whose runner is missing.
    void exitCodes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QByteArray>("fixture");
        QTest::addColumn<bool>("designFixture");
        QTest::addColumn<int>("code");
        // The option the run reached past its preconditions, where it stopped
        // for a missing runner or a profile that is not disposable; empty:
        // no runner was reached.
        QTest::addColumn<QString>("missingRunner");

        const QString p = u"$PROFILE"_s;
        const QString test = u"VYN_LAUNCHER_TEST=1"_s;
        const QString viewport = u"VYN_QT_CAPTURE_VIEWPORT=1920x1080"_s;
        const QString library = u"VYN_QT_CAPTURE_AUTO=library"_s;
        const QString captureDir = u"VYN_QT_CAPTURE_DIR=$CAPTURE"_s;
        const QStringList ui = {u"--profile"_s, p, u"--check-ui"_s};
        auto row = [](const char *name, const QStringList &arguments, const QStringList &environment, int code,
                      const QString &missing = {}, const QByteArray &fixture = {}, bool designFixture = false) {
            QTest::newRow(name) << arguments << environment << fixture << designFixture << code << missing;
        };

        row("profile last", {u"--profile"_s}, {}, 2);
        row("profile relative", {u"--profile"_s, u"relative/profile"_s}, {}, 2);
        row("profile empty", {u"--profile"_s, QString()}, {}, 2);
        row("comparison without test mode", {u"--profile"_s, p, u"--run-render-comparison"_s}, {}, 2);
        row("comparison without profile", {u"--show-render-comparison"_s}, {test}, 2);
        row("benchmark without report", {u"--profile"_s, p, u"--compare-renderer"_s}, {test}, 2);
        row("benchmark with relative report", {u"--profile"_s, p, u"--compare-renderer"_s},
            {test, u"VYN_QT_RENDER_REPORT=report.json"_s}, 2);
        const QStringList offDesktop = {u"VYN_QT_CAPTURE_OFFDESKTOP=1"_s, test, captureDir,
                                        u"VYN_QT_RENDER_REPORT=$PROFILE/report.json"_s};
        row("off-desktop without viewport", ui + QStringList{u"--compare-renderer"_s}, offDesktop, 2);
        row("off-desktop without page or benchmark", ui, offDesktop + QStringList{viewport}, 2);
        row("off-desktop with relative captures", ui + QStringList{u"--compare-renderer"_s},
            offDesktop + QStringList{viewport, u"VYN_QT_CAPTURE_DIR=captures"_s}, 2);
        row("off-desktop for the benchmark", ui + QStringList{u"--compare-renderer"_s}, offDesktop + QStringList{viewport}, 0);

        const QStringList libraryInput = {u"--profile"_s, p, u"--check-library-input"_s};
        row("check without the caller's test mode", libraryInput, {library, viewport}, 2, {}, {}, true);
        // The check hands over to the manual download check, which fails on a
        // profile without its fixture file instead of running the library check.
        const QString manualSubCheck = u"VYN_QT_TEST_MANUAL=1"_s;
        row("check", libraryInput, {test, library, viewport, manualSubCheck}, 1, {}, {}, true);
        // On a workspace page the hand-over shows as the live provider check's own
        // refusal of a profile without its fixtures, at once and with no runner missing.
        row("check on a workspace page", libraryInput,
            {test, viewport, u"VYN_QT_CAPTURE_AUTO=vyn-home"_s, u"VYN_QT_TEST_WORKSPACE=resume-vyn"_s,
             u"VYN_QT_TEST_LIVE_PROVIDER=1"_s},
            2, {}, {}, true);
        row("check on a page it does not know", libraryInput,
            {test, viewport, u"VYN_QT_CAPTURE_AUTO=vyn-home"_s, u"VYN_QT_TEST_WORKSPACE=other"_s}, 2, {}, {}, true);
        row("check without its fixture file", libraryInput, {test, library, viewport}, 2);
        const QStringList design = {u"--profile"_s, p, u"--check-design-workflows"_s};
        const QString studio = u"VYN_QT_CAPTURE_AUTO=settings-studio"_s;
        row("design check with a relative profile", {u"--profile"_s, u"relative/profile"_s, u"--check-design-workflows"_s},
            {test, studio, viewport}, 2, {}, {}, true);
        row("design check on another viewport", design, {test, studio, u"VYN_QT_CAPTURE_VIEWPORT=1280x720"_s}, 2, {}, {}, true);
        row("check without profile", {u"--check-settings-input"_s}, {test, u"VYN_QT_CAPTURE_AUTO=settings-launcher"_s}, 2);
        row("keyboard check switches test mode on", {u"--profile"_s, p, u"--check-intro-keyboard"_s},
            {u"VYN_QT_CAPTURE_AUTO=intro-entry"_s}, 2, u"--check-intro-keyboard"_s);
        row("keyboard check with the packaging audit", ui + QStringList{u"--check-assistant-keyboard"_s},
            {u"VYN_QT_CAPTURE_AUTO=assistant"_s}, 2);
        row("intro check with a page", {u"--profile"_s, p, u"--check-startup-intro"_s}, {test, viewport, library}, 2);
        row("intro check", {u"--profile"_s, p, u"--check-startup-intro"_s}, {test, viewport}, 2, u"--check-startup-intro"_s);
        row("chain A", {u"--profile"_s, p, u"--check-log-actions"_s, u"--check-migration-presence"_s}, {test, library}, 2);
        row("chain A head", {u"--profile"_s, p, u"--check-log-actions"_s}, {test, library}, 2, u"--check-log-actions"_s);
        row("chain B", {u"--profile"_s, p, u"--check-log-actions"_s, u"--check-log-version"_s}, {test, library, viewport}, 2);
        row("chain B after log version", {u"--profile"_s, p, u"--check-ai-log-live"_s, u"--check-log-version"_s},
            {test, library, viewport}, 2);
        row("start order", {u"--profile"_s, p, u"--check-migration-live"_s, u"--check-log-version"_s}, {test, library, viewport},
            2, u"--check-log-version"_s);
        row("server import without server", {u"--profile"_s, p, u"--check-server-import"_s}, {test, library, viewport}, 2);
        row("audit", {u"--profile"_s, p, u"--audit-tray"_s}, {test}, 2, u"--audit-tray"_s);
        row("audit under test profile", {u"--profile"_s, p, u"--test-profile"_s, u"--audit-game-exit"_s}, {}, 2,
            u"--audit-game-exit"_s);

        const QString log = u"VYN_QT_CAPTURE_LOG_RESULT=$FIXTURE"_s;
        const QString logPage = u"VYN_QT_CAPTURE_AUTO=ai-logs-result"_s;
        const QByteArray logResult = R"({"summary":"s","causes":[],"steps":[],"changes":[]})";
        row("fixture", ui, {captureDir, log, logPage}, 0, {}, logResult);
        row("fixture at its limit", ui, {captureDir, log, logPage}, 0, {}, padded(logResult, 65536));
        row("fixture one byte over", ui, {captureDir, log, logPage}, 2, {}, padded(logResult, 65537));
        row("fixture member of another type", ui, {captureDir, log, logPage}, 2, {},
            R"({"summary":"s","causes":{},"steps":[],"changes":[]})");
        row("fixture member missing", ui, {captureDir, log, logPage}, 2, {}, R"({"causes":[],"steps":[],"changes":[]})");
        row("fixture on another page", ui, {captureDir, log, library}, 2, {}, logResult);
        row("fixture list", ui, {captureDir, log, logPage}, 2, {}, "[]");
        row("fixture not JSON", ui, {captureDir, log, logPage}, 2, {}, "{summary}");
        row("fixture with relative captures", ui, {u"VYN_QT_CAPTURE_DIR=captures"_s, log, logPage}, 2, {}, logResult);
        row("fixture with empty captures", ui, {u"VYN_QT_CAPTURE_DIR="_s, log, logPage}, 2, {}, logResult);
        row("fixture at a relative path", ui, {captureDir, u"VYN_QT_CAPTURE_LOG_RESULT=fixture.json"_s, logPage}, 2, {}, logResult);
        row("fixture missing", ui, {captureDir, u"VYN_QT_CAPTURE_LOG_RESULT=$PROFILE/none.json"_s, logPage}, 2);
        row("fixture without profile", {u"--check-ui"_s}, {captureDir, log, logPage}, 2, {}, logResult);
        row("fixture variable empty", ui, {u"VYN_QT_CAPTURE_LOG_RESULT="_s}, 0);
        row("review fixture", ui, {captureDir, u"VYN_QT_CAPTURE_REVIEW=$FIXTURE"_s, u"VYN_QT_CAPTURE_AUTO=vyn-home"_s}, 0, {},
            "{}");
        const QString migration = u"VYN_QT_CAPTURE_MIGRATION=$FIXTURE"_s;
        const QString migrationPage = u"VYN_QT_CAPTURE_AUTO=assistant-migration-partial"_s;
        row("nested fixture", ui, {captureDir, migration, migrationPage}, 0, {},
            R"({"plan":{"planId":"p","files":[],"gameVersion":"1.21","loader":"fabric"}})");
        row("nested member of another type", ui, {captureDir, migration, migrationPage}, 2, {},
            R"({"plan":{"planId":7,"files":[],"gameVersion":"1.21","loader":"fabric"}})");
        row("nested member at the top", ui,
            {captureDir, u"VYN_QT_CAPTURE_SERVER=$FIXTURE"_s, u"VYN_QT_CAPTURE_AUTO=assistant-server-plan"_s}, 2, {},
            R"({"report":{"advertisedMods":[],"variants":[]}})");
        row("largest fixture at its limit", ui,
            {captureDir, u"VYN_QT_CAPTURE_NEWS=$FIXTURE"_s, u"VYN_QT_CAPTURE_AUTO=news-cached"_s}, 0, {},
            padded(R"({"feeds":{},"images":{}})", 262144));
    }
    void exitCodes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(QByteArray, fixture);
        QFETCH(bool, designFixture);
        QFETCH(int, code);
        QFETCH(QString, missingRunner);

        LauncherRun run;
        const QString profile = run.home() + u"/profile"_s;
        QVERIFY(QDir().mkpath(profile + u"/captures"_s));
        auto resolve = [&](QString text) {
            return text.replace(u"$FIXTURE"_s, profile + u"/fixture.json"_s)
                .replace(u"$CAPTURE"_s, profile + u"/captures"_s)
                .replace(u"$PROFILE"_s, profile);
        };
        if (!fixture.isNull()) {
            QFile file(profile + u"/fixture.json"_s);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(fixture);
        }
        if (designFixture) {
            QFile file(profile + u"/.design-fixture"_s);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        for (const QString &entry : std::as_const(environment)) {
            const qsizetype equals = entry.indexOf(u'=');
            run.environment().insert(entry.left(equals), resolve(entry.mid(equals + 1)));
        }
        QStringList resolved;
        for (const QString &argument : std::as_const(arguments))
            resolved.append(resolve(argument));

        run.start(resolved);
        QVERIFY(run.finish(30000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), code);
        const QString log = run.log();
        if (missingRunner.isEmpty())
            QVERIFY2(!log.contains(kRunnerMissing), qPrintable(log));
        else
            QVERIFY2(log.contains(u" 2 "_s + kRunnerMissing + u' ' + missingRunner + u'\n')
                         || log.contains(u" 2 "_s + kNotDisposable + u' ' + missingRunner + u'\n'),
                     qPrintable(log));
    }
};

QTEST_GUILESS_MAIN(StartupRunsTest)
#include "tst_startupruns.moc"
