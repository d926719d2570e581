#include "selfcheckselection.h"

#include "selfcheckrunners.h"
#include "uimemory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QQmlEngine>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

bool envIsSet(const char *name)
{
    return qEnvironmentVariableIsSet(name);
}

QString envValue(const char *name)
{
    return qEnvironmentVariable(name);
}

bool envEquals(const char *name, QLatin1StringView value)
{
    return qEnvironmentVariable(name) == value;
}

namespace {
// What the precondition rows test; the environment is read at each test,
// since test mode may switch on between rows.
struct Facts
{
    const QStringList &options;
    const QString &profileDirectory;

    bool has(QLatin1StringView option) const { return options.contains(option); }
    bool test() const { return envIsSet("VYN_LAUNCHER_TEST"); }
    bool viewport() const { return envEquals("VYN_QT_CAPTURE_VIEWPORT", "1920x1080"_L1); }
    bool page(QLatin1StringView name) const { return envEquals("VYN_QT_CAPTURE_AUTO", name); }
    bool fixtureFile() const
    {
        return QFileInfo::exists(profileDirectory + "/.design-fixture"_L1);
    }
    bool notUi() const { return !has("--check-ui"_L1); }
    bool chainA(QLatin1StringView option) const;
    bool chainB(QLatin1StringView option) const;
};

// Options of the exclusive chain, highest precedence first: an option is
// dropped when one before it is given.
constexpr QLatin1StringView kChainA[] = {
    "--check-assistant-keyboard"_L1, "--check-intro-keyboard"_L1,
    "--check-assistant-install"_L1,  "--check-result-presence"_L1,
    "--check-migration-presence"_L1, "--check-log-actions"_L1,
    "--capture-assistant-states"_L1, "--check-organizer-apply"_L1,
    "--capture-provider-settings"_L1, "--capture-mod-version"_L1,
};

bool Facts::chainA(QLatin1StringView option) const
{
    if (!notUi())
        return false;
    for (QLatin1StringView earlier : kChainA) {
        if (earlier == option)
            return true;
        if (has(earlier))
            return false;
    }
    return true;
}

bool Facts::chainB(QLatin1StringView option) const
{
    if (!notUi())
        return false;
    for (qsizetype i = 0; i < 6; ++i) {
        if (has(kChainA[i]))
            return false;
    }
    return option != "--check-ai-log-live"_L1 || !has("--check-log-version"_L1);
}

struct CheckRow
{
    QLatin1StringView option;
    int startOrder;
    bool (*holds)(const Facts &facts);
};

// In test order. Every row also needs "--profile".
const CheckRow kCheckRows[] = {
    {"--check-library-input"_L1, 4, [](const Facts &f) {
         const QString workspace = envValue("VYN_QT_TEST_WORKSPACE");
         const bool vynHome = f.page("vyn-home"_L1)
             && (workspace == "vyn"_L1 || workspace == "vyn-persist"_L1
                 || workspace == "resume-vyn"_L1);
         return f.test() && (f.page("library"_L1) || vynHome) && f.viewport() && f.fixtureFile();
     }},
    {"--check-task-motion"_L1, 3, [](const Facts &f) {
         return f.test() && f.page("task-dock"_L1) && f.viewport() && f.fixtureFile();
     }},
    {"--check-design-workflows"_L1, 2, [](const Facts &f) {
         return f.test() && f.page("settings-studio"_L1) && f.viewport() && f.fixtureFile();
     }},
    {"--check-settings-input"_L1, 1, [](const Facts &f) {
         return f.test() && f.page("settings-launcher"_L1);
     }},
    {"--check-nvidia-settings"_L1, 6, [](const Facts &f) {
         return f.test() && f.viewport() && f.page("settings-nvidia"_L1);
     }},
    {"--check-startup-intro"_L1, 7, [](const Facts &f) {
         return f.test() && f.viewport() && envValue("VYN_QT_CAPTURE_AUTO").isEmpty();
     }},
    {"--check-migration-live"_L1, 14, [](const Facts &f) {
         return f.notUi() && f.page("library"_L1) && f.test() && f.viewport();
     }},
    {"--check-server-import"_L1, 15, [](const Facts &f) {
         return f.page("library"_L1) && f.test() && f.viewport()
             && !envValue("VYN_QT_TEST_SERVER").isEmpty();
     }},
    {"--check-ai-log-live"_L1, 16, [](const Facts &f) {
         return f.chainB("--check-ai-log-live"_L1) && f.page("library"_L1) && f.test()
             && f.viewport();
     }},
    {"--check-log-version"_L1, 13, [](const Facts &f) {
         return f.chainB("--check-log-version"_L1) && f.page("library"_L1) && f.test()
             && f.viewport();
     }},
    {"--check-workshop-workspace"_L1, 17, [](const Facts &f) {
         return f.page("workshop-files"_L1) && f.test() && f.viewport();
     }},
    {"--check-dna-workspace"_L1, 18, [](const Facts &f) {
         return f.page("dna"_L1) && f.test() && f.viewport();
     }},
    {"--check-catalog-queue"_L1, 19, [](const Facts &f) {
         return f.page("catalog-queue-review"_L1) && f.test() && f.viewport();
     }},
    {"--check-installed-content"_L1, 23, [](const Facts &f) {
         return f.page("mods"_L1) && f.test() && f.viewport();
     }},
    {"--check-instance-import"_L1, 24, [](const Facts &f) {
         return f.page("import"_L1) && f.test() && f.viewport()
             && !envValue("VYN_QT_CAPTURE_IMPORT_PATH").isEmpty();
     }},
    {"--check-vyn-home"_L1, 22, [](const Facts &f) {
         return f.page("vyn-home"_L1) && f.test() && f.viewport();
     }},
    {"--check-vyn-profile"_L1, 21, [](const Facts &f) {
         return f.page("vyn-profile"_L1) && f.test() && f.viewport();
     }},
    {"--check-vyn-content"_L1, 20, [](const Facts &f) {
         return f.page("vyn-addons"_L1) && f.test() && f.viewport();
     }},
    {"--capture-mod-version"_L1, 27, [](const Facts &f) {
         return f.chainA("--capture-mod-version"_L1) && f.page("mods"_L1) && f.test()
             && f.viewport();
     }},
    {"--capture-provider-settings"_L1, 26, [](const Facts &f) {
         return f.chainA("--capture-provider-settings"_L1) && f.page("settings-ai"_L1) && f.test()
             && f.viewport();
     }},
    {"--check-organizer-apply"_L1, 25, [](const Facts &f) {
         return f.chainA("--check-organizer-apply"_L1) && f.page("library"_L1) && f.test();
     }},
    {"--capture-assistant-states"_L1, 28, [](const Facts &f) {
         return f.chainA("--capture-assistant-states"_L1) && f.page("assistant"_L1) && f.test()
             && f.viewport();
     }},
    {"--check-log-actions"_L1, 12, [](const Facts &f) {
         return f.chainA("--check-log-actions"_L1) && f.page("library"_L1) && f.test();
     }},
    {"--check-migration-presence"_L1, 11, [](const Facts &f) {
         return f.chainA("--check-migration-presence"_L1)
             && f.page("assistant-migration-result"_L1)
             && !envValue("VYN_QT_CAPTURE_MIGRATION").isEmpty();
     }},
    {"--check-result-presence"_L1, 10, [](const Facts &f) {
         return f.chainA("--check-result-presence"_L1) && f.page("assistant-pack-result"_L1)
             && !envValue("VYN_QT_CAPTURE_PACK_RESULT").isEmpty();
     }},
    {"--check-assistant-install"_L1, 9, [](const Facts &f) {
         return f.chainA("--check-assistant-install"_L1) && f.page("assistant-pack-result"_L1)
             && !envValue("VYN_QT_CAPTURE_PACK_RESULT").isEmpty();
     }},
    // Test mode switches on here, between rows 26 and 27.
    {"--check-intro-keyboard"_L1, 8, [](const Facts &f) {
         return f.chainA("--check-intro-keyboard"_L1) && f.page("intro-entry"_L1);
     }},
    {"--check-assistant-keyboard"_L1, 5, [](const Facts &f) {
         return f.chainA("--check-assistant-keyboard"_L1) && f.page("assistant"_L1);
     }},
};
constexpr qsizetype kRowsBeforeTestMode = 26;

constexpr QLatin1StringView kAudits[] = {
    "--audit-tray"_L1,           "--audit-large-content"_L1,   "--audit-server-options"_L1,
    "--audit-catalog-cache"_L1,  "--audit-button-gallery"_L1,  "--audit-version-picker"_L1,
    "--audit-version-sources"_L1, "--audit-large-library"_L1,  "--audit-memory"_L1,
    "--audit-surfaces"_L1,       "--audit-game-exit"_L1,       "--audit-library-interaction"_L1,
    "--check-tooltip"_L1,        "--audit-icon-picker"_L1,
};

void switchTestMode(const QStringList &options)
{
    if (options.contains("--check-ui"_L1) || options.contains("--check-assistant-keyboard"_L1)
        || options.contains("--check-intro-keyboard"_L1)
        || !envValue("VYN_QT_CAPTURE_AUTO").isEmpty() || options.contains("--test-profile"_L1))
        qputenv("VYN_LAUNCHER_TEST", "1");
}

enum class JsonKind { String, Array, Object };

struct MemberRule
{
    QLatin1StringView path; // "plan/planId": member planId of the object plan
    JsonKind kind;
};

struct FixtureRow
{
    const char *variable;
    QLatin1StringView property;
    QStringList pages;
    qint64 limit;
    QList<MemberRule> members; // an enclosing object comes before its members
};

const QStringList kReviewPages = {
    u"vyn-home"_s, u"vyn-home-bottom"_s, u"vyn-profile"_s, u"vyn-match"_s, u"vyn-updates"_s,
    u"vyn-article"_s, u"vyn-addons"_s, u"vyn-gallery"_s, u"vyn-gallery-empty"_s,
    u"instance-account-nickname"_s, u"instance-account-import"_s, u"instance-account-error"_s,
    u"catalog-queue-review"_s, u"task-dock"_s, u"first-run-language"_s, u"first-run-import"_s,
    u"first-run-connection"_s, u"launch-progress"_s, u"settings-advanced"_s,
    u"settings-update"_s, u"settings-update-blocked"_s, u"settings-update-error"_s,
    u"settings-update-checking"_s, u"intro-entry"_s, u"intro-hold"_s, u"intro-burst"_s,
    u"intro-static"_s, u"intro-live"_s, u"intro-live-static"_s, u"intro-live-skip"_s,
};

const QList<FixtureRow> &fixtureRows()
{
    static const QList<FixtureRow> rows = {
        {"VYN_QT_CAPTURE_LOG_RESULT", "captureLogResult"_L1,
         {u"ai-logs-result"_s, u"ai-logs-evidence"_s, u"ai-logs-busy"_s, u"ai-logs-error"_s},
         65536,
         {{"summary"_L1, JsonKind::String}, {"causes"_L1, JsonKind::Array},
          {"steps"_L1, JsonKind::Array}, {"changes"_L1, JsonKind::Array}}},
        {"VYN_QT_CAPTURE_MIGRATION", "captureMigrationResult"_L1,
         {u"assistant-migration-result"_s, u"assistant-migration-confirm"_s,
          u"assistant-migration-partial"_s, u"assistant-migration-finished"_s,
          u"assistant-migration-issues"_s},
         131072,
         {{"plan"_L1, JsonKind::Object}, {"plan/planId"_L1, JsonKind::String},
          {"plan/files"_L1, JsonKind::Array}, {"plan/gameVersion"_L1, JsonKind::String},
          {"plan/loader"_L1, JsonKind::String}}},
        {"VYN_QT_CAPTURE_SERVER", "captureServerResult"_L1,
         {u"assistant-server-empty"_s, u"assistant-server-report"_s, u"assistant-server-plan"_s,
          u"assistant-server-issues"_s},
         131072,
         {{"report"_L1, JsonKind::Object}, {"report/advertisedMods"_L1, JsonKind::Array},
          {"variants"_L1, JsonKind::Array}}},
        {"VYN_QT_CAPTURE_ORGANIZER", "captureOrganizerResult"_L1,
         {u"organizer-empty"_s, u"organizer-result"_s, u"organizer-no-icons"_s},
         65536,
         {{"instances"_L1, JsonKind::Array}}},
        {"VYN_QT_CAPTURE_LAN", "captureLanResult"_L1,
         {u"lan-host"_s, u"lan-join"_s, u"lan-active"_s, u"lan-details"_s, u"lan-guest"_s},
         65536,
         {{"states"_L1, JsonKind::Object}}},
        {"VYN_QT_CAPTURE_NEWS", "captureNewsResult"_L1,
         {u"news-all"_s, u"news-release"_s, u"news-cached"_s, u"news-empty"_s, u"news-error"_s},
         262144,
         {{"feeds"_L1, JsonKind::Object}, {"images"_L1, JsonKind::Object}}},
        {"VYN_QT_CAPTURE_REVIEW", "captureReviewResult"_L1, kReviewPages, 65536, {}},
        {"VYN_QT_CAPTURE_SOCIAL", "captureSocialResult"_L1,
         {u"friends-list"_s, u"friends-requests"_s, u"friends-privacy"_s, u"friends-recent"_s,
          u"friends-thread"_s, u"friends-security"_s},
         131072,
         {{"social"_L1, JsonKind::Object}, {"history"_L1, JsonKind::Object},
          {"conversations"_L1, JsonKind::Array}}},
        {"VYN_QT_CAPTURE_WORKSHOP", "captureWorkshopResult"_L1,
         {u"manual-downloads"_s, u"workshop-create"_s, u"workshop-files"_s,
          u"workshop-proposals"_s, u"workshop-members"_s, u"workshop-history"_s,
          u"workshop-catalog-empty"_s, u"workshop-catalog-selected"_s,
          u"workshop-catalog-plan"_s, u"workshop-catalog-issues"_s,
          u"workshop-local-proposal"_s, u"workshop-preparation-off"_s,
          u"workshop-preparation-ready"_s, u"workshop-preparation-error"_s,
          u"workshop-preparation-working"_s},
         131072,
         {{"pack"_L1, JsonKind::Object}, {"pack/manifest"_L1, JsonKind::Object}}},
        {"VYN_QT_CAPTURE_PACK_RESULT", "capturePackResult"_L1,
         {u"assistant-pack-result"_s, u"assistant-pack-changes"_s,
          u"assistant-pack-refinement"_s, u"assistant-pack-motion"_s,
          u"assistant-discover-result"_s},
         131072,
         {{"result"_L1, JsonKind::Object}, {"result/variants"_L1, JsonKind::Array}}},
    };
    return rows;
}

bool memberHolds(const QJsonObject &top, const MemberRule &rule)
{
    const qsizetype slash = rule.path.indexOf(u'/');
    const QJsonValue value = slash < 0
        ? top.value(rule.path)
        : top.value(rule.path.left(slash)).toObject().value(rule.path.mid(slash + 1));
    switch (rule.kind) {
    case JsonKind::String:
        return value.isString();
    case JsonKind::Array:
        return value.isArray();
    case JsonKind::Object:
        return value.isObject();
    }
    return false;
}

std::optional<QVariantMap> readFixture(const FixtureRow &row, bool profileGiven)
{
    const QString path = envValue(row.variable);
    if (path.isEmpty())
        return QVariantMap();
    const QString captureDirectory = envValue("VYN_QT_CAPTURE_DIR");
    if (!profileGiven || captureDirectory.isEmpty() || !QDir::isAbsolutePath(captureDirectory)
        || !QDir::isAbsolutePath(path) || !row.pages.contains(envValue("VYN_QT_CAPTURE_AUTO")))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read one byte past the limit rather than trusting the reported size.
    const QByteArray data = file.read(row.limit + 1);
    if (data.size() > row.limit)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject top = document.object();
    for (const MemberRule &rule : row.members) {
        if (!memberHolds(top, rule))
            return std::nullopt;
    }
    return top.toVariantMap();
}
} // namespace

