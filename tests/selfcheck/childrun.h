#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QString>
#include <QTest>

// A check ends its process, so its exit code is asserted in a child run of
// the test's own executable: "<test> --child <scenario> <profile>".
namespace ChildRun {

// The child's exit code, or -1 when it did not end within 20 s; its output in `log`.
inline int exitCode(const QString &scenario, const QString &profile, QString *log = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), scenario, profile});
    const bool ended = process.waitForFinished(20000);
    if (log)
        *log = QString::fromLocal8Bit(process.readAll());
    return ended ? process.exitCode() : -1;
}

// main(): the child's scenario when asked for one, else the test object's slots.
template<typename Test>
int main(int argc, char **argv, int (*runChild)(const QString &scenario, const QString &profile))
{
    QGuiApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0)
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace ChildRun
