#include "assistantchecks.h"

#include "checkhelpers.h"
#include "checkreport.h"
#include "content/contentrun.h"
#include "synthinput.h"

#include <QJsonDocument>
#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace {
constexpr auto kTarget = "neoforge"_L1;
constexpr qreal kMargin = 190;

class MigrationLiveRun : public ContentRun
{
public:
    QPointer<QObject> assistant;
    QPointer<QObject> run;
    QPointer<QObject> review;
    QVariantMap instance;
    QVariantMap plan;
    QVariantMap created;
    QJsonArray phases;

    void step() override;
    QString deadlineMessage() const override { return u"Migration timeout at phase %1"_s.arg(phase); }
    // The fixed sentence only when the managed service made the plan and
    // Modrinth served the copy's downloads.
    QString boundaryText() const override
    {
        using Kind = AnswerSources::Kind;
        if (answers.servedOnlyBy(Kind::Assistant, {AnswerSources::ManagedAiService})
            && answers.servedOnlyBy(Kind::Catalogue, {AnswerSources::Modrinth}))
            return boundary;
        return u"The run covers real window mouse events on Generate, on the partial-copy consent and "
               "on Save copy, the migration through the core's assistant route, and the core's "
               "downloads into an isolated instance; %1, so no managed AI service or public Modrinth "
               "download is claimed; scrolling is done programmatically; no personal logs or provider "
               "keys, no operating-system input and no game launch are involved."_s.arg(answers.clause());
    }
    void addReportFields(QJsonObject &report) const override
    {
        QJsonArray statuses;
        for (const QVariant &entry : plan.value(u"files"_s).toList())
            statuses.append(entry.toMap().value(u"status"_s).toString());
        report.insert(u"sourceId"_s, instance.value(u"id"_s).toString());
        report.insert(u"sourceVersion"_s, instance.value(u"gameVersion"_s).toString());
        report.insert(u"statuses"_s, statuses);
        report.insert(u"progress"_s, phases);
        report.insert(u"usage"_s, QJsonObject::fromVariantMap(plan.value(u"usage"_s).toMap()));
        report.insert(u"finished"_s, QJsonObject::fromVariantMap(created));
    }

private:
    bool press(QObject *below, const QString &name)
    {
        QQuickItem *button = below ? below->findChild<QQuickItem *>(name) : nullptr;
        return button && scrollAndClick(window, button, kMargin);
    }
};

void MigrationLiveRun::step()
{
    if (run)
        sampleTracePhase(run, phases);
    const QString gameVersion = instance.value(u"gameVersion"_s).toString();
    switch (phase) {
    case 0: {
        if (!flagOf(root, "captureDone"))
            return;
        // The assistant is made on first use.
        invokeFunction(root, "ensureAssistant");
        assistant = root->findChild<QObject *>(u"ai-assistant"_s);
        run = root->findChild<QObject *>(u"ai-run"_s);
        review = root->findChild<QObject *>(u"ai-migration-review"_s);
        if (!assistant || !run || !review)
            return end(u"Migration workspace missing"_s);
        instance = plainProperty(root, "current").toMap();
        if (!invokeFunction(assistant, "show", {instance, u"loader"_s}).called)
            return end(u"Cannot open loader migration"_s);
        phase = 1;
        return;
    }
    case 1:
        if (!flagOf(assistant, "settled") || flagOf(run, "loading"))
            return;
        if (QString refusal; !runAvailable(run, refusal)) {
            if (!refusal.isEmpty())
                end(refusal);
            return;
        }
        if (flagOf(run, "usingOwn"))
            return end(u"Personal provider must not be used by this check"_s);
        if (assistant->property("version").toString() != gameVersion || assistant->property("loader").toString() != kTarget)
            return end(u"Loader-only migration changed the target version"_s);
        if (!press(assistant, u"ai-generate"_s))
            return end(u"Migration Generate button unreachable"_s);
        phase = 2;
        return;
    case 2: {
        if (flagOf(run, "busy"))
            return;
        const QString error = run ? run->property("error").toString() : QString();
        if (!error.isEmpty())
            return end(error);
        plan = plainProperty(assistant, "migrationPlan").toMap();
        if (plan.isEmpty())
            return;
        if (plan.value(u"planId"_s).toString().isEmpty() || plan.value(u"gameVersion"_s).toString() != gameVersion
            || plan.value(u"loader"_s).toString() != kTarget)
            return end(u"Migration result target mismatch"_s);
        if (plainProperty(review, "selected").toList().isEmpty())
            return end(u"AI found no selectable files for this real pack"_s);
        phase = 3;
        return;
    }
    case 3:
        if (!flagOf(assistant, "settled"))
            return;
        invokeFunction(assistant, "scrollMigration");
        saveShot(*this, u"qt-migration-plan.png"_s);
        if (!press(review, u"migration-partial-copy"_s))
            return end(u"Partial-copy consent unreachable"_s);
        phase = 4;
        return;
    case 4:
        if (!flagOf(review, "allowMissing"))
            return end(u"Partial-copy consent did not change"_s);
        if (!press(review, u"migration-save-copy"_s))
            return end(u"Save-copy button unreachable"_s);
        phase = 5;
        return;
    case 5: {
        if (flagOf(review, "busy") || flagOf(root, "busy"))
            return;
        const QString error = review ? review->property("error").toString() : QString();
        if (!error.isEmpty())
            return end(error);
        created = plainProperty(review, "finished").toMap();
        if (created.isEmpty())
            return;
        const QVariantMap copy = created.value(u"instance"_s).toMap();
        const QString id = copy.value(u"id"_s).toString();
        if (id.isEmpty() || id == instance.value(u"id"_s).toString() || copy.value(u"gameVersion"_s).toString() != gameVersion
            || copy.value(u"loader"_s).toString() != kTarget)
            return end(u"Created copy target mismatch"_s);
        phase = 6;
        saveShot(*this, u"qt-migration-finished.png"_s);
        return end(QString());
    }
    default:
        return;
    }
}
} // namespace

void checkMigrationLive(const SelfCheckContext &context)
{
    auto run = std::make_shared<MigrationLiveRun>();
    run->name = u"checkMigrationLive"_s;
    const int interval = run->declare(u"--check-migration-live");
    run->ending = Ending::A;
    run->reportKeys = ReportPassed | ReportError | ReportPhase | ReportElapsed | ReportBoundary;
    run->boundary = u"The run covers real window mouse events on Generate, on the partial-copy consent "
                    "and on Save copy, the managed-service migration, and the core's Modrinth downloads "
                    "into an isolated instance; scrolling is done programmatically; no personal logs or "
                    "provider keys, no operating-system input and no game launch are involved."_s;
    start(run, context, {.intervalMs = interval, .observeCore = true});
}
