#pragma once

#include "checkhelpers.h"
#include "content/contentrun.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>

#include <algorithm>

struct SelfCheckContext;

// Appends the phases the AI run's trace went through since the last call,
// each once per stretch. The trace keeps its run's steps, so a tick that comes
// late on a loaded machine misses none: the steps' phases continue what was
// recorded where their start overlaps its end, and a new run's follow it.
inline void sampleTracePhase(const QObject *run, QJsonArray &phases)
{
    QJsonArray now;
    for (const QVariant &step : plainProperty(run, "steps").toList()) {
        const QString phase = step.toMap().value(QStringLiteral("phase")).toString();
        if (now.isEmpty() || now.last().toString() != phase)
            now.append(phase);
    }
    qsizetype overlap = std::min(phases.size(), now.size());
    for (; overlap > 0; --overlap) {
        bool same = true;
        for (qsizetype i = 0; i < overlap && same; ++i)
            same = phases.at(phases.size() - overlap + i) == now.at(i);
        if (same)
            break;
    }
    for (qsizetype i = overlap; i < now.size(); ++i)
        phases.append(now.at(i));
}

// Whether the AI run can take a request; when it cannot, refusal holds its
// access error, empty while the run has not said why.
inline bool runAvailable(const QObject *run, QString &refusal)
{
    if (flagOf(run, "available"))
        return true;
    refusal = run ? run->property("accessError").toString() : QString();
    return false;
}

class QQuickWindow;

// Checks that photograph or drive the real assistant dialog. Each wires its
// run on the event loop and returns at once; the run ends the loop with its code.

// The six tasks' empty workspaces: one screenshot and the parts' geometry each.
void captureAssistantStates(const SelfCheckContext &context);

// The migration review while its plan leaves and when a fresh one arrives.
void checkMigrationPresence(const SelfCheckContext &context);
namespace MigrationPresence {
// A run configured as the entry configures it, not yet wired.
std::shared_ptr<ContentRun> makeRun();
} // namespace MigrationPresence

// The pack review while its result leaves or is replaced, and the task
// strip's shared selection while it travels.
void checkResultPresence(const SelfCheckContext &context);
namespace ResultPresence {
// The State of one run; exposed so that tests can drive its parts by hand.
class Run : public ContentRun
{
public:
    qint64 limitMs = 20000;
    int loggedPhase = -1;
    qint64 mark = 0;
    QPointer<QObject> dialog;
    QPointer<QObject> review;
    QVariantMap plan;
    qreal indicatorX = 0;
    bool indicatorMoved = false;

    void step() override;
    void addReportFields(QJsonObject &report) const override;

    // A copy of `plan` under the name, as the dialog's only variant and its
    // chosen plan; false when the dialog could not be called.
    bool chooseNamedPlan(const QString &name);

private:
    bool passing = false;
    bool judgedRecovery = false;
    bool releasedTask = false;

    void pass();
    void switchMotion(bool on);
    void writeBackdrops();
    QQuickItem *dialogItem(const QString &objectName) const;
    QQuickItem *sceneItem(const QString &objectName) const;
};

// A run configured as the entry configures it, not yet wired.
std::shared_ptr<Run> makeRun();
// The assistant's run and dialog objects with their progress flags.
QJsonArray diagnostics(QObject *root, QQuickWindow *window);
} // namespace ResultPresence

namespace AssistantStates {
// The task list, in capture order.
QStringList tasks();

// The State of one capture run; exposed so that tests can tick it by hand.
class Run : public ContentRun
{
public:
    int taskIndex = 0;
    bool taskChosen = false;
    QJsonArray states;

    void step() override;
    void addReportFields(QJsonObject &report) const override;
};

// A run wired as the entry wires it, with the report going to the profile.
std::shared_ptr<Run> makeRun();
} // namespace AssistantStates

