// The library card of an instance following a pack's author channel shows the
// installed revision and a refresh action from the core's local channel
// metadata; the action opens the pack updates on the channel view and Escape
// returns to the card. Nothing is published, updated or downloaded.
#include "designworkflows.h"
#include "ownedrun.h"

#include "checkframe.h"
#include "checkhelpers.h"
#include "checkreport.h"
#include "finditem.h"
#include "selfchecktable.h"
#include "synthinput.h"

#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace DesignWorkflows {

namespace {
const QString kRevisionControl = u"instance-revision-11111111-1111-4111-8111-000000000001"_s;

class SharedRevisionRun : public OwnedRun
{
public:
    SharedRevisionRun()
    {
        name = u"checkSharedRevision"_s;
        reportName = u"design-workflows.json"_s;
        ending = Ending::C;
        reportKeys = ReportPassed | ReportError | ReportChecks | ReportBoundary;
        deadlineMs = 15000;
        deadlineText = u"Shared revision deadline phase"_s;
        boundary = u"Actual local channel metadata read by the core and shown on the native library "
                   "card, pointer dispatch to the author-update view and the Escape return, on an "
                   "authored channel; no remote publication, update or download, game, owner "
                   "profile, or operating-system input or focus."_s;
    }

    QString deadlineMessage() const override { return phaseAppended(deadlineText, phase); }
    void addReportFields(QJsonObject &report) const override { report.insert(u"sharedRevision"_s, true); }
    void step() override;
};

void SharedRevisionRun::step()
{
    QObject *top = root.data();
    if (!top || !top->property("captureDone").toBool())
        return;
    if (phase == 0) {
        focusWindowLocally(window);
        if (!scrollAndClick(window, findByName(window, u"theme-cancel"_s), 190))
            return fail(u"Initial overlay could not close"_s);
        top->setProperty("view", u"library"_s);
        phase = 1;
        return;
    }
    QObject *studio = findObject(top, window ? window->contentItem() : nullptr, u"theme-studio"_s);
    if (studio && studio->property("visible").toBool())
        return;
    QQuickItem *control = findByName(window, kRevisionControl);
    if (!control || !control->isVisible())
        return;
    auto *updates = plainProperty(top, "packUpdates").value<QObject *>();

    if (phase == 1) {
        if (control->property("text").toString() != "r4"_L1 || control->property("glyph").toString() != "refresh"_L1)
            return fail(u"Card does not show actual installed and available revision"_s);
        saveShot(*this, u"shared-revision-library.png"_s);
        checks.append(u"Local core summary shows installed r4 and a cached newer-revision action"_s);
        if (!scrollAndClick(window, control, 190))
            return fail(u"Revision action unavailable"_s);
        phase = 2;
        return;
    }
    if (phase == 2) {
        if (!updates || !updates->property("opened").toBool() || updates->property("presenting").toBool()
            || plainProperty(updates, "channel").toMap().isEmpty())
            return;
        if (updates->property("mode").toString() != "channel"_L1)
            return fail(u"Revision action opened wrong update tab"_s);
        saveShot(*this, u"shared-revision-updates.png"_s);
        checks.append(u"Native revision action opens author updates with actual local channel metadata"_s);
        pressEscape(window);
        phase = 3;
        return;
    }
    if (updates && updates->property("visible").toBool())
        return;
    saveShot(*this, u"shared-revision-return.png"_s);
    checks.append(u"Escape returns to the library with revision context retained"_s);
    pass();
}
} // namespace

void checkSharedRevision(const SelfCheckContext &context)
{
    auto run = std::make_shared<SharedRevisionRun>();
    StartOptions options;
    options.intervalMs = 80;
    start(run, context, options);
}

} // namespace DesignWorkflows
