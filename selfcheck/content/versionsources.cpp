#include "contentchecks.h"

#include "checkhelpers.h"
#include "contentrun.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
const QString kEditorUrl = u"qrc:/qt/qml/VynLauncher/qml/InstanceEditor.qml"_s;
const QString kDnaUrl = u"qrc:/qt/qml/VynLauncher/qml/DnaDialog.qml"_s;
// The official catalogue the core's built-in source also reads, marked as this review's.
const QString kOfficialManifest = QStringLiteral(VYN_VERSION_MANIFEST_URL) + u"?vyn-source-review=1"_s;
constexpr int kFramesPerPhase = 4;

QVariantMap authoredInstance()
{
    return {
        {u"id"_s, QString()},
        {u"name"_s, u"Historical Minecraft"_s},
        {u"gameVersion"_s, QString()},
        {u"loader"_s, u"vanilla"_s},
        {u"loaderVersion"_s, QString()},
        {u"memory"_s, 2},
        {u"javaPath"_s, QString()},
        {u"jvmArgs"_s, QVariantList()},
        {u"width"_s, 1280},
        {u"height"_s, 720},
        {u"color"_s, u"blue"_s},
        {u"cardStyle"_s, u"accent"_s},
        {u"icon"_s, QString()},
    };
}

class VersionSourcesRun : public ContentRun
{
public:
    QQmlEngine *engine = nullptr;
    QPointer<QObject> editor;
    QPointer<QObject> dnaPreview;

    void step() override;

private:
    QObject *createWith(const QString &url, const QVariantMap &properties);
    QObject *below(QObject *object, const QString &name) const { return object ? object->findChild<QObject *>(name) : nullptr; }
    void nextPhase(int next, bool resetFrames)
    {
        phase = next;
        if (resetFrames)
            frames = 0;
    }
    void afterIdle(const QVariantList &versions);
};

// A surface of the module in the engine's root context, owned by the root.
QObject *VersionSourcesRun::createWith(const QString &url, const QVariantMap &properties)
{
    QQmlComponent component(engine, QUrl(url));
    QObject *object = component.createWithInitialProperties(properties, engine->rootContext());
    if (!object) {
        end(component.errorString());
        return nullptr;
    }
    object->setParent(root);
    return object;
}

void VersionSourcesRun::step()
{
    if (!root || !window)
        return end(u"Version sources window missing"_s);
    if (!root->property("settingsReady").toBool())
        return;
    const QVariant store = QVariant::fromValue<QObject *>(root.data());
    const QVariant content = QVariant::fromValue(window->contentItem());
    if (!editor) {
        if (phase > 0)
            return end(u"Instance editor destroyed"_s);
        editor = createWith(kEditorUrl, {{u"store"_s, store}, {u"parent"_s, content}});
        if (!editor)
            return;
        editor->setProperty("parent", content);
        editor->setProperty("store", store);
        // The process leaves only once the editor has gone.
        exitAfter = editor;
        invokeFunction(editor, "edit", {authoredInstance()});
        invokeFunction(editor, "changeSection", {u"game"_s});
        return;
    }
    // Every phase acts on settled data.
    if (editor->property("versionRequest").toInt() != 0 || editor->property("sourcesRequest").toInt() != 0)
        return;
    if (const QString error = editor->property("error").toString(); !error.isEmpty())
        return end(error);
    afterIdle(plainProperty(editor, "versions").toList());
}

