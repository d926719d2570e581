#include "selfcheckselection.h"

#include "selfchecktable.h"
#include "uimemory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QProcessEnvironment>
#include <QQmlEngine>
#include <QTimer>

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
    u"vyn-home"_s,
    u"vyn-home-bottom"_s,
    u"vyn-profile"_s,
    u"vyn-match"_s,
    u"vyn-updates"_s,
    u"vyn-article"_s,
    u"vyn-addons"_s,
    u"vyn-gallery"_s,
    u"vyn-gallery-empty"_s,
    u"instance-account-nickname"_s,
    u"instance-account-import"_s,
    u"instance-account-error"_s,
    u"catalog-queue-review"_s,
    u"task-dock"_s,
    u"first-run-language"_s,
    u"first-run-import"_s,
    u"first-run-connection"_s,
    u"launch-progress"_s,
    u"settings-advanced"_s,
    u"settings-update"_s,
    u"settings-update-blocked"_s,
    u"settings-update-error"_s,
    u"settings-update-checking"_s,
    u"intro-entry"_s,
    u"intro-hold"_s,
    u"intro-burst"_s,
    u"intro-static"_s,
    u"intro-live"_s,
    u"intro-live-static"_s,
    u"intro-live-skip"_s,
};

const QList<FixtureRow> &fixtureRows()
{
    static const QList<FixtureRow> rows = {
        {"VYN_QT_CAPTURE_LOG_RESULT",
         "captureLogResult"_L1,
         {u"ai-logs-result"_s, u"ai-logs-evidence"_s, u"ai-logs-busy"_s, u"ai-logs-error"_s},
         65536,
         {{"summary"_L1, JsonKind::String},
          {"causes"_L1, JsonKind::Array},
          {"steps"_L1, JsonKind::Array},
          {"changes"_L1, JsonKind::Array}}},
        {"VYN_QT_CAPTURE_MIGRATION",
         "captureMigrationResult"_L1,
         {u"assistant-migration-result"_s, u"assistant-migration-confirm"_s, u"assistant-migration-partial"_s,
          u"assistant-migration-finished"_s, u"assistant-migration-issues"_s},
         131072,
         {{"plan"_L1, JsonKind::Object},
          {"plan/planId"_L1, JsonKind::String},
          {"plan/files"_L1, JsonKind::Array},
          {"plan/gameVersion"_L1, JsonKind::String},
          {"plan/loader"_L1, JsonKind::String}}},
        {"VYN_QT_CAPTURE_SERVER",
         "captureServerResult"_L1,
         {u"assistant-server-empty"_s, u"assistant-server-report"_s, u"assistant-server-plan"_s, u"assistant-server-issues"_s},
         131072,
         {{"report"_L1, JsonKind::Object}, {"report/advertisedMods"_L1, JsonKind::Array}, {"variants"_L1, JsonKind::Array}}},
        {"VYN_QT_CAPTURE_ORGANIZER",
         "captureOrganizerResult"_L1,
         {u"organizer-empty"_s, u"organizer-result"_s, u"organizer-no-icons"_s},
         65536,
         {{"instances"_L1, JsonKind::Array}}},
        {"VYN_QT_CAPTURE_LAN",
         "captureLanResult"_L1,
         {u"lan-host"_s, u"lan-join"_s, u"lan-active"_s, u"lan-details"_s, u"lan-guest"_s},
         65536,
         {{"states"_L1, JsonKind::Object}}},
        {"VYN_QT_CAPTURE_NEWS",
         "captureNewsResult"_L1,
         {u"news-all"_s, u"news-release"_s, u"news-cached"_s, u"news-empty"_s, u"news-error"_s},
         262144,
         {{"feeds"_L1, JsonKind::Object}, {"images"_L1, JsonKind::Object}}},
        {"VYN_QT_CAPTURE_REVIEW", "captureReviewResult"_L1, kReviewPages, 65536, {}},
        {"VYN_QT_CAPTURE_SOCIAL",
         "captureSocialResult"_L1,
         {u"friends-list"_s, u"friends-requests"_s, u"friends-privacy"_s, u"friends-recent"_s, u"friends-thread"_s,
          u"friends-security"_s},
         131072,
         {{"social"_L1, JsonKind::Object}, {"history"_L1, JsonKind::Object}, {"conversations"_L1, JsonKind::Array}}},
        {"VYN_QT_CAPTURE_WORKSHOP",
         "captureWorkshopResult"_L1,
         {u"manual-downloads"_s, u"workshop-create"_s, u"workshop-files"_s, u"workshop-proposals"_s, u"workshop-members"_s,
          u"workshop-history"_s, u"workshop-catalog-empty"_s, u"workshop-catalog-selected"_s, u"workshop-catalog-plan"_s,
          u"workshop-catalog-issues"_s, u"workshop-local-proposal"_s, u"workshop-preparation-off"_s,
          u"workshop-preparation-ready"_s, u"workshop-preparation-error"_s, u"workshop-preparation-working"_s},
         131072,
         {{"pack"_L1, JsonKind::Object}, {"pack/manifest"_L1, JsonKind::Object}}},
        {"VYN_QT_CAPTURE_PACK_RESULT",
         "capturePackResult"_L1,
         {u"assistant-pack-result"_s, u"assistant-pack-changes"_s, u"assistant-pack-refinement"_s, u"assistant-pack-motion"_s,
          u"assistant-discover-result"_s},
         131072,
         {{"result"_L1, JsonKind::Object}, {"result/variants"_L1, JsonKind::Array}}},
    };
    return rows;
}

