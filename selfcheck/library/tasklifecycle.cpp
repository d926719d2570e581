// One download task from start to retry: a project (or, in the modpack
// variant, a modpack from the project review) installs against the loopback
// catalogue, which holds the version record until the cancel is acknowledged.

#include "taskchecks.h"

#include "checkhelpers.h"
#include "finditem.h"
#include "selfchecktable.h"
#include "synthinput.h"

#include <QDebug>
#include <QProcessEnvironment>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace {

const QString kTarget = u"11111111-1111-4111-8111-000000000001"_s;
const QString kInstalled = "instances/"_L1 + kTarget + "/game/mods/manual-fixture.jar"_L1;

constexpr auto kPlainScript = "ensureCatalog().runProjectInstallation({key:'project-fixture',title:'Workshop fixture',"
                              "version:'Fixture 1',kind:'mod',instanceId:'11111111-1111-4111-8111-000000000001',"
                              "instanceName:'Weekend world',selectedAtStart:current.id,dialogGeneration:-1,"
                              "args:{id:'11111111-1111-4111-8111-000000000001',kind:'mod',projectId:'cf-12',"
                              "versionId:'cf-12-34',world:''}})"_L1;
constexpr auto kModpackScript = "var tasks=ensureCatalog();tasks.kind='modpack';tasks.openProject({project_id:'cf-12',"
                                "title:'Weekend pack fixture',provider:'curseforge',icon_url:'',"
                                "description:'Owned archive fixture',categories:[]})"_L1;

constexpr auto kBoundary = "Actual isolated interface-and-core project installation with native cancellation, an "
                           "acknowledged backend cancel, a retained cancelled task and a frozen retry; the loopback "
                           "metadata is authored and held until the cancel is acknowledged; the exact file is verified "
                           "beforehand in the owned manual cache; the running-game guard is set by the check; the "
                           "optional modpack branch uses an owned archive and an authored long-error state and performs "
                           "no clipboard action; no real provider download, owner profile, operating-system input or "
                           "focus, or game is involved."_L1;

QString longError()
{
    return u"The archive could not be read. Check the downloaded file and retry.\n"_s.repeated(80);
}

class Lifecycle : public TaskChecks::TaskRun
{
public:
    bool modpack = false;
    QStringList pendingAtCancel;
    QStringList instancesBefore;
    QVariantMap savedInstallation;
    TaskChecks::CancelWatch cancel;

    void step() override;
    void onCoreRequest(int id, const QString &command, const QString &) override { cancel.requested(id, command); }
    void onCoreResponse(int id, const QVariant &, const QString &error) override;
    void addReportFields(QJsonObject &report) const override { report.insert("modpack"_L1, modpack); }
    QString deadlineMessage() const override { return phaseAppended(u"Task lifecycle deadline at phase "_s, phase); }

private:
    QQuickItem *catalog = nullptr;
    QQuickItem *dock = nullptr;
    QVariantMap installation;
    QString key;

    void start();
    void chooseVersion();
    void cancelActive();
    void cancelled();
    void backgroundTask();
    void details();
    void longTaskError();
    void dockRetry();
    void retried();
    bool visibleObject(const QString &name) const
    {
        QObject *found = object(name);
        return found && found->property("visible").toBool();
    }
};

void Lifecycle::onCoreResponse(int id, const QVariant &, const QString &error)
{
    if (phase != 2)
        return;
    releaseOnCancel(cancel, id, error, "Backend cancel failed: "_L1, u"Could not release controlled metadata"_s);
}

void Lifecycle::step()
{
    if (!root || !root->property("captureDone").toBool())
        return;
    if (phase == 0) {
        start();
        return;
    }
    catalog = item(u"content-catalog"_s);
    dock = item(u"task-dock"_s);
    if (!catalog || !dock)
        return;
    installation = plainProperty(catalog, "projectInstallation").toMap();
    key = installation.value(u"key"_s).toString();
    switch (phase) {
    case 10:
        chooseVersion();
        break;
    case 1:
        cancelActive();
        break;
    case 2:
        cancelled();
        break;
    case 22:
        backgroundTask();
        break;
    case 3:
        details();
        break;
    case 33:
        longTaskError();
        break;
    case 4:
        dockRetry();
        break;
    case 5:
        retried();
        break;
    default:
        break;
    }
}

