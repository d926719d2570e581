// The stand-in core: answers the front end's commands from the home directory,
// so that every page of the front end runs without the real core.

#include "server.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

// How long after SIGTERM the event loop has to end, in seconds. A core held up
// in one long piece of work ends anyway once it is over: every file it writes
// survives a stop at any point, as it does a kill.
constexpr unsigned TerminateGraceSeconds = 1;
volatile sig_atomic_t graceStarted = 0;

void onGraceOver(int)
{
    ::_exit(0);
}

void onTerminate(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    if (!graceStarted) {
        graceStarted = 1;
        ::alarm(TerminateGraceSeconds);
    }
}

// SIGTERM ends the event loop like the end of input does.
void quitOnTerminate()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] { QCoreApplication::exit(0); });
    // Once the loop has ended, the orderly stop (servers asked to end) runs on its own budget.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { ::alarm(0); });
    struct sigaction grace = {};
    grace.sa_handler = onGraceOver;
    sigemptyset(&grace.sa_mask);
    ::sigaction(SIGALRM, &grace, nullptr);
    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    // A front end that went away shows up as a failed write, not as a signal.
    std::signal(SIGPIPE, SIG_IGN);
    // The plain event loop: a round trip costs less than with the GLib one,
    // and this process needs nothing of GLib.
    const bool glibChosen = qEnvironmentVariableIsSet("QT_NO_GLIB");
    if (!glibChosen)
        qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    if (!glibChosen)
        qunsetenv("QT_NO_GLIB");
    QCoreApplication::setApplicationName(QStringLiteral("vyn-launcher-core"));
    quitOnTerminate();

    Scenario scenario;
    QString error;
    if (!scenario.load(&error)) {
        std::fprintf(stderr, "vyn-launcher-core: %s\n", qPrintable(error));
        return 2;
    }
    CoreServer server(CoreState::defaultHome(), std::move(scenario));
    server.start();
    return app.exec();
}
