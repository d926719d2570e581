#include <QCoreApplication>

#include <cstdio>

// Reads its input until the front end closes it.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
    }
    return 0;
}
