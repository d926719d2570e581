#include "assistantchecks.h"

#include "checkhelpers.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
class MigrationPresenceRun : public ContentRun
{
public:
    QPointer<QObject> dialog;
    QPointer<QObject> review;
    QVariant plan;
    QVariantList defaultSelection;

    void step() override;
    QString deadlineMessage() const override { return phasePlaced(deadlineText, phase); }

private:
    QVariantList selected() const { return plainProperty(review, "selected").toList(); }
    QString filter() const { return plainProperty(review, "filter").toString(); }
};

void MigrationPresenceRun::step()
{
    if (finished || !root)
        return;
    switch (phase) {
    case 0: {
        dialog = findObjectBelow(root, window, u"ai-assistant"_s);
        review = findObjectBelow(root, window, u"ai-migration-review"_s);
        if (!dialog || !review || !flagOf(root, "captureDone") || !flagOf(dialog, "settled"))
            return;
        plan = plainProperty(dialog, "migrationPlan");
        defaultSelection = selected();
        if (plan.toMap().isEmpty() || defaultSelection.isEmpty())
            return end(u"Migration fixture is empty"_s);
        review->setProperty("confirmation", true);
        review->setProperty("filter", u"alternative"_s);
        dialog->setProperty("migrationPlan", QVariant::fromValue(nullptr));
        phase = 1;
        return;
    }
    case 1: {
        if (!review || !flagOf(review, "retained") || flagOf(review, "enabled") || !flagOf(review, "confirmation")
            || filter() != "alternative"_L1 || selected() != defaultSelection)
            return end(u"Exit lost migration context or left actions enabled"_s);
        // The update is confirmed, so only the leaving plan can refuse it.
        invokeFunction(review, "apply", {u"update"_s});
        if (flagOf(review, "busy") || flagOf(root, "busy"))
            return end(u"Outgoing plan could start applying"_s);
        recordCheck(u"outgoing-context-retained-with-mutation-blocked"_s);
        phase = 2;
        return;
    }
    case 2:
        if (!review)
            return end(u"Completed exit retained migration state"_s);
        if (flagOf(review, "retained"))
            return;
        if (!selected().isEmpty() || flagOf(review, "confirmation") || filter() != "all"_L1)
            return end(u"Completed exit retained migration state"_s);
        recordCheck(u"completed-exit-clears-migration-state"_s);
        if (dialog)
            dialog->setProperty("migrationPlan", plan);
        phase = 3;
        return;
    case 3:
        if (!dialog || !flagOf(dialog, "settled"))
            return;
        if (!review || !flagOf(review, "retained") || selected() != defaultSelection || flagOf(review, "confirmation")
            || filter() != "all"_L1)
            return end(u"Fresh migration did not reset its review"_s);
        recordCheck(u"fresh-plan-restores-default-selection"_s);
        return end(QString());
    }
}
} // namespace

std::shared_ptr<ContentRun> MigrationPresence::makeRun()
{
    auto run = std::make_shared<MigrationPresenceRun>();
    run->name = u"checkMigrationPresence"_s;
    run->ending = Ending::A;
    run->reportKeys = ReportPassed | ReportError | ReportChecks | ReportBoundary;
    run->deadlineText = u"Migration presence timeout in phase %1"_s;
    run->boundary = u"Real migration presentation with an authored plan and programmatic state "
                    "changes; no migration mutation, credentials, provider call or physical input."_s;
    return run;
}

void checkMigrationPresence(const SelfCheckContext &context)
{
    auto run = MigrationPresence::makeRun();
    const int interval = run->declare(u"--check-migration-presence");
    start(run, context, {.intervalMs = interval});
}
