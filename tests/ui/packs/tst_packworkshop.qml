import QtQuick
import QtQuick.Window
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import "qrc:/qt/qml/VynLauncher/qml/Workshop.js" as Rules

// The pack workshop in the real window over the fake core: the test answers
// each request when it says so, and the page's scopes decide what arrives.
TestCase {
    id: testCase
    name: "PackWorkshop"
    when: windowShown

    // The web account the window is handed.
    QtObject {
        id: webSession
        property string accountId: "me"
        function refreshSocial(done) {}
    }

    Component {
        id: personComponent
        WorkshopPerson {}
    }

    Component {
        id: fileComponent
        WorkshopFile {}
    }

    Component {
        id: preparationComponent
        WorkshopPreparation {}
    }

    Component {
        id: catalogComponent
        WorkshopCatalog {}
    }

    readonly property var base: ({ id: "i1", name: "Base", gameVersion: "1.21.1", loader: "fabric" })

    property var store: null
    property var dialog: null
    property var extra: null
    // The requests before this one are the window's own start.
    property int mark: 0

    function init() {
        fakes.reset()
        i18n.messages = {}
        webSession.accountId = "me"
        store = Quick.createWindow({ width: 1300, height: 900 })
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false } })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        store.vynSession = webSession
        setInstances([base])
        mark = Fixture.lastId()
    }

    function cleanup() {
        if (extra)
            extra.destroy()
        extra = null
        if (dialog)
            dialog.close()
        dialog = null
        if (store) {
            store.busy = false
            store.destroy()
        }
        store = null
    }

    // The window's instances, as the core lists them.
    function setInstances(list) {
        store.reload()
        Quick.answer("minecraft", "list", list)
        compare(store.instances.length, list.length)
    }

    // The instance the window made current after the page asked it to reload.
    function reloadedTo(id) {
        const call = Quick.lastCall("minecraft", "list")
        verify(call && call.id > mark, "no reload")
        core.reply(call.id, [base, { id: id, name: "Copy", gameVersion: "1.21.1", loader: "fabric" }], "")
        return store.current ? String(store.current.id) : ""
    }

    // The page's requests since the mark, each with its answers: `action` and
    // `args` are the inner ones.
    function ours() {
        return core.calls.slice(0).filter(call => call.id > mark && call.args && typeof call.args.action === "string"
                                          && (call.command === "social" ? ["status", "avatar"].indexOf(call.args.action) >= 0
                                              : call.command === "minecraft" && (call.args.action.startsWith("workshop_")
                                                                                || ["search", "project_versions"].indexOf(call.args.action) >= 0)))
                   .map(call => ({
                       id: call.id, command: call.command, action: call.args.action, args: call.args.args,
                       done: value => core.reply(call.id, value, ""),
                       fail: message => core.reply(call.id, null, String(message))
                   }))
    }
    function sent(action) { return ours().filter(call => call.action === action) }
    function last(action) {
        const found = sent(action)
        return found.length ? found[found.length - 1] : null
    }

    function file(id, extraFields) {
        return Object.assign({ projectId: id, versionId: "v-" + id, title: "Title " + id, kind: "mod", enabled: true }, extraFields || {})
    }

    function record(fields) {
        return Object.assign({
            id: "p1", name: "Shared", owner: "me", role: "owner", gameVersion: "1.21.1", loader: "fabric",
            packRevision: 2,
            manifest: { files: [file("a"), file("b")], missing: [], gameVersion: "1.21.1", loader: "fabric", loaderVersion: "" },
            members: [{ id: "me", name: "Me", role: "owner" }, { id: "ana", name: "Ana", role: "editor" }],
            invites: [], proposals: [], threshold: 1, history: []
        }, fields || {})
    }

    function workshop() {
        dialog = store.ensurePackWorkshop()
        verify(dialog)
        return dialog
    }

    function opened() {
        workshop().show(null)
        tryCompare(dialog, "opened", true, Quick.ms(5000))
        return dialog
    }

    // An open dialog with the pack shown, its list answered and its metadata requests drained.
    function withPack(fields) {
        opened()
        last("workshop_list").done({ packs: [{ id: "p1", name: "Shared", role: "owner", members: 2 }] })
        dialog.accept(record(fields))
        return dialog
    }

    function timerOf(list) {
        for (let i = 0; i < list.length; ++i)
            if (list[i] && list[i].interval === 10000 && list[i].repeat === true)
                return list[i]
        return null
    }

    // spine

    function test_show_data() {
        return [
            { tag: "busy store stays closed", busy: true, instances: [{ id: "i1" }], initial: null, opened: false, source: "" },
            { tag: "no instances", busy: false, instances: [], initial: null, opened: true, source: "" },
            { tag: "first instance", busy: false, instances: [{ id: "i1" }, { id: "i2" }], initial: null, opened: true, source: "i1" },
            { tag: "given instance", busy: false, instances: [{ id: "i1" }], initial: { id: "i9" }, opened: true, source: "i9" }
        ]
    }
    function test_show(data) {
        setInstances(data.instances)
        store.busy = data.busy
        workshop()
        dialog.show(data.initial)
        if (data.opened)
            tryCompare(dialog, "opened", true, Quick.ms(5000))
        else
            wait(50)
        compare(dialog.visible, data.opened)
        compare(dialog.sourceId, data.source)
        compare(sent("workshop_list").length, data.opened ? 1 : 0)
    }

    function test_signed_out_sends_nothing_and_signing_in_lists() {
        webSession.accountId = ""
        opened()
        compare(dialog.viewState, "signedOut")
        compare(ours().length, 0)
        // Only the sign-in block, with a line on why: no large empty frame around it.
        const hint = Quick.byName(dialog.contentItem, "workshop-sign-in-hint")
        verify(hint.visible && hint.text !== "")
        verify(dialog.width <= 600 && dialog.height <= 420, dialog.width + " x " + dialog.height)
        dialog.sourceId = "i1"
        dialog.run("create", { id: "i1" })
        dialog.refreshList()
        compare(ours().length, 0)
        webSession.accountId = "me"
        compare(sent("workshop_list").length, 1)
        compare(sent("status").length, 1)
        compare(last("status").command, "social")
        compare(dialog.viewState, "noPack")
        verify(!hint.visible)
    }

    function test_late_answers_are_dropped() {
        opened()
        const list = last("workshop_list")
        dialog.choose({ id: "p9", name: "Other", role: "invited" })
        list.done({ packs: [{ id: "late", name: "Late", role: "owner" }] })
        compare(dialog.packs.length, 0)

        dialog.accept(record())
        dialog.refreshPack()
        const get = last("workshop_get")
        dialog.run("role", { id: "ana", role: "viewer" })
        get.done(record({ name: "Stale" }))
        compare(dialog.pack.name, "Shared")
        store.busy = false
        last("workshop_role").done(record({ name: "Fresh" }))
        compare(dialog.pack.name, "Fresh")
        compare(dialog.packs[0].name, "Fresh")
        compare(dialog.packs[0].members, 2)
    }

    function test_refusals_data() {
        return [
            { tag: "delete without confirmation", action: "delete", args: { confirmed: true }, setup: d => {} },
            { tag: "delete by a member", action: "delete", args: { confirmed: true },
              setup: d => { d.accept(record({ owner: "ana", role: "editor" })); d.deleting = true } },
            { tag: "import with missing files", action: "import", args: { packRevision: 2, acceptMissing: false },
              setup: d => d.accept(record({ manifest: { files: [], missing: [{ title: "x.jar" }] } })) },
            { tag: "create without a base", action: "create", args: { id: "" }, setup: d => d.sourceId = "" },
            { tag: "store busy", action: "leave", args: {}, setup: d => store.busy = true }
        ]
    }
    function test_refusals(data) {
        withPack()
        mark = Fixture.lastId()
        data.setup(dialog)
        dialog.run(data.action, data.args)
        compare(sent("workshop_" + data.action).length, 0)
        compare(dialog.operation, "")
    }

    function test_import_with_consent() {
        withPack({ manifest: { files: [], missing: [{ title: "x.jar" }] } })
        dialog.acceptMissing = true
        dialog.run("import", { packRevision: 2, acceptMissing: true })
        const call = last("workshop_import")
        compare(call.args.acceptMissing, true)
        compare(call.args.packId, "p1")
        compare(store.busy, true)
        call.done({ id: "new-instance" })
        compare(store.busy, false)
        compare(reloadedTo("new-instance"), "new-instance")
        tryCompare(dialog, "visible", false, Quick.ms(5000))
    }

    function test_create_names_the_highlighted_row() {
        opened()
        dialog.choose({ id: "p7", name: "Seven", role: "owner" })
        last("workshop_get").fail("gone")
        compare(dialog.error, "gone")
        compare(dialog.viewState, "noPack")
        dialog.run("create", { id: dialog.sourceId })
        compare(last("workshop_create").args.packId, "p7")
        compare(last("workshop_create").args.id, "i1")
    }

    function test_answer_with_manifest_opens_and_moves_to_top() {
        opened()
        last("workshop_list").done({ packs: [{ id: "p0", name: "Zero", role: "owner" }, { id: "p1", name: "Shared", role: "owner" }] })
        dialog.run("create", { id: "i1" })
        last("workshop_create").done(record())
        compare(dialog.viewState, "pack")
        compare(dialog.packs.map(row => row.id), ["p1", "p0"])
        compare(dialog.packs[0].members, 2)
        compare(store.busy, false)
    }

    // The sidebar's view copies its rows whole: a row keeps no files or people,
    // only the pack's own icon, from the list and from an opened pack alike.
    function test_rows_stay_light() {
        opened()
        const icon = "https://cdn.vyn.test/pack.png"
        last("workshop_list").done({ packs: [{ id: "p0", name: "Zero", role: "owner", members: 3,
                                               manifest: { files: [file("z")], portable: { icon: icon } } }] })
        compare(dialog.packs[0].manifest, { portable: { icon: icon } })
        compare(dialog.packs[0].members, 3)
        dialog.accept(record())
        for (const row of dialog.packs)
            for (const field of ["revisions", "invites", "proposals", "history"])
                verify(row[field] === undefined, row.id + " " + field)
        verify(dialog.packs[0].manifest === undefined)
        compare(dialog.packs[0].members, 2)
        compare(dialog.packIcon(dialog.packs[0]), core.assets + "loaders/fabric.svg")
        compare(dialog.packIcon(dialog.packs[1]), icon)
    }

    function test_answer_without_manifest_returns_to_list() {
        withPack()
        dialog.run("leave", {})
        last("workshop_leave").done({ left: "p1" })
        compare(dialog.pack, null)
        compare(dialog.selected, null)
        compare(dialog.viewState, "noPack")
        compare(sent("workshop_list").length, 2)
    }

    function test_close_during_action_only_releases_busy() {
        withPack()
        dialog.run("role", { id: "ana", role: "viewer" })
        const call = last("workshop_role")
        dialog.close()
        tryCompare(dialog, "visible", false, Quick.ms(5000))
        compare(dialog.operation, "")
        call.done(record({ name: "After" }))
        compare(store.busy, false)
        compare(dialog.pack.name, "Shared")
    }

    function test_retry_after_manual_downloads() {
        withPack()
        dialog.run("import", { packRevision: 2, acceptMissing: false })
        const call = last("workshop_import")
        const manual = createTemporaryObject(manualSpy, testCase, { target: store.requests })
        call.fail(store.requests.manualPrefix + '{"files":[]}')
        compare(store.busy, false)
        compare(manual.count, 1)
        const retry = manual.signalArguments[0][1]
        compare(retry(), true)
        compare(dialog.operation, "import")
        compare(store.busy, true)
        store.busy = false
        dialog.operation = ""
        dialog.close()
        tryCompare(dialog, "visible", false, Quick.ms(5000))
        compare(retry(), false)
        compare(store.busy, false)
    }

    Component {
        id: manualSpy
        SignalSpy { signalName: "manualDownloadsNeeded" }
    }

    function test_pack_filter_data() {
        return [
            { tag: "empty", query: "", names: ["Alpha Pack", "beta", "Gamma"] },
            { tag: "case", query: "ALPHA", names: ["Alpha Pack"] },
            { tag: "inside", query: "mm", names: ["Gamma"] },
            { tag: "leading blank", query: " pack", names: ["Alpha Pack"] },
            { tag: "blank only", query: " ", names: ["Alpha Pack"] }
        ]
    }
    function test_pack_filter(data) {
        const rows = [{ name: "Alpha Pack" }, { name: "beta" }, { name: "Gamma" }]
        compare(Rules.filterPacks(rows, data.query).map(row => row.name), data.names)
    }

    function test_badges() {
        opened()
        compare(dialog.badge("files"), "")
        dialog.accept(record({ manifest: { files: [] }, members: [], proposals: [{ id: "x", status: "open" }, { id: "y", status: "closed" }] }))
        compare(dialog.badge("files"), "0")
        compare(dialog.badge("members"), "0")
        compare(dialog.badge("proposals"), "1")
        compare(dialog.badge("history"), "")
    }

    function test_history_rows() {
        const at = "2026-03-04T05:06:07Z"
        withPack({ history: [
            { action: "create", packRevision: 1, actorProfile: { name: "Ana" }, at: at },
            { action: "mystery", packRevision: 0, at: 1767225600 },
            { action: "approve", at: "not a date" }
        ] })
        dialog.switchTab("history")
        const texts = Quick.findAll(dialog.contentItem, item => item.visible && item.text !== undefined
                                    && String(item).startsWith("VynText")).map(item => item.text)
        const labels = texts.filter(text => text === "copy.packWorkshop.changesAccepted" || text === "mystery"
                                    || text.startsWith("copy.packWorkshop.modpackCreated"))
        compare(labels, ["copy.packWorkshop.changesAccepted", "mystery",
                         "copy.packWorkshop.modpackCreatedcopy.packUpdates.revisionSuffixPrefix1"])
        verify(texts.indexOf("Ana") >= 0)
        compare(texts.filter(text => text === "copy.packWorkshop.member").length >= 2, true)
        compare(dialog.historyWhen("not a date"), "")
        compare(dialog.historyWhen(null), "")
        compare(Rules.historyTime(1767225600).getTime(), 1767225600000)
        compare(Rules.historyTime(1767225600000).getTime(), 1767225600000)
        compare(Rules.historyTime(at).getTime(), Date.UTC(2026, 2, 4, 5, 6, 7))
        compare(Rules.historyTime("1767225600").getTime(), 1767225600000)
        compare(Rules.historyTime(0), null)
    }

    function test_tab_scroll_is_restored() {
        const history = []
        for (let i = 0; i < 80; ++i)
            history.push({ action: "invite", packRevision: i + 1, at: 1767225600 + i })
        withPack({ history: history })
        dialog.switchTab("history")
        let scroll = null
        tryVerify(() => (scroll = Quick.findItem(dialog.contentItem, item => item.contentItem && item.contentItem.contentY !== undefined
                                                  && item.contentHeight > item.height + 200 && item.height > 300)) !== null, Quick.ms(5000))
        scroll.contentItem.contentY = 150
        dialog.switchTab("members")
        tryCompare(scroll.contentItem, "contentY", 0, Quick.ms(5000))
        dialog.switchTab("history")
        tryCompare(scroll.contentItem, "contentY", 150, Quick.ms(5000))
        dialog.clearSelection()
        compare(Object.keys(dialog.tabScrolls).length, 0)
    }

    function test_poll_runs_only_when_idle_and_shown() {
        withPack()
        const timer = timerOf(dialog.bodyContent)
        verify(timer)
        compare(timer.running, true)
        store.busy = true
        compare(timer.running, true)
        dialog.operation = "get"
        compare(timer.running, false)
        dialog.operation = ""
        compare(timer.running, true)
        store.showMinimized()
        tryCompare(store, "visibility", Window.Minimized, Quick.ms(5000))
        compare(timer.running, false)
        store.showNormal()
        tryVerify(() => store.visibility !== Window.Minimized, Quick.ms(5000))
        compare(timer.running, true)
        dialog.close()
        tryCompare(dialog, "visible", false, Quick.ms(5000))
        compare(timer.running, false)
    }

    function test_friends_of_another_account_are_ignored() {
        opened()
        const status = last("status")
        status.done({ profile: { id: "someone" }, friends: [{ id: "x", name: "X" }] })
        compare(dialog.friends.length, 0)
        dialog.refreshList()
        last("workshop_list").done({ packs: [] })
        dialog.refreshList()
        last("status").done({ profile: { id: "me" }, friends: [{ id: "x", name: "X" }] })
        compare(dialog.friends.length, 1)
    }

    function test_review_pages_settle_and_send_nothing_data() {
        return [
            { tag: "create", page: "workshop-create", tab: "files", open: false },
            { tag: "files", page: "workshop-files", tab: "files", open: true },
            { tag: "members", page: "workshop-members", tab: "members", open: true },
            { tag: "history", page: "workshop-history", tab: "history", open: true },
            { tag: "catalog", page: "workshop-catalog-plan", tab: "proposals", open: true },
            { tag: "preparation", page: "workshop-preparation-ready", tab: "files", open: true }
        ]
    }
    function test_review_pages_settle_and_send_nothing(data) {
        webSession.accountId = ""
        fakes.setStartFlag("captureWorkshopResult", {
            pack: record({ owner: "owner-1" }),
            metadata: { "a:v-a": { version: "1.0" } },
            preparationStates: { "preparation-ready": { enabled: true, readyRevision: 1 } }
        })
        fakes.setStartFlag("captureAutomatic", data.page)
        dialog = workshop()
        let rendered = 0
        dialog.renderSettled.connect(() => ++rendered)
        dialog.show(null)
        tryCompare(dialog, "settled", true, Quick.ms(5000))
        tryVerify(() => rendered > 0, Quick.ms(5000))
        compare(dialog.accountId, "owner-1")
        compare(dialog.tab, data.tab)
        compare(!!dialog.pack, data.open)
        compare(dialog.info(file("a")).version, "1.0")
        dialog.run("leave", {})
        dialog.refreshPack()
        dialog.scrollReviewState()
        wait(50)
        compare(ours().length, 0)
    }

    // files

    function test_file_filter_data() {
        return [
            { tag: "empty", query: "", ids: ["a", "b", "c"] },
            { tag: "blank", query: "   ", ids: ["a", "b", "c"] },
            { tag: "upper case", query: "SODIUM", ids: ["a"] },
            { tag: "inside", query: "dium", ids: ["a"] },
            { tag: "trimmed", query: "  lith ", ids: ["b"] },
            { tag: "by project id", query: "cf-77", ids: ["c"] },
            { tag: "none", query: "zzz", ids: [] }
        ]
    }
    function test_file_filter(data) {
        const files = [{ projectId: "a", title: "Sodium" }, { projectId: "b", title: "Lithium" }, { projectId: "cf-77" }]
        compare(Rules.filterFiles(files, data.query).map(f => f.projectId === "cf-77" ? "c" : f.projectId), data.ids)
    }

    function test_empty_texts() {
        withPack({ manifest: { files: [] } })
        const list = Quick.byName(dialog.contentItem, "workshop-files")
        verify(Quick.findItem(list, item => item.visible && item.text === "interface.thisModpackHasNoModsOrPacksYet"))
        dialog.accept(record())
        Quick.byName(dialog.contentItem, "workshop-file-search").text = "zzz"
        compare(dialog.fileQuery, "zzz")
        tryCompare(list, "count", 0, Quick.ms(5000))
        verify(Quick.findItem(list, item => item.visible && item.text === "interface.nothingFound"))
        dialog.clearSelection()
        compare(Quick.byName(dialog.contentItem, "workshop-file-search").text, "")
    }

    function test_file_row_data() {
        return [
            { tag: "curseforge", file: { projectId: "cf-1", title: "Pack", kind: "mod" }, meta: { version: "2.0" },
              title: "Pack", detail: "CurseForge — 2.0", glyph: "mods" },
            { tag: "empty id", file: { projectId: "" }, meta: {}, title: "", detail: "Modrinth — copy.packUpdateRow.mod", glyph: "mods" },
            { tag: "shader", file: { projectId: "s", kind: "shader" }, meta: {}, title: "s",
              detail: "Modrinth — copy.packUpdateRow.shader", glyph: "sun" },
            { tag: "resource pack", file: { projectId: "r", kind: "resourcepack" }, meta: {}, title: "r",
              detail: "Modrinth — copy.packUpdateRow.resourcePack", glyph: "image" }
        ]
    }
    function test_file_row(data) {
        extra = fileComponent.createObject(store.contentItem, { store: store, file: data.file, metadata: data.meta, width: 400 })
        const texts = Quick.findAll(extra, item => String(item).startsWith("VynText")).map(item => item.text)
        compare(texts, [data.title, data.detail])
        verify(Quick.findItem(extra, item => item.visible && item.name === data.glyph))
    }

    function test_metadata_queue() {
        opened()
        last("workshop_list").done({ packs: [] })
        const files = [file("a"), file("b"), file("c"), file("d"), file("e")]
        dialog.accept(record({ manifest: { files: files },
                               proposals: [{ id: "x", status: "open", changes: [{ after: file("a") }, { before: file("f") }] }] }))
        compare(sent("workshop_file_info").length, 4)
        compare(dialog.metadataActive, 4)
        compare(dialog.metadataQueue.length, 2)
        sent("workshop_file_info")[0].done({ icon: "", version: "1" })
        compare(sent("workshop_file_info").length, 5)
        compare(dialog.info(file("a")).version, "1")
        // A failure is not asked again until the pack comes back.
        sent("workshop_file_info")[1].fail("no")
        compare(sent("workshop_file_info").length, 6)
        compare(sent("workshop_file_info")[5].args.projectId, "f")
        // Answers for an older selection are dropped but free their place.
        dialog.clearSelection()
        sent("workshop_file_info")[2].done({ version: "late" })
        compare(dialog.info(file("c")).version, undefined)
        compare(dialog.metadataActive, 3)
        for (const call of sent("workshop_file_info").slice(3))
            call.done({ version: "x" })
        compare(dialog.metadataActive, 0)
        dialog.accept(record({ manifest: { files: files } }))
        const asked = sent("workshop_file_info").slice(6).map(call => call.args.projectId)
        compare(asked, ["b", "c", "d", "e"])
    }

    function test_cache_holds_256() {
        opened()
        last("workshop_list").done({ packs: [] })
        for (let round = 0; round < 64; ++round) {
            const files = []
            for (let i = 0; i < 4; ++i)
                files.push(file("f" + (round * 4 + i)))
            dialog.accept(record({ manifest: { files: files } }))
            for (const call of sent("workshop_file_info").slice(round * 4))
                call.done({ version: call.args.projectId })
        }
        compare(Object.keys(dialog.metadata).length, 256)
        dialog.accept(record({ manifest: { files: [file("f256")] } }))
        last("workshop_file_info").done({ version: "f256" })
        compare(Object.keys(dialog.metadata).length, 256)
        compare(dialog.info(file("f0")).version, undefined)
        compare(dialog.info(file("f1")).version, "f1")
        compare(dialog.info(file("f256")).version, "f256")
    }

    function test_unchanged_poll_keeps_rows_and_scroll() {
        const files = []
        for (let i = 0; i < 60; ++i)
            files.push(file("m" + i))
        files.push(file("m0"))
        withPack({ manifest: { files: files } })
        const list = Quick.byName(dialog.contentItem, "workshop-files")
        tryCompare(list, "count", 61, Quick.ms(5000))
        list.contentY = 400
        let before = null
        tryVerify(() => (before = list.itemAtIndex(list.indexAt(10, list.contentY + 20))) !== null, Quick.ms(5000))
        const index = list.indexAt(10, list.contentY + 20)
        dialog.refreshPack()
        last("workshop_get").done(record({ manifest: { files: files.map(f => Object.assign({}, f)) } }))
        compare(list.contentY, 400)
        compare(list.itemAtIndex(index), before)
    }

    // members

    function test_member_rows_data() {
        return [
            { tag: "owner", owner: "me", choices: 2, removes: 2, texts: ["copy.packWorkshop.author"], leave: false, invite: true },
            { tag: "member", owner: "ana", choices: 0, removes: 0,
              texts: ["copy.packWorkshop.member", "copy.packWorkshop.author", "copy.packWorkshop.member"], leave: true, invite: false }
        ]
    }
    function test_member_rows(data) {
        withPack({ owner: data.owner, role: data.owner === "me" ? "owner" : "editor",
                   members: [{ id: "me", name: "Me", role: data.owner === "me" ? "owner" : "editor" },
                             { id: "ana", name: "Ana", role: data.owner === "me" ? "editor" : "owner" },
                             { id: "bo", name: "Bo" }],
                   invites: [{ id: "cy", name: "Cy" }] })
        dialog.switchTab("members")
        const root = dialog.contentItem
        const choices = Quick.findAll(root, item => item.visible && String(item).startsWith("Choice")
                                      && String(item.label).startsWith("copy.packWorkshop.roleForPrefix"))
        compare(choices.length, data.choices)
        compare(Quick.findAll(root, item => item.visible && item.glyph === "trash" && item.text === "").length, data.removes)
        const roleTexts = Quick.findAll(root, item => item.visible && String(item).startsWith("VynText")
                                        && item.font.pixelSize === UiTheme.fontSize(14)
                                        && String(item.text).startsWith("copy.packWorkshop.")).map(item => item.text)
        for (const text of data.texts)
            verify(roleTexts.indexOf(text) >= 0, text)
        verify(!!Quick.findItem(root, item => item.visible && item.text === "interface.leaveModpack") === data.leave)
        verify(!!Quick.findItem(root, item => item.visible && item.text === "interface.awaitingResponse") === data.invite)
        if (data.choices) {
            // A member without a role shows "editor"; choosing the same role still sends.
            const bo = choices.find(item => item.label.endsWith("Bo"))
            compare(bo.value, "editor")
            bo.chosen("editor")
            compare(last("workshop_role").args.id, "bo")
            compare(last("workshop_role").args.role, "editor")
            compare(last("workshop_role").args.packId, "p1")
        }
    }

    function test_available_and_invite() {
        withPack({ invites: [{ id: "cy", name: "Cy" }] })
        dialog.friends = [{ id: "ana", name: "Ana" }, { id: "cy", name: "Cy" }, { id: "dee", name: "Dee" }]
        compare(dialog.available.map(f => f.id), ["dee"])
        dialog.invite = "dee"
        dialog.inviteRole = "viewer"
        dialog.run("invite", { id: dialog.invite, role: dialog.inviteRole })
        compare(last("workshop_invite").args.role, "viewer")
        last("workshop_invite").done(record({ invites: [{ id: "cy" }, { id: "dee" }] }))
        compare(dialog.invite, "")
        compare(dialog.available.length, 0)
        compare(dialog.inviteRole, "viewer")
    }

    function test_delete_confirmation() {
        withPack()
        dialog.switchTab("members")
        const button = Quick.findItem(dialog.contentItem, item => item.text === "interface.deleteSharedModpack")
        button.clicked()
        compare(dialog.deleting, true)
        button.clicked()
        compare(dialog.deleting, false)
        button.clicked()
        Quick.findItem(dialog.contentItem, item => item.text === "common.cancel").clicked()
        compare(dialog.deleting, false)
        button.clicked()
        Quick.findItem(dialog.contentItem, item => item.text === "ui.delete").clicked()
        compare(last("workshop_delete").args.confirmed, true)
        last("workshop_delete").done({ deleted: "p1" })
        compare(dialog.deleting, false)
        compare(dialog.pack, null)
    }

    function test_person_row_data() {
        return [
            { tag: "nobody", person: {}, tagged: false, initial: "?", name: "", requests: 0 },
            { tag: "username only", person: { username: "zed" }, tagged: false, initial: "Z", name: "zed", requests: 0 },
            { tag: "tagged without username", person: { name: "ana" }, tagged: true, initial: "A", name: "ana", requests: 0 },
            { tag: "tagged", person: { name: "Ana", username: "ana1" }, tagged: true, initial: "A", name: "@ana1", requests: 0 },
            { tag: "avatar", person: { name: "Bo", avatarUrl: "https://a/b.png" }, tagged: false, initial: "B", name: "Bo", requests: 1 }
        ]
    }
    function test_person_row(data) {
        extra = personComponent.createObject(store.contentItem, { store: store, person: data.person, tagged: data.tagged, width: 300 })
        const texts = Quick.findAll(extra, item => String(item).startsWith("VynText")).map(item => item.text)
        compare(texts[0], data.initial)
        compare(texts[1], data.name)
        compare(sent("avatar").length, data.requests)
    }

    function test_late_avatar_is_dropped() {
        extra = personComponent.createObject(store.contentItem, { store: store, person: { name: "Bo", avatarUrl: "https://a/1.png" } })
        const first = last("avatar")
        extra.person = { name: "Cy", avatarUrl: "https://a/2.png" }
        first.done("file:///one.png")
        compare(extra.avatar, "")
        last("avatar").done("file:///two.png")
        compare(extra.avatar, "file:///two.png")
        extra.visible = false
        compare(extra.avatar, "")
    }

    // preparation

    function preparationPanel(properties) {
        extra = preparationComponent.createObject(store.contentItem, Object.assign({ store: store, packId: "p1", revision: 5, width: 500 },
                                                                          properties || {}))
        return extra
    }

    function test_preparation_requests() {
        const panel = preparationPanel()
        compare(sent("workshop_preparation").length, 0)
        panel.active = true
        compare(sent("workshop_preparation").length, 1)
        const timer = timerOf(panel.data)
        compare(timer.interval, 10000)
        compare(timer.running, true)
        const toggle = Quick.findItem(panel, item => item.label === "interface.downloadNewRevisionsInTheBackground")
        compare(toggle.enabled, false)
        const poll = last("workshop_preparation")
        panel.run("set", true)
        compare(store.busy, true)
        poll.done({ enabled: false })
        compare(panel.value, null)
        // Leaving the tab frees the panel at once; the late answer only releases the store.
        panel.active = false
        compare(panel.busy, false)
        last("workshop_preparation_set").done({ enabled: true })
        compare(store.busy, false)
        compare(panel.value, null)
        panel.active = true
        last("workshop_preparation").done({ enabled: true, readyRevision: 3 })
        compare(toggle.enabled, true)
        panel.packId = "p2"
        compare(panel.value, null)
        compare(last("workshop_preparation").args.packId, "p2")
    }

    function test_preparation_states_data() {
        return [
            { tag: "behind", state: { readyRevision: 3 }, revision: 5, ready: "interface.revisionFiles 3 interface.ready copy.workshopPreparation.newRevisionAvailableSuffix", preparing: false },
            { tag: "current", state: { readyRevision: 3 }, revision: 3, ready: "interface.revisionFiles 3 interface.ready", preparing: false },
            { tag: "preparing hides ready", state: { readyRevision: 3, preparing: true }, revision: 5, ready: "", preparing: true }
        ]
    }
    function test_preparation_states(data) {
        const panel = preparationPanel({ revision: data.revision, reviewValue: data.state })
        const ready = Quick.findItem(panel, item => item.visible && String(item.text).startsWith("interface.revisionFiles"))
        compare(ready ? ready.text : "", data.ready)
        verify(!!Quick.findItem(panel, item => item.visible && item.text === "interface.downloadingAcceptedRevision") === data.preparing)
        panel.active = true
        panel.run("open", false)
        panel.refresh()
        compare(ours().length, 0)
    }

    function test_preparation_retry_data() {
        return [
            { tag: "enabled", state: { enabled: true, error: "disk full" }, action: "workshop_preparation_set" },
            { tag: "disabled", state: { enabled: false, error: "disk full" }, action: "workshop_preparation" }
        ]
    }
    function test_preparation_retry(data) {
        const panel = preparationPanel({ active: true })
        last("workshop_preparation").done(data.state)
        mark = Fixture.lastId()
        const retry = Quick.findItem(panel, item => item.visible && item.hint === "interface.retryPreparation")
        verify(retry)
        retry.clicked()
        compare(ours().length, 1)
        compare(ours()[0].action, data.action)
        if (data.action === "workshop_preparation_set")
            compare(ours()[0].args.enabled, true)
    }

    function test_preparation_open_imports() {
        withPack()
        dialog.autoDownload = true
        const panel = Quick.findItem(dialog.contentItem, item => item.packId === "p1" && item.reviewValue !== undefined)
        tryCompare(panel, "active", true, Quick.ms(5000))
        last("workshop_preparation").done({ enabled: true, readyRevision: 2 })
        panel.run("open", false)
        last("workshop_preparation_open").done({ id: "copy-2" })
        compare(reloadedTo("copy-2"), "copy-2")
        tryCompare(dialog, "visible", false, Quick.ms(5000))
    }
    // proposals

    function proposal(id, fields) {
        return Object.assign({ id: id, author: { id: "ana", name: "Ana" }, status: "open", message: "m-" + id,
                               changes: [{ after: file("n-" + id) }], votes: {}, yes: [], no: [] }, fields || {})
    }

    function proposalsTab() {
        dialog.switchTab("proposals")
        return Quick.findItem(dialog.contentItem, item => item.composerBody !== undefined && item.shown !== undefined)
    }

    function shownTexts(root, test) {
        return Quick.findAll(root, item => item.visible && String(item).startsWith("VynText") && test(String(item.text)))
                    .map(item => item.text)
    }

    function button(root, test) {
        return Quick.findItem(root, item => item.visible && item.clicked !== undefined && item.hint !== undefined && test(item))
    }

    function test_latest_proposals_newest_first() {
        const list = []
        for (let i = 1; i <= 13; ++i)
            list.push(proposal("p" + i))
        withPack({ proposals: list })
        const tab = proposalsTab()
        compare(shownTexts(tab, text => text.startsWith("m-p")), ["m-p13", "m-p12", "m-p11", "m-p10", "m-p9", "m-p8",
                                                                 "m-p7", "m-p6", "m-p5", "m-p4", "m-p3", "m-p2"])
        const more = button(tab, item => item.text === "interface.moreProposals")
        more.clicked()
        compare(dialog.proposalLimit, 24)
        compare(shownTexts(tab, text => text.startsWith("m-p")).length, 13)
        verify(!button(tab, item => item.text === "interface.moreProposals"))
    }

    function test_changes_fold_at_eight() {
        const changes = []
        for (let i = 0; i < 9; ++i)
            changes.push({ after: file("c" + i) })
        withPack({ proposals: [proposal("p1", { changes: changes })] })
        const tab = proposalsTab()
        compare(shownTexts(tab, text => text.startsWith("Title c")).length, 8)
        const before = dialog.expanded
        button(tab, item => item.text === "copy.packWorkshop.moreChangesPrefix1").clicked()
        verify(dialog.expanded !== before)
        compare(shownTexts(tab, text => text.startsWith("Title c")).length, 9)
        button(tab, item => item.text === "interface.collapse").clicked()
        compare(shownTexts(tab, text => text.startsWith("Title c")).length, 8)
        compare(sent("workshop_vote").length, 0)
    }

    function test_change_rows_data() {
        return [
            { tag: "added", change: { after: file("x") }, glyph: "plus", label: "copy.packUpdates.added" },
            { tag: "removed", change: { before: file("x") }, glyph: "close", label: "copy.packUpdates.removed" },
            { tag: "changed shows after", change: { before: file("x", { title: "Old" }), after: file("x", { title: "New" }) },
              glyph: "refresh", label: "copy.packWorkshop.changed" }
        ]
    }
    function test_change_rows(data) {
        withPack({ proposals: [proposal("p1", { changes: [data.change] })] })
        const tab = proposalsTab()
        const shown = Quick.findItem(tab, item => item.visible && item.file !== undefined && item.metadata !== undefined)
        compare(shown.file.title, data.change.after ? data.change.after.title : data.change.before.title)
        const row = shown.parent
        verify(Quick.findItem(row, item => item.visible && item.name === data.glyph))
        verify(Quick.findItem(row, item => item.visible && item.text === data.label))
    }

    function test_vote_toggle_data() {
        return [
            { tag: "no vote", votes: {}, forSends: 1, againstSends: -1, forOn: false, againstOn: false },
            { tag: "voted for", votes: { me: 1 }, forSends: 0, againstSends: -1, forOn: true, againstOn: false },
            { tag: "voted against", votes: { me: -1 }, forSends: 1, againstSends: 0, forOn: false, againstOn: true },
            { tag: "others only", votes: { ana: 1 }, forSends: 1, againstSends: -1, forOn: false, againstOn: false }
        ]
    }
    function test_vote_toggle(data) {
        withPack({ proposals: [proposal("p1", { votes: data.votes, yes: ["x", "y"], no: ["z"] })] })
        const tab = proposalsTab()
        const voteFor = button(tab, item => item.hint === "interface.voteFor")
        const against = button(tab, item => item.hint === "interface.voteAgainst")
        compare(voteFor.text, "2")
        compare(against.text, "1")
        compare(voteFor.selected, data.forOn)
        compare(against.selected, data.againstOn)
        voteFor.clicked()
        compare(last("workshop_vote").args.vote, data.forSends)
        compare(last("workshop_vote").args.proposalId, "p1")
        compare(last("workshop_vote").args.packId, "p1")
        store.busy = false
        dialog.operation = ""
        against.clicked()
        compare(last("workshop_vote").args.vote, data.againstSends)
    }

    function test_rights_and_states_data() {
        return [
            { tag: "viewer", fields: { owner: "ana", role: "viewer" }, status: "open", yes: 0, threshold: 1,
              propose: false, vote: false, owner: false, approve: false, required: true },
            { tag: "editor", fields: { owner: "ana", role: "editor" }, status: "open", yes: 0, threshold: 1,
              propose: true, vote: true, owner: false, approve: false, required: true },
            { tag: "threshold 2, one yes", fields: {}, status: "open", yes: 1, threshold: 2,
              propose: true, vote: true, owner: true, approve: false, required: true },
            { tag: "threshold 2, two yes", fields: {}, status: "open", yes: 2, threshold: 2,
              propose: true, vote: true, owner: true, approve: true, required: true },
            { tag: "threshold 0", fields: {}, status: "open", yes: 0, threshold: 0,
              propose: true, vote: true, owner: true, approve: true, required: true },
            { tag: "accepted", fields: {}, status: "accepted", yes: 3, threshold: 1,
              propose: true, vote: false, owner: false, approve: false, required: false },
            { tag: "declined", fields: {}, status: "gone", yes: 0, threshold: 1,
              propose: true, vote: false, owner: false, approve: false, required: false }
        ]
    }
    function test_rights_and_states(data) {
        const yes = ["a", "b", "c"].slice(0, data.yes)
        withPack(Object.assign({ threshold: data.threshold, proposals: [proposal("p1", { status: data.status, yes: yes })] }, data.fields))
        const tab = proposalsTab()
        compare(!!button(tab, item => item.text === "interface.propose"), data.propose)
        compare(button(tab, item => item.hint === "interface.voteFor").enabled, data.vote)
        compare(button(tab, item => item.hint === "interface.voteAgainst").enabled, data.vote)
        compare(!!button(tab, item => item.hint === "interface.rejectProposal"), data.owner)
        const approve = button(tab, item => item.text === "ui.approve")
        compare(!!approve, data.owner)
        if (approve)
            compare(approve.enabled, data.approve)
        compare(shownTexts(tab, text => text === "interface.required " + data.threshold + " interface.for").length, data.required ? 1 : 0)
        const detail = { open: "copy.packWorkshop.voting", accepted: "copy.packWorkshop.accepted" }[data.status] || "copy.packWorkshop.declined"
        compare(shownTexts(tab, text => text === detail).length, 1)
    }

    function test_owner_rejects_and_approves() {
        withPack({ proposals: [proposal("p1", { yes: ["ana"] })] })
        const tab = proposalsTab()
        button(tab, item => item.hint === "interface.rejectProposal").clicked()
        compare(last("workshop_reject").args, { packId: "p1", proposalId: "p1" })
        last("workshop_reject").fail("Only the owner")
        compare(dialog.error, "Only the owner")
        button(tab, item => item.text === "ui.approve").clicked()
        compare(last("workshop_approve").args, { packId: "p1", proposalId: "p1" })
        last("workshop_approve").done(record({ packRevision: 3, proposals: [proposal("p1", { status: "accepted" })] }))
        compare(dialog.pack.packRevision, 3)
        verify(!button(tab, item => item.text === "ui.approve"))
    }

    function test_local_copy_proposal() {
        setInstances([
            { id: "other", name: "Other", gameVersion: "1.20.1", loader: "fabric", loaderVersion: "" },
            { id: "c1", name: "Copy one", gameVersion: "1.21.1", loader: "fabric" },
            { id: "c2", name: "Copy two", gameVersion: "1.21.1", loader: "fabric", loaderVersion: "" }
        ])
        withPack()
        const tab = proposalsTab()
        compare(dialog.candidates.map(item => item.id), ["c1", "c2"])
        dialog.proposalSource = "instance"
        button(tab, item => item.text === "interface.propose").clicked()
        compare(dialog.proposing, true)
        compare(dialog.candidate, "c1")
        const field = Quick.findItem(tab, item => item.visible && item.placeholderText === "interface.whatShouldChange")
        compare(field.maximumLength, 240)
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        field.forceActiveFocus()
        for (let i = 0; i < 245; ++i)
            fakes.keyClick(store, Qt.Key_A, 0)
        compare(dialog.message.length, 240)
        const submit = button(tab, item => item.text === "interface.submitProposal")
        submit.clicked()
        compare(last("workshop_propose").args, { packId: "p1", id: "c1", packRevision: 2, message: dialog.message })
        last("workshop_propose").fail("These files are not in the catalogues: x.jar")
        compare(dialog.proposing, true)
        compare(dialog.message.length, 240)
        submit.clicked()
        last("workshop_propose").done(record({ proposals: [proposal("new")] }))
        compare(dialog.proposing, false)
        compare(dialog.message, "")
        button(tab, item => item.text === "interface.propose").clicked()
        button(tab, item => item.text === "interface.propose").clicked()
        compare(dialog.proposing, false)
        compare(dialog.candidate, "c1")
    }

    function test_no_local_copy() {
        setInstances([{ id: "other", name: "Other", gameVersion: "1.20.1", loader: "fabric" }])
        withPack()
        const tab = proposalsTab()
        dialog.proposalSource = "instance"
        button(tab, item => item.text === "interface.propose").clicked()
        compare(dialog.candidate, "")
        const choice = Quick.findItem(tab, item => item.visible && item.label === "interface.instanceWithChanges")
        compare(choice.placeholder, "copy.packWorkshop.noSuitableLocalCopy")
        compare(choice.options.length, 0)
        compare(button(tab, item => item.text === "interface.submitProposal").enabled, false)
    }

    function test_another_pack_resets_the_composer() {
        withPack({ proposals: [proposal("p1")] })
        proposalsTab()
        dialog.proposalSource = "instance"
        dialog.proposing = true
        dialog.message = "half written"
        dialog.candidate = "i1"
        dialog.proposalLimit = 24
        dialog.expanded = ({ p1: true })
        dialog.choose({ id: "p2", name: "Two", role: "owner" })
        compare([dialog.proposing, dialog.message, dialog.candidate, dialog.proposalLimit, dialog.expanded],
                [false, "", "", 12, {}])
        compare(dialog.proposalSource, "instance")
    }

    function test_catalogue_lives_with_the_composer() {
        withPack()
        const tab = proposalsTab()
        const catalog = dialog.proposalCatalog
        compare(catalog.active, false)
        button(tab, item => item.text === "interface.propose").clicked()
        compare(catalog.active, true)
        compare(catalog.retainContents, true)
        catalog.hits = [{ project_id: "h", title: "Hit" }]
        catalog.operation = "search"
        compare(dialog.busy, true)
        catalog.operation = ""
        dialog.proposalSource = "instance"
        compare(catalog.active, false)
        compare(catalog.hits.length, 0)
        dialog.proposalSource = "catalog"
        catalog.replay({ hits: [{ project_id: "h", title: "Hit" }], total: 1, projectId: "h", versions: [{ id: "v1" }, { id: "v2" }],
                         plan: { report: { ok: true, issues: [] }, changes: [{ after: file("h") }], packRevision: 2, manifest: {} } },
                       "catalog-plan")
        compare(catalog.selection[0].versionId, "v2")
        catalog.submitted(record({ packRevision: 3 }))
        compare(dialog.proposing, false)
        compare(dialog.pack.packRevision, 3)
        compare(catalog.plan, null)
        dialog.switchTab("files")
        compare(catalog.hits.length, 0)
    }

    // catalogue

    function pack(fields) {
        return Object.assign({ id: "p1", packRevision: 2, gameVersion: "1.21.1", loader: "fabric" }, fields || {})
    }

    function catalogPanel(properties) {
        extra = catalogComponent.createObject(store.contentItem, Object.assign({ store: store, pack: pack(), active: true, width: 900 },
                                                                      properties || {}))
        return extra
    }

    function hits(count, from) {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push({ project_id: "h" + (from + i), title: "Hit " + (from + i), icon_url: "https://cdn.vyn.test/" + (from + i) + ".png" })
        return list
    }

    function searched(panel, at, answer) {
        panel.search(at, "q")
        const call = last("search")
        call.done(answer)
        return call
    }

    function chooseAdded(panel, hit, versions) {
        panel.add(hit)
        last("project_versions").done(versions || [{ id: hit.project_id + "-v1", version_number: "1" }, { id: hit.project_id + "-v2", version_number: "2" }])
    }

    function pagingButtons(panel) {
        return {
            back: Quick.findItem(panel, item => item.visible && item.text === "common.back"),
            next: Quick.findItem(panel, item => item.visible && item.text === "interface.next"),
            page: Quick.findItem(panel, item => item.visible && String(item.text).startsWith("interface.page "))
        }
    }

    function test_catalogue_paging_data() {
        return [
            { tag: "no total, one page", at: 0, answer: { hits: hits(24, 0) }, total: 24, row: false },
            { tag: "no total, second page", at: 24, answer: { hits: hits(5, 24), total_hits: 0 }, total: 29, row: true,
              back: true, next: false, page: "interface.page 2" },
            { tag: "last page before the cap", at: 9984, answer: { hits: hits(24, 0), total_hits: 20000 }, total: 20000, row: true,
              back: true, next: false, page: "interface.page 417" },
            { tag: "first page", at: 0, answer: { hits: hits(24, 0), total_hits: 100 }, total: 100, row: true,
              back: false, next: true, page: "interface.page 1" }
        ]
    }
    function test_catalogue_paging(data) {
        const panel = catalogPanel()
        panel.source = "curseforge"
        panel.kind = "shader"
        const call = searched(panel, data.at, data.answer)
        compare(call.args, { source: "curseforge", query: "q", kind: "shader", gameVersion: "1.21.1", loader: "fabric", offset: data.at })
        compare(panel.total, data.total)
        compare(panel.searchedQuery, "q")
        const paging = pagingButtons(panel)
        compare(!!paging.next, data.row)
        if (!data.row)
            return
        compare(paging.back.enabled, data.back)
        compare(paging.next.enabled, data.next)
        compare(paging.page.text, data.page)
        if (data.back) {
            panel.query = "changed"
            paging.back.clicked()
            compare(last("search").args.offset, Math.max(0, data.at - 24))
            compare(last("search").args.query, "q")
        }
    }

    function test_catalogue_thirty_rows() {
        const panel = catalogPanel()
        searched(panel, 0, { hits: hits(24, 0), total_hits: 31 })
        for (let i = 0; i < 24; ++i)
            chooseAdded(panel, panel.hits[i])
        searched(panel, 24, { hits: hits(7, 24), total_hits: 31 })
        for (let i = 0; i < 6; ++i)
            chooseAdded(panel, panel.hits[i])
        compare(panel.selection.length, 30)
        const before = ours().length
        panel.add(panel.hits[6])
        compare(ours().length, before)
        const add = Quick.findItem(panel, item => item.visible && item.hint === "copy.workshopCatalog.proposePrefixHit 30")
        compare(add.enabled, false)
        const remove = Quick.findItem(panel, item => item.visible
                                      && item.hint === "copy.minecraftLauncher.removePrefixHit 24copy.workshopCatalog.fromProposalSuffix")
        compare(remove.enabled, true)
        remove.clicked()
        compare(panel.selection.length, 29)
    }

    function test_catalogue_kind_switch_keeps_selection_and_plan() {
        const panel = catalogPanel()
        searched(panel, 0, { hits: hits(2, 0), total_hits: 50 })
        chooseAdded(panel, panel.hits[0])
        compare(panel.selection[0].versionId, "h0-v1")
        panel.plan = { report: { ok: true }, changes: [] }
        const kinds = Quick.findItem(panel, item => item.label === "workshop.contentType")
        kinds.chosen("shader")
        compare([panel.kind, panel.hits.length, panel.searched, panel.offset, panel.total], ["shader", 0, false, 0, 0])
        verify(panel.plan !== null)
        compare(sent("search").length, 1)
        compare(panel.chosen({ project_id: "h0" }), null)
        chooseAdded(panel, { project_id: "h0", title: "Hit 0" })
        compare(last("project_versions").args.kind, "shader")
        compare(panel.selection.map(row => row.kind), ["mod", "shader"])
    }

    function test_catalogue_source_switch_data() {
        return [
            { tag: "empty field", query: "", searches: 0 },
            { tag: "with text", query: "sod", searches: 1 }
        ]
    }
    function test_catalogue_source_switch(data) {
        const panel = catalogPanel()
        searched(panel, 48, { hits: hits(3, 0), total_hits: 100 })
        panel.plan = { report: { ok: true }, changes: [] }
        panel.query = data.query
        const before = sent("search").length
        Quick.findItem(panel, item => item.label === "workshop.catalogue").chosen("modrinth")
        compare([panel.source, panel.hits.length, panel.searched, panel.plan], ["modrinth", 0, false, null])
        compare(sent("search").length - before, data.searches)
        if (data.searches)
            compare([last("search").args.offset, last("search").args.query, last("search").args.source], [0, "sod", "modrinth"])
    }

    function test_catalogue_selection_changes_hide_the_plan_data() {
        return [
            { tag: "version", act: panel => Quick.findItem(panel, item => item.objectName === "workshop-catalog-version-h0").chosen("h0-v2") },
            { tag: "chip", act: panel => Quick.findItem(panel, item => item.visible && item.text === "Hit 0" && item.trailingGlyph === "close").clicked() },
            { tag: "hit", act: panel => Quick.findItem(panel, item => item.visible && item.glyph === "close" && String(item.hint).endsWith("fromProposalSuffix")).clicked() }
        ]
    }
    function test_catalogue_selection_changes_hide_the_plan(data) {
        const panel = catalogPanel()
        searched(panel, 0, { hits: hits(2, 0) })
        chooseAdded(panel, panel.hits[0])
        const row = panel.selection[0]
        const version = Quick.findItem(panel, item => item.objectName === "workshop-catalog-version-h0")
        compare(version.visible, true)
        compare(version.options.map(option => option.label), ["1", "2"])
        verify(!Quick.findItem(panel, item => item.objectName === "workshop-catalog-version-h1").visible)
        Quick.findItem(panel, item => item.visible && item.text === "interface.reviewProposal").clicked()
        compare(last("workshop_plan").args, { packId: "p1", packRevision: 2, additions: [{ projectId: "h0", versionId: "h0-v1", kind: "mod" }] })
        last("workshop_plan").done({ report: { ok: true, issues: [] }, changes: [{ after: file("h0") }], packRevision: 2, manifest: { files: [] } })
        compare(panel.planAnchor.visible, true)
        data.act(panel)
        compare(panel.plan, null)
        compare(panel.planAnchor.visible, false)
        compare(row.versionId, "h0-v1")
    }

    function test_catalogue_plan_views_data() {
        return [
            { tag: "ok without changes", plan: { report: { ok: true, issues: [] }, changes: [] },
              heading: "interface.changesWithDependencies", note: true, submit: false, issues: 0 },
            { tag: "changes", plan: { report: { ok: true, issues: [] }, changes: [{ after: file("h0") }, { before: file("b"), after: file("b") }] },
              heading: "interface.changesWithDependencies", note: false, submit: true, issues: 0 },
            { tag: "issues", plan: { report: { ok: false, issues: [{ message: "<b>needs</b> ghost", action: "Leave it out" }, { file: file("h1"), message: "m", action: "a" }] },
                                      changes: [{ after: file("h0") }] },
              heading: "interface.proposalNeedsChanges", note: false, submit: false, issues: 2 }
        ]
    }
    function test_catalogue_plan_views(data) {
        const panel = catalogPanel()
        panel.plan = data.plan
        const body = panel.planAnchor
        verify(Quick.findItem(body, item => item.visible && item.text === data.heading))
        compare(!!Quick.findItem(body, item => item.visible && item.text === "interface.theseVersionsAreAlreadyInTheModpack"), data.note)
        compare(!!Quick.findItem(body, item => item.visible && item.text === "interface.submitForVoting"), data.submit)
        compare(Quick.findAll(body, item => item.visible && item.name === "alert").length, data.issues)
        const before = ours().length
        panel.submit()
        compare(ours().length - before, data.submit ? 1 : 0)
        if (data.issues)
            compare(Quick.findItem(body, item => item.text === "<b>needs</b> ghost").textFormat, Text.PlainText)
    }

    function test_catalogue_submit() {
        const panel = catalogPanel()
        const manifest = { files: [file("h0")], gameVersion: "1.21.1" }
        panel.plan = { report: { ok: true, issues: [] }, changes: [{ after: file("h0") }], packRevision: 2, manifest: manifest }
        panel.message = "please"
        let handed = null
        panel.submitted.connect(value => handed = value)
        panel.submit()
        compare(last("workshop_propose_manifest").args, { packId: "p1", packRevision: 2, manifest: manifest, message: "please" })
        compare(panel.operationLabel(), "copy.workshopCatalog.submittingForVoting")
        last("workshop_propose_manifest").done({ id: "p1", packRevision: 3 })
        compare(handed.packRevision, 3)
        compare(store.busy, false)
    }

    function test_catalogue_no_versions_and_failures() {
        const panel = catalogPanel()
        searched(panel, 0, { hits: hits(1, 0) })
        panel.add(panel.hits[0])
        last("project_versions").done([])
        compare(panel.error, "copy.minecraftLauncher.noCompatibleVersions")
        compare(panel.selection.length, 0)
        panel.search(0, "q")
        last("search").fail("catalogue unreadable")
        compare(panel.error, "catalogue unreadable")
        compare(panel.hits.length, 1)
        compare(store.busy, false)
    }

    function test_catalogue_target_change_mid_plan() {
        const panel = catalogPanel()
        searched(panel, 0, { hits: hits(1, 0) })
        chooseAdded(panel, panel.hits[0])
        panel.review()
        compare(panel.busy, true)
        compare(store.busy, true)
        panel.pack = pack({ packRevision: 3 })
        compare(panel.busy, false)
        compare(store.busy, true)
        compare(panel.hits.length, 1)
        compare(panel.selection.length, 1)
        last("workshop_plan").done({ report: { ok: true }, changes: [] })
        compare(store.busy, false)
        compare(panel.plan, null)
        panel.pack = pack({ id: "p2", packRevision: 3 })
        compare([panel.hits.length, panel.selection.length], [0, 0])
    }

    function test_catalogue_sends_nothing_data() {
        return [
            { tag: "reviewing", props: { reviewing: true }, setup: () => {} },
            { tag: "inactive", props: { active: false }, setup: () => {} },
            { tag: "no account", props: {}, setup: () => webSession.accountId = "" },
            { tag: "no pack", props: { pack: null }, setup: () => {} },
            { tag: "store busy", props: {}, setup: () => store.busy = true }
        ]
    }
    function test_catalogue_sends_nothing(data) {
        const panel = catalogPanel(data.props)
        data.setup()
        panel.selection = [{ projectId: "h0", kind: "mod", title: "Hit 0", versionId: "v", versions: [] }]
        panel.plan = { report: { ok: true }, changes: [{ after: file("h0") }], packRevision: 2, manifest: {} }
        for (const button of Quick.findAll(panel, item => item.visible && item.enabled && item.hint !== undefined && item.trailingGlyph !== undefined))
            button.clicked()
        panel.search(0, "q")
        panel.add({ project_id: "h1", title: "Hit 1" })
        panel.review()
        panel.submit()
        compare(ours().length, 0)
        compare(panel.operation, "")
    }
}
