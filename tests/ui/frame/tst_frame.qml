import QtQuick
import QtQuick.Controls
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The main window's frame: navigation per launcher mode, view changes and the
// mode switch, the friend counters on the title bar, the error banner, the
// title-bar drag and window buttons, the modal blur and the shortcuts.
TestCase {
    name: "Frame"
    when: windowShown

    property var store: null

    function init() {
        fakes.reset()
        i18n.messages = Fixture.messages
    }

    function cleanup() {
        if (store)
            store.destroy()
        store = null
        UiTheme.settings = ({})
        UiMotion.enabled = true
    }

    function start(settings, properties) {
        store = Quick.createWindow(properties)
        Fixture.answerContext({ settings: Object.assign({ onboardingComplete: true, intro: false, language: "en" },
                                                        settings || {}) })
        verify(store.visible)
        store.update()
        verify(waitForRendering(store.contentItem, Quick.ms(5000)))
    }

    function scene() { return store.backdropSource }
    function part(type) { return Quick.byType(scene(), type) }
    function shortcuts() { return Quick.byType(store.contentItem, "WindowShortcuts") }
    function friendsButton() { return Quick.findItem(part("TitleBar"), i => i.hint === "navigation.friends") }
    function ids(items) { return items.map(item => item.id) }

    function test_navigationOrder_data() {
        const minecraft = ["library", "catalog", "news"]
        const vyn = ["library", "vyn-updates", "vyn-profile", "vyn-mods"]
        return [
            { tag: "minecraft default", mode: "minecraft", order: undefined, expected: minecraft },
            { tag: "minecraft stored order", mode: "minecraft", order: ["news", "library", "catalog"],
              expected: ["news", "library", "catalog"] },
            { tag: "repeated id", mode: "minecraft", order: ["news", "news", "catalog"], expected: minecraft },
            { tag: "missing id", mode: "minecraft", order: ["news", "library"], expected: minecraft },
            { tag: "unknown id", mode: "minecraft", order: ["news", "library", "vyn-mods"], expected: minecraft },
            { tag: "not a list", mode: "minecraft", order: "news", expected: minecraft },
            { tag: "vyn default", mode: "vyn", order: undefined, expected: vyn },
            { tag: "vyn stored order", mode: "vyn", order: ["vyn-mods", "vyn-profile", "vyn-updates", "library"],
              expected: ["vyn-mods", "vyn-profile", "vyn-updates", "library"] },
            { tag: "vyn with the other mode's order", mode: "vyn", order: ["news", "library", "catalog"], expected: vyn },
            { tag: "any other mode", mode: "other", order: undefined, expected: minecraft },
        ]
    }

    function test_navigationOrder(data) {
        start()
        const record = data.order === undefined ? {} : { navigation: data.order }
        const layouts = {}
        layouts[data.mode === "vyn" ? "vyn" : "minecraft"] = record
        store.settings = { workspaceLayouts: layouts }
        compare(ids(store.navigationItems(data.mode)), data.expected)
    }

    function test_navigationRows() {
        start()
        compare(store.navigationItems("minecraft"), [
            { id: "library", icon: "folder", label: "navigation.library" },
            { id: "catalog", icon: "search", label: "navigation.catalog" },
            { id: "news", icon: "book", label: "minecraftNews.title" }
        ])
        compare(store.navigationItems("vyn"), [
            { id: "library", icon: "play", label: "common.play" },
            { id: "vyn-updates", icon: "book", label: "navigation.updates" },
            { id: "vyn-profile", icon: "user", label: "navigation.profile" },
            { id: "vyn-mods", icon: "mods", label: "interface.addOns" }
        ])

        // The rail follows the stored order and the view.
        const tabs = Quick.byName(scene(), "launcher-navigation")
        store.settings = { workspaceLayouts: { minecraft: { navigation: ["news", "library", "catalog"] } } }
        compare(ids(tabs.items), ["news", "library", "catalog"])
        store.view = "catalog"
        compare(tabs.value, "catalog")
    }

    function test_tabsChooseViews() {
        start()
        store.detail = true
        const tabs = Quick.byName(scene(), "launcher-navigation")
        const news = Quick.byName(tabs, "navigation-news")
        mouseClick(news)
        compare(store.view, "news")
        verify(store.navigation.newsLoaded)
        verify(store.detail)

        // Back to the library also leaves an open instance page.
        mouseClick(Quick.byName(tabs, "navigation-library"))
        compare(store.view, "library")
        verify(!store.detail)

        const settings = Quick.byName(scene(), "navigation-settings")
        mouseClick(settings)
        compare(store.view, "settings")
        verify(settings.selected)
    }

    function test_viewChanges() {
        start()
        // The shell's hand-off flight: each cancel starts a new round of it.
        const handoff = store.handoff
        const round = handoff.generation
        const cancels = () => handoff.generation - round
        verify(!store.catalogLoaded)
        store.view = "catalog"
        verify(store.catalogLoaded)
        verify(!store.navigation.newsLoaded)
        compare(cancels(), 1)
        store.view = "library"
        compare(cancels(), 1)
        store.view = "catalog"
        store.view = "library"
        verify(store.catalogLoaded)

        // The product mode has no news: the view falls back to its home.
        store.launcherMode = "vyn"
        store.view = "news"
        compare(store.view, "library")
        verify(!store.navigation.newsLoaded)
    }

    function test_switchLauncherMode() {
        start({}, { componentFor: Fixture.surfaces(["AccountMenu"]) })
        const saves = () => Quick.calls("save_settings")
        const button = Quick.findItem(part("NavigationRail"), i => i.hint === "copy.app.vynMode")
        verify(button)

        // Not allowed: the switch is hidden and refuses.
        verify(!store.vynAvailable)
        verify(!button.visible)
        store.view = "news"
        store.switchLauncherMode()
        compare(store.launcherMode, "minecraft")
        compare(store.view, "news")
        compare(saves().length, 0)

        // A country of the product's region, chosen by hand, lets the switch in.
        let closed = 0
        store.settings = Object.assign({}, store.settings, { regionMode: "manual", regionCountry: "UA" })
        verify(store.vynMode.allowed)
        store.ensureAccountMenu().open()
        store.surfaces.accountMenu.closed.connect(() => closed += 1)
        verify(button.visible)

        store.busy = true
        store.switchLauncherMode()
        compare(store.launcherMode, "minecraft")
        store.busy = false

        mouseClick(button)
        compare(store.launcherMode, "vyn")
        compare(store.view, "library")
        compare(closed, 1)
        compare(saves().length, 1)
        compare(saves()[0].args.settings.launcherMode, "vyn")
        compare(button.hint, "copy.app.minecraftMode")

        // Back to Minecraft needs no permission.
        store.settings = Object.assign({}, store.settings, { regionCountry: "DE" })
        verify(!store.vynMode.allowed)
        store.view = "vyn-mods"
        core.reply(saves()[0].id, Object.assign({}, store.settings, { launcherMode: "vyn" }))
        store.switchLauncherMode()
        compare(store.launcherMode, "minecraft")
        compare(store.view, "library")
        compare(saves()[1].args.settings.launcherMode, "minecraft")
    }

    function test_profileHead() {
        start({}, { componentFor: Fixture.surfaces(["VynLaunchDock", "AccountMenu"]) })
        const head = Quick.byName(scene(), "vyn-sidebar-profile")
        compare(head.width, 48)
        compare(head.Accessible.name, "interface.playerProfile")
        // Without the product dock the account menu opens at the sidebar's
        // account button, the wide window's place for it.
        mouseClick(head)
        verify(store.surfaces.accountMenu)
        compare(store.surfaces.accountMenu.calls, [["openAt", store.library.sidebar.accountButton]])
        compare(store.view, "library")

        store.launcherMode = "vyn"
        verify(store.vynDock)
        store.openMinecraftAccount()
        compare(store.vynDock.calls, [["openAccount"]])
        mouseClick(head)
        compare(store.view, "vyn-profile")
        compare(store.vynDock.calls.length, 1)
    }

    function test_counters() {
        start()
        const counters = store.friendNotifications
        const button = friendsButton()
        verify(!button.enabled)
        compare(Quick.calls("chat").length, 0)

        store.vyn.publish({ account: { id: "me", name: "Me" }, providers: {} })
        verify(button.enabled)
        compare(Quick.calls("chat").length, 1)
        compare(Quick.lastCall("chat").args, { action: "counts", args: {} })
        verify(counters.loading)
        // A second ask while one is out is not sent.
        counters.counts()
        compare(Quick.calls("chat").length, 1)

        core.reply(Quick.lastCall("chat").id, { owner: "me", unread: 3 })
        compare(counters.unread, 3)
        verify(!counters.loading)
        compare(button.badge, "3")

        core.push("social-notice", { owner: "me", revision: 4, incoming: 2 })
        compare(counters.requestCount, 2)
        compare(button.badge, "5")
        compare(button.width, 54)

        // An older notice is ignored; one of the same revision is taken.
        core.push("social-notice", { owner: "me", revision: 3, incoming: 9 })
        compare(counters.requestCount, 2)
        core.push("social-notice", { owner: "me", revision: 4, incoming: 1 })
        compare(counters.requestCount, 1)
        compare(counters.revision, 4)

        // Chat of another account does not ask again; own chat does.
        core.push("social-chat", { owner: "someone-else" })
        core.push("social-chat", null)
        compare(Quick.calls("chat").length, 1)
        core.push("social-chat", { owner: "me" })
        compare(Quick.calls("chat").length, 2)

        // A failure leaves the counters as they were, without a banner.
        core.reply(Quick.lastCall("chat").id, null, "offline")
        compare(counters.unread, 3)
        verify(!counters.loading)
        compare(store.error, "")

        // Another account starts from zero, and the old account's answer is late.
        core.push("social-chat", { owner: "me" })
        const late = Quick.lastCall("chat").id
        store.vyn.publish({ account: { id: "you", name: "You" }, providers: {} })
        compare(counters.unread, 0)
        compare(counters.requestCount, 0)
        compare(counters.revision, 0)
        compare(button.badge, "")
        compare(button.width, 38)
        const fresh = Quick.lastCall("chat").id
        verify(fresh !== late)
        core.reply(late, { owner: "me", unread: 7 })
        compare(counters.unread, 0)
        verify(counters.loading)
        // An answer that names another owner clears the wait but sets nothing.
        core.reply(fresh, { owner: "me", unread: 7 })
        compare(counters.unread, 0)
        verify(!counters.loading)
    }

    function test_banner() {
        start()
        const banner = part("ErrorBanner")
        verify(!banner.visible)
        store.error = "<b>Disk</b> full"
        verify(banner.visible)
        compare(banner.y, 52)
        compare(banner.width, 700)
        compare(banner.height, 70)
        const text = Quick.findItem(banner, i => i.text === "<b>Disk</b> full")
        compare(text.textFormat, Text.PlainText)
        store.width = 1000
        tryCompare(banner, "x", 150, Quick.ms(5000))
        compare(banner.width, 700)

        mouseClick(banner, banner.width - 5, banner.height - 5)
        compare(store.error, "")
        verify(!banner.visible)

        // A new error shows again and sounds.
        journal.clear()
        store.error = "Again"
        verify(banner.visible)
        compare(journal.entries.filter(e => e === "audio.play:error").length, 1)
    }

    Component {
        id: coverComponent
        Rectangle { width: 12; height: 12; color: "red" }
    }

    // The library's feature badges are drawn above the content, where their
    // frames leave the content's layer as it is; one that something in the
    // content lies over draws itself again, under what covers it.
    function test_featureBadges() {
        start()
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        const content = Quick.byName(scene(), "launcher-scene-content")
        const overlay = Quick.byName(scene(), "launcher-badges")
        const badges = Quick.findAll(content, i => String(i).startsWith("FeatureIcon(") && i.visible)
        // The heading's four and the toolbar's folder.
        verify(badges.length >= 5)
        tryCompare(overlay, "count", badges.length, Quick.ms(5000))

        const at = badges[0].mapToItem(content, 0, 0)
        const cover = createTemporaryObject(coverComponent, content, { x: at.x + 10, y: at.y + 10 })
        tryCompare(overlay, "count", badges.length - 1, Quick.ms(5000))
        cover.visible = false
        tryCompare(overlay, "count", badges.length, Quick.ms(5000))
    }

    // With a still backdrop the badges glow as with the animated one, while
    // motion is on and the window active; the content then stays in its layer,
    // so their frames redraw only the badges. Motion off stops them, and the
    // layer goes with them.
    function test_badgesGlowOverStillBackdrop_data() {
        return [
            { tag: "static", background: "static" },
            { tag: "off", background: "off" },
        ]
    }

    function test_badgesGlowOverStillBackdrop(data) {
        start({ background: data.background })
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        const content = Quick.byName(scene(), "launcher-scene-content")
        const overlay = Quick.byName(scene(), "launcher-badges")
        const field = Quick.byName(scene(), "launcher-backdrop")
        const badges = Quick.findAll(content, i => String(i).startsWith("FeatureIcon(") && i.visible)
        verify(badges.length >= 5)
        verify(!field.active)
        tryVerify(() => badges.every(badge => badge.active), Quick.ms(5000))
        tryCompare(overlay, "animating", true, Quick.ms(5000))
        tryCompare(content.layer, "enabled", true, Quick.ms(5000))

        UiMotion.enabled = false
        verify(badges.every(badge => !badge.active))
        tryCompare(overlay, "animating", false, Quick.ms(5000))
        compare(content.layer.enabled, false)
        UiMotion.enabled = true
        tryCompare(content.layer, "enabled", true, Quick.ms(5000))
    }

    function test_titleBarDrag() {
        start()
        const bar = part("TitleBar")
        compare(bar.height, 40)
        compare(bar.width, store.width)
        const moves = () => journal.entries.filter(e => e.startsWith("host.startMove:"))
        const distance = Qt.styleHints.startDragDistance

        mousePress(bar, 500, 20)
        mouseMove(bar, 500 + distance - 1, 20, -1, Qt.LeftButton)
        compare(moves().length, 0)
        mouseMove(bar, 500 + distance, 21, -1, Qt.LeftButton)
        compare(moves(), ["host.startMove:" + (500 + distance) + ",21"])
        mouseMove(bar, 560, 30, -1, Qt.LeftButton)
        compare(moves().length, 1)
        mouseRelease(bar, 560, 30)

        // A new press drags again.
        mousePress(bar, 400, 10)
        mouseMove(bar, 400, 10 + distance, -1, Qt.LeftButton)
        compare(moves().length, 2)
        mouseRelease(bar, 400, 10 + distance)
    }

    function test_captionButtons() {
        start()
        const bar = part("TitleBar")
        const buttons = Quick.findAll(bar, i => i.kind !== undefined && i.width === 48 && i.height === 40)
        compare(buttons.map(b => b.kind), ["minimize", "maximize", "close"])
        compare(buttons.map(b => b.Accessible.name), ["interface.collapse", "interface.expand", "common.close"])
        verify(buttons.every(b => b.visible))
        compare(buttons[2].mapToItem(bar, buttons[2].width, 0).x, bar.width)
        verify(store.flags & Qt.FramelessWindowHint)

        journal.clear()
        host.closeAnswer = false
        mouseClick(buttons[2])
        verify(journal.entries.indexOf("host.requestClose") >= 0)
        verify(store.visible)
    }

    function test_systemFrame() {
        host.systemFrame = true
        start()
        const bar = part("TitleBar")
        verify(!(store.flags & Qt.FramelessWindowHint))
        const buttons = Quick.findAll(bar, i => i.kind !== undefined && i.width === 48 && i.height === 40)
        compare(buttons.length, 3)
        verify(buttons.every(b => !b.visible))

        mousePress(bar, 500, 20)
        mouseMove(bar, 560, 20, -1, Qt.LeftButton)
        mouseRelease(bar, 560, 20)
        compare(journal.entries.filter(e => e.startsWith("host.startMove:")).length, 0)
    }

    function test_maximiseByDoubleClick() {
        start()
        const bar = part("TitleBar")
        const edges = part("WindowEdges")
        verify(edges.visible)
        mouseDoubleClickSequence(bar, 500, 20)
        tryCompare(store, "visibility", Window.Maximized, Quick.ms(5000))
        verify(!edges.visible)
        verify(!edges.enabled)
        mouseDoubleClickSequence(bar, 500, 20)
        tryVerify(() => store.visibility !== Window.Maximized, Quick.ms(5000))
        verify(edges.visible)
    }

    function test_modalBlur() {
        start()
        const loader = Quick.byName(store.contentItem, "modal-backdrop-loader")
        verify(loader)
        compare(loader.z, 1)
        verify(!loader.active)

        // A popup that is not modal leaves the scene sharp.
        const popup = Qt.createQmlObject('import QtQuick.Controls; Popup { width: 80; height: 80 }', store.contentItem)
        popup.open()
        tryVerify(() => popup.opened, Quick.ms(5000))
        verify(store.overlayOpen())
        verify(!store.modalBackdropVisible)
        verify(!loader.active)
        popup.close()
        tryVerify(() => !popup.visible, Quick.ms(5000))
        verify(!store.overlayOpen())

        const dialog = Qt.createQmlObject('import VynLauncher; VynDialog { title: "Dialog" }', store.contentItem)
        dialog.open()
        tryVerify(() => store.modalBackdropVisible, Quick.ms(5000))
        verify(loader.active)
        compare(loader.width, store.width)
        compare(loader.height, store.height)
        const effect = Quick.byName(loader, "modal-backdrop-effect")
        verify(effect)
        compare(effect.source, scene())
        verify(effect.blurEnabled)
        compare(effect.blur, 1)
        compare(effect.blurMax, 6)
        verify(!effect.autoPaddingEnabled)
        // The blur reads the scene's own half-size layer, which lasts as long as it.
        verify(scene().layer.enabled)
        compare(scene().layer.textureSize, Qt.size(Math.ceil(store.width * Screen.devicePixelRatio / 2),
                                                   Math.ceil(store.height * Screen.devicePixelRatio / 2)))

        dialog.close()
        tryVerify(() => !store.modalBackdropVisible, Quick.ms(5000))
        verify(!loader.active)
        verify(!scene().layer.enabled)
        dialog.destroy()
        popup.destroy()
    }

    function test_backdrop_data() {
        return [
            { tag: "defaults", settings: {}, visible: true, pattern: "waves", animated: true, opacity: 0.6 * 0.75 },
            { tag: "stars, static", settings: { background: "static", backgroundStyle: "stars", backgroundIntensity: 40 },
              visible: true, pattern: "stars", animated: false, opacity: 0.4 * 0.75 },
            { tag: "off", settings: { background: "off" }, visible: false, pattern: "waves", animated: false,
              opacity: 0.6 * 0.75 },
            { tag: "motion off", settings: { motion: false, backgroundStyle: "grid" }, visible: true, pattern: "grid",
              animated: false, opacity: 0.6 * 0.75 },
            { tag: "light", settings: { theme: "light" }, visible: true, pattern: "waves", animated: true,
              opacity: 0.6 * 0.75, light: true },
        ]
    }

    function test_backdrop(data) {
        start(data.settings)
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        const base = Quick.byName(scene(), "launcher-scene-base")
        verify(Qt.colorEqual(base.color, UiTheme.base))
        compare(base.width, store.width)
        const field = Quick.byName(scene(), "launcher-backdrop")
        compare(field.y, 40)
        compare(field.height, store.height - 40)
        compare(field.visible, data.visible)
        compare(field.pattern, data.pattern)
        compare(field.active, data.animated)
        // Ticks of the field or of the library's badges lay the content, drawn
        // once, under them; with motion off nothing moves and the content is
        // drawn as it is.
        tryCompare(Quick.byName(scene(), "launcher-scene-content").layer, "enabled", data.settings.motion !== false,
                   Quick.ms(5000))
        compare(field.light, data.light === true)
        tryCompare(field, "opacity", data.opacity, Quick.ms(5000))

        // Pages that want a calmer surface halve the field.
        store.view = "settings"
        tryCompare(field, "opacity", data.opacity / 0.75 * 0.5, Quick.ms(5000))
        store.view = "library"
        store.detail = true
        tryCompare(field, "opacity", data.opacity / 0.75 * 0.5, Quick.ms(5000))
    }

    // Whether the field's cell under window pixel (x, y) holds a star, or
    // touches one: stars twinkle, every other cell of "stars" stays black.
    function nearStar(x, y) {
        const top = 40
        for (let dx = -1; dx <= 1; ++dx) {
            for (let dy = -1; dy <= 1; ++dy) {
                const i = Math.floor((x + dx) * 192 / store.width)
                const j = Math.floor((y + dy - top) * 120 / (store.height - top))
                if (j < 0 || i < 0)
                    continue
                if (((Math.imul(j, 668265263) + Math.imul(i, 374761393)) >>> 0) / 4294967296 > 0.996)
                    return true
            }
        }
        return false
    }

    function badgeAreas() {
        return Quick.findAll(scene(), i => String(i).startsWith("FeatureIcon(") && i.visible).map(badge => {
            const at = badge.mapToItem(store.contentItem, 0, 0)
            return Qt.rect(at.x - 2, at.y - 2, badge.width + 4, badge.height + 4)
        })
    }

    // A tick of the animated field is one pass that lays the content's layer
    // over the field and the base; it shows what the layer laid over the
    // field drawn on its own shows, everywhere but on the twinkling stars and
    // the badges' glow.
    function test_backdropTickComposite_data() {
        return [
            { tag: "dark", settings: {} },
            { tag: "light", settings: { theme: "light" } },
            { tag: "calm", settings: {}, view: "settings" },
        ]
    }

    function test_backdropTickComposite(data) {
        start(Object.assign({ backgroundStyle: "stars", backgroundIntensity: 80 }, data.settings))
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        if (data.view)
            store.view = data.view
        const content = Quick.byName(scene(), "launcher-scene-content")
        const field = Quick.byName(scene(), "launcher-backdrop")
        tryVerify(() => content.layer.enabled, Quick.ms(5000))
        tryCompare(field, "opacity", (data.view ? 0.5 : 0.75) * 0.8, Quick.ms(5000))
        const composite = Quick.findItem(content.parent, i => i.objectName === "launcher-scene-composite")
        verify(composite)
        verify(content.composited)
        // The field is drawn by the layer's pass alone: on show, clipped away.
        verify(field.visible)
        verify(field.parent.clip)
        compare(field.parent.width * field.parent.height, 0)
        const ticked = grabImage(store.contentItem)

        // The plain way, as when the pass cannot be built: the layer over the
        // field drawn on its own over the base.
        content.compositeFailed = true
        tryCompare(field.parent, "width", store.width, Quick.ms(5000))
        verify(content.layer.enabled)
        verify(Quick.byName(scene(), "launcher-scene-base").visible)
        const plain = grabImage(store.contentItem)
        const skip = badgeAreas()
        let compared = 0
        const differing = []
        for (let y = 1; y < store.height - 1; y += 5) {
            for (let x = 1; x < store.width - 1; x += 5) {
                if (nearStar(x, y) || skip.some(r => x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height))
                    continue
                const a = ticked.pixel(x, y), b = plain.pixel(x, y)
                ++compared
                // One level of rounding apart at most: the pass blends once.
                if (Math.abs(a.r - b.r) * 255 > 1.01 || Math.abs(a.g - b.g) * 255 > 1.01
                        || Math.abs(a.b - b.b) * 255 > 1.01) {
                    if (differing.length < 5)
                        differing.push(x + "," + y + ": " + a + " against " + b)
                    else
                        break
                }
            }
        }
        verify(compared > 30000)
        compare(differing, [])

        // And the stars themselves: where the plain way shows one, so does the pass.
        const away = (c, base) => Math.max(Math.abs(c.r - base.r), Math.abs(c.g - base.g), Math.abs(c.b - base.b)) * 255
        let stars = 0
        for (let j = 0; j < 120; ++j) {
            for (let i = 0; i < 192; ++i) {
                if (((Math.imul(j, 668265263) + Math.imul(i, 374761393)) >>> 0) / 4294967296 <= 0.996)
                    continue
                const x = Math.floor((i + 0.5) * store.width / 192)
                const y = Math.floor(40 + (j + 0.5) * (store.height - 40) / 120)
                if (away(plain.pixel(x, y), UiTheme.base) < 8)
                    continue
                ++stars
                verify(away(ticked.pixel(x, y), UiTheme.base) >= 8, "star at " + x + "," + y)
            }
        }
        verify(stars > 5)
    }

    function test_railLayout() {
        start({ workspaceLayouts: { minecraft: { sidebar: false } } })
        const rail = part("NavigationRail")
        compare(rail.x, 8)
        compare(rail.y, 48)
        compare(rail.width, 76)
        compare(rail.height, store.height - 56)
        const settings = Quick.byName(rail, "navigation-settings")
        compare(settings.width, 56)
        compare(settings.height, 50)
        compare(rail.height - settings.y - settings.height, 18)
        const head = Quick.byName(rail, "vyn-sidebar-profile")
        compare(head.mapToItem(rail, 0, 0).y, 20)
        compare(head.mapToItem(rail, 0, 0).x, 14)
        const tabs = Quick.byName(rail, "launcher-navigation")
        compare(tabs.mapToItem(rail, 0, 0).y, 88)
        compare(tabs.width, 56)
        // The lower launch dock shows in the library; elsewhere the work area
        // ends at the window's bottom margin.
        verify(store.launchDock.visible)
        compare(store.lowerDockTop, store.height - 56 - 12 - 16)
        compare(store.workAreaBottom, store.lowerDockTop)
        store.view = "settings"
        verify(!store.launchDock.visible)
        compare(store.lowerDockTop, store.height - 12)
        compare(store.workAreaBottom, store.height - 12)
    }

    function test_windowProperties() {
        start()
        compare(store.title, "VYN Launcher")
        compare(store.width, 1280)
        compare(store.height, 840)
        compare(store.minimumWidth, 960)
        compare(store.minimumHeight, 700)
        verify(Qt.colorEqual(store.color, UiTheme.base))
        verify(Qt.colorEqual(store.palette.window, UiTheme.surface))
        verify(Qt.colorEqual(store.palette.text, UiTheme.text))
        verify(Qt.colorEqual(store.palette.button, "#15181c"))
        verify(Qt.colorEqual(store.palette.highlight, UiTheme.accent))
        verify(Qt.colorEqual(store.palette.highlightedText, "#ffffff"))
        verify(!(store.flags & Qt.WindowTransparentForInput))
        store.openVynGameSettings()
        compare(store.settingsSection, "game")
        compare(store.view, "settings")
    }

    // Each row: what to change from a window on the library with nothing open,
    // and which shortcuts are then enabled.
    function test_shortcuts_data() {
        return [
            { tag: "library", change: {}, enabled: ["selectInstances", "commandPalette", "search"] },
            { tag: "selection mode", change: { librarySelecting: true },
              enabled: ["selectInstances", "endSelection", "commandPalette", "search"] },
            { tag: "catalogue", change: { view: "catalog", librarySelecting: true },
              enabled: ["commandPalette", "search"] },
            { tag: "product mode", change: { launcherMode: "vyn" }, enabled: ["commandPalette"] },
            { tag: "instance page", change: { detail: true, librarySelecting: true },
              enabled: ["commandPalette", "search", "selectFiles"] },
            { tag: "instance page in the settings", change: { detail: true, view: "settings" },
              enabled: ["commandPalette", "search"] },
            { tag: "instance page under the editor", change: { detail: true }, editor: true,
              enabled: ["commandPalette", "search"] },
            { tag: "instance page, closed editor", change: { detail: true }, editor: false,
              enabled: ["commandPalette", "search", "selectFiles"] },
            { tag: "instance page, searching", change: { detail: true }, fileSearch: { activeFocus: true },
              enabled: ["commandPalette", "search"] },
            { tag: "popup open", change: { librarySelecting: true, detail: false }, popup: true, enabled: [] },
            { tag: "instance page, popup open", change: { detail: true }, popup: true, enabled: [] },
            { tag: "editing text", change: { librarySelecting: true }, field: true,
              enabled: ["endSelection", "commandPalette", "search"] },
        ]
    }

    function test_shortcuts(data) {
        start({}, { componentFor: Fixture.surfaces(["InstanceEditor"]) })
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        for (const key in data.change)
            store[key] = data.change[key]
        if (data.fileSearch)
            store.navigation.fileSearch = data.fileSearch
        if (data.editor !== undefined)
            store.ensureInstanceEditor().visible = data.editor
        let extra = null
        if (data.popup) {
            extra = Qt.createQmlObject('import QtQuick.Controls; Menu { width: 80; height: 80 }', store.contentItem)
            extra.open()
            tryVerify(() => extra.opened, Quick.ms(5000))
        }
        if (data.field) {
            extra = Qt.createQmlObject('import QtQuick; TextInput { width: 80; height: 20 }', scene())
            extra.forceActiveFocus()
            tryVerify(() => extra.activeFocus, Quick.ms(5000))
            verify(store.navigation.editingText())
        }
        const keys = shortcuts()
        const all = ["selectInstances", "endSelection", "commandPalette", "search", "selectFiles", "screenshot"]
        compare(all.filter(name => keys[name].enabled), data.enabled)
        if (extra)
            extra.destroy()
    }

    function test_shortcutActions() {
        start({}, { componentFor: Fixture.surfaces(["SettingsPage"]) })
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        const keys = shortcuts()
        compare(keys.selectInstances.sequence, "Ctrl+A")
        compare(keys.selectFiles.sequence, "Ctrl+A")
        compare(keys.endSelection.sequence, "Escape")
        compare(keys.commandPalette.sequence, "Ctrl+K")
        compare(keys.search.sequence, "Ctrl+F")
        compare(keys.screenshot.sequence, "Ctrl+Shift+F12")

        // Escape ends selection mode.
        store.librarySelecting = true
        store.librarySelection = ["a", "b"]
        fakes.keyClick(store, Qt.Key_Escape)
        verify(!store.librarySelecting)
        compare(store.librarySelection, [])

        // Ctrl+F gives focus to the search of the view, selecting its text.
        const field = Qt.createQmlObject('import QtQuick; TextInput { width: 80; height: 20; text: "old query" }', scene())
        store.library.search = field
        fakes.keyClick(store, Qt.Key_F, Qt.ControlModifier)
        verify(field.activeFocus)
        compare(field.selectedText, "old query")
        field.focus = false
        store.view = "settings"
        fakes.keyClick(store, Qt.Key_F, Qt.ControlModifier)
        compare(store.settingsPage.calls, [["focusSearch"]])
        // Off the settings view the page is gone, and Ctrl+F leaves the old field alone.
        store.view = "catalog"
        tryCompare(store, "settingsPage", null, Quick.ms(5000))
        fakes.keyClick(store, Qt.Key_F, Qt.ControlModifier)
        verify(!field.activeFocus)
        field.destroy()

        // On an instance page Ctrl+A takes every visible file's key.
        store.view = "library"
        store.detail = true
        store.selection = ["stale"]
        fakes.keyClick(store, Qt.Key_A, Qt.ControlModifier)
        compare(store.selection, [])
        store.files = [{ kind: "mod", filename: "a.jar" }, { kind: "world", world: "W", filename: "b.zip" },
                       { kind: "mod", world: "", filename: "c.jar" }]
        fakes.keyClick(store, Qt.Key_A, Qt.ControlModifier)
        compare(store.selection, ["mod//a.jar", "mod//c.jar"])

        // The screenshot key follows the capture folder.
        verify(!keys.screenshot.enabled)
        fakes.setStartFlag("captureDirectory", "/tmp/captures")
        verify(keys.screenshot.enabled)
    }
}
