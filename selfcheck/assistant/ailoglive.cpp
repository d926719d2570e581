#include "assistantchecks.h"

#include "checkhelpers.h"
#include "content/contentrun.h"
#include "synthinput.h"

#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace {
constexpr auto kProject = "P7dR8mSH"_L1;
constexpr qint64 kInstallDeadlineMs = 180000;

QString textOf(const QVariantMap &map, const char *key)
{
    return map.value(QLatin1StringView(key)).toString();
}

bool listsValue(const QVariant &list, const QString &value)
{
    const QVariantList entries = list.toList();
    return std::any_of(entries.begin(), entries.end(), [&](const QVariant &entry) { return entry.toString() == value; });
}

QQuickItem *contentOf(QObject *dialog)
{
    return dialog ? qvariant_cast<QQuickItem *>(dialog->property("contentItem")) : nullptr;
}

QQuickItem *itemUnder(QQuickItem *start, const QString &name)
{
    return start ? findItem(start, name) : nullptr;
}

class AiLogLiveRun : public ContentRun
{
public:
    bool installRecommendation = false;
    QPointer<QObject> assistant;
    QPointer<QObject> run;
    QPointer<QObject> logResult;
    QPointer<QObject> catalog;
    QPointer<QObject> projectReview;
    QVariantMap instance;
    QVariantMap installed;
    QVariantMap lastResult;
    QJsonArray phases;

    void step() override;
    QString deadlineMessage() const override { return u"Native AI log timeout at phase %1"_s.arg(phase); }
    // The fixed sentence only when the managed service answered and any
    // catalogue answer came from a public catalogue.
    QString boundaryText() const override
    {
        using Kind = AnswerSources::Kind;
        if (answers.servedOnlyBy(Kind::Assistant, {AnswerSources::ManagedAiService})
            && (answers.seen(Kind::Catalogue).isEmpty()
                || answers.servedOnlyBy(Kind::Catalogue, {AnswerSources::Modrinth, u"CurseForge"_s})))
            return boundary;
        return u"The run covers the real click on Generate, the account's access to the service, the "
               "core's assistant route, the progress trace and the rendered answer; %1, so no live "
               "managed AI service or public catalogue is claimed; the optional recommendation, "
               "catalogue, version, queue and download path changes only the isolated instance; the "
               "log is a synthetic diagnostic log and the input is in-process mouse input; no "
               "personal logs or keys, no operating-system input and no game launch are involved."_s.arg(answers.clause());
    }
    // The answer is read again here, so the report tells what the run last
    // held; the assistant is released once the catalogue takes over, and a
    // run that is gone leaves the answer last read.
    void addReportFields(QJsonObject &report) const override
    {
        const QVariantMap result = run ? plainProperty(run, "result").toMap() : lastResult;
        report.insert(u"phases"_s, phases);
        report.insert(u"summary"_s, textOf(result, "summary"));
        report.insert(u"causes"_s, result.value(u"causes"_s).toList().size());
        report.insert(u"steps"_s, result.value(u"steps"_s).toList().size());
        report.insert(u"changes"_s, result.value(u"changes"_s).toList().size());
        report.insert(u"usage"_s, QJsonObject::fromVariantMap(result.value(u"usage"_s).toMap()));
        report.insert(u"installed"_s, QJsonObject::fromVariantMap(installed));
        report.insert(u"instanceId"_s, textOf(instance, "id"));
    }

private:
    void open();
    void fillPrompt();
    void generate();
    void follow();
    void capture();
    void handOff();
    void reviewVersions();
    void checkQueue();
    void download();
};

void AiLogLiveRun::step()
{
    switch (phase) {
    case 0:
        return open();
    case 1:
        return fillPrompt();
    case 3:
        return generate();
    case 2:
        return follow();
    case 4:
        return capture();
    case 6:
        return handOff();
    case 7:
        return reviewVersions();
    case 8:
        return checkQueue();
    case 9:
        return download();
    default:
        return;
    }
}

void AiLogLiveRun::open()
{
    if (!flagOf(root, "captureDone"))
        return;
    // The assistant is made on first use.
    invokeFunction(root, "ensureAssistant");
    assistant = root->findChild<QObject *>(u"ai-assistant"_s);
    if (!assistant)
        return end(u"Assistant missing"_s);
    run = assistant->findChild<QObject *>(u"ai-run"_s);
    logResult = root->findChild<QObject *>(u"ai-log-result"_s);
    if (!run || !logResult)
        return end(u"AI run/result missing"_s);
    instance = plainProperty(root, "current").toMap();
    if (!invokeFunction(assistant, "show", {instance, u"logs"_s}).called)
        return end(u"Cannot open log task"_s);
    phase = 1;
}