std::optional<SelfCheckSelection> selectSelfChecks(const QStringList &options,
                                                   const QString &profileDirectory,
                                                   bool profileGiven)
{
    const Facts facts{options, profileDirectory};
    QList<const CheckRow *> selected;
    for (qsizetype i = 0; i < qsizetype(std::size(kCheckRows)); ++i) {
        if (i == kRowsBeforeTestMode)
            switchTestMode(options);
        const CheckRow &row = kCheckRows[i];
        if (!facts.has(row.option))
            continue;
        if (!profileGiven || !row.holds(facts))
            return std::nullopt;
        selected.append(&row);
    }
    std::stable_sort(selected.begin(), selected.end(), [](const CheckRow *a, const CheckRow *b) {
        return a->startOrder < b->startOrder;
    });

    SelfCheckSelection selection;
    for (const CheckRow *row : std::as_const(selected))
        selection.checks.append(row->option);
    // Audits need only a profile and test mode; without them they are ignored.
    if (profileGiven && facts.test()) {
        for (QLatin1StringView audit : kAudits) {
            if (facts.has(audit))
                selection.audits.append(audit);
        }
    }
    return selection;
}

QString firstUnsafeProfileWriter(const SelfCheckSelection &selection,
                                 const QString &profileDirectory, const QString &defaultHome)
{
    auto canonical = [](const QString &path) {
        const QString resolved = QFileInfo(path).canonicalFilePath();
        return resolved.isEmpty() ? QDir::cleanPath(path) : resolved;
    };
    const bool disposable = !profileDirectory.isEmpty()
        && QFileInfo::exists(profileDirectory + "/.design-fixture"_L1)
        && (defaultHome.isEmpty() || canonical(profileDirectory) != canonical(defaultHome));
    if (disposable)
        return {};
    for (const QStringList *list : {&selection.checks, &selection.audits}) {
        for (const QString &option : *list) {
            if (selfCheckWritesProfile(option))
                return option;
        }
    }
    return {};
}

