import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

// The linked-network switch: on only for a stored true, and a sign-in button
// while no web account is signed in.
Item {
    id: root
    width: 800
    height: 400

    TestCase {
        id: test
        name: "TalvoraSettings"
        when: windowShown

        // The product mode as the window reads it for the block: available.
        QtObject {
            id: availableMode
            readonly property bool allowed: true
        }

        Component {
            id: advancedComponent
            AdvancedSettings { width: 760 }
        }

        Component {
            id: blockComponent
            TalvoraSettings { width: 700 }
        }

        SignalSpy {
            id: patches
            signalName: "changed"
        }

        property var store: null
        property var made: null

        // A block over the window (not started: nothing is answered) with these settings.
        function make(settings) {
            store = Quick.createWindow()
            store.settings = settings
            made = blockComponent.createObject(root, { store: store })
            patches.target = made
            patches.clear()
            return made
        }

        function signIn(id) {
            store.vyn.snapshot = { account: id === "" ? null : { id: id, name: "Web" }, providers: {} }
        }

        function init() {
            fakes.reset()
            i18n.useCatalogue("en")
        }

        function cleanup() {
            // The block before the window it reads to the end.
            if (made)
                made.destroy()
            made = null
            if (store)
                store.destroy()
            store = null
        }

        function test_onlyTrueCounts_data() {
            return [
                { tag: "missing", settings: {}, on: false },
                { tag: "text", settings: { talvoraBridge: "true" }, on: false },
                { tag: "one", settings: { talvoraBridge: 1 }, on: false },
                { tag: "true", settings: { talvoraBridge: true }, on: true },
            ]
        }

        function test_onlyTrueCounts(data) {
            const block = make(data.settings)
            verify(block.settled)
            const toggle = Quick.byName(block, "settings-talvora-bridge")
            compare(toggle.value, data.on)
            mouseClick(toggle)
            compare(patches.count, 1)
            compare(patches.signalArguments[0][0], { talvoraBridge: !data.on })
            // The switch follows the store, not the click.
            compare(toggle.value, data.on)
        }

        function test_signInFollowsAccount() {
            // A window without a session account reads as signed out.
            const block = make({})
            const button = Quick.byName(block, "settings-talvora-sign-in")
            verify(button.visible)
            compare(store.vynAccountDialog, null)
            mouseClick(button)
            tryVerify(() => store.vynAccountDialog !== null && store.vynAccountDialog.visible, Quick.ms(5000))
            signIn("")
            verify(button.visible)
            signIn("acc-7")
            verify(!button.visible)
            verify(Quick.byName(block, "settings-talvora-bridge").enabled)
            signIn("")
            verify(button.visible)
        }

        function test_headingStaysInEveryLanguage() {
            const block = make({})
            verify(Quick.findItem(block, i => i.text === "Talvora"))
            i18n.useCatalogue("uk")
            verify(Quick.findItem(block, i => i.text === "Talvora"))
            compare(Quick.byName(block, "settings-talvora-bridge").label, i18n.text("settings.talvoraBridge"))
        }

        // The advanced section holds the block only while the product mode is
        // available, and passes its patches on.
        function test_advancedSectionHoldsTheBlock() {
            store = Quick.createWindow()
            store.settings = {}
            store.vynMode = availableMode
            verify(store.vynAvailable)
            const advanced = made = advancedComponent.createObject(root, { store: store })
            patches.target = advanced
            patches.clear()
            tryVerify(() => Quick.byName(advanced, "settings-talvora-bridge") !== null, Quick.ms(5000))
            tryVerify(() => advanced.settled, Quick.ms(5000))
            mouseClick(Quick.byName(advanced, "settings-talvora-bridge"))
            compare(patches.signalArguments[0][0], { talvoraBridge: true })
            store.vynMode = null
            compare(Quick.byName(advanced, "settings-talvora-bridge"), null)
            verify(advanced.settled)
        }
    }
}
