#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

// One run of the real launcher as a subprocess, in a home directory of its own.
class LauncherRun
{
public:
    LauncherRun();

    QString home() const { return m_home.path(); }
    QString logPath() const { return m_home.filePath(QStringLiteral("launcher.log")); }
    // Where the launcher writes its start report (first frame, settled).
    QString reportPath() const { return m_home.filePath(QStringLiteral("start-report")); }
    QProcessEnvironment &environment() { return m_env; }
    // Runs another copy of the launcher instead of the built one.
    void setProgram(const QString &path) { m_program = path; }

    // The waits below give up after their time stretched by TestTime::factor().

    // Starts the launcher; the home goes in through VYN_QT_HOME unless the
    // arguments name a profile of their own.
    void start(const QStringList &arguments = {});
    // Waits for the process to end; false when it is still running at the deadline.
    bool finish(int timeoutMs = 30000);
    // Waits until the log file holds a line containing the text.
    bool waitForLog(const QString &text, int timeoutMs = 30000) const;
    // Waits until the last start reports a settled frame: the whole interface
    // is built and every request of the start is answered. The first frame
    // comes before that and shows only the backdrop.
    bool waitForSettled(int timeoutMs = 30000) const;
    QString log() const;
    // The lines of the log where the interface module warned, less those
    // qt/qml/VynLauncher/log-warning-baseline.txt lets through.
    QStringList interfaceWarnings() const { return interfaceWarnings(log()); }
    static QStringList interfaceWarnings(const QString &log);

    QProcess &process() { return m_process; }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }

private:
    QTemporaryDir m_home;
    QString m_program;
    QProcessEnvironment m_env;
    QProcess m_process;
};
