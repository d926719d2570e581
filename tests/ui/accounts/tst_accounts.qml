import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The player head, the Microsoft badge and the account menu over the main
// window and the fake core.
TestCase {
    name: "Accounts"
    when: windowShown

    property var store: null
    readonly property var rows: [
        { id: "ms1", name: "Notch", offline: false },
        { id: "ms2", name: "Jeb_", offline: false },
        { id: "off1", name: "Lan", offline: true }
    ]

    Component {
        id: headComponent
        SkinHead {}
    }
    Component {
        id: badgeComponent
        MicrosoftBadge {}
    }

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
    }

    function start(settings) {
        store = Quick.createWindow({ width: 1000, height: 700 })
        Fixture.answerContext({ settings: Object.assign({ onboardingComplete: true, intro: false, language: "en" }, settings || {}) })
        tryCompare(store, "startupDataStarted", true, Quick.ms(5000))
        core.reply(Quick.lastCall("minecraft", "list").id, [])
        answerAccounts()
        // A still scene draws no frame unless one is asked for.
        store.update()
        waitForRendering(store.contentItem, Quick.ms(1000))
    }

    function answerAccounts(list) { Quick.answer("minecraft", "accounts", list === undefined ? rows : list) }

    // Answers the last settings write as the core does: with the merged object.
    function answerSave() {
        const call = Quick.lastCall("save_settings")
        verify(call, "no settings write")
        core.reply(call.id, call.args.settings)
        return call.args.settings
    }

    function openMenu() {
        const menu = store.ensureAccountMenu()
        verify(menu)
        menu.openAt(store.launchDock.accountButton)
        tryCompare(menu, "settled", true, Quick.ms(5000))
        return menu
    }

    function head(name) {
        const item = createTemporaryObject(headComponent, store.contentItem, { store: store, name: name || "" })
        verify(item)
        return item
    }

    // Heads

    function test_headLastNameWins() {
        start({ name: "" })
        const item = head("")
        const before = Quick.calls("skin").length
        item.name = "Alpha"
        item.name = "Bravo"
        const asks = Quick.calls("skin").slice(before)
        compare(asks.map(c => c.args.name), ["Alpha", "Bravo"])
        compare(item.texture, core.assets + "skin.png")
        core.reply(asks[1].id, { data: "data:image/png;base64,QkJC" })
        core.reply(asks[0].id, { data: "data:image/png;base64,QUFB" })
        compare(item.texture, "data:image/png;base64,QkJC")
    }

    function test_headShortNameAsksNothing() {
        start({ name: "" })
        const before = Quick.calls("skin").length
        const item = head("Al")
        compare(Quick.calls("skin").length, before)
        compare(item.texture, core.assets + "skin.png")
    }

    // The core says "default skin" with an empty data field.
    function test_headEmptyDataIsTheDefaultSkin() {
        start({ name: "" })
        const item = head("Steve")
        item.texture = "data:image/png;base64,eA=="
        core.reply(Quick.lastCall("skin").id, { data: "" })
        compare(item.texture, core.assets + "skin.png")
    }

    function test_headRadius_data() {
        return [{ tag: "24", size: 24, radius: 3 }, { tag: "32", size: 32, radius: 7 },
                { tag: "39", size: 39, radius: 7 }, { tag: "48", size: 48, radius: 8 }]
    }

    function test_headRadius(data) {
        start({ name: "" })
        const item = head("")
        item.width = data.size
        item.height = data.size
        compare(item.cornerRadius, data.radius)
    }

    function test_badgeSquares_data() {
        return [{ tag: "14", size: 14, square: 6 }, { tag: "12", size: 12, square: 5 }]
    }

    function test_badgeSquares(data) {
        const badge = createTemporaryObject(badgeComponent, this, { width: data.size, height: data.size })
        const squares = Quick.findAll(badge, i => i.color !== undefined && i.width === data.square && i.height === data.square)
        compare(squares.length, 4)
        tryVerify(() => squares[3].x > 0 && squares[3].y > 0, Quick.ms(5000))
        compare(squares.map(s => String(s.color)), ["#f25022", "#7fba00", "#00a4ef", "#ffb900"])
        compare(squares[1].x - squares[0].x, data.square + 2)
        compare(squares[2].y - squares[0].y, data.square + 2)
    }

    // The menu

    function test_nickname_data() {
        return [
            { tag: "two", text: "Al", accepted: false },
            { tag: "three", text: "Ali", accepted: true },
            { tag: "sixteen", text: "Abcdefghijklmn_1", accepted: true },
            { tag: "seventeen cut to sixteen", text: "Abcdefghijklmnop7", accepted: true, kept: "Abcdefghijklmnop" },
            { tag: "hyphen", text: "Ali-Baba", accepted: false },
            { tag: "space", text: "Ali Baba", accepted: false },
            { tag: "accented", text: "Jos\u00e9", accepted: false }
        ]
    }

    function test_nickname(data) {
        start({ name: "Steve", accountId: "" })
        const menu = openMenu()
        menu.page = "nickname"
        const field = Quick.byName(menu.contentItem, "account-nickname")
        field.text = ""
        for (const ch of data.text)
            field.insert(field.cursorPosition, ch)
        compare(field.text, data.kept || data.text)
        compare(menu.nicknameValid, data.accepted)
        const accept = Quick.findItem(field.parent, i => i.glyph === "check" && i.primary === true)
        compare(accept.enabled, data.accepted)
        const writes = Quick.calls("save_settings").length
        field.accepted()
        compare(Quick.calls("save_settings").length, writes + (data.accepted ? 1 : 0))
        if (data.accepted) {
            const saved = answerSave()
            compare([saved.accountId, saved.name, saved.localName], ["", field.text, field.text])
            tryVerify(() => store.surfaces.accountMenu !== menu || !menu.visible, Quick.ms(5000))
        }
    }

    // The nickname survives while a Microsoft account is chosen, and comes back.
    function test_localNameKept() {
        start({ name: "Steve", accountId: "", localName: "" })
        let menu = openMenu()
        verify(Quick.byName(menu.contentItem, "account-choice-local").visible)
        mouseClick(Quick.byName(menu.contentItem, "account-choice-ms1"))
        let saved = answerSave()
        compare([saved.accountId, saved.name, saved.localName], ["ms1", "Notch", "Steve"])
        tryVerify(() => store.surfaces.accountMenu !== menu || !menu.visible, Quick.ms(5000))
        verify(store.selectedMicrosoft())

        menu = openMenu()
        answerAccounts()
        const local = Quick.byName(menu.contentItem, "account-choice-local")
        verify(local.visible)
        mouseClick(local)
        saved = answerSave()
        compare([saved.accountId, saved.name, saved.localName], ["", "Steve", "Steve"])
    }

    function test_localHiddenForMicrosoftWithoutNickname() {
        start({ name: "Notch", accountId: "ms1", localName: "" })
        const menu = openMenu()
        verify(!Quick.byName(menu.contentItem, "account-choice-local").parent.visible)
    }

    function deleteButton(menu, id) {
        const choice = Quick.byName(menu.contentItem, "account-choice-" + id)
        return Quick.findItem(choice.parent, i => i.danger === true)
    }

    function test_deleteArmsThenDeletesTheSelected() {
        start({ name: "Notch", accountId: "ms1", localName: "Steve" })
        const menu = openMenu()
        const before = Quick.calls("minecraft", "account_delete").length
        mouseClick(deleteButton(menu, "ms2"))
        compare(menu.pendingDelete, "ms2")
        compare(deleteButton(menu, "ms2").glyph, "check")
        mouseClick(deleteButton(menu, "ms1"))
        compare(menu.pendingDelete, "ms1")
        compare(deleteButton(menu, "ms2").glyph, "trash")
        compare(Quick.calls("minecraft", "account_delete").length, before)

        mouseClick(deleteButton(menu, "ms1"))
        const remove = Quick.lastCall("minecraft", "account_delete")
        compare(remove.args.args, { id: "ms1" })
        verify(menu.working)
        core.reply(remove.id, null)
        answerAccounts(rows.slice(1))
        const saved = answerSave()
        compare([saved.accountId, saved.name], ["", "Steve"])
        verify(!menu.working)
        compare(menu.pendingDelete, "")
        verify(menu.visible)
    }

    function test_deleteFailureShows() {
        start({ name: "Notch", accountId: "ms1" })
        const menu = openMenu()
        mouseClick(deleteButton(menu, "ms2"))
        mouseClick(deleteButton(menu, "ms2"))
        core.reply(Quick.lastCall("minecraft", "account_delete").id, null, "Unknown account")
        compare(menu.error, "Unknown account")
        verify(!menu.working)
        verify(Quick.byName(menu.contentItem, "account-error-scroll").visible)
    }

    function test_importThreeSecondFails() {
        start({ name: "Steve" })
        const menu = openMenu()
        menu.detect("")
        compare(menu.page, "import")
        const accounts = [{ name: "One", uuid: "u1", importable: true }, { name: "Two", uuid: "u2", importable: true },
                          { name: "Gone", uuid: "", importable: false, reason: "No player id" },
                          { name: "Three", uuid: "u3", importable: true }]
        core.reply(Quick.lastCall("minecraft", "detect_accounts").id, [{ id: "official", name: "Launcher", path: "/x", accounts: accounts }])
        compare(menu.importable().length, 3)
        menu.importRows(menu.importable())
        for (const uuid of ["u1", "u2", "u3"]) {
            const call = Quick.lastCall("minecraft", "account_import")
            compare(call.args.args, { path: "/x", sourceId: "official", uuid: uuid })
            verify(menu.importing)
            core.reply(call.id, null, uuid === "u2" ? "Already in the list" : "")
        }
        verify(!menu.importing)
        verify(!menu.working)
        compare(menu.result, i18n.text("copy.accountMenu.importedPrefix") + "2")
        compare(menu.error, "Two: Already in the list")
        verify(Quick.lastCall("minecraft", "accounts").id > Quick.lastCall("minecraft", "account_import").id)
    }

    function test_closeDuringSignInCancels() {
        start({ name: "Steve" })
        const menu = openMenu()
        menu.microsoft()
        compare(menu.page, "microsoft")
        const login = Quick.lastCall("minecraft", "microsoft_login")
        verify(login)
        menu.close()
        const cancel = Quick.lastCall("minecraft", "microsoft_cancel")
        verify(cancel)
        core.reply(cancel.id, null)
        core.reply(login.id, null, "Sign-in cancelled")
        compare(menu.error, "")
        compare(store.error, "")
        verify(!menu.working)
    }

    // The closed idle menu is unloaded, yet a failed cancel reaches the banner.
    function test_failedCancelAfterTheMenuWentAway() {
        start({ name: "Steve" })
        const menu = openMenu()
        menu.microsoft()
        menu.close()
        const cancel = Quick.lastCall("minecraft", "microsoft_cancel")
        verify(cancel)
        tryVerify(() => store.surfaces.accountMenu === null, Quick.ms(5000))
        core.reply(cancel.id, null, "No sign-in to cancel")
        compare(store.error, "No sign-in to cancel")
    }

    // The nickname page's purchase link: sent through the page's scope, its
    // failure is the banner's.
    function test_buyLinkFailureReachesTheBanner() {
        start({ name: "Steve" })
        const menu = openMenu()
        menu.page = "nickname"
        const buy = Quick.findItem(menu.contentItem, i => i.glyph === "arrow" && i.text === i18n.text("ui.buyMinecraft"))
        verify(buy)
        tryCompare(menu, "settled", true, Quick.ms(5000))
        verify(buy.visible)
        mouseClick(buy)
        const link = Quick.lastCall("open_link")
        verify(link)
        compare(link.args, { target: "minecraft-buy" })
        core.reply(link.id, null, "No browser")
        compare(store.error, "No browser")
    }

    // Each row starts something, closes the menu and answers afterwards: a
    // detection or a sign-in is let go with the showing, an import run and a
    // deletion still act once the menu has closed.
    function test_answersAfterClose_data() {
        const source = [{ id: "official", name: "Launcher", path: "/x",
                          accounts: [{ name: "One", uuid: "u1", importable: true }, { name: "Two", uuid: "u2", importable: true }] }]
        return [
            { tag: "detection is dropped",
              begin: menu => menu.detect(""),
              answer: () => core.reply(Quick.lastCall("minecraft", "detect_accounts").id, source),
              after: menu => compare(menu.sources, []) },
            { tag: "a failed detection is dropped",
              begin: menu => menu.detect(""),
              answer: () => core.reply(Quick.lastCall("minecraft", "detect_accounts").id, null, "No launcher"),
              after: menu => compare(menu.error, "") },
            { tag: "a sign-in is dropped",
              begin: menu => menu.microsoft(),
              answer: () => core.reply(Quick.lastCall("minecraft", "microsoft_login").id, { id: "ms9", name: "Fresh" }),
              after: () => compare(Quick.calls("save_settings").length, 0) },
            { tag: "an import run goes on",
              begin: menu => {
                  menu.detect("")
                  core.reply(Quick.lastCall("minecraft", "detect_accounts").id, source)
                  menu.importRows(menu.importable())
              },
              answer: () => {
                  core.reply(Quick.lastCall("minecraft", "account_import").id, null)
                  const second = Quick.lastCall("minecraft", "account_import")
                  compare(second.args.args.uuid, "u2")
                  core.reply(second.id, null)
              },
              after: menu => {
                  verify(!menu.importing)
                  compare(menu.result, "", "the closed menu's texts stay as they were")
                  verify(Quick.lastCall("minecraft", "accounts").id > Quick.lastCall("minecraft", "account_import").id)
              } },
            { tag: "a deletion still clears the selection",
              begin: menu => {
                  mouseClick(deleteButton(menu, "ms1"))
                  mouseClick(deleteButton(menu, "ms1"))
              },
              answer: () => {
                  core.reply(Quick.lastCall("minecraft", "account_delete").id, null)
                  answerAccounts(rows.slice(1))
              },
              after: () => {
                  const saved = answerSave()
                  compare([saved.accountId, saved.name], ["", "Steve"])
              } }
        ]
    }
    function test_answersAfterClose(data) {
        start({ name: "Notch", accountId: "ms1", localName: "Steve" })
        const menu = openMenu()
        const saves = Quick.calls("save_settings").length
        data.begin(menu)
        verify(menu.working)
        menu.close()
        // A menu left idle is unloaded once closed: then it reads as not shown.
        tryVerify(() => menu.visible !== true, Quick.ms(5000))
        data.answer()
        compare(store.error, "", "nothing reached the banner")
        data.after(menu)
        if (data.tag.indexOf("deletion") < 0)
            compare(Quick.calls("save_settings").length, saves)
    }

    function test_signInChoosesTheNewAccount() {
        start({ name: "Steve", accountId: "" })
        const menu = openMenu()
        menu.microsoft()
        core.reply(Quick.lastCall("minecraft", "microsoft_login").id, { id: "ms9", name: "Fresh", offline: false })
        const saved = answerSave()
        compare([saved.accountId, saved.name, saved.localName], ["ms9", "Fresh", "Steve"])
        tryVerify(() => store.surfaces.accountMenu !== menu || !menu.visible, Quick.ms(5000))
    }

    function test_widthsAndHeightCap() {
        start({ name: "Steve" })
        const menu = openMenu()
        compare(menu.width, 300)
        const many = []
        for (let i = 0; i < 40; ++i)
            many.push({ id: "a" + i, name: "Player" + i, offline: true })
        answerAccounts(many)
        tryCompare(menu, "settled", true, Quick.ms(5000))
        verify(menu.height <= 610)
        compare(Quick.byName(menu.contentItem, "account-list").height, 320)
        menu.detect("")
        core.reply(Quick.lastCall("minecraft", "detect_accounts").id, [])
        tryCompare(menu, "width", 430, Quick.ms(5000))
        menu.page = "accounts"
        tryCompare(menu, "width", 300, Quick.ms(5000))
    }

    function test_placement_data() {
        return [
            { tag: "near the top opens below", x: 400, y: 20, below: true },
            { tag: "near the right edge keeps 12 px", x: 985, y: 500, below: false },
            { tag: "near the left edge keeps 12 px", x: 0, y: 500, below: false }
        ]
    }

    function test_placement(data) {
        start({ name: "Steve" })
        const anchor = Qt.createQmlObject("import QtQuick; Item { width: 40; height: 30 }", store.contentItem)
        anchor.x = data.x
        anchor.y = data.y
        const menu = store.ensureAccountMenu()
        menu.openAt(anchor)
        tryCompare(menu, "settled", true, Quick.ms(5000))
        const layer = store.overlayLayer
        verify(menu.x >= 12)
        verify(menu.x + menu.width <= layer.width - 12)
        if (data.x >= layer.width - 60)
            compare(menu.x, layer.width - menu.width - 12)
        if (data.x === 0)
            compare(menu.x, 12)
        const top = anchor.mapToItem(layer, 0, 0).y
        if (data.below)
            compare(menu.y, top + anchor.height + 10)
        else
            compare(menu.y, top - menu.height - 10)
        anchor.destroy()
    }

    // The lower dock's toggle and the rail's head open the same menu.
    function test_openFromTheDock() {
        start({ name: "Steve" })
        store.openMinecraftAccount()
        verify(store.surfaces.accountMenu)
        tryCompare(store.surfaces.accountMenu, "opened", true, Quick.ms(5000))
        compare(store.surfaces.accountMenu.anchorItem, store.launchDock.accountButton)
        store.surfaces.accountMenu.close()
        tryVerify(() => store.surfaces.accountMenu === null, Quick.ms(5000))
    }
}
