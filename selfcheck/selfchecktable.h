#pragma once

#include <QLatin1StringView>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

class Bridge;
class QObject;
class QQmlEngine;
class QQuickWindow;
class WindowController;

// Everything a runner may be handed. The start-up routine fills in what the
// selected option's runner takes; the rest stays empty.
struct SelfCheckContext
{
    QObject *root = nullptr;
    QQuickWindow *window = nullptr; // none when the root object is not a window
    QQmlEngine *engine = nullptr;
    Bridge *bridge = nullptr;
    WindowController *windowController = nullptr;
    QString profileDirectory;
    QString reportPath; // the keyboard checks write here
    QString serverAddress; // VYN_QT_TEST_SERVER, for the server import
    bool installRecommendation = false;
};

// Starts one check: arranges its work on the event loop and returns at once;
// the check later ends the loop with its exit code.
using SelfCheckRunner = void (*)(const SelfCheckContext &context);

// What a check row tests before the interface exists, beside the profile.
enum SelfCheckNeed : unsigned {
    NeedsTestMode = 1 << 0, // VYN_LAUNCHER_TEST set by the caller
    NeedsViewport = 1 << 1, // VYN_QT_CAPTURE_VIEWPORT is "1920x1080"
    NeedsMarker = 1 << 2, // the profile holds ".design-fixture"
};

// Options that may not be given beside a check. Groups build on an earlier
// group (`base`, -1 for none) plus options of their own.
enum class Exclusion {
    None,
    Ui, // --check-ui
    UiOrAssistantKeys, // --check-ui, --check-assistant-keyboard
    A1,
    A2,
    A3,
    A4,
    A5,
    A6,
    A7,
    A8,
    A9,
    A10,
};
QStringList exclusionOptions(Exclusion group);

// What follows root and window in a runner's arguments, where it is not the profile.
enum class Handing {
    Profile,
    ReportPath, // the profile's "<report name>" as the one path
    RootOnly, // root and profile, no window
};

enum class SelfCheckKind {
    Check, // started before the tray, preconditions fail with exit 2
    Audit, // started after the tray; without profile and test mode simply not started
};

struct SelfCheckRow
{
    QLatin1StringView option;
    SelfCheckKind kind;
    // The start page it needs; empty means the start page must be empty.
    QLatin1StringView page;
    // A second accepted page while `pageVariable` holds one of `pageValues`.
    QLatin1StringView otherPage;
    const char *pageVariable;
    std::span<const QLatin1StringView> pageValues;
    unsigned needs;
    const char *nonEmpty; // a variable that must be non-empty, or null
    Exclusion exclusion;
    QLatin1StringView report;
    int timerMs; // 0: paced by frames
    int deadlineS; // 0: set by the check itself, or none
    // Changes the profile beyond its report and screenshots: needs a
    // disposable profile (".design-fixture", not the default home).
    bool writesProfile;
    Handing handing;
    SelfCheckRunner run; // null while the runner is not built
};

// A check chosen inside a dispatcher by a variable tested for presence.
struct SubCheckRow
{
    QLatin1StringView dispatcher;
    const char *variables[2]; // either one chooses it; the second may be null
    QLatin1StringView entry;
    int timerMs;
    int deadlineS;
    QLatin1StringView report;
    SelfCheckRunner run;
};

// Every check and audit, checks in start order, then audits in start order.
std::span<const SelfCheckRow> selfCheckRows();
std::span<const SubCheckRow> subCheckRows();

const SelfCheckRow *findSelfCheck(QStringView option);

// The sub-check that runs instead of the dispatcher's own check: the first
// row of the dispatcher whose variable is set; null when none is.
const SubCheckRow *subCheckFor(QStringView dispatcher, const QProcessEnvironment &env);

struct SelfCheckSelection
{
    QStringList checks; // "--check-" and "--capture-" options, in start order
    QStringList audits; // audit options whose conditions hold, in start order
    bool switchesTestMode = false; // the caller sets VYN_LAUNCHER_TEST to "1"
};

// The selection over the given options and environment: empty when a given
// check lacks a precondition (exit 2). Test mode switches on only after the
// rows that test it, so those need it from the caller.
std::optional<SelfCheckSelection> selectFrom(const QStringList &options, const QProcessEnvironment &env, bool profileGiven,
                                             bool markerExists);

// Whether the main window takes the capture viewport before any check starts.
bool resizesToViewport(bool profileGiven, const QProcessEnvironment &env);