void VersionSourcesRun::afterIdle(const QVariantList &versions)
{
    const QVariantMap draft = plainProperty(editor, "draft").toMap();
    if (phase == 0) {
        if (versions.isEmpty() || plainProperty(editor, "sources").toList().size() < 3)
            return;
        recordCheck(u"official catalog and three built-ins"_s);
        invokeFunction(editor, "chooseSource", {u"betacraft"_s});
        return nextPhase(1, false);
    }
    if (phase == 1) {
        const bool historical = std::any_of(versions.cbegin(), versions.cend(), [](const QVariant &row) {
            return row.toMap().value(u"id"_s).toString() == "b1.7.3"_L1;
        });
        if (!historical)
            return end(u"Historical version missing"_s);
        if (draft.value(u"loader"_s).toString() != "vanilla"_L1)
            return end(u"External loader invariant lost"_s);
        saveShot(*this, u"version-sources-history.png"_s);
        recordCheck(u"BetaCraft history and isolated runtime choice"_s);
        invokeFunction(editor, "chooseSource", {u"betacraft-mods"_s});
        return nextPhase(2, false);
    }

    QObject *picker = below(editor, u"instance-version-picker"_s);
    if (!picker)
        return end(u"Version picker missing"_s);
    if (phase == 2) {
        const auto labelled = std::find_if(versions.cbegin(), versions.cend(), [](const QVariant &row) {
            return row.toMap().value(u"label"_s).toString().startsWith("BTA "_L1);
        });
        if (labelled == versions.cend())
            return end(u"BTA missing from mods catalog"_s);
        const QVariantMap row = labelled->toMap();
        invokeFunction(editor, "patch",
                       {QVariantMap{{u"gameVersion"_s, row.value(u"id"_s)}, {u"versionLabel"_s, row.value(u"label"_s)}}});
        invokeFunction(picker, "openMenu");
        return nextPhase(3, true);
    }
    if (frames < kFramesPerPhase) {
        if (window)
            window->update();
        return;
    }
    if (phase == 3) {
        QObject *search = below(picker, u"version-search"_s);
        if (!search)
            return;
        search->setProperty("text", u"Better Than Adventure"_s);
        return nextPhase(4, true);
    }
    if (phase == 4) {
        QObject *list = below(picker, u"version-list"_s);
        if (!list || list->property("count").toInt() < 1)
            return end(u"Category search lost mod versions"_s);
        if (!picker->property("text").toString().startsWith("BTA "_L1))
            return end(u"Internal mod ID leaked into selection"_s);
        saveShot(*this, u"version-sources-mods.png"_s);
        recordCheck(u"live BTA labels and category search"_s);
        invokeFunction(below(picker, u"version-popup"_s), "dismiss");
        QObject *manager = below(editor, u"version-source-manager"_s);
        if (!manager || !invokeFunction(manager, "show").called)
            return end(u"Source manager missing"_s);
        return nextPhase(5, false);
    }

    QObject *manager = below(editor, u"version-source-manager"_s);
    if (!manager || manager->property("request").toInt() != 0)
        return;
    const QString managerError = manager->property("error").toString();
    QObject *url = below(manager, u"version-source-url"_s);
    if (phase == 5) {
        QObject *name = below(manager, u"version-source-name"_s);
        if (!name || !url)
            return end(u"Source fields missing"_s);
        name->setProperty("text", u"Fixture catalog"_s);
        url->setProperty("text", u"file:///not-a-catalog"_s);
        invokeFunction(manager, "add");
        return nextPhase(6, false);
    }
    if (phase == 6) {
        if (!managerError.contains("HTTP"_L1))
            return end(u"Invalid URL did not produce its localized validation message: "_s + managerError);
        if (plainProperty(manager, "sources").toList().size() != 3)
            return end(u"Rejected source changed registry"_s);
        saveShot(*this, u"version-sources-error.png"_s);
        recordCheck(u"invalid URL rejected without registry mutation"_s);
        if (!url)
            return end(u"Source fields missing"_s);
        url->setProperty("text", kOfficialManifest);
        invokeFunction(manager, "add");
        return nextPhase(7, false);
    }
    if (phase == 7) {
        if (!managerError.isEmpty())
            return end(managerError);
        if (manager->property("visible").toBool())
            return;
        const QString source = draft.value(u"versionSource"_s).toMap().value(u"id"_s).toString();
        if (!source.startsWith("repo-"_L1) || versions.isEmpty())
            return end(u"Verified source was not selected"_s);
        recordCheck(u"verified URL persisted and selected with real versions"_s);
        const QVariantMap manifest{
            {u"schema"_s, 1},
            {u"name"_s, u"Historical Minecraft"_s},
            {u"gameVersion"_s, draft.value(u"gameVersion"_s)},
            {u"versionLabel"_s, draft.value(u"versionLabel"_s)},
            {u"versionSource"_s, draft.value(u"versionSource"_s)},
            {u"loader"_s, u"vanilla"_s},
            {u"files"_s, QVariantList()},
            {u"missing"_s, QVariantList()},
        };
        dnaPreview = createWith(kDnaUrl,
                                {{u"store"_s, QVariant::fromValue<QObject *>(root.data())},
                                 {u"parent"_s, QVariant::fromValue(window->contentItem())},
                                 {u"manifest"_s, manifest}});
        if (!dnaPreview)
            return;
        deleteBeforeExit = dnaPreview;
        invokeFunction(dnaPreview, "open");
        return nextPhase(8, true);
    }
    if (phase == 8) {
        if (!dnaPreview || !dnaPreview->property("canTransfer").toBool())
            return end(u"External runtime DNA cannot transfer without mod inventory"_s);
        saveShot(*this, u"version-sources-dna-preview.png"_s);
        recordCheck(u"authored DNA preview exposes the selected live source and permits a runtime-only manifest"_s);
        end(QString());
    }
}
} // namespace

void checkVersionSources(const SelfCheckContext &context)
{
    auto run = std::make_shared<VersionSourcesRun>();
    run->name = u"checkVersionSources"_s;
    const int interval = run->declare(u"--audit-version-sources");
    run->ending = Ending::C;
    run->reportKeys = ReportPassed | ReportError | ReportPhase | ReportChecks | ReportBoundary;
    run->deadlineText = u"Version source workflow deadline"_s;
    run->boundary = u"A native, isolated, non-focusing 1920 x 1080 window with the real embedded "
                    "instance editor and core and the upstream version catalogues; only the local "
                    "profile is touched; no game launch or operating-system input is involved."_s;
    run->engine = context.engine;
    start(run, context, {.intervalMs = interval, .frames = true});
}