// The AI provider section in four states, then its key-priority choice
// driven by keys against a fixture store.
void captureProviderSettings(const SelfCheckContext &context);
namespace ProviderSettings {
// Whether any colour animation below the root, or in the window, is running.
bool colourAnimationRunning(QObject *root, QQuickWindow *window);

// The State of one capture run; exposed so that tests can tick it by hand.
class Run : public ContentRun
{
public:
    int quietFrames = 0;
    bool capturing = false;
    QElapsedTimer settleClock;
    quint64 settleFrom = 0; // the frame count when the settle delay began
    QPointer<QObject> page;
    QPointer<QObject> choice;
    QPointer<QObject> popup;
    QPointer<QObject> optionList;
    QPointer<QObject> selection;
    QJsonArray states;

    void step() override;
    void addReportFields(QJsonObject &report) const override;
    // One presented frame of waiting: true on the third quiet frame in a row,
    // the count then starting afresh; a running colour animation resets it.
    bool quietFrame();
    // Saves the state's picture and record, then takes the phase's action.
    void capture(const QString &state);

private:
    void key(Qt::Key key, const QString &text = {});
    int currentIndex() const;
    QString mode() const;
    // An expression's value in the selected-value display's own context;
    // invalid when it raised an error.
    QVariant shown(const QString &expression) const;
    void resync();
    void tickSoon(int delayMs);
    void wait();
};

// A run configured as the entry configures it, not yet wired.
std::shared_ptr<Run> makeRun();
} // namespace ProviderSettings

// Checks of what the assistant's answers lead to. Each wires its run on the
// event loop and returns at once; the run ends the loop with its code.

// Disables, then removes, the current instance's first enabled mod through the
// store's log-change confirmation; the file really moves on disk.
void checkLogActions(const SelfCheckContext &context);
// Hands the organizer an authored proposal for the two instances, deselects
// the second, and applies group and colour (icons too when asked) to the first.
void checkOrganizerApply(const SelfCheckContext &context);
// Inspects an invalid address, then the loopback fixture server, and creates
// an instance from its report with real window keyboard and mouse events.
void checkServerImport(const SelfCheckContext &context);

// Checks of the assistant that run the core's real work in the isolated
// profile. Each wires its run on the event loop and returns at once.

// An authored log recommendation handed to the version dialog and a real
// version change through the core.
void checkLogVersion(const SelfCheckContext &context);
// The loader task of a Fabric instance through Generate, partial-copy
// consent and Save copy to a new NeoForge instance.
void checkMigrationLive(const SelfCheckContext &context);

// The assistant dialog under synthetic keys: entry, focus, editing, Tab
// containment, both closes and interrupted transitions, its presentation sampled.
void checkAssistantKeyboard(const SelfCheckContext &context);
namespace AssistantKeyboard {
// The State of one keyboard run; exposed so that tests can tick it by hand.
class Run : public ContentRun
{
public:
    qint64 limitMs = 20000;
    qint64 mark = 0;
    QPointer<QObject> dialog;
    QPointer<QQuickItem> prompt;
    QPointer<QQuickItem> returnFocus;
    QJsonArray samples;

    void step() override;
    void addReportFields(QJsonObject &report) const override;
    QString deadlineMessage() const override;
    // One presentation sample of the visible dialog; false when it ended the run.
    bool sample();
    // The dialog's own close: the reopening phases act on it at once.
    void onDialogClosed();

private:
    void act();
};

// A run configured as the entry configures it, not yet wired.
std::shared_ptr<Run> makeRun();
} // namespace AssistantKeyboard
// The second plan variant of a pack result, a mod untoggled and toggled back,
// then apply, the queue's downloads into the new instance and the library.
void checkAssistantInstall(const SelfCheckContext &context);
// The log task through Generate against the current instance's log; with
// --install-recommendation its one recommended mod is queued and installed.
void checkAiLogLive(const SelfCheckContext &context);
namespace AiLogLive {
// A run configured as the entry configures it, not yet wired.
std::shared_ptr<ContentRun> makeRun(bool installRecommendation);
} // namespace AiLogLive
