// The anchor of "tools/bench bridge": what a JSON-line round trip between two
// processes costs with nothing in the way. "rawecho client" starts "rawecho
// echo" on two pipes, as the bridge starts the core, and sends it lines of the
// given size; the echo answers every line with one of its own size and parses
// nothing. Its pipes are widened to 1 MiB and it reads 1 MiB at a time, as
// the bridge and the core do.
//
//   rawecho echo REPLY_BYTES
//   rawecho client COUNT IN_FLIGHT REQUEST_BYTES REPLY_BYTES
//
// The client prints "result ops=<COUNT> ns=<time> ... pipe_bytes=<n>"; a tenth of COUNT more goes
// first, untimed, to warm up.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// What one read takes at most and what the pipes are widened to: the bridge's figure.
constexpr size_t Chunk = 1024 * 1024;

// A line of exactly `bytes` bytes, line feed included, shaped like a message.
std::string line(const char *head, long bytes)
{
    std::string text(head);
    const long body = std::max<long>(0, bytes - long(text.size()) - 3);
    text.append(size_t(body), 'a');
    text.append("\"}\n");
    return text;
}

bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

// Reads what is there and counts the line feeds in it; -1 at the end.
long readLines(int fd, char *chunk, size_t size)
{
    for (;;) {
        const ssize_t count = ::read(fd, chunk, size);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return -1;
        long lines = 0;
        for (const char *p = chunk, *end = chunk + count; (p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p))));
             ++p)
            ++lines;
        return lines;
    }
}

int echo(long replyBytes)
{
    const std::string reply = line("{\"id\":1,\"result\":\"", replyBytes);
    static char chunk[Chunk];
    std::string out;
    for (;;) {
        const long lines = readLines(STDIN_FILENO, chunk, sizeof chunk);
        if (lines < 0)
            return 0;
        // One write for all the lines a read completed.
        out.clear();
        for (long i = 0; i < lines; ++i)
            out += reply;
        if (!out.empty() && !writeAll(STDOUT_FILENO, out.data(), out.size()))
            return 0;
    }
}

long long nowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

int client(const char *self, long count, long inFlight, long requestBytes, long replyBytes)
{
    int toEcho[2], fromEcho[2];
    if (pipe(toEcho) != 0 || pipe(fromEcho) != 0)
        return 2;
#ifdef F_SETPIPE_SZ
    fcntl(toEcho[1], F_SETPIPE_SZ, int(Chunk));
    fcntl(fromEcho[0], F_SETPIPE_SZ, int(Chunk));
    const long pipeBytes = std::min(fcntl(toEcho[1], F_GETPIPE_SZ), fcntl(fromEcho[0], F_GETPIPE_SZ));
#else
    const long pipeBytes = 0;
#endif
    const std::string size = std::to_string(replyBytes);
    char *arguments[] = {const_cast<char *>("rawecho"), const_cast<char *>("echo"), const_cast<char *>(size.c_str()), nullptr};
    // Started by the path it was started by: under valgrind /proc/self/exe
    // names valgrind, which also wants a plain fork to follow the child.
    const pid_t child = fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        dup2(toEcho[0], STDIN_FILENO);
        dup2(fromEcho[1], STDOUT_FILENO);
        for (const int fd : {toEcho[0], toEcho[1], fromEcho[0], fromEcho[1]})
            close(fd);
        execve(self, arguments, environ);
        _exit(127);
    }
    close(toEcho[0]);
    close(fromEcho[1]);

    const std::string request = line("{\"id\":1,\"command\":\"echo\",\"args\":{\"pad\":\"", requestBytes);
    static char chunk[Chunk];
    const long warmup = count / 10;
    const long total = warmup + count;
    long sent = 0, received = 0;
    long long started = 0;
    bool failed = false;
    // Both ends block: with one line in flight, or small lines that fit the
    // pipes, neither can wait on a full pipe the other does not read.
    // The requests that one read's answers set off leave in one write, as
    // the bridge sends those issued in one pass of its event loop.
    std::string batch;
    const auto send = [&](long lines) {
        batch.clear();
        for (long i = 0; i < lines; ++i)
            batch += request;
        sent += lines;
        return lines == 0 || writeAll(toEcho[1], batch.data(), batch.size());
    };
    failed |= !send(std::min(inFlight, total));
    if (warmup == 0)
        started = nowNs();
    while (!failed && received < total) {
        const long lines = readLines(fromEcho[0], chunk, sizeof chunk);
        if (lines < 0) {
            failed = true;
            break;
        }
        // The warm-up ends inside this read at the latest.
        if (received < warmup && received + lines >= warmup)
            started = nowNs();
        received += lines;
        failed |= !send(std::min(lines, total - sent));
    }
    const long long elapsed = nowNs() - started;
    close(toEcho[1]);
    int status = 0;
    waitpid(child, &status, 0);
    close(fromEcho[0]);
    if (failed) {
        std::fprintf(stderr, "rawecho: the echo went away\n");
        return 1;
    }
    std::printf("result ops=%ld ns=%lld request_bytes=%ld reply_bytes=%ld pipe_bytes=%ld\n", count, elapsed, long(request.size()),
                long(line("{\"id\":1,\"result\":\"", replyBytes).size()), pipeBytes);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "echo") == 0)
        return echo(std::atol(argv[2]));
    if (argc == 6 && std::strcmp(argv[1], "client") == 0) {
        const long count = std::atol(argv[2]), inFlight = std::atol(argv[3]);
        if (count > 0 && inFlight > 0)
            return client(std::strchr(argv[0], '/') ? argv[0] : "/proc/self/exe", count, inFlight, std::atol(argv[4]),
                          std::atol(argv[5]));
    }
    std::fprintf(stderr, "usage: rawecho echo REPLY_BYTES | rawecho client COUNT IN_FLIGHT REQUEST_BYTES REPLY_BYTES\n");
    return 2;
}
