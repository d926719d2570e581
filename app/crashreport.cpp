#include "crashreport.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define VYN_CRASH_REPORT 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VYN_CRASH_REPORT 0
#endif
#endif
#ifndef VYN_CRASH_REPORT
#define VYN_CRASH_REPORT 1
#endif

namespace {

constexpr std::array fatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the handler needs is made before any crash: it may allocate nothing.
char g_logPath[4096];
char g_debugger[4096];
char g_pid[24];

void put(int fd, const char *text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= size_t(n);
    }
}

// Decimal or hexadecimal digits of value, into a buffer that outlives the call.
const char *digits(char *buffer, size_t size, unsigned long long value, unsigned base)
{
    char *end = buffer + size - 1;
    *end = '\0';
    char *p = end;
    do {
        *--p = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0 && p > buffer);
    return p;
}

void report(int fd, int sig, const siginfo_t *info, void *const *frames, int count)
{
    char number[24];
    char address[24];
    put(fd, "vyn-launcher crashed: signal ");
    put(fd, digits(number, sizeof number, unsigned(sig), 10));
    put(fd, " (");
    put(fd, sigdescr_np(sig) ? sigdescr_np(sig) : "?");
    put(fd, ")");
    // Only a fault the kernel raised has an address; a sent signal names its sender there.
    if (info && info->si_code > 0 && sig != SIGABRT) {
        put(fd, " at address 0x");
        put(fd, digits(address, sizeof address, reinterpret_cast<quintptr>(info->si_addr), 16));
    }
    put(fd, "; the stack of the thread that met it:\n");
    backtrace_symbols_fd(frames, count, fd);
}

// A debugger attached from a child prints every thread's stack, the main
// thread's first, while this one waits. A loaded machine keeps it reading
// symbols for tens of seconds: a watcher between the two ends it after
// g_debuggerMs, so that a crash still ends the process in bounded time. It
// asks no server for symbols and loads no scripts, which a crash has no time for.
constexpr long kDebuggerMs = 40000;
long g_debuggerMs = kDebuggerMs;

void sleepMs(long ms)
{
    timespec pause = {ms / 1000, (ms % 1000) * 1000000L};
    while (::nanosleep(&pause, &pause) < 0 && errno == EINTR) { }
}

// fork() runs the process's fork handlers, which take malloc's locks: a signal
// that met this thread inside an allocation would wait on its own lock forever.
// _Fork() runs none.
void watchDebugger(pid_t crashed)
{
    const pid_t debugger = ::_Fork();
    if (debugger == 0) {
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        const char *argv[] = {
            g_debugger,          "--batch", "--nx", "-iex", "set debuginfod enabled off",     "-iex",
            "set auto-load off", "-p",      g_pid,  "-ex",  "thread apply all -ascending bt", nullptr,
        };
        ::execv(g_debugger, const_cast<char *const *>(argv));
        ::_exit(127);
    }
    if (debugger < 0)
        return;
    for (long waited = 0; waited < g_debuggerMs; waited += 100) {
        if (::waitpid(debugger, nullptr, WNOHANG) != 0)
            return;
        sleepMs(100);
    }
    ::kill(debugger, SIGKILL);
    while (::waitpid(debugger, nullptr, 0) < 0 && errno == EINTR) { }
    // A debugger killed while attached can leave the crashed process stopped.
    ::kill(crashed, SIGCONT);
    put(STDERR_FILENO, "vyn-launcher: the debugger ran out of time; the stacks above are all it printed\n");
}

void printAllStacks()
{
    if (g_debugger[0] == '\0')
        return;
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    const pid_t crashed = ::getpid();
    const pid_t watcher = ::_Fork();
    if (watcher == 0) {
        watchDebugger(crashed);
        ::_exit(0);
    }
    if (watcher > 0) {
        int status = 0;
        while (::waitpid(watcher, &status, 0) < 0 && errno == EINTR) { }
    }
}

void onFatalSignal(int sig, siginfo_t *info, void *)
{
    void *frames[64];
    const int count = backtrace(frames, int(std::size(frames)));
    report(STDERR_FILENO, sig, info, frames, count);
    if (g_logPath[0] != '\0') {
        const int log = ::open(g_logPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (log >= 0) {
            report(log, sig, info, frames, count);
            ::close(log);
        }
    }
    printAllStacks();
    // The action was reset on entry: the signal now ends the process as it would have.
    ::raise(sig);
}

bool copyInto(char *target, size_t size, const QByteArray &value)
{
    if (value.isEmpty() || size_t(value.size()) >= size)
        return false;
    std::memcpy(target, value.constData(), size_t(value.size()) + 1);
    return true;
}

QByteArray debuggerOnPath()
{
    const QByteArray path = qgetenv("PATH");
    for (const QByteArray &dir : path.split(':')) {
        if (dir.isEmpty())
            continue;
        const QByteArray candidate = dir + "/gdb";
        if (::access(candidate.constData(), X_OK) == 0)
            return candidate;
    }
    return {};
}

} // namespace

void installCrashReport()
{
    if constexpr (!VYN_CRASH_REPORT)
        return;
    // The first call loads the unwinder, which must not happen inside the handler.
    void *warm[1];
    backtrace(warm, 1);
    copyInto(g_logPath, sizeof g_logPath, qgetenv("VYN_QT_LOG"));
    if (qEnvironmentVariableIsSet("VYN_LAUNCHER_TEST")) {
        copyInto(g_debugger, sizeof g_debugger, debuggerOnPath());
        // The slow-down a test driver measured stretches the debugger's time as it does the test's waits.
        bool ok = false;
        const double factor = qEnvironmentVariable("VYN_TEST_TIME_FACTOR").toDouble(&ok);
        if (ok && factor > 1)
            g_debuggerMs = long(kDebuggerMs * std::min(factor, 10.0));
    }
    copyInto(g_pid, sizeof g_pid, QByteArray::number(::getpid()));

    // A stack overflow leaves no stack to run the handler on but this one.
    static char alternate[64 * 1024];
    stack_t stack = {};
    stack.ss_sp = alternate;
    stack.ss_size = sizeof alternate;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action = {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int sig : fatalSignals)
        ::sigaction(sig, &action, nullptr);
}
