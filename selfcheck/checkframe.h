#pragma once

#include "answersources.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

class QQuickWindow;
class QTimer;
struct SelfCheckContext;

// How a run ends once its report is written.
//  A, B, C: exit 0 or 1 by the outcome, with a committed report; exit 3 when
//  the report could not be opened or committed (a stale report must not pass
//  for this run's). D: no exit, the outside driver reads the report.
enum class Ending { A, B, C, D };

// Which common keys a report carries; a check leaves out those it has none of.
enum ReportKey : unsigned {
    ReportPassed = 1 << 0,
    ReportError = 1 << 1,
    ReportPhase = 1 << 2,
    ReportChecks = 1 << 3,
    ReportElapsed = 1 << 4,
    ReportBoundary = 1 << 5,
    ReportAll = 0x3f,
};

enum class RestoreOrder {
    FlagLast, // the flag clears only after removal and rename succeeded
    FlagFirst, // the flag clears before trying, so a failed restore is not tried again
};

// The State of one run, held by shared ownership in every callback.
// Checks derive from it and override what they use.
class CheckRun
{
public:
    virtual ~CheckRun() = default;

    // Fields every run has. `elapsed` is the run's clock; finish() is what
    // older step machines call finishCheck.
    QElapsedTimer elapsed;
    int phase = 0;
    QJsonArray checks;
    quint64 frames = 0;
    bool finished = false;

    // Wiring, filled in by start().
    QPointer<QObject> root;
    QPointer<QQuickWindow> window;
    QString profile;
    QPointer<QTimer> timer;
    bool wiring = true; // inside the entry: exits are posted to the loop

    // What the check declares about itself.
    QString name; // the check's name, keys the screenshot table
    QString tag; // log tag of recordCheck; empty: no line
    QString reportName; // file name under the profile
    QString reportPath; // a full path handed to the check instead; wins when set
    QString boundary;
    Ending ending = Ending::C;
    unsigned reportKeys = ReportAll;
    qint64 deadlineMs = 0; // 0: no deadline test
    QString deadlineText; // the message when the deadline passes

    // Where the core's answers came from, fed by the default request and
    // response callbacks when the run observes the core.
    AnswerSources answers;

    // A staged settings write failure (see profilefiles.h).
    bool staged = false;
    QString stagedTag;
    RestoreOrder restoreOrder = RestoreOrder::FlagLast;
    QString restoreMessage; // appended to the error when restoring fails
    QJsonObject baselineSettings;

    // Objects whose destruction the exit waits for; finish deletes them later.
    QPointer<QObject> exitAfter;
    QPointer<QObject> deleteBeforeExit;

    // The run's callbacks.
    virtual void step() { }
    virtual void onFrame() { ++frames; }
    virtual void onCoreResponse(int id, const QVariant &value, const QString &error);
    virtual void onCoreEvent(const QString &name, const QVariant &payload);
    virtual void onCoreRequest(int id, const QString &command, const QString &action);
    // Puts back what the run moved in the profile; finish calls it first.
    virtual void undoFixtures() { }
    // The check's own report keys, beside the common ones.
    virtual void addReportFields(QJsonObject &report) const;
    // The deadline message; the default is the fixed text.
    virtual QString deadlineMessage() const { return deadlineText; }
    // The report's boundary, written at the finish; the default is the fixed
    // text, a check whose claim depends on what answered it builds its own.
    virtual QString boundaryText() const { return boundary; }

    // Elapsed strictly greater than the deadline: N ms still acts, N + 1 fails.
    bool pastDeadline() const { return pastDeadline(elapsed.elapsed()); }
    bool pastDeadline(qint64 elapsedMs) const { return deadlineMs > 0 && elapsedMs > deadlineMs; }
    void recordCheck(const QString &id);
};

struct StartOptions
{
    int intervalMs = 40;
    bool resize = false; // to 1920 x 1080
    bool frames = false; // frameSwapped -> onFrame
    bool coreResponses = false;
    bool coreEvents = false;
    bool coreRequests = false;
    // Requests and responses into `answers` when there is a bridge; a missing
    // one is no failure (the boundary then names no source).
    bool observeCore = false;
};

// The start of wiring, for start() and for an entry that wires its own
// ticks: root, window, profile, the wiring flag and the clock. Returns the
// owner of what the run connects: the window, else the root.
QObject *beginWiring(const std::shared_ptr<CheckRun> &run, const SelfCheckContext &context);

// The entry sequence: elapsed, timer on the window, optional resize, frame and
// bridge connections, step on timeout, start. A missing bridge, when one is
// asked for, finishes with "Core bridge unavailable" and starts no timer.
void start(const std::shared_ptr<CheckRun> &run, const SelfCheckContext &context, const StartOptions &options);

// The timer's tick: deadline first, then the check's step.
void tick(const std::shared_ptr<CheckRun> &run);
// The same tick as if the clock read `elapsedMs`.
void tickAt(const std::shared_ptr<CheckRun> &run, qint64 elapsedMs);

// Requests the exit code; posted to the loop while the entry is still wiring.
void exitLater(QObject *context, int code);

// Deadline texts: "... at phase " / "... phase" followed by the phase, or the
// phase in place of "%1".
QString phaseAppended(const QString &text, int phase);
QString phasePlaced(const QString &text, int phase);
