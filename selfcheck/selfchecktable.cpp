#include "selfchecktable.h"

#include "assistant/assistantchecks.h"
#include "catalog/catalogchecks.h"
#include "content/contentchecks.h"
#include "design/auditmemory.h"
#include "designworkflows.h"
#include "icons/iconchecks.h"
#include "intro/introchecks.h"
#include "kit/kitchecks.h"
#include "library/libraryinput.h"
#include "library/librarylayout.h"
#include "library/taskchecks.h"
#include "lifecycle/lifecycle.h"
#include "packs/packchecks.h"
#include "product/vynchecks.h"
#include "settings/settingschecks.h"
#include "settings/settingsinput.h"
#include "settings/themecontrols.h"
#include "surfaces/lazysurfaces.h"

#include <iterator>

using namespace Qt::StringLiterals;

namespace {
constexpr auto kCheckUi = "--check-ui"_L1;
constexpr auto kAssistantKeys = "--check-assistant-keyboard"_L1;
constexpr auto kIntroKeys = "--check-intro-keyboard"_L1;

constexpr QLatin1StringView kWorkspacePages[] = {"vyn"_L1, "vyn-persist"_L1, "resume-vyn"_L1};

constexpr unsigned T = NeedsTestMode;
constexpr unsigned V = NeedsViewport;
constexpr unsigned M = NeedsMarker;

constexpr SelfCheckRow check(QLatin1StringView option, QLatin1StringView page, unsigned needs, QLatin1StringView report,
                             int timerMs, int deadlineS, Exclusion exclusion = Exclusion::None, const char *nonEmpty = nullptr,
                             Handing handing = Handing::Profile)
{
    return {option,    SelfCheckKind::Check,
            page,      {},
            nullptr,   {},
            needs,     nonEmpty,
            exclusion, report,
            timerMs,   deadlineS,
            true,      handing,
            nullptr};
}

constexpr SelfCheckRow withRunner(SelfCheckRow row, SelfCheckRunner run)
{
    row.run = run;
    return row;
}

// Writes only its report and screenshots.
constexpr SelfCheckRow reportOnly(SelfCheckRow row)
{
    row.writesProfile = false;
    return row;
}

constexpr SelfCheckRow audit(QLatin1StringView option, QLatin1StringView report, int timerMs, int deadlineS,
                             bool writesProfile = true, Handing handing = Handing::Profile, SelfCheckRunner run = nullptr)
{
    return {option,    SelfCheckKind::Audit, {},      {}, nullptr, {}, T, nullptr, Exclusion::None, report, timerMs,
            deadlineS, writesProfile,        handing, run};
}

// A row whose runner is built.
constexpr SelfCheckRow libraryInput()
{
    SelfCheckRow row = check("--check-library-input"_L1, "library"_L1, T | V | M, "library-input.json"_L1, 40, 30);
    row.otherPage = "vyn-home"_L1;
    row.pageVariable = "VYN_QT_TEST_WORKSPACE";
    row.pageValues = kWorkspacePages;
    row.run = checkLibraryInput;
    return row;
}

constexpr SelfCheckRow designWorkflows()
{
    SelfCheckRow row = check("--check-design-workflows"_L1, "settings-studio"_L1, T | V | M, "design-workflows.json"_L1, 40, 45);
    row.run = DesignWorkflows::run;
    return row;
}

// Checks in start order, then audits in start order. Runners join their row
// as they are built.
constexpr SelfCheckRow kRows[] = {
    withRunner(check("--check-settings-input"_L1, "settings-launcher"_L1, T, "settings-input.json"_L1, 30, 18), checkSettingsInput),
    designWorkflows(),
    withRunner(check("--check-task-motion"_L1, "task-dock"_L1, T | V | M, "task-motion.json"_L1, 16, 0), checkTaskMotion),
    libraryInput(),
    reportOnly(withRunner(check(kAssistantKeys, "assistant"_L1, 0, "assistant-keyboard.json"_L1, 16, 20, Exclusion::Ui, nullptr,
                                Handing::ReportPath),
                          checkAssistantKeyboard)),
    withRunner(check("--check-nvidia-settings"_L1, "settings-nvidia"_L1, T | V, "nvidia-settings.json"_L1, 30, 20),
               checkNvidiaSettings),
    withRunner(check("--check-startup-intro"_L1, {}, T | V, "startup-intro.json"_L1, 15, 20), checkStartupIntro),
    withRunner(check(kIntroKeys, "intro-entry"_L1, 0, "intro-keyboard.json"_L1, 16, 20, Exclusion::UiOrAssistantKeys, nullptr,
                     Handing::ReportPath),
               checkIntroKeyboard),
    withRunner(check("--check-assistant-install"_L1, "assistant-pack-result"_L1, 0, "assistant-install.json"_L1, 30, 180,
                     Exclusion::A1, "VYN_QT_CAPTURE_PACK_RESULT"),
               checkAssistantInstall),
    reportOnly(withRunner(check("--check-result-presence"_L1, "assistant-pack-result"_L1, 0, "result-presence.json"_L1, 16, 20,
                                Exclusion::A2, "VYN_QT_CAPTURE_PACK_RESULT"),
                          checkResultPresence)),
    reportOnly(withRunner(check("--check-migration-presence"_L1, "assistant-migration-result"_L1, 0, "result-presence.json"_L1,
                                16, 20, Exclusion::A3, "VYN_QT_CAPTURE_MIGRATION"),
                          checkMigrationPresence)),
    withRunner(check("--check-log-actions"_L1, "library"_L1, T, "log-actions.json"_L1, 30, 25, Exclusion::A4), checkLogActions),
    withRunner(check("--check-log-version"_L1, "library"_L1, T | V, "log-version.json"_L1, 30, 30, Exclusion::A5), checkLogVersion),
    withRunner(check("--check-migration-live"_L1, "library"_L1, T | V, "migration-live.json"_L1, 40, 180, Exclusion::Ui),
               checkMigrationLive),
    withRunner(check("--check-server-import"_L1, "library"_L1, T | V, "server-import-native.json"_L1, 40, 60, Exclusion::None,
                     "VYN_QT_TEST_SERVER"),
               checkServerImport),
    // 180 s with --install-recommendation; the check reads the flag itself.
    withRunner(check("--check-ai-log-live"_L1, "library"_L1, T | V, "ai-log-native.json"_L1, 30, 100, Exclusion::A6),
               checkAiLogLive),
    withRunner(check("--check-workshop-workspace"_L1, "workshop-files"_L1, T | V, "workshop-workspace.json"_L1, 30, 25),
               checkWorkshopWorkspace),
    withRunner(check("--check-dna-workspace"_L1, "dna"_L1, T | V, "dna-workspace.json"_L1, 30, 25), checkDnaWorkspace),
    withRunner(check("--check-catalog-queue"_L1, "catalog-queue-review"_L1, T | V, "catalog-queue.json"_L1, 30, 30),
               checkCatalogQueue),
    withRunner(check("--check-vyn-content"_L1, "vyn-addons"_L1, T | V, "vyn-content.json"_L1, 30, 30), checkVynContent),
    withRunner(check("--check-vyn-profile"_L1, "vyn-profile"_L1, T | V, "vyn-profile.json"_L1, 50, 30), checkVynProfile),
    withRunner(check("--check-vyn-home"_L1, "vyn-home"_L1, T | V, "vyn-home.json"_L1, 50, 30), checkVynHome),
    withRunner(check("--check-installed-content"_L1, "mods"_L1, T | V | M, "installed-content-check.json"_L1, 40, 35),
               checkInstalledContent),
    withRunner(check("--check-instance-import"_L1, "import"_L1, T | V | M, "instance-import-check.json"_L1, 35, 35,
                     Exclusion::None, "VYN_QT_CAPTURE_IMPORT_PATH"),
               checkInstanceImport),
    withRunner(check("--check-organizer-apply"_L1, "library"_L1, T, "organizer-apply.json"_L1, 30, 25, Exclusion::A7),
               checkOrganizerApply),
    reportOnly(withRunner(
        check("--capture-provider-settings"_L1, "settings-ai"_L1, T | V, "provider-settings.json"_L1, 0, 15, Exclusion::A8),
        captureProviderSettings)),
    withRunner(check("--capture-mod-version"_L1, "mods"_L1, T | V, "mod-version.json"_L1, 25, 15, Exclusion::A9), captureModVersion),
    reportOnly(withRunner(
        check("--capture-assistant-states"_L1, "assistant"_L1, T | V, "assistant-states.json"_L1, 20, 35, Exclusion::A10),
        captureAssistantStates)),

    audit("--audit-tray"_L1, "tray-lifecycle.json"_L1, 50, 0, true, Handing::Profile, checkTrayMemory),
    // Replaces the file list in memory only; writes nothing but its report.
    audit("--audit-large-content"_L1, "large-content.json"_L1, 40, 30, false, Handing::Profile, checkLargeContent),
    audit("--audit-server-options"_L1, "server-options-lifecycle.json"_L1, 40, 15, true, Handing::Profile, checkServerOptions),
    audit("--audit-catalog-cache"_L1, "catalog-cache.json"_L1, 60, 25, true, Handing::Profile, checkCatalogCache),
    audit("--audit-button-gallery"_L1, "button-gallery.json"_L1, 50, 15, true, Handing::Profile, checkButtonGallery),
    audit("--audit-version-picker"_L1, "version-picker.json"_L1, 60, 12, true, Handing::Profile, checkVersionPicker),
    audit("--audit-version-sources"_L1, "version-sources.json"_L1, 80, 90, true, Handing::Profile, checkVersionSources),
    audit("--audit-large-library"_L1, "large-library.json"_L1, 60, 35, true, Handing::Profile, checkLargeLibrary),
    // Only counts what is there: safe on any profile.
    audit("--audit-memory"_L1, "objects.json"_L1, 5000, 0, false, Handing::RootOnly, auditMemory),
    // "feedback-check.json" (70 / 45) when the profile holds "feedback-fixture.json".
    audit("--audit-game-exit"_L1, "game-exit.json"_L1, 50, 20, true, Handing::Profile, checkGameExit),
    audit("--audit-surfaces"_L1, "lazy-actions.json"_L1, 35, 0, true, Handing::Profile, checkLazySurfaces),
    audit("--audit-library-interaction"_L1, "library-interaction.json"_L1, 16, 0, true, Handing::Profile, checkLibraryInteraction),
    audit("--check-tooltip"_L1, "tooltip-check.json"_L1, 35, 10, true, Handing::Profile, checkSharedTooltip),
    audit("--audit-icon-picker"_L1, "icon-picker.json"_L1, 120, 20, true, Handing::Profile, checkIconPicker),
};

constexpr auto kDesign = "--check-design-workflows"_L1;
constexpr auto kLibrary = "--check-library-input"_L1;

// In order of precedence within each dispatcher.
constexpr SubCheckRow kSubChecks[] = {
    {kDesign,
     {"VYN_QT_TEST_SHARED_REVISION", nullptr},
     "checkSharedRevision"_L1,
     80,
     15,
     "design-workflows.json"_L1,
     DesignWorkflows::checkSharedRevision},
    {kDesign,
     {"VYN_QT_TEST_RECENT_SERVERS", nullptr},
     "checkRecentServerStates"_L1,
     80,
     15,
     "design-workflows.json"_L1,
     DesignWorkflows::checkRecentServerStates},
    {kDesign,
     {"VYN_QT_TEST_THEME_CONTROLS", nullptr},
     "checkThemeControlsInput"_L1,
     40,
     30,
     "design-workflows.json"_L1,
     checkThemeControlsInput},
    {kDesign,
     {"VYN_QT_TEST_COMPARISON", nullptr},
     "checkComparisonInput"_L1,
     40,
     15,
     "design-workflows.json"_L1,
     DesignWorkflows::checkComparisonInput},
    {kLibrary,
     {"VYN_QT_TEST_LIBRARY_TOOLBAR", nullptr},
     "checkLibraryToolbarInput"_L1,
     50,
     20,
     "library-input.json"_L1,
     checkLibraryToolbarInput},
    {kLibrary,
     {"VYN_QT_TEST_LIVE_PROVIDER", nullptr},
     "checkLiveProviderInput"_L1,
     40,
     60,
     "live-provider-input.json"_L1,
     checkLiveProviderInput},
    {kLibrary, {"VYN_QT_TEST_LANGUAGE", nullptr}, "checkLanguageInput"_L1, 50, 40, "language-input.json"_L1, checkLanguageInput},
    {kLibrary, {"VYN_QT_TEST_ERROR_SURFACES", nullptr}, "checkErrorSurfaces"_L1, 60, 30, "error-surfaces.json"_L1, checkErrorSurfaces},
    {kLibrary, {"VYN_QT_TEST_CONTEXT_INPUT", nullptr}, "checkContextMenuInput"_L1, 60, 30, "context-input.json"_L1, checkContextMenuInput},
    {kLibrary, {"VYN_QT_TEST_QUEUE_LIFECYCLE", nullptr}, "checkQueueLifecycle"_L1, 60, 30, "queue-lifecycle.json"_L1, checkQueueLifecycle},
    {kLibrary, {"VYN_QT_TEST_JOURNAL", nullptr}, "checkJournalInput"_L1, 40, 30, "journal-input.json"_L1, checkJournalInput},
    {kLibrary,
     {"VYN_QT_TEST_TASK_LIFECYCLE", "VYN_QT_TEST_MODPACK_LIFECYCLE"},
     "checkTaskLifecycleInput"_L1,
     40,
     30,
     "task-lifecycle.json"_L1,
     checkTaskLifecycleInput},
    {kLibrary, {"VYN_QT_TEST_MANUAL", nullptr}, "checkManualDownloadInput"_L1, 40, 30, "manual-input.json"_L1, checkManualDownloadInput},
    {"--audit-icon-picker"_L1,
     {"VYN_QT_TEST_CUSTOM_ICON", nullptr},
     "checkCustomIconPicker"_L1,
     80,
     30,
     "icon-picker.json"_L1,
     checkCustomIconPicker},
};

struct GroupRow
{
    Exclusion group;
    Exclusion base;
    QLatin1StringView own[3];
};

constexpr QLatin1StringView kNone{};

constexpr GroupRow kGroups[] = {
    {Exclusion::Ui, Exclusion::None, {kCheckUi, kNone, kNone}},
    {Exclusion::UiOrAssistantKeys, Exclusion::Ui, {kAssistantKeys, kNone, kNone}},
    {Exclusion::A1, Exclusion::UiOrAssistantKeys, {kIntroKeys, kNone, kNone}},
    {Exclusion::A2, Exclusion::A1, {"--check-assistant-install"_L1, kNone, kNone}},
    {Exclusion::A3, Exclusion::A2, {"--check-result-presence"_L1, kNone, kNone}},
    {Exclusion::A4, Exclusion::A3, {"--check-migration-presence"_L1, kNone, kNone}},
    {Exclusion::A5, Exclusion::A3, {"--check-migration-presence"_L1, "--check-log-actions"_L1, kNone}},
    {Exclusion::A6, Exclusion::A5, {"--check-log-version"_L1, kNone, kNone}},
    {Exclusion::A7, Exclusion::A4, {"--check-log-actions"_L1, "--capture-assistant-states"_L1, kNone}},
    {Exclusion::A8, Exclusion::A7, {"--check-organizer-apply"_L1, kNone, kNone}},
    {Exclusion::A9, Exclusion::A8, {"--capture-provider-settings"_L1, kNone, kNone}},
    {Exclusion::A10, Exclusion::A4, {"--check-log-actions"_L1, kNone, kNone}},
};

bool pageHolds(const SelfCheckRow &row, const QProcessEnvironment &env)
{
    const QString page = env.value(u"VYN_QT_CAPTURE_AUTO"_s);
    if (page == row.page)
        return true;
    if (row.otherPage.isEmpty() || page != row.otherPage)
        return false;
    const QString value = env.value(QLatin1StringView(row.pageVariable));
    for (QLatin1StringView accepted : row.pageValues) {
        if (value == accepted)
            return true;
    }
    return false;
}

bool rowHolds(const SelfCheckRow &row, const QStringList &options, const QProcessEnvironment &env, bool markerExists)
{
    if ((row.needs & NeedsTestMode) && !env.contains(u"VYN_LAUNCHER_TEST"_s))
        return false;
    if ((row.needs & NeedsViewport) && env.value(u"VYN_QT_CAPTURE_VIEWPORT"_s) != "1920x1080"_L1)
        return false;
    if ((row.needs & NeedsMarker) && !markerExists)
        return false;
    if (row.nonEmpty && env.value(QLatin1StringView(row.nonEmpty)).isEmpty())
        return false;
    if (!pageHolds(row, env))
        return false;
    for (const QString &excluded : exclusionOptions(row.exclusion)) {
        if (options.contains(excluded))
            return false;
    }
    return true;
}

bool switchesTestMode(const QStringList &options, const QProcessEnvironment &env)
{
    return options.contains(kCheckUi) || options.contains(kAssistantKeys) || options.contains(kIntroKeys)
        || !env.value(u"VYN_QT_CAPTURE_AUTO"_s).isEmpty() || options.contains("--test-profile"_L1);
}
} // namespace

