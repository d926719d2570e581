#pragma once

#include <QtGlobal>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// An X server of this test's own. The tests claim the system-tray selection,
// which is global to a display: on the display the whole run shares it would
// reach every other test that asks whether a tray exists.
class PrivateDisplay
{
public:
    PrivateDisplay()
    {
        // The test runner already gave this test a server of its own.
        if (qEnvironmentVariableIsSet("VYN_TEST_OWN_DISPLAY"))
            return;
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_server = ::fork();
        if (m_server == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset",
                     static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (m_server > 0 && ::poll(&wait, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty()) {
            std::fprintf(stderr, "no private X server; the tests share the run's display\n");
            return;
        }
        qputenv("DISPLAY", QByteArray(":") + number.c_str());
    }
    ~PrivateDisplay()
    {
        if (m_server <= 0)
            return;
        ::kill(m_server, SIGTERM);
        ::waitpid(m_server, nullptr, 0);
    }
    PrivateDisplay(const PrivateDisplay &) = delete;
    PrivateDisplay &operator=(const PrivateDisplay &) = delete;

private:
    pid_t m_server = -1;
};
