// A stand-in game: says "ready" once it is up, "focus" for each SIGUSR1, and
// ends on SIGTERM or when its time is over (--seconds N, 600 by default).

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

volatile std::sig_atomic_t focusRequests = 0;
volatile std::sig_atomic_t terminated = 0;

void onFocus(int)
{
    focusRequests = focusRequests + 1;
}
void onTerminate(int)
{
    terminated = 1;
}

void pause(long ms)
{
    timespec wait{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&wait, nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    long seconds = 600;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::strtol(argv[i + 1], nullptr, 10);
    }
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = onFocus;
    sigaction(SIGUSR1, &action, nullptr);
    action.sa_handler = onTerminate;
    sigaction(SIGTERM, &action, nullptr);

    pause(300);
    std::puts("ready");
    std::fflush(stdout);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (!terminated) {
        while (focusRequests > 0) {
            focusRequests = focusRequests - 1;
            std::puts("focus");
            std::fflush(stdout);
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec - start.tv_sec >= seconds)
            break;
        pause(20);
    }
    return 0;
}
