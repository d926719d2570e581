#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantList>

#include <functional>
#include <memory>

class QTemporaryDir;

// A run's profile: its settings (the kept appearance plus the run's renderer)
// and the synthetic library of 12 instances, the first with 40 mods. False when
// the settings cannot be written; the library is written as far as it goes.
bool writeRunProfile(const QString &profile, const QJsonObject &appearance, const QString &name);

// Compares the graphics backends on this machine: runs the launcher once per
// renderer name as a benchmark child in a throw-away profile and keeps one
// entry per run in cache/render-comparison.json.
class RenderComparison : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QStringList backends READ backends CONSTANT)
    Q_PROPERTY(QVariantList results READ results NOTIFY changed)
    Q_PROPERTY(QString current READ current NOTIFY changed)
    Q_PROPERTY(int completed READ completed NOTIFY changed)
    Q_PROPERTY(int total READ total CONSTANT)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString stage READ stage NOTIFY progressChanged)
    Q_PROPERTY(int seconds READ seconds NOTIFY progressChanged)

public:
    // Reports at or above this size are not parsed.
    static constexpr qint64 MaxReportBytes = 128000;
    static constexpr qsizetype MaxErrorTail = 16384;
    static constexpr int DefaultRunLimitMs = 50000;

    explicit RenderComparison(const QString &home, QObject *parent = nullptr);
    ~RenderComparison() override;

    bool busy() const { return m_busy; }
    QStringList backends() const;
    QVariantList results() const { return m_results; }
    QString current() const { return m_current; }
    int completed() const { return int(m_results.size()); }
    int total() const;
    QString error() const { return m_error; }
    QString stage() const { return m_stage; }
    int seconds() const { return m_seconds; }

    Q_INVOKABLE void start(const QJsonObject &appearance);
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void openReport();

    // Test seams: another child program, a shorter run limit, a desktop opener
    // that records instead of opening.
    void setChildProgram(const QString &program) { m_program = program; }
    void setRunLimit(int milliseconds) { m_runTimer.setInterval(milliseconds); }
    void setDesktopOpener(std::function<bool(const QUrl &)> opener) { m_opener = std::move(opener); }

Q_SIGNALS:
    void changed();
    void progressChanged();

private:
    void runNextBackend();
    void finishRun(int exitCode, bool timedOut);
    void writeReport();
    void pollProgress();
    void endComparison();
    void readErrorTail();

    QString m_home;
    QString m_reportFolder;
    QString m_current;
    QString m_error;
    QVariantList m_results;
    QJsonObject m_appearance;
    QProcess m_child;
    QTimer m_runTimer;
    QTimer m_pollTimer;
    // The pause between two runs; stopped by cancel and start, so that a stale
    // pause never starts a run inside the next comparison.
    QTimer m_gapTimer;
    QElapsedTimer m_runClock;
    QString m_stage;
    int m_seconds = 0;
    // The last bytes the child wrote to its standard error, for a debugger's eye.
    QByteArray m_errorTail;
    bool m_busy = false;
    bool m_finishing = false;
    bool m_runActive = false;
    bool m_timedOut = false;
    std::unique_ptr<QTemporaryDir> m_profileRoot;
    QString m_program;
    std::function<bool(const QUrl &)> m_opener;
};
