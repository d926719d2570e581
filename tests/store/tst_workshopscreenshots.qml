import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// The pack workshop's states in both themes, written to build/screenshots/
// for a look by eye.
TestCase {
    id: testCase
    name: "WorkshopScreenshots"
    when: windowShown
    width: 1440
    height: 980

    QtObject {
        id: session
        property string accountId: "me"
    }

    QtObject {
        id: miniStore
        property bool busy: false
        property var vyn: session
        property var instances: [{ id: "i1", name: "Skyblock", gameVersion: "1.21.1", loader: "fabric" }]
        property var sent: []
        function mc(action, args, done, fail) {
            sent.push({ action: action, done: done })
            return sent.length
        }
        function request(command, args, done) {
            if (args.action === "status")
                done({ profile: { id: session.accountId }, friends: [{ id: "ana", name: "Ana" }, { id: "dee", name: "Dee <b>x</b>" }] })
            return 1
        }
        function t(key) { return i18n.text(key) }
        function icon() { return "" }
        function reload() {}
        function loadFriendAvatar(url, done) { done("") }
        function loadContentIcon(url, done) { done("") }
        function openVynAccount() {}
    }

    Component {
        id: workshopComponent
        PackWorkshop {}
    }

    property var dialog: null

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        session.accountId = "me"
    }

    function cleanup() {
        if (dialog) {
            dialog.close()
            dialog.destroy()
        }
        dialog = null
        UiTheme.settings = ({})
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
            proposals: [{ id: "x", status: "open", changes: [] }],
            history: [{ action: "create", packRevision: 1, actorProfile: { name: "Steve" }, at: "2026-03-01T10:00:00Z" },
                      { action: "invite", packRevision: 1, actorProfile: { name: "Steve" }, at: 1772360000 },
                      { action: "approve", packRevision: 4, at: "2026-03-04T12:30:00Z" },
                      { action: "leave", at: "bad" }]
        }
    }

    function shoot(name, theme) {
        verify(waitForRendering(testCase, 2000))
        wait(450)
        grabImage(testCase.Window.window.contentItem).save(screenshotDirectory + "/workshop-" + name + "-" + theme + ".png")
    }

    function test_screenshots_data() {
        return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
    }

    function test_screenshots(data) {
        UiTheme.settings = ({ theme: data.theme })
        session.accountId = ""
        dialog = workshopComponent.createObject(testCase, { store: miniStore })
        dialog.show(null)
        tryCompare(dialog, "opened", true)
        shoot("signed-out", data.theme)
        session.accountId = "me"
        miniStore.sent[miniStore.sent.length - 1].done({ packs: [
            { id: "p1", name: "Friends' Skyblock", role: "owner", gameVersion: "1.21.1", loader: "fabric", members: 3 },
            { id: "p2", name: "Invited pack", role: "invited", loader: "quilt" }] })
        shoot("create", data.theme)
        dialog.choose(dialog.packs[1])
        shoot("invitation", data.theme)
        dialog.accept(record())
        for (const call of miniStore.sent.filter(call => call.action === "workshop_file_info"))
            call.done({ version: "1.2." + miniStore.sent.indexOf(call) })
        shoot("files", data.theme)
        dialog.switchTab("members")
        shoot("members", data.theme)
        dialog.deleting = true
        shoot("members-delete", data.theme)
        dialog.switchTab("history")
        shoot("history", data.theme)
        dialog.switchTab("files")
        dialog.autoDownload = true
        miniStore.sent.filter(call => call.action === "workshop_preparation").pop().done({ enabled: true, readyRevision: 3, error: "The last revision could not be prepared." })
        shoot("preparation", data.theme)
        dialog.error = "The shared pack could not be read."
        dialog.operation = "invite"
        shoot("busy-error", data.theme)
        dialog.operation = ""
    }
}