QString firstMissingRunner(const SelfCheckSelection &selection)
{
    for (const QStringList *list : {&selection.checks, &selection.audits}) {
        for (const QString &option : *list) {
            if (!findSelfCheckRunner(option))
                return option;
        }
    }
    return {};
}

std::optional<QList<FixtureMap>> readFixtureMaps(bool profileGiven)
{
    QList<FixtureMap> maps;
    for (const FixtureRow &row : fixtureRows()) {
        std::optional<QVariantMap> map = readFixture(row, profileGiven);
        if (!map)
            return std::nullopt;
        maps.append({row.property, *map});
    }
    return maps;
}

void startSelfChecks(const QStringList &options, const SelfCheckContext &base)
{
    for (const QString &option : options) {
        SelfCheckRunner run = findSelfCheckRunner(option);
        if (!run)
            continue;
        SelfCheckContext context = base;
        if (option == "--check-intro-keyboard"_L1)
            context.reportPath = base.profileDirectory + "/intro-keyboard.json"_L1;
        else if (option == "--check-assistant-keyboard"_L1)
            context.reportPath = base.profileDirectory + "/assistant-keyboard.json"_L1;
        else if (option == "--audit-memory"_L1)
            context.window = nullptr;
        run(context);
    }
}

void scheduleCollectionAudit(QQmlEngine *engine, UiMemory *memory)
{
    QTimer::singleShot(4000, engine, [engine, memory]() {
        QElapsedTimer clock;
        clock.start();
        engine->collectGarbage();
        qInfo() << "Audit JavaScript collection ms:" << double(clock.nsecsElapsed()) / 1e6;
        memory->reclaimLater();
    });
}
