#include "assistantchecks.h"

#include "checkhelpers.h"
#include "content/contentrun.h"
#include "profilefiles.h"
#include "synthinput.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace {
constexpr qreal kMargin = 190;
constexpr auto kVariant = "Qt selected workflow"_L1;

QString idOf(const QVariant &value)
{
    return value.toMap().value(u"id"_s).toString();
}

class AssistantInstallRun : public ContentRun
{
public:
    QString startInstanceId;
    QString createdInstanceId;
    QString modProjectId;
    QPointer<QObject> dialog;
    QPointer<QObject> catalog;

    void step() override;
    QString deadlineMessage() const override { return phasePlaced(deadlineText, phase); }
    // The fixed sentence only when every download came from Modrinth.
    QString boundaryText() const override
    {
        if (answers.servedOnlyBy(AnswerSources::Kind::Catalogue, {AnswerSources::Modrinth}))
            return boundary;
        return u"Real window mouse events for selection, apply and queue, and the core's file "
               "operations with its downloads, each checked by size and sha1 before it is committed; "
               "%1, so no public Modrinth download is claimed; scrolling is programmatic; the plan "
               "uses published version metadata, not a model response; no operating-system input, "
               "game launch, credentials or provider billing."_s.arg(answers.clause());
    }
    void addReportFields(QJsonObject &report) const override { report.insert(u"instanceId"_s, createdInstanceId); }

private:
    void fixture();
    void variant();
    void created();
    void downloaded();
    void library();

    QVariantList selected() const { return plainProperty(dialog, "selected").toList(); }
    QVariantList queue() const { return plainProperty(catalog, "queue").toList(); }
    QString currentId() const { return idOf(plainProperty(root, "current")); }
    // The new instance's mods folder; empty when the core's id is no single
    // safe component under the profile.
    QString modsFolder() const { return profileFile(profile, {u"instances"_s, createdInstanceId, u"game"_s, u"mods"_s}); }
    QQuickItem *inDialog(const QString &name) const
    {
        auto *content = dialog ? qvariant_cast<QQuickItem *>(dialog->property("contentItem")) : nullptr;
        return content ? findItem(content, name) : nullptr;
    }
    bool press(QQuickItem *item) { return item && scrollAndClick(window, item, kMargin); }
};

void AssistantInstallRun::step()
{
    if (finished || !root)
        return;
    switch (phase) {
    case 0:
        return fixture();
    case 3:
        return variant();
    case 4:
        if (selected().size() != 1)
            return end(u"Mod deselection did not update selection"_s);
        if (!press(inDialog(u"ai-pack-mod-"_s + modProjectId)))
            return end(u"Mod reselection is not reachable"_s);
        phase = 5;
        return;
    case 5:
        if (selected().size() != 2)
            return end(u"Mod reselection did not restore selection"_s);
        recordCheck(u"variant-and-mod-selection-via-window-events"_s);
        saveShot(*this, u"assistant-install-selected.png"_s);
        if (!press(dialog ? dialog->findChild<QQuickItem *>(u"ai-apply-plan"_s) : nullptr))
            return end(u"Assistant create button is not reachable"_s);
        recordCheck(u"assistant-create-button-clicked"_s);
        phase = 1;
        return;
    case 1:
        return created();
    case 2:
        return downloaded();
    case 6:
        return library();
    default:
        return;
    }
}

void AssistantInstallRun::fixture()
{
    dialog = root->findChild<QObject *>(u"ai-assistant"_s);
    catalog = root->findChild<QObject *>(u"content-catalog"_s);
    // The catalogue page is made on first use; the plan's queue needs it.
    if (!catalog && flagOf(root, "captureDone"))
        invokeFunction(root, "ensureCatalog");
    if (!dialog || !catalog || !flagOf(root, "captureDone") || !flagOf(dialog, "settled"))
        return;
    if (plainProperty(dialog, "plan").toMap().value(u"mods"_s).toList().size() != 2)
        return end(u"Expected two published mod versions"_s);
    startInstanceId = currentId();
    if (!press(inDialog(u"ai-pack-variant-1"_s)))
        return end(u"Second variant is not reachable"_s);
    phase = 3;
}