void Lifecycle::start()
{
    const QString origin = QProcessEnvironment::systemEnvironment().value(u"VYN_CURSEFORGE_TEST_ORIGIN"_s);
    if (profileBytes(u"manual-source.jar"_s).isEmpty() || !origin.startsWith("http://127.0.0.1:"_L1)) {
        fail(u"Owned task fixture or loopback origin missing"_s);
        return;
    }
    takeFocus();
    instancesBefore = TaskChecks::instanceDirectories(profile);
    const QString error = evaluate(modpack ? QString(kModpackScript) : QString(kPlainScript));
    if (!error.isEmpty())
        qWarning().noquote() << "Task lifecycle start script:" << error;
    phase = modpack ? 10 : 1;
}

void Lifecycle::chooseVersion()
{
    QObject *review = object(u"catalog-project-review"_s);
    if (catalog->property("loadingVersions").toBool() || !review || !review->property("opened").toBool()
        || review->property("presenting").toBool())
        return;
    if (plainProperty(catalog, "projectVersions").toList().isEmpty()) {
        fail(u"Owned modpack has no native version choice"_s);
        return;
    }
    if (!writeProfileFile(u"task-install-started"_s, "owned native install\n")) {
        fail(u"Could not start held install fixture"_s);
        return;
    }
    if (!scrollAndClick(window, item(u"catalog-project-install"_s), 10)) {
        fail(u"Native modpack install unavailable"_s);
        return;
    }
    recordCheck(u"Native project version selection starts the owned modpack installation"_s);
    phase = 1;
}

void Lifecycle::cancelActive()
{
    if (!profileFileExists(u"task-metadata-requested"_s))
        return;
    if (!catalog->property("taskRunning").toBool() || !dock->isVisible()) {
        fail(u"Active project has no persistent task surface"_s);
        return;
    }
    shot(u"task-active.png"_s);
    // Both before the click: its event processing may already bring the answer.
    pendingAtCancel = pendingIds();
    cancel.arm(pendingAtCancel);
    phase = 2;
    QQuickItem *control = nullptr;
    if (modpack) {
        QQuickItem *progress = item(u"catalog-project-progress"_s);
        control = progress ? findItem(progress, u"transfer-cancel"_s) : nullptr;
    } else {
        control = item(u"task-cancel"_s);
    }
    if (!scrollAndClick(window, control, 10))
        fail(u"Native cancel unavailable"_s);
}

void Lifecycle::cancelled()
{
    if (!cancel.acknowledged() || catalog->property("taskRunning").toBool() || dock->property("resizing").toBool())
        return;
    if (installation.value(u"status"_s).toString() != "cancelled"_L1 || !installation.value(u"error"_s).toString().isEmpty()
        || !dock->property("pending").toBool() || !dock->isVisible() || profileFileExists(kInstalled)) {
        fail(u"Cancellation lost the task, surfaced an error or committed a file"_s);
        return;
    }
    recordCheck(u"Native cancel acknowledged by core leaves an uncommitted recoverable task"_s);
    shot(u"task-cancelled.png"_s);
    if (modpack) {
        if (TaskChecks::instanceDirectories(profile) != instancesBefore) {
            fail(u"Cancelled modpack left a new instance directory"_s);
            return;
        }
        if (scrollAndClick(window, item(u"catalog-project-close"_s), 10))
            phase = 22;
        else
            fail(u"Cancelled project cannot close"_s);
        return;
    }
    if (clickItem(window, item(u"task-open"_s)))
        phase = 3;
    else
        fail(u"Cancelled task cannot reopen"_s);
}

void Lifecycle::backgroundTask()
{
    if (visibleObject(u"catalog-project-review"_s))
        return;
    if (!clickItem(window, item(u"task-open"_s))) {
        fail(u"Cancelled background modpack cannot reopen"_s);
        return;
    }
    recordCheck(u"Inline cancellation and closing project retain a recoverable background task"_s);
    phase = 3;
}

