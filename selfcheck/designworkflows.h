#pragma once

#include "checkframe.h"

#include <QByteArray>
#include <QJsonObject>
#include <QLatin1StringView>
#include <QPointF>
#include <QPointer>
#include <QProcessEnvironment>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <span>

class QQuickItem;
struct SelfCheckContext;

// The broad design check: the theme studio, the workspace, the library, the
// comparison and recovery driven through the real interface against the real
// core, phase by phase on a 40 ms timer.
namespace DesignWorkflows {

// The run's record; the clock is the frame's `elapsed`.
class State
    : public CheckRun
    , public std::enable_shared_from_this<State>
{
public:
    State();

    QString durableAccent; // the file's accent when the studio first settled
    QString worldFile; // instances/<target>/game/saves/DesignCheck/level.dat
    QString targetInstanceId; // the store's current instance, once recovery passed
    QVariantList fixtureIds; // the two fixture instances, in library order
    QVariantList manualOrder; // every instance id before the reorder
    QByteArray historyFixture; // the library history exactly as written
    bool historyChecked = false;
    QPointF searchPoint; // the command search field before filtering
    qreal libraryScrollY = 0; // the library's contentY after the wheel
    qint64 wheelSentMs = 0; // when the last wheel turn went in
    int wheelTurns = 0;

    void step() override;
    QString deadlineMessage() const override;
    // A run that ends while the history holds the unreadable text puts the
    // fixture back, so the profile is not left broken.
    void undoFixtures() override;
};

// What every phase of one step sees: looked up and read at the step's start.
struct Step
{
    State &run;
    QObject *root = nullptr;
    QQuickWindow *window = nullptr;
    QPointer<QObject> studio; // "theme-studio", anywhere below the root
    QJsonObject file; // the profile's settings.json as the core last wrote it
    bool chain = false; // a phase asks for the new phase in this same step

    // Vocabulary of the phases.
    void fail(const QString &message);
    void pass();
    void record(const QString &id) { run.recordCheck(id); }
    void goTo(int phase) { run.phase = phase; }
    bool click(const QString &objectName);
    QQuickItem *find(const QString &objectName) const;
    void escape();
    void set(const char *property, const QVariant &value);
    void shot(QLatin1StringView name); // one of kShots
    QVariant rootValue(const char *property) const; // script values unwrapped
    QString fileText(QLatin1StringView key) const;
    QVariantMap draft() const;
    bool studioVisible() const;
    bool studioBusy() const;
    bool settingsSaving() const;
    QObject *object(const QString &objectName) const; // below the root, popups included
    QVariantList instances() const;
    bool busy() const;
    QString undoKind() const;
    // A file of the profile replaced through a save file; false when any part failed.
    bool saveProfileFile(const QString &name, const QByteArray &bytes) const;
    QByteArray readWorldFile() const;
    bool writeWorldFile(const QByteArray &bytes) const;

    // The shared operations.
    bool dialogSettled(QObject *dialog) const;
    bool queueWorkspace(const QString &mode, const QVariantMap &patch);
    bool reopenThemeStudio();
};

using Phase = void (*)(Step &step);
struct PhaseRow
{
    int phase;
    Phase run;
};

// Phases by topic, each in a file of its own.
std::span<const PhaseRow> themePhases();
std::span<const PhaseRow> libraryPhases();
std::span<const PhaseRow> recoveryPhases();

// The library history the recovery phases write for the current instance:
// indented, keys sorted, one addon entry.
QByteArray historyFixtureFor(const QVariantMap &current);

// The world file of an instance and the displaced copy a checkpoint keeps,
// under the profile; empty when the id or key is not one plain component.
QString worldFolderFor(const QString &profile, const QString &instanceId);
QString displacedWorldFor(const QString &profile, const QString &key);

// A theme link carrying the appearance: compact JSON, percent-encoded.
QString themeLinkFor(const QJsonObject &appearance);

// The phase's entry across every topic; null for a number no topic names.
Phase phaseFor(int phase);

// The screenshots of a run, by name; the failure shot is the harness's.
inline constexpr QLatin1StringView kShots[] = {
    QLatin1StringView("theme-preview.png"),
    QLatin1StringView("comparison.png"),
    QLatin1StringView("recovery-history.png"),
    QLatin1StringView("recovery-history-error.png"),
    QLatin1StringView("recovery.png"),
    QLatin1StringView("restore-confirmation.png"),
    QLatin1StringView("recovery-restored.png"),
    QLatin1StringView("theme-import.png"),
    QLatin1StringView("command-palette-all.png"),
    QLatin1StringView("command-palette.png"),
    QLatin1StringView("theme-dispatch.png"),
    QLatin1StringView("library-scroll-return.png"),
    QLatin1StringView("design-workflows-failure.png"),
};

// The narrower check the environment chooses instead of this one, by its
// entry name; empty when none of their variables is set.
QString designEntryFor(const QProcessEnvironment &environment);

// The run as the entry makes it, not started.
std::shared_ptr<State> makeState(const QString &profile);

// The entry of "--check-design-workflows" when no narrower check is chosen.
void run(const SelfCheckContext &context);

// The narrower checks of the same option, each chosen by its variable.
void checkComparisonInput(const SelfCheckContext &context);
void checkRecentServerStates(const SelfCheckContext &context);
void checkSharedRevision(const SelfCheckContext &context);

// The authored error the comparison must keep whole: one sentence, 200 times.
QString comparisonLongError();

// The store's recent server states for a phase of the recent server check:
// 1 loading, 2 online, 3 refresh, 4 offline; keyed by the row's key.
QString recentServerKey();
QVariantMap recentServerStatesFor(int phase);

} // namespace DesignWorkflows