QStringList exclusionOptions(Exclusion group)
{
    QStringList options;
    while (group != Exclusion::None) {
        const GroupRow *found = nullptr;
        for (const GroupRow &row : kGroups) {
            if (row.group == group)
                found = &row;
        }
        if (!found)
            break;
        for (QLatin1StringView own : found->own) {
            if (!own.isEmpty() && !options.contains(own))
                options.append(own);
        }
        group = found->base;
    }
    return options;
}

std::span<const SelfCheckRow> selfCheckRows()
{
    return kRows;
}

std::span<const SubCheckRow> subCheckRows()
{
    return kSubChecks;
}

const SelfCheckRow *findSelfCheck(QStringView option)
{
    for (const SelfCheckRow &row : kRows) {
        if (row.option == option)
            return &row;
    }
    return nullptr;
}

const SubCheckRow *subCheckFor(QStringView dispatcher, const QProcessEnvironment &env)
{
    for (const SubCheckRow &row : kSubChecks) {
        if (row.dispatcher != dispatcher)
            continue;
        for (const char *variable : row.variables) {
            if (variable && env.contains(QLatin1StringView(variable)))
                return &row;
        }
    }
    return nullptr;
}

std::optional<SelfCheckSelection> selectFrom(const QStringList &options, const QProcessEnvironment &env, bool profileGiven,
                                             bool markerExists)
{
    SelfCheckSelection selection;
    for (const SelfCheckRow &row : kRows) {
        if (row.kind != SelfCheckKind::Check || !options.contains(row.option))
            continue;
        if (!profileGiven || !rowHolds(row, options, env, markerExists))
            return std::nullopt;
        selection.checks.append(row.option);
    }
    selection.switchesTestMode = switchesTestMode(options, env);
    // Audits need only a profile and test mode; without them they are ignored.
    const bool testMode = selection.switchesTestMode || env.contains(u"VYN_LAUNCHER_TEST"_s);
    if (profileGiven && testMode) {
        for (const SelfCheckRow &row : kRows) {
            if (row.kind == SelfCheckKind::Audit && options.contains(row.option))
                selection.audits.append(row.option);
        }
    }
    return selection;
}

bool resizesToViewport(bool profileGiven, const QProcessEnvironment &env)
{
    return profileGiven && !env.value(u"VYN_QT_CAPTURE_AUTO"_s).isEmpty()
        && env.value(u"VYN_QT_CAPTURE_VIEWPORT"_s) == "1920x1080"_L1;
}
