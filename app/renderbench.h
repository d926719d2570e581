#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

class Bridge;
class QObject;
class QQuickWindow;
class WindowController;

// The renderer benchmark run: a fixed 29-second workload in four phases once the
// interface shows the synthetic library, then a report and the exit code.
namespace RenderBench {

// Phase starts on the measure clock, in milliseconds.
constexpr double ActiveAt = 4000;
constexpr double TrayAt = 18000;
constexpr double ReturnAt = 27000;
constexpr double EndAt = 29000;
constexpr double StepMs = 1750;
constexpr int MinFrames = 60;

// Nearest-rank percentile: 0 for no values, 1.0 gives the largest.
double percentile(QList<double> values, double p);
// Intervals longer than one and a half frames at the refresh rate (30 Hz at least).
int slowFrames(const QList<double> &intervals, double refreshHz);
// "render.unavailable" when the backend in use is not the one asked for, or a
// software run did not get a software device; else empty.
QString backendReason(const QString &requested, bool accelerated, const QString &actual, bool softwareDevice);
// 0 idle, 1 active, 2 tray, 3 returned.
int phaseAt(double t);
QString phaseName(int phase);
QString phaseFileValue(int phase);

// Memory and processor samples per phase, closed into one summary each.
class PhaseLog
{
public:
    // Starts a new phase when t has moved into one; true when it did (the
    // previous phase is summed up first).
    bool advance(double t, const QVariantMap &info);
    // Peaks, and the phase's samples outside the settling windows.
    void sample(double t, const QVariantMap &info);
    // Sums up the current phase; nothing before the first phase or without samples.
    void close(double t, const QVariantMap &info);

    int phase() const { return m_phase; }
    QJsonObject phases() const { return m_phases; }
    double peakResident() const { return m_peakResident; }
    double peakPrivate() const { return m_peakPrivate; }

private:
    QJsonObject m_phases;
    QList<double> m_resident, m_display, m_uiDisplay, m_coreDisplay, m_private;
    double m_peakResident = 0;
    double m_peakPrivate = 0;
    double m_phaseCpu = 0;
    double m_phaseStart = 0;
    int m_phase = -1;
};

// What the report is made of.
struct Measurement
{
    QString requestedRenderer;
    bool hardwareAcceleration = true;
    QString reason;
    QVariantMap info; // the system information at the end
    bool ready = false;
    int instanceCount = 0;
    int modCount = 0;
    double startupMs = 0;
    QJsonObject phases;
    double peakRss = 0;
    double peakPrivate = 0;
    double startCpuMicros = 0;
    double measuredMs = 0;
    QList<double> frameIntervals;
    double refreshHz = 60;
    double returnMs = 0;
    double devicePixelRatio = 1;
    int width = 0;
    int height = 0;
    QJsonObject captureWindow;
};

QJsonObject buildReport(const Measurement &measurement);

// Arranges the run on the window and returns at once; the run ends the event
// loop with 0 when the backend was available and 1 otherwise.
void run(QObject *root, QQuickWindow *window, Bridge &bridge, WindowController &controller, QElapsedTimer startClock);

} // namespace RenderBench