void AiLogLiveRun::fillPrompt()
{
    if (!flagOf(assistant, "opened") || flagOf(run, "loading"))
        return;
    if (QString refusal; !runAvailable(run, refusal)) {
        if (!refusal.isEmpty())
            end(refusal);
        return;
    }
    QQuickItem *prompt = itemUnder(contentOf(assistant), u"ai-prompt"_s);
    if (!prompt)
        return end(u"Prompt missing"_s);
    prompt->setProperty("text", u"Explain the startup failure and suggest safe actions."_s);
    invokeFunction(assistant, "scrollLogEvidence");
    phase = 3;
}

void AiLogLiveRun::generate()
{
    phase = 2;
    if (!clickItem(window, itemUnder(contentOf(assistant), u"ai-generate"_s)))
        return end(u"Generate button is not reachable"_s);
    // The run's own first phase is there at once; later ticks may miss it.
    sampleTracePhase(run, phases);
    if (!flagOf(run, "busy") && plainProperty(run, "result").isNull())
        return end(u"Generate click did not start the AI request"_s);
}

void AiLogLiveRun::follow()
{
    sampleTracePhase(run, phases);
    if (flagOf(run, "busy"))
        return;
    const QString error = run ? run->property("error").toString() : QString();
    if (!error.isEmpty()) {
        saveShot(*this, u"qt-ai-error.png"_s);
        return end(error);
    }
    const QVariantMap result = plainProperty(run, "result").toMap();
    lastResult = result;
    if (textOf(result, "summary").isEmpty() || result.value(u"causes"_s).toList().isEmpty()
        || result.value(u"steps"_s).toList().isEmpty())
        return end(u"Incomplete live AI result"_s);
    if (!flagOf(logResult, "settled"))
        return;
    phase = 4;
    invokeFunction(assistant, "scrollLogEvidence");
}

void AiLogLiveRun::capture()
{
    phase = 5;
    if (!saveShot(*this, u"qt-ai-result.png"_s))
        return end(u"Cannot capture live result"_s);
    if (!installRecommendation)
        return end(QString());
    const QVariantList changes = plainProperty(run, "result").toMap().value(u"changes"_s).toList();
    const QVariantMap change = changes.size() == 1 ? changes.constFirst().toMap() : QVariantMap();
    if (textOf(change, "operation") != "install"_L1
        || (textOf(change, "slug") != "fabric-api"_L1 && textOf(change, "title") != "Fabric API"_L1))
        return end(u"Review unexpected AI recommendation before installing"_s);
    // The catalogue page is made on first use.
    invokeFunction(root, "ensureCatalog");
    catalog = root->findChild<QObject *>(u"content-catalog"_s);
    if (!catalog)
        return end(u"Catalog missing"_s);
    QQuickItem *view = qobject_cast<QQuickItem *>(logResult.data());
    if (!clickItem(window, itemUnder(view, u"log-mod-action"_s)))
        return end(u"Install recommendation button is not reachable"_s);
    phase = 6;
}

void AiLogLiveRun::handOff()
{
    QObject *debounce = catalog ? catalog->findChild<QObject *>(u"catalog-search-debounce"_s) : nullptr;
    if (flagOf(assistant, "visible") || root->property("view").toString() != "catalog"_L1 || flagOf(catalog, "searching")
        || flagOf(catalog, "checkingInstalled") || flagOf(debounce, "running"))
        return;
    const QString error = catalog ? catalog->property("error").toString() : QString();
    if (!error.isEmpty())
        return end(error);
    const QVariantMap target = plainProperty(catalog, "target").toMap();
    if (textOf(target, "id") != textOf(instance, "id") || catalog->property("kind").toString() != "mod"_L1)
        return end(u"AI catalog handoff lost its target or content kind"_s);
    const QVariantList hits = plainProperty(catalog, "hits").toList();
    if (std::none_of(hits.begin(), hits.end(), [](const QVariant &hit) { return textOf(hit.toMap(), "project_id") == kProject; }))
        return end(u"Compatible catalog search did not return Fabric API"_s);
    projectReview = catalog->findChild<QObject *>(u"catalog-project-review"_s);
    if (!projectReview)
        return end(u"Project review missing"_s);
    phase = 7;
    QQuickItem *page = qobject_cast<QQuickItem *>(catalog.data());
    if (!clickItem(window, itemUnder(page, u"catalog-project-"_s + kProject)))
        return end(u"Fabric API card is not reachable"_s);
}

