// A stand-in dedicated server, run in its server folder. It reads
// server.properties, refuses to start without "eula=true" in eula.txt, listens
// on 127.0.0.1 only, prints "Done (...)!" once it is up and reads console
// commands from its standard input: "stop" saves and ends it, "say" and
// "list" answer as a server console does.

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string clock()
{
    char text[16];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

void say(const std::string &level, const std::string &text)
{
    std::printf("[%s] [Server thread/%s]: %s\n", clock().c_str(), level.c_str(), text.c_str());
    std::fflush(stdout);
}

std::map<std::string, std::string> readProperties(const char *path)
{
    std::map<std::string, std::string> values;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

bool eulaAccepted()
{
    std::ifstream file("eula.txt");
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "eula=true")
            return true;
    }
    return false;
}

long timeMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

std::string value(const std::map<std::string, std::string> &values, const std::string &key, const std::string &fallback)
{
    const auto found = values.find(key);
    return found == values.end() || found->second.empty() ? fallback : found->second;
}

} // namespace

int main(int argc, char *argv[])
{
    std::signal(SIGPIPE, SIG_IGN);
    std::string java = "auto";
    std::string version = "1.21.1";
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--java") == 0)
            java = argv[i + 1];
        else if (std::strcmp(argv[i], "--version") == 0)
            version = argv[i + 1];
    }

    say("INFO", "Starting minecraft server version " + version);
    say("INFO", "Java: " + java);
    if (!eulaAccepted()) {
        say("WARN", "You need to agree to the EULA in order to run the server. Go to eula.txt for more info.");
        return 1;
    }
    say("INFO", "Loading properties");
    const auto properties = readProperties("server.properties");
    const int port = std::atoi(value(properties, "server-port", "25565").c_str());
    say("INFO", "Default game type: " + value(properties, "gamemode", "survival"));
    say("INFO", "Starting Minecraft server on 127.0.0.1:" + std::to_string(port));

    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listener < 0 || port < 1 || port > 65535 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(listener, 8) != 0) {
        say("WARN", "**** FAILED TO BIND TO PORT!");
        say("WARN", std::string("The exception was: ") + std::strerror(errno));
        return 1;
    }

    // The world the server plays: made on the first start.
    const std::string level = value(properties, "level-name", "world");
    ::mkdir(level.c_str(), 0755);
    const std::string levelFile = level + "/level.dat";
    struct stat info{};
    if (::stat(levelFile.c_str(), &info) != 0) {
        say("INFO", "Preparing level \"" + level + "\"");
        std::ofstream(levelFile) << "level " << level << '\n';
    }

    const long started = timeMs();
    bool done = false;
    std::string input;
    for (;;) {
        pollfd fds[2] = {{0, POLLIN, 0}, {listener, POLLIN, 0}};
        const int wait = done ? -1 : int(std::max(0L, 500 - (timeMs() - started)));
        const int ready = ::poll(fds, 2, wait);
        if (ready < 0 && errno != EINTR)
            break;
        if (!done && timeMs() - started >= 500) {
            done = true;
            say("INFO", "Done (0.5s)! For help, type \"help\"");
        }
        if (fds[1].revents & POLLIN) {
            // Players are let in and let go: the stand-in has no game to play.
            const int client = ::accept(listener, nullptr, nullptr);
            if (client >= 0)
                ::close(client);
        }
        if (!(fds[0].revents & (POLLIN | POLLHUP)))
            continue;
        char buffer[4096];
        const ssize_t got = ::read(0, buffer, sizeof buffer);
        bool stop = got <= 0;
        if (got > 0)
            input.append(buffer, size_t(got));
        std::string::size_type newline;
        while (!stop && (newline = input.find('\n')) != std::string::npos) {
            std::string command = input.substr(0, newline);
            input.erase(0, newline + 1);
            if (!command.empty() && command.back() == '\r')
                command.pop_back();
            if (command == "stop")
                stop = true;
            else if (command.rfind("say ", 0) == 0)
                say("INFO", "[Server] " + command.substr(4));
            else if (command == "list")
                say("INFO", "There are 0 of a max of " + value(properties, "max-players", "20") + " players online:");
            else if (!command.empty())
                say("INFO", "Unknown or incomplete command, see below for error");
        }
        if (stop) {
            say("INFO", "Stopping the server");
            say("INFO", "Stopping server");
            say("INFO", "Saving worlds");
            say("INFO", "Saving chunks for level '" + level + "'/minecraft:overworld");
            ::close(listener);
            return 0;
        }
    }
    ::close(listener);
    return 0;
}
