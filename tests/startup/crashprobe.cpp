// Crashes while it holds a lock that a fork handler takes, as a thread holds
// malloc's when a signal meets it inside an allocation.
#include "crashreport.h"

#include <csignal>
#include <pthread.h>

namespace {
pthread_mutex_t g_held = PTHREAD_MUTEX_INITIALIZER;
}

int main()
{
    installCrashReport();
    ::pthread_atfork([] { ::pthread_mutex_lock(&g_held); }, [] { ::pthread_mutex_unlock(&g_held); },
                     [] { ::pthread_mutex_unlock(&g_held); });
    ::pthread_mutex_lock(&g_held);
    ::raise(SIGSEGV);
    return 0;
}