void AssistantInstallRun::variant()
{
    if (!flagOf(dialog, "settled"))
        return;
    const QVariantMap plan = plainProperty(dialog, "plan").toMap();
    if (plan.value(u"name"_s).toString() != kVariant)
        return end(u"Variant click did not select its plan"_s);
    const QVariantList mods = plan.value(u"mods"_s).toList();
    modProjectId = mods.isEmpty() ? QString() : mods.first().toMap().value(u"projectId"_s).toString();
    if (!press(inDialog(u"ai-pack-mod-"_s + modProjectId)))
        return end(u"Mod row is not reachable"_s);
    phase = 4;
}

void AssistantInstallRun::created()
{
    const QString error = dialog ? dialog->property("actionError").toString() : QString();
    if (!error.isEmpty())
        return end(error);
    if (flagOf(root, "busy") || flagOf(dialog, "visible"))
        return;
    const QVariantList rows = queue();
    createdInstanceId = currentId();
    if (rows.size() != 2 || createdInstanceId.isEmpty() || createdInstanceId == startInstanceId)
        return end(u"Creation/queue did not select an independent instance"_s);
    for (const QVariant &row : rows) {
        if (row.toMap().value(u"instanceId"_s).toString() != createdInstanceId)
            return end(u"Queue target mismatch"_s);
    }
    // The id names a folder below: refused before anything is downloaded into it.
    if (modsFolder().isEmpty())
        return end(u"Unsafe instance id or file name"_s);
    recordCheck(u"created-selected-and-queued"_s);
    if (!press(catalog ? catalog->findChild<QQuickItem *>(u"catalog-download-all"_s) : nullptr))
        return end(u"Queue download button is not reachable"_s);
    phase = 2;
}

void AssistantInstallRun::downloaded()
{
    if (flagOf(catalog, "running") || flagOf(root, "busy"))
        return;
    const QVariantList rows = queue();
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        if (row.value(u"status"_s).toString() != "done"_L1)
            return end(u"Queue failed: "_s + row.value(u"error"_s).toString());
    }
    if (rows.size() != 2)
        return end(u"Queue entries were lost"_s);
    const QString folder = modsFolder();
    if (folder.isEmpty())
        return end(u"Unsafe instance id or file name"_s);
    // Plain files only: a link or a folder named *.jar is no installed mod.
    const qsizetype jars = QDir(folder).entryList({u"*.jar"_s}, QDir::Files | QDir::NoSymLinks).size();
    if (jars <= 2)
        return end(u"Expected selected mods and required dependency JARs"_s);
    recordCheck(u"queue-downloads-and-dependencies-written"_s);
    saveShot(*this, u"assistant-install-finished.png"_s);
    if (!press(window ? findItem(window->contentItem(), u"navigation-library"_s) : nullptr))
        return end(u"Library navigation is not reachable"_s);
    phase = 6;
}

void AssistantInstallRun::library()
{
    if (root->property("view").toString() != "library"_L1 || flagOf(root, "detail"))
        return end(u"Library navigation did not restore the instance list"_s);
    if (currentId() != createdInstanceId)
        return end(u"Returning to library lost the installed instance"_s);
    const QVariantList files = plainProperty(root, "files").toList();
    if (files.size() <= 2)
        return;
    for (const QVariant &entry : files) {
        const QVariantMap row = entry.toMap();
        if (row.value(u"kind"_s).toString() == "mod"_L1 && row.value(u"projectId"_s).toString().isEmpty())
            return end(u"Installed mod metadata was not refreshed"_s);
    }
    recordCheck(u"library-return-preserves-instance-and-installed-metadata"_s);
    saveShot(*this, u"assistant-install-library.png"_s);
    end(QString());
}
} // namespace

void checkAssistantInstall(const SelfCheckContext &context)
{
    auto run = std::make_shared<AssistantInstallRun>();
    run->name = u"checkAssistantInstall"_s;
    const int interval = run->declare(u"--check-assistant-install");
    run->ending = Ending::A;
    run->reportKeys = ReportPassed | ReportError | ReportChecks | ReportElapsed | ReportBoundary;
    run->deadlineText = u"Install timeout in phase %1"_s;
    run->boundary = u"Real window mouse events for selection, apply and queue, and the core's file "
                    "operations with real Modrinth downloads; scrolling is programmatic; the plan uses "
                    "published version metadata, not a model response; no operating-system input, game "
                    "launch, credentials or provider billing."_s;
    start(run, context, {.intervalMs = interval, .observeCore = true});
}
