import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The pack workshop's states in both themes, written to build/screenshots/
// for a look by eye. Motion is off, so each state is final once laid out.
TestCase {
    id: testCase
    name: "WorkshopScreenshots"
    when: windowShown

    QtObject {
        id: session
        property string accountId: "me"
        function refreshSocial(done) {}
    }

    // The friends list and the pictures answer on their own, after the router
    // has the call's handlers; the workshop's reads wait for the test.
    Connections {
        target: core
        function onRequested(id, command, action) {
            if (action === "status")
                Qt.callLater(() => core.reply(id, { profile: { id: session.accountId },
                                                    friends: [{ id: "ana", name: "Ana" }, { id: "dee", name: "Dee <b>x</b>" }] }, ""))
            else if (action === "icon" || action === "avatar")
                Qt.callLater(() => core.reply(id, "", ""))
        }
    }

    property var store: null
    property var dialog: null
    // The last request before the dialog was shown.
    property int mark: 0

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        session.accountId = "me"
        UiMotion.enabled = false
        store = Quick.createWindow({ width: 1440, height: 980 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        store.vynSession = session
        store.reload()
        Quick.answer("minecraft", "list", [{ id: "i1", name: "Skyblock", gameVersion: "1.21.1", loader: "fabric" }])
    }

    // The workshop's reads of one action since the dialog was shown, in the order sent.
    function sent(action) {
        return Quick.calls("minecraft", action).filter(call => call.id > mark)
    }

    function cleanup() {
        if (dialog)
            dialog.close()
        dialog = null
        if (store)
            store.destroy()
        store = null
        UiTheme.settings = ({})
        UiMotion.enabled = true
    }

    function record() {
        const files = []
        const kinds = ["mod", "mod", "shader", "resourcepack"]
        for (let i = 0; i < 12; ++i)
            files.push({ projectId: i % 3 === 0 ? "cf-" + i : "mr-" + i, versionId: "v" + i, title: "Content file " + i,
                         kind: kinds[i % 4], enabled: i !== 5 })
        return {
            id: "p1", name: "Friends' Skyblock", owner: "me", role: "owner", gameVersion: "1.21.1", loader: "fabric",
            packRevision: 4,
            manifest: { files: files, missing: [{ title: "private-tweaks.jar" }], gameVersion: "1.21.1", loader: "fabric" },
            members: [{ id: "me", name: "Steve", username: "steve", role: "owner" },
                      { id: "ana", name: "Ana", role: "editor" }, { id: "bo", name: "Bo", role: "viewer" }],
            invites: [{ id: "cy", name: "Cy" }],
            proposals: [
                { id: "x", status: "declined", author: { id: "bo", name: "Bo" }, changes: [{ before: files[2] }], yes: [], no: ["me"] },
                { id: "y", status: "accepted", author: { id: "ana", name: "Ana" }, message: "Faster chunks",
                  changes: [{ before: files[1], after: Object.assign({}, files[1], { versionId: "v99" }) }], yes: ["me"], no: [] },
                { id: "z", status: "open", author: { id: "ana", name: "Ana", username: "ana" },
                  message: "Shaders for the night base, and <b>two</b> libraries",
                  changes: files.slice(0, 10).map(file => ({ after: file })), votes: { me: 1 }, yes: ["me"], no: [] }
            ],
            threshold: 2,
            history: [{ action: "create", packRevision: 1, actorProfile: { name: "Steve" }, at: "2026-03-01T10:00:00Z" },
                      { action: "invite", packRevision: 1, actorProfile: { name: "Steve" }, at: 1772360000 },
                      { action: "approve", packRevision: 4, at: "2026-03-04T12:30:00Z" },
                      { action: "leave", at: "bad" }]
        }
    }

    // The grab renders the window itself; the frame asked for and waited on
    // shows the state has reached the scene. The bounds only catch a hang.
    function shoot(name, theme) {
        verify(waitForPolish(store, Quick.ms(20000)))
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(20000)))
        Quick.shoot(grabImage(store.contentItem), "workshop-" + name + "-" + theme)
    }

    // Scrolls the nearest flickable above the item so that the item shows near the top.
    function reveal(item) {
        verify(waitForPolish(store, Quick.ms(20000)))
        let flick = item.parent
        while (flick && flick.contentY === undefined)
            flick = flick.parent
        verify(flick)
        const top = item.mapToItem(flick.contentItem, 0, 0).y - 120
        flick.contentY = Math.max(0, Math.min(top, flick.contentHeight - flick.height))
    }

    function test_screenshots_data() {
        return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
    }

    function test_screenshots(data) {
        UiTheme.settings = ({ theme: data.theme })
        session.accountId = ""
        mark = Fixture.lastId()
        dialog = store.ensurePackWorkshop()
        dialog.show(null)
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        shoot("signed-out", data.theme)
        session.accountId = "me"
        core.reply(sent("workshop_list").pop().id, { packs: [
            { id: "p1", name: "Friends' Skyblock", role: "owner", gameVersion: "1.21.1", loader: "fabric", members: 3 },
            { id: "p2", name: "Invited pack", role: "invited", loader: "quilt" }] }, "")
        shoot("create", data.theme)
        dialog.choose(dialog.packs[1])
        shoot("invitation", data.theme)
        dialog.accept(record())
        sent("workshop_file_info").forEach((call, index) => core.reply(call.id, { version: "1.2." + (index + 1) }, ""))
        shoot("files", data.theme)
        dialog.switchTab("members")
        shoot("members", data.theme)
        dialog.deleting = true
        shoot("members-delete", data.theme)
        dialog.switchTab("history")
        shoot("history", data.theme)
        dialog.switchTab("proposals")
        shoot("proposals", data.theme)
        reveal(Quick.findItem(dialog.contentItem, item => item.visible && item.hint === store.t("interface.rejectProposal")))
        shoot("proposal-votes", data.theme)
        dialog.proposing = true
        dialog.proposalSource = "instance"
        shoot("local-proposal", data.theme)
        dialog.proposalSource = "catalog"
        const hits = [{ project_id: "fabric-api", title: "Fabric API", icon_url: "" },
                      { project_id: "cf-22", title: "Sodium Extra", icon_url: "" },
                      { project_id: "lithium", title: "Lithium", icon_url: "" }]
        const versions = [{ id: "f2", version_number: "0.102.0" }, { id: "f1", version_number: "0.100.4" }]
        dialog.proposalCatalog.replay({ hits: hits, total: 60, projectId: "fabric-api", versions: versions,
            plan: { report: { ok: true, issues: [] }, packRevision: 4, manifest: {},
                    changes: [{ after: { projectId: "fabric-api", versionId: "f1", kind: "mod", title: "Fabric API" } },
                              { before: record().manifest.files[0], after: { projectId: "cf-0", versionId: "v7", kind: "mod", title: "Content file 0" } }] },
            issues: { report: { ok: false, issues: [
                { file: { projectId: "lithium", versionId: "l0", kind: "mod", title: "Lithium" },
                  message: "This version of Lithium does not fit Minecraft 1.21.1 with fabric", action: "Choose another version" },
                { message: "Sodium Extra needs Sodium, which has no version for Minecraft 1.21.1 with fabric",
                  action: "Choose another version of Sodium Extra or leave it out" }] } } }, "catalog-plan")
        reveal(dialog.proposalCatalog)
        shoot("catalog-selected", data.theme)
        reveal(dialog.proposalCatalog.planAnchor)
        shoot("catalog-plan", data.theme)
        dialog.proposalCatalog.plan = null
        dialog.proposalCatalog.operation = "workshop_plan"
        shoot("catalog-busy", data.theme)
        dialog.proposalCatalog.operation = ""
        dialog.proposalCatalog.replay(dialog.proposalCatalog.hits.length ? {
            hits: hits, total: 60, projectId: "fabric-api", versions: versions,
            issues: { report: { ok: false, issues: [
                { file: { projectId: "lithium", versionId: "l0", kind: "mod", title: "Lithium" },
                  message: "This version of Lithium does not fit Minecraft 1.21.1 with fabric", action: "Choose another version" }] } } } : {},
            "catalog-issues")
        reveal(dialog.proposalCatalog.planAnchor)
        shoot("catalog-issues", data.theme)
        dialog.proposing = false
        dialog.switchTab("files")
        dialog.autoDownload = true
        core.reply(sent("workshop_preparation").pop().id, { enabled: true, readyRevision: 3, error: "The last revision could not be prepared." }, "")
        shoot("preparation", data.theme)
        dialog.error = "The shared pack could not be read."
        dialog.operation = "invite"
        shoot("busy-error", data.theme)
        dialog.operation = ""
    }
}