void Lifecycle::details()
{
    QObject *dialog = object(u"catalog-project-task"_s);
    if (!dialog || !dialog->property("opened").toBool())
        return;
    QQuickItem *retry = item("download-task-retry-"_L1 + key);
    if (!retry || !retry->isVisible() || !retry->isEnabled()) {
        fail(u"Cancelled task details omit retry"_s);
        return;
    }
    root->setProperty("running", true);
    if (retry->isEnabled()) {
        root->setProperty("running", false);
        fail(u"Detail retry ignores running game"_s);
        return;
    }
    root->setProperty("running", false);
    recordCheck(u"Cancelled task reopens with its own retry and original identity"_s);
    shot(u"task-cancelled-detail.png"_s);
    if (modpack) {
        savedInstallation = installation;
        QVariantMap authored = installation;
        authored.insert(u"status"_s, u"error"_s);
        authored.insert(u"error"_s, longError());
        catalog->setProperty("projectInstallation", authored);
        dialog->setProperty("expanded", true);
        phase = 33;
        return;
    }
    tapKey(window, Qt::Key_Escape);
    phase = 4;
}

void Lifecycle::longTaskError()
{
    QQuickItem *error = item("download-task-error-"_L1 + key);
    if (!error || !error->isVisible() || error->height() < 36)
        return;
    if (error->height() > 153) {
        fail(u"Expanded task error is not bounded"_s);
        return;
    }
    scrollIntoView(error, 10);
    const qreal bottom = TaskChecks::sceneBottom(error);
    for (QQuickItem *ancestor = error->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        if (ancestor->clip() && bottom > TaskChecks::sceneBottom(ancestor) + 1)
            return;
    }
    if (!findItem(error, u"error-copy"_s)) {
        fail(u"Expanded task error omits copy affordance"_s);
        return;
    }
    shot(u"task-authored-long-error.png"_s);
    recordCheck(u"Authored long task error stays bounded with scroll/copy affordance"_s);
    catalog->setProperty("projectInstallation", savedInstallation);
    tapKey(window, Qt::Key_Escape);
    phase = 4;
}

void Lifecycle::dockRetry()
{
    if (visibleObject(u"catalog-project-task"_s))
        return;
    if (retryPastGuard(u"Retry appears enabled while game guard is active"_s,
                       u"Task retry reflects the running-game admission guard"_s, u"Native retry unavailable after guard clears"_s))
        phase = 5;
}

void Lifecycle::retried()
{
    if (catalog->property("taskRunning").toBool())
        return;
    if (installation.value(u"status"_s).toString() != "done"_L1) {
        fail("Retained task retry failed: "_L1 + installation.value(u"error"_s).toString());
        return;
    }
    if (modpack) {
        const QString resultId = installation.value(u"resultId"_s).toString();
        bool listed = false;
        for (const QVariant &row : storeValue("instances").toList())
            listed = listed || (!resultId.isEmpty() && row.toMap().value(u"id"_s).toString() == resultId);
        if (!listed || !TaskChecks::slotsInCells(window))
            return;
        const QStringList now = TaskChecks::instanceDirectories(profile);
        if (resultId.isEmpty() || instancesBefore.contains(resultId) || now.size() != instancesBefore.size() + 1
            || profileBytes("instances/"_L1 + resultId + "/game/config/fixture.txt"_L1) != "Owned modpack fixture\n"
            || dock->property("pending").toBool()) {
            fail(u"Modpack retry did not publish exactly one instance with expected overrides"_s);
            return;
        }
        recordCheck(u"Native retry installs the exact restricted cached modpack and publishes one instance"_s);
    } else {
        const QByteArray source = profileBytes(u"manual-source.jar"_s);
        if (source.isEmpty() || profileBytes(kInstalled) != source || dock->property("pending").toBool()) {
            fail(u"Retry did not install exact bytes or retire completed surface"_s);
            return;
        }
        recordCheck(u"Native retry resumes the original project through core and installs exact cached bytes"_s);
    }
    shot(u"task-completed.png"_s);
    pass();
}

} // namespace

void checkTaskLifecycleInput(const SelfCheckContext &context)
{
    auto run = std::make_shared<Lifecycle>();
    run->modpack = QProcessEnvironment::systemEnvironment().contains(u"VYN_QT_TEST_MODPACK_LIFECYCLE"_s);
    run->name = u"checkTaskLifecycleInput"_s;
    run->tag = u"QT_TASK_LIFECYCLE"_s;
    run->reportName = u"task-lifecycle.json"_s;
    run->boundary = kBoundary;
    run->ending = Ending::C;
    run->deadlineMs = 30000;
    StartOptions options;
    options.intervalMs = 40;
    options.coreResponses = true;
    options.coreRequests = true;
    start(run, context, options);
}
