// Two queued downloads for one instance: started, the selection moved to
// another instance while the batch is held at its metadata, cancelled from the
// task dock, reopened in the catalogue and retried into the frozen target.

#include "taskchecks.h"

#include "checkhelpers.h"
#include "finditem.h"
#include "selfchecktable.h"
#include "synthinput.h"

#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace {

const QString kFirstMods = u"instances/11111111-1111-4111-8111-000000000001/game/mods"_s;
const QString kSecondMods = u"instances/11111111-1111-4111-8111-000000000002/game/mods"_s;

constexpr auto kQueueScript = "var tasks=ensureCatalog();tasks.queue=[12,13].map(function(id,index){return {key:'queue-'+index,"
                              "instanceId:'11111111-1111-4111-8111-000000000001',instanceName:'Weekend world',"
                              "gameVersion:'1.21.1',loader:'fabric',kind:'mod',projectId:'cf-'+id,"
                              "versionId:'cf-'+id+'-'+(34+index),version:'Fixture '+(index+1),title:'Queue fixture '+(index+1),"
                              "world:'',status:'waiting',error:''}});tasks.downloadQueue()"_L1;
constexpr auto kSelectSecond = "current=instances.find(function(row){return row.id==='11111111-1111-4111-8111-000000000002'})"_L1;

constexpr auto kBoundary = "Actual isolated interface-and-core two-file queue with native cancellation acknowledged "
                           "before the held loopback metadata is released, queue reopen and return, and native retry of "
                           "frozen targets; the cached bytes and the metadata are authored; no provider transfer, game, "
                           "operating-system input or focus, or owner profile is involved."_L1;

class QueueLifecycle : public TaskChecks::TaskRun
{
public:
    QStringList pendingAtCancel;
    TaskChecks::CancelWatch cancel;

    void step() override;
    void onCoreRequest(int id, const QString &command, const QString &) override { cancel.requested(id, command); }
    void onCoreResponse(int id, const QVariant &, const QString &error) override;
    QString deadlineMessage() const override { return phaseAppended(u"Queue lifecycle deadline phase"_s, phase); }

private:
    QQuickItem *catalog = nullptr;
    QQuickItem *dock = nullptr;
    QVariantList queue;

    bool run(const QString &script)
    {
        const QString error = evaluate(script);
        if (!error.isEmpty())
            fail(error);
        return error.isEmpty();
    }
    void activeBatch();
    void cancelled();
    void reopened();
    void guardedRetry();
    void retried();
};

void QueueLifecycle::onCoreResponse(int id, const QVariant &, const QString &error)
{
    if (phase != 2)
        return;
    releaseOnCancel(cancel, id, error, "Cancel acknowledgement failed: "_L1, u"Could not release metadata"_s);
}

void QueueLifecycle::step()
{
    if (!root || !root->property("captureDone").toBool())
        return;
    if (phase == 0) {
        takeFocus();
        if (run(kQueueScript))
            phase = 1;
        return;
    }
    catalog = item(u"content-catalog"_s);
    dock = item(u"task-dock"_s);
    if (!catalog || !dock)
        return;
    queue = plainProperty(catalog, "queue").toList();
    switch (phase) {
    case 1:
        activeBatch();
        break;
    case 2:
        cancelled();
        break;
    case 3:
        reopened();
        break;
    case 4:
        guardedRetry();
        break;
    case 5:
        retried();
        break;
    default:
        break;
    }
}

void QueueLifecycle::activeBatch()
{
    if (!profileFileExists(u"task-metadata-requested"_s))
        return;
    if (queue.size() != 2 || !catalog->property("taskRunning").toBool() || !dock->isVisible()) {
        fail(u"Active batch has no persistent surface"_s);
        return;
    }
    if (!run(kSelectSecond))
        return;
    shot(u"queue-active.png"_s);
    // Both before the click: its event processing may already bring the answer.
    pendingAtCancel = pendingIds();
    cancel.arm(pendingAtCancel);
    phase = 2;
    if (!clickItem(window, item(u"task-cancel"_s)))
        fail(u"Queue cancel unavailable"_s);
}

