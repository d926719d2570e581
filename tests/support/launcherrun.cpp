#include "launcherrun.h"

#include "testtime.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

LauncherRun::LauncherRun()
    : m_program(QStringLiteral(VYN_LAUNCHER_PATH))
    , m_env(QProcessEnvironment::systemEnvironment())
{
    for (const QString &key : m_env.keys()) {
        if (key.startsWith(QLatin1String("VYN_")))
            m_env.remove(key);
    }
    m_env.insert(QStringLiteral("VYN_QT_HOME"), m_home.path());
    m_env.insert(QStringLiteral("VYN_QT_LOG"), logPath());
    m_env.insert(QStringLiteral("VYN_BENCH_REPORT"), reportPath());
    m_env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("xdg")));
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

void LauncherRun::start(const QStringList &arguments)
{
    QFile::remove(reportPath());
    m_process.setProcessEnvironment(m_env);
    m_process.start(m_program, arguments);
    m_process.waitForStarted();
}

bool LauncherRun::finish(int timeoutMs)
{
    return m_process.waitForFinished(TestTime::scaled(timeoutMs));
}

QString LauncherRun::log() const
{
    QFile file(logPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

bool LauncherRun::waitForLog(const QString &text, int timeoutMs) const
{
    QDeadlineTimer deadline(TestTime::scaled(timeoutMs));
    while (!deadline.hasExpired()) {
        if (log().contains(text))
            return true;
        if (m_process.state() == QProcess::NotRunning)
            return log().contains(text);
        QThread::msleep(50);
    }
    return false;
}

bool LauncherRun::waitForSettled(int timeoutMs) const
{
    QDeadlineTimer deadline(TestTime::scaled(timeoutMs));
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        QFile report(reportPath());
        if (report.open(QIODevice::ReadOnly) && report.readAll().contains("\nsettled "))
            return true;
        QThread::msleep(50);
    }
    return false;
}
