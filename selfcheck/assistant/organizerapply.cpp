#include "assistantchecks.h"

#include "checkhelpers.h"
#include "content/contentrun.h"
#include "synthinput.h"

#include <QDateTime>
#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace {
const QString kGroup = u"Native organizer check"_s;
const QString kColor = u"mint"_s;

bool iconsKept()
{
    return qEnvironmentVariable("VYN_QT_TEST_ORGANIZER_ICONS") == "1"_L1;
}

class OrganizerApplyRun : public ContentRun
{
public:
    QPointer<QObject> organizer;
    QString targetId;
    QString otherId;
    QVariantList proposal;

    void step() override;
    QString deadlineMessage() const override { return phasePlaced(deadlineText, phase); }
    void addReportFields(QJsonObject &report) const override
    {
        report.insert(u"instanceId"_s, targetId);
        // Only a passed run with icons kept has applied them.
        report.insert(u"iconsApplied"_s, iconsKept() && finishedPassed);
    }
    bool finishedPassed = false;

private:
    QQuickItem *below(const QString &name) const { return organizer ? organizer->findChild<QQuickItem *>(name) : nullptr; }
    bool press(QQuickItem *item) { return item && scrollAndClick(window, item, 190); }
    void pass()
    {
        finishedPassed = true;
        end(QString());
    }
};

void OrganizerApplyRun::step()
{
    if (!root)
        return end(u"Expected two isolated instances and organizer"_s);
    switch (phase) {
    case 0: {
        if (!root->property("captureDone").toBool())
            return;
        // The organizer is made on first use.
        invokeFunction(root, "ensureOrganizer");
        organizer = findObjectBelow(root, window, u"library-organizer"_s);
        const QVariantList instances = plainProperty(root, "instances").toList();
        if (!organizer || instances.size() != 2)
            return end(u"Expected two isolated instances and organizer"_s);
        targetId = instances.first().toMap().value(u"id"_s).toString();
        otherId = instances.last().toMap().value(u"id"_s).toString();
        const QString icon = qEnvironmentVariable("VYN_QT_TEST_ORGANIZER_ICON");
        for (const QVariant &instance : instances) {
            proposal.append(QVariantMap{{u"id"_s, instance.toMap().value(u"id"_s)},
                                        {u"group"_s, kGroup},
                                        {u"color"_s, kColor},
                                        {u"icon"_s, icon},
                                        {u"iconTitle"_s, u"Mod Menu"_s}});
        }
        if (!invokeFunction(organizer, "show").called)
            return end(u"Organizer cannot open"_s);
        phase = 1;
        return;
    }
    case 1: {
        if (!organizer || !organizer->property("opened").toBool() || organizer->property("presenting").toBool()
            || !organizer->property("settled").toBool())
            return;
        if (!invokeFunction(organizer, "receive", {QVariantMap{{u"instances"_s, proposal}}}).called)
            return end(u"Organizer result receiver missing"_s);
        if (QObject *run = organizer->findChild<QObject *>(u"ai-run"_s)) {
            const QVariantMap done{{u"phase"_s, u"done"_s}, {u"at"_s, QDateTime::currentMSecsSinceEpoch()}};
            run->setProperty("steps", QVariantList{done});
        }
        phase = 2;
        return;
    }
    case 2: {
        if (!organizer || !organizer->property("settled").toBool())
            return;
        QQuickItem *content = organizer->property("contentItem").value<QQuickItem *>();
        QQuickItem *row = content ? findItem(content, "organizer-row-"_L1 + otherId) : nullptr;
        // The list makes its rows at its next polish and takes its height from
        // them a frame later: until then a row is missing or clipped away.
        QQuickItem *list = content ? findItem(content, u"organizer-rows"_s) : nullptr;
        if (!row || !list || list->height() <= 0 || row->height() <= 0 || !row->isEnabled())
            return;
        if (!press(row))
            return end(u"Organizer row cannot be clicked: "_s + clickRefusal(row));
        if (!iconsKept() && !press(below(u"organizer-icons"_s)))
            return end(u"Icon toggle cannot be clicked"_s);
        phase = 3;
        return;
    }
    case 3: {
        // Judged on the very next tick: the clicks must have updated the organizer at once.
        if (plainProperty(organizer, "selected").toList() != QVariantList{targetId})
            return end(u"Organizer selected an unintended row"_s);
        if (organizer->property("includeIcons").toBool() != iconsKept())
            return end(u"Icon choice did not update"_s);
        saveShot(*this, u"organizer-selected.png"_s);
        if (!press(below(u"organizer-apply"_s)))
            return end(u"Apply button cannot be clicked"_s);
        phase = 4;
        return;
    }
    case 4: {
        if (!organizer || organizer->property("applying").toBool() || root->property("busy").toBool())
            return;
        if (const QString error = organizer->property("actionError").toString(); !error.isEmpty())
            return end(error);
        // The library shot shows the library, not the organizer fading out.
        if (organizer->property("visible").toBool())
            return;
        for (const QVariant &row : plainProperty(root, "instances").toList()) {
            const QVariantMap map = row.toMap();
            if (map.value(u"id"_s).toString() != targetId)
                continue;
            if (map.value(u"group"_s).toString() != kGroup || map.value(u"color"_s).toString() != kColor)
                return end(u"Native reload did not expose applied group/color"_s);
            saveShot(*this, u"organizer-library.png"_s);
            return pass();
        }
        return end(u"Selected instance missing after reload"_s);
    }
    default:
        return;
    }
}
} // namespace

void checkOrganizerApply(const SelfCheckContext &context)
{
    auto run = std::make_shared<OrganizerApplyRun>();
    run->name = u"checkOrganizerApply"_s;
    const int interval = run->declare(u"--check-organizer-apply");
    run->ending = Ending::B;
    run->reportKeys = ReportPassed | ReportError | ReportPhase | ReportElapsed | ReportBoundary;
    run->deadlineText = u"Organizer timeout in phase %1"_s;
    run->boundary = u"Real window mouse events on an organizer row, on the icon toggle and on "
                    "Apply, the optional icon download, the core's storage and the interface's "
                    "reload on copied instances; the proposal is authored by the check, scrolling "
                    "is programmatic, and no AI call and no operating-system input are involved."_s;
    start(run, context, {.intervalMs = interval});
}
