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

        Component {
            id: storeComponent
            QtObject {
                property StoreHost hostEnv: StoreHost {}
                function t(key) { void i18n.revision; return i18n.text(key) }
                property var settings: ({})
                property var vyn: null
            property bool vynAvailable: false
            property string launcherVersion: "0.1.0"
            property var updater: null
                property int accountOpenings: 0
                function openVynAccount(destination) {
                    if (destination === undefined)
                        accountOpenings += 1
                }
            }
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

        function make(settings, vyn) {
            const store = createTemporaryObject(storeComponent, test, { settings: settings, vyn: vyn })
            const block = createTemporaryObject(blockComponent, root, { store: store })
            patches.target = block
            patches.clear()
            return block
        }

        function init() {
            i18n.useCatalogue("en")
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
            const block = make(data.settings, null)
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
            // A store without a session reads as signed out.
            const block = make({}, undefined)
            const button = Quick.byName(block, "settings-talvora-sign-in")
            verify(button.visible)
            mouseClick(button)
            compare(block.store.accountOpenings, 1)
            block.store.vyn = { accountId: "" }
            verify(button.visible)
            block.store.vyn = { accountId: "acc-7" }
            verify(!button.visible)
            verify(Quick.byName(block, "settings-talvora-bridge").enabled)
            block.store.vyn = { accountId: "" }
            verify(button.visible)
        }

        function test_headingStaysInEveryLanguage() {
            const block = make({}, null)
            verify(Quick.findItem(block, i => i.text === "Talvora"))
            i18n.useCatalogue("uk")
            verify(Quick.findItem(block, i => i.text === "Talvora"))
            compare(Quick.byName(block, "settings-talvora-bridge").label, i18n.text("settings.talvoraBridge"))
        }

        // The advanced section holds the block only while the product mode is
        // available, and passes its patches on.
        function test_advancedSectionHoldsTheBlock() {
            const store = createTemporaryObject(storeComponent, test, { settings: {}, vynAvailable: true })
            const advanced = createTemporaryObject(advancedComponent, root, { store: store })
            patches.target = advanced
            patches.clear()
            tryVerify(() => Quick.byName(advanced, "settings-talvora-bridge") !== null, Quick.ms(5000))
            tryVerify(() => advanced.settled, Quick.ms(5000))
            mouseClick(Quick.byName(advanced, "settings-talvora-bridge"))
            compare(patches.signalArguments[0][0], { talvoraBridge: true })
            store.vynAvailable = false
            compare(Quick.byName(advanced, "settings-talvora-bridge"), null)
            verify(advanced.settled)
        }
    }
}
