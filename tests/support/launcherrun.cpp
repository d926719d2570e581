#include "launcherrun.h"

#include "testtime.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <algorithm>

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

QStringList LauncherRun::interfaceWarnings(const QString &log)
{
    // As the self-check driver has them (tests/selfchecks/run_check.py).
    static const QLatin1StringView marks[] = {
        QLatin1StringView("qrc:/qt/qml/VynLauncher/"),
        QLatin1StringView("TypeError"),
        QLatin1StringView("ReferenceError"),
        QLatin1StringView("no signal of the target matches"),
        QLatin1StringView("Binding loop"),
    };
    QStringList allowed;
    QStringList warnings;
    QFile baseline(QStringLiteral(VYN_SOURCE_DIR "/qt/qml/VynLauncher/log-warning-baseline.txt"));
    if (!baseline.open(QIODevice::ReadOnly))
        warnings.append(baseline.fileName() + QStringLiteral(": unreadable"));
    const QStringList rows = QString::fromUtf8(baseline.readAll()).split(u'\n');
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString row = rows.at(i).trimmed();
        if (row.isEmpty() || row.startsWith(u'#'))
            continue;
        const qsizetype cut = row.indexOf(QLatin1StringView(" -- "));
        if (cut <= 0 || row.mid(cut + 4).trimmed().isEmpty())
            warnings.append(baseline.fileName() + u':' + QString::number(i + 1) + QStringLiteral(": no reason"));
        else
            allowed.append(row.left(cut).trimmed());
    }
    for (const QString &line : log.split(u'\n')) {
        const auto holds = [&line](const auto &text) { return line.contains(text); };
        if (std::any_of(std::begin(marks), std::end(marks), holds) && std::none_of(allowed.cbegin(), allowed.cend(), holds))
            warnings.append(line);
    }
    return warnings;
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