void QueueLifecycle::cancelled()
{
    // The dock settles first, as after a single task's cancel: its open control
    // moves while the dock resizes.
    if (!cancel.acknowledged() || catalog->property("taskRunning").toBool() || dock->property("resizing").toBool())
        return;
    if (queue.size() != 2 || root->property("busy").toBool()) {
        fail(u"Cancel lost queue or busy ownership"_s);
        return;
    }
    for (const QVariant &row : std::as_const(queue)) {
        if (row.toMap().value(u"status"_s).toString() != "waiting"_L1) {
            fail(u"Cancel did not retain waiting work"_s);
            return;
        }
    }
    if (TaskChecks::regularFileCount(profile + u'/' + kFirstMods) > 0) {
        fail(u"Cancelled batch committed files"_s);
        return;
    }
    recordCheck(u"Acknowledged cancellation preserves both waiting tasks without committing files"_s);
    if (clickItem(window, item(u"task-open"_s)))
        phase = 3;
    else
        fail(u"Queue reopen unavailable"_s);
}

void QueueLifecycle::reopened()
{
    if (root->property("view").toString() != "catalog"_L1)
        return;
    QQuickItem *list = item(u"catalog-task-list"_s);
    QQuickItem *details = item(u"catalog-queue-details"_s);
    QQuickItem *row = item(u"catalog-task-queue-1"_s);
    if (!list || !details || !row || details->opacity() < 0.99)
        return;
    const qreal bottom = TaskChecks::sceneBottom(row);
    if (bottom > TaskChecks::sceneBottom(details) + 1 || bottom > TaskChecks::sceneBottom(list) + 1)
        return;
    shot(u"queue-reopened.png"_s);
    recordCheck(u"Cancelled queue reopens with original task identity"_s);
    root->setProperty("view", u"library"_s);
    phase = 4;
}

void QueueLifecycle::guardedRetry()
{
    if (root->property("view").toString() != "library"_L1)
        return;
    if (retryPastGuard(u"Batch retry ignores running-game guard"_s,
                       u"Persistent retry respects running-game guard after catalog return"_s, u"Queue retry unavailable"_s))
        phase = 5;
}

void QueueLifecycle::retried()
{
    if (catalog->property("taskRunning").toBool())
        return;
    for (const QVariant &value : std::as_const(queue)) {
        const QVariantMap row = value.toMap();
        if (row.value(u"status"_s).toString() != "done"_L1) {
            fail("Batch retry failed: "_L1 + row.value(u"error"_s).toString());
            return;
        }
    }
    const QByteArray source = profileBytes(u"manual-source.jar"_s);
    if (source.isEmpty() || profileBytes(kFirstMods + "/manual-fixture.jar"_L1) != source
        || profileBytes(kFirstMods + "/manual-second.jar"_L1) != source
        || TaskChecks::regularFileCount(profile + u'/' + kSecondMods) > 0 || dock->property("pending").toBool()) {
        fail(u"Retry changed frozen destination/bytes or retained completed surface"_s);
        return;
    }
    if (!TaskChecks::slotsInCells(window))
        return;
    shot(u"queue-completed.png"_s);
    recordCheck(u"Native retry installs both exact cached files in original instance and retires task surface"_s);
    pass();
}

} // namespace

void checkQueueLifecycle(const SelfCheckContext &context)
{
    auto run = std::make_shared<QueueLifecycle>();
    run->name = u"checkQueueLifecycle"_s;
    run->reportName = u"queue-lifecycle.json"_s;
    run->boundary = kBoundary;
    run->ending = Ending::C;
    run->reportKeys = ReportPassed | ReportError | ReportPhase | ReportChecks | ReportBoundary;
    run->deadlineMs = 30000;
    StartOptions options;
    options.intervalMs = 60;
    options.coreResponses = true;
    options.coreRequests = true;
    start(run, context, options);
}