bool memberHolds(const QJsonObject &top, const MemberRule &rule)
{
    const qsizetype slash = rule.path.indexOf(u'/');
    const QJsonValue value = slash < 0 ? top.value(rule.path)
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
    if (!profileGiven || captureDirectory.isEmpty() || !QDir::isAbsolutePath(captureDirectory) || !QDir::isAbsolutePath(path)
        || !row.pages.contains(envValue("VYN_QT_CAPTURE_AUTO")))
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

std::optional<SelfCheckSelection> selectSelfChecks(const QStringList &options, const QString &profileDirectory, bool profileGiven)
{
    const bool marker = !profileDirectory.isEmpty() && QFileInfo::exists(profileDirectory + "/.design-fixture"_L1);
    std::optional<SelfCheckSelection> selection = selectFrom(options, QProcessEnvironment::systemEnvironment(), profileGiven,
                                                             marker);
    if (selection && selection->switchesTestMode)
        qputenv("VYN_LAUNCHER_TEST", "1");
    return selection;
}

namespace {
bool writesProfile(const QString &option)
{
    const SelfCheckRow *row = findSelfCheck(option);
    return !row || row->writesProfile;
}

// The runner the option starts: its table-3 sub-check's when one is chosen.
SelfCheckRunner runnerFor(const QString &option, const QProcessEnvironment &env)
{
    if (const SubCheckRow *sub = subCheckFor(option, env))
        return sub->run;
    const SelfCheckRow *row = findSelfCheck(option);
    return row ? row->run : nullptr;
}
} // namespace

QString firstUnsafeProfileWriter(const SelfCheckSelection &selection, const QString &profileDirectory, const QString &defaultHome)
{
    auto canonical = [](const QString &path) {
        const QString resolved = QFileInfo(path).canonicalFilePath();
        return resolved.isEmpty() ? QDir::cleanPath(path) : resolved;
    };
    const bool disposable = !profileDirectory.isEmpty() && QFileInfo::exists(profileDirectory + "/.design-fixture"_L1)
        && (defaultHome.isEmpty() || canonical(profileDirectory) != canonical(defaultHome));
    if (disposable)
        return {};
    for (const QStringList *list : {&selection.checks, &selection.audits}) {
        for (const QString &option : *list) {
            if (writesProfile(option))
                return option;
        }
    }
    return {};
}

QString firstMissingRunner(const SelfCheckSelection &selection)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QStringList *list : {&selection.checks, &selection.audits}) {
        for (const QString &option : *list) {
            // A chosen narrower check is named by its entry.
            if (const SubCheckRow *sub = subCheckFor(option, env); sub && !sub->run)
                return QString(sub->entry);
            if (!runnerFor(option, env))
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
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &option : options) {
        const SelfCheckRow *row = findSelfCheck(option);
        const SelfCheckRunner run = runnerFor(option, env);
        if (!row || !run)
            continue;
        SelfCheckContext context = base;
        if (row->handing == Handing::ReportPath)
            context.reportPath = base.profileDirectory + u'/' + row->report;
        else if (row->handing == Handing::RootOnly)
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
