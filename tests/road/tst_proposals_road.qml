import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick
import "RoadCatalog.js" as RoadCatalog

// A catalogue proposal over the real bridge and the stand-in core: the owner
// of a shared pack with one editor searches the catalogues, adds a project,
// reviews the plan (its library comes along) and submits it; the scenario has
// the editor vote for it, the owner approves, and the files tab shows both.
TestCase {
    name: "ProposalsRoad"
    when: windowShown

    property var store: null
    readonly property string owner: "road-proposer"

    function initTestCase() {
        verify(home.writeText("core/social/directory.json", JSON.stringify({ people: [
            { id: owner, name: "Road Owner" }, { id: "p-ana", name: "Ana Road" }] })))
        verify(home.writeText("core/social/" + owner + ".json", JSON.stringify({ friends: ["p-ana"] })))
        verify(home.writeText("core/web-session.json", JSON.stringify({ account: { id: owner, name: "Road Owner" } })))
        const version = (id, game, needs) => ({ id: id, version_number: id, game_versions: [game], loaders: ["fabric"],
                                                dependencies: needs ? [{ project_id: needs, dependency_type: "required" }] : [],
                                                files: [{ filename: id + ".jar", sha1: home.sha1(id), size: id.length }] })
        verify(RoadCatalog.addProject(home, { project_id: "road-compass", title: "Road Compass", project_type: "mod",
                                              versions: [version("compass-3", "1.21.1", "road-compass-lib")] }))
        verify(RoadCatalog.addProject(home, { project_id: "road-compass-lib", title: "Road Compass Lib", project_type: "mod",
                                              versions: [version("lib-2", "1.21.4"), version("lib-1", "1.21.1")] }))
        store = Qt.createComponent("VynLauncher", "Main").createObject(null, { width: 1400, height: 940 })
        verify(store)
        tryVerify(() => store.settingsReady && store.introFinished, Quick.ms(10000))
        tryCompare(store.vyn, "accountId", owner, Quick.ms(10000))
    }

    // The other roads of this home run signed out.
    function cleanupTestCase() {
        if (store)
            store.destroy()
        home.writeText("core/web-session.json", JSON.stringify({ account: null }))
    }

    function answer(action, args) {
        let value = null
        let failure = ""
        store.mc(action, args, result => value = result, text => failure = String(text))
        tryVerify(() => value !== null || failure !== "", Quick.ms(10000))
        compare(failure, "")
        return value
    }

    // Sections that just appeared move the rows below them once the layout is
    // polished, and a busy machine may take a while: the target is scrolled
    // into view, as the player would, and clicked until the click lands.
    function settledClick(item) {
        verify(item)
        let clicks = 0
        const count = () => ++clicks
        item.clicked.connect(count)
        tryVerify(() => {
            if (clicks > 0)
                return true
            let flick = item.parent
            while (flick && flick.contentY === undefined)
                flick = flick.parent
            const top = item.mapToItem(flick.contentItem, 0, 0).y
            if (top < flick.contentY || top + item.height > flick.contentY + flick.height) {
                flick.contentY = Math.max(0, Math.min(top - 100, flick.contentHeight - flick.height))
                return false
            }
            mouseClick(item)
            return clicks > 0
        }, Quick.ms(10000))
        item.clicked.disconnect(count)
    }

    // A click that a busy moment may swallow is repeated until it takes.
    function clickUntil(item, done) {
        tryVerify(() => {
            if (!done())
                mouseClick(item())
            return done()
        }, Quick.ms(10000))
    }

    function control(dialog, test) {
        return Quick.findItem(dialog.contentItem, item => item.visible === true && item.width > 0 && test(item))
    }
    function button(dialog, text) {
        return control(dialog, item => String(item).startsWith("VynButton") && item.text === store.t(text))
    }

    function test_catalogueProposalIsVotedAndApproved() {
        const base = answer("save", { instance: { name: "Proposals road", gameVersion: "1.21.1", loader: "fabric" } })
        const pack = answer("workshop_create", { id: String(base.id) })
        answer("workshop_invite", { packId: pack.id, id: "p-ana", role: "editor" })
        tryVerify(() => home.readJson("core/workshop/packs/" + pack.id + ".json").members.length === 2, Quick.ms(5000))

        const dialog = store.ensurePackWorkshop()
        dialog.show(null)
        tryVerify(() => dialog.opened && dialog.packs.some(row => row.id === pack.id) && !dialog.polling, Quick.ms(10000))
        const row = control(dialog, item => item.Accessible.name === "Proposals road" && item.modelData !== undefined)
        mouseClick(row)
        tryVerify(() => dialog.pack && dialog.pack.id === pack.id && !dialog.busy, Quick.ms(10000))
        clickUntil(() => control(dialog, item => item.Accessible.role === Accessible.PageTab
                                                 && item.Accessible.name === store.t("copy.packWorkshop.changes")),
                   () => dialog.tab === "proposals")
        clickUntil(() => button(dialog, "interface.propose"), () => dialog.proposing)
        const catalog = dialog.proposalCatalog
        tryCompare(catalog, "active", true, Quick.ms(5000))
        tryVerify(() => dialog.composerSettled, Quick.ms(5000))

        // Keys go to the test's own window, not the launcher's: the query is set, the button clicked.
        const field = control(dialog, item => item.placeholderText === store.t("workshop.searchCatalogues"))
        catalog.query = "Road Compass"
        compare(field.text, "Road Compass")
        // A search asked while the store is still busy with the dialog's own loading is dropped.
        clickUntil(() => button(dialog, "interface.find"), () => catalog.searched || catalog.busy || catalog.error !== "")
        tryVerify(() => (catalog.searched || catalog.error !== "") && !catalog.busy, Quick.ms(10000))
        compare(catalog.error, "")
        compare(catalog.hits.map(hit => hit.project_id).indexOf("road-compass") >= 0, true)
        const add = control(dialog, item => item.hint === store.t("copy.workshopCatalog.proposePrefix") + "Road Compass")
        verify(add)
        settledClick(add)
        tryVerify(() => (catalog.selection.length === 1 || catalog.error !== "") && !catalog.busy, Quick.ms(10000))
        compare(catalog.error, "")
        compare(catalog.selection[0].versionId, "compass-3")
        settledClick(button(dialog, "interface.reviewProposal"))
        tryVerify(() => catalog.plan !== null && !catalog.busy, Quick.ms(10000))
        compare(catalog.plan.report.ok, true)
        compare(catalog.plan.changes.map(change => change.after.projectId + "@" + change.after.versionId),
                ["road-compass@compass-3", "road-compass-lib@lib-1"])
        const comment = control(dialog, item => item.placeholderText === store.t("interface.whatShouldChange"))
        catalog.message = "Needs a compass"
        compare(comment.text, "Needs a compass")
        settledClick(button(dialog, "interface.submitForVoting"))
        tryVerify(() => !dialog.busy && (dialog.pack.proposals.length === 1 || catalog.error !== ""), Quick.ms(10000))
        compare(catalog.error, "")
        compare(dialog.proposing, false)
        const proposal = dialog.pack.proposals[0]
        compare(proposal.message, "Needs a compass")
        compare(proposal.author.name, "Road Owner")

        // Ana's vote comes from the scenario; the dialog's poll brings it in.
        const approve = () => button(dialog, "ui.approve")
        verify(approve())
        compare(approve().enabled, false)
        tryVerify(() => dialog.pack.proposals[0].yes.length === 1, Quick.ms(15000))
        tryCompare(approve(), "enabled", true, Quick.ms(5000))
        settledClick(approve())
        tryVerify(() => !dialog.busy && dialog.pack.packRevision === 2, Quick.ms(10000))
        compare(dialog.pack.proposals[0].status, "accepted")
        clickUntil(() => control(dialog, item => item.Accessible.role === Accessible.PageTab
                                                 && item.Accessible.name === store.t("ui.contents")),
                   () => dialog.tab === "files")
        tryVerify(() => Quick.byName(dialog.contentItem, "workshop-file-road-compass") !== null
                        && Quick.byName(dialog.contentItem, "workshop-file-road-compass-lib") !== null, Quick.ms(5000))
        dialog.close()
    }
}