void AiLogLiveRun::reviewVersions()
{
    if (!flagOf(projectReview, "opened") || flagOf(catalog, "loadingVersions"))
        return;
    const QString error = catalog->property("error").toString();
    if (!error.isEmpty())
        return end(error);
    const QVariantList versions = plainProperty(catalog, "projectVersions").toList();
    if (versions.isEmpty())
        return end(u"No compatible Fabric API version"_s);
    const QString gameVersion = textOf(instance, "gameVersion");
    const QString loader = textOf(instance, "loader");
    for (const QVariant &entry : versions) {
        const QVariantMap version = entry.toMap();
        if (!listsValue(version.value(u"game_versions"_s), gameVersion) || !listsValue(version.value(u"loaders"_s), loader))
            return end(u"Project review contains incompatible files"_s);
    }
    phase = 8;
    saveShot(*this, u"qt-ai-project.png"_s);
    if (!clickItem(window, itemUnder(contentOf(projectReview), u"catalog-project-queue"_s)))
        return end(u"Project queue button is not reachable"_s);
}

void AiLogLiveRun::checkQueue()
{
    if (flagOf(projectReview, "visible"))
        return;
    const QVariantList queue = plainProperty(catalog, "queue").toList();
    const QVariantMap row = queue.size() == 1 ? queue.constFirst().toMap() : QVariantMap();
    if (row.isEmpty() || textOf(row, "instanceId") != textOf(instance, "id") || textOf(row, "projectId") != kProject)
        return end(u"Recommendation queue is not bound to the selected instance"_s);
    phase = 9;
    QQuickItem *page = qobject_cast<QQuickItem *>(catalog.data());
    if (!clickItem(window, itemUnder(page, u"catalog-download-all"_s)))
        return end(u"Download queue button is not reachable"_s);
}

void AiLogLiveRun::download()
{
    if (flagOf(catalog, "running") || flagOf(root, "busy") || flagOf(catalog, "checkingInstalled"))
        return;
    const QVariantList queue = plainProperty(catalog, "queue").toList();
    if (queue.isEmpty())
        return;
    const QVariantMap row = queue.constFirst().toMap();
    const QString status = textOf(row, "status");
    if (status == "error"_L1)
        return end(textOf(row, "error"));
    if (status != "done"_L1)
        return;
    for (const QVariant &entry : plainProperty(root, "files").toList()) {
        const QVariantMap file = entry.toMap();
        if (textOf(file, "projectId") == kProject && textOf(file, "versionId") == textOf(row, "versionId")) {
            installed = file;
            break;
        }
    }
    if (installed.isEmpty())
        return;
    phase = 10;
    saveShot(*this, u"qt-ai-installed.png"_s);
    end(QString());
}
} // namespace

std::shared_ptr<ContentRun> AiLogLive::makeRun(bool installRecommendation)
{
    auto run = std::make_shared<AiLogLiveRun>();
    run->name = u"checkAiLogLive"_s;
    run->declare(u"--check-ai-log-live");
    run->installRecommendation = installRecommendation;
    if (installRecommendation)
        run->deadlineMs = kInstallDeadlineMs;
    run->ending = Ending::A;
    run->reportKeys = ReportPassed | ReportError | ReportPhase | ReportElapsed | ReportBoundary;
    run->boundary = u"The run covers the real click on Generate, the account's access to the service, "
                    "the core with the live managed AI service, the progress trace and the rendered "
                    "answer; the optional recommendation, catalogue, version, queue and download path "
                    "changes only the isolated instance; the log is a synthetic diagnostic log and the "
                    "input is in-process mouse input; no personal logs or keys, no operating-system "
                    "input and no game launch are involved."_s;
    return run;
}

void checkAiLogLive(const SelfCheckContext &context)
{
    auto run = AiLogLive::makeRun(context.installRecommendation);
    const SelfCheckRow *row = findSelfCheck(u"--check-ai-log-live");
    start(run, context, {.intervalMs = row ? row->timerMs : 30, .observeCore = true});
}
