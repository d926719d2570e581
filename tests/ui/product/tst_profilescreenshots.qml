import QtQuick
import QtTest
import VynLauncher
import "../../support/QuickFixture.js" as Quick

// The profile tab, a match, the add-ons tab and the web account dialog in both
// themes with the statistics fixture, written to build/screenshots/ for a look
// by eye.
Item {
    id: testCase
    width: 1280
    height: 860

    Rectangle {
        anchors.fill: parent
        color: UiTheme.base
    }

    property var fixture: null

    QtObject {
        id: miniSession
        property var snapshot: ({ account: null, providers: { google: true, discord: true } })
        property bool loading: false
        property string busy: ""
        property string error: ""
        property real deadline: 0
        property var link: null
        function refresh() {}
        function action(name, args) {}
    }

    QtObject {
        id: miniStore
        property var settings: ({ name: "Steve", punchy: true, modMenu: true, optimizationPack: true })
        property var vyn: miniSession
        readonly property StoreHost hostEnv: StoreHost {}
        function t(key) { return i18n.text(key) }
        function request() { return 0 }
        function saveSettings() {}
        function openMinecraftAccount() {}
    }

    QtObject {
        id: modeState
        property var stats: testCase.fixture
        property bool statsPending: false
        property var context: ({ playTime: { millis: 5400000 * 7, sessions: 42 } })
        function refreshStats() {}
    }

    Component { id: profileComponent; VynProfile { x: 24; y: 24; width: 1232; height: 812; store: miniStore } }
    Component { id: addonsComponent; VynAddons { x: 24; y: 24; width: 1232; height: 812; store: miniStore } }
    Component { id: matchComponent; VynMatch { store: miniStore } }
    Component { id: accountComponent; VynAccountDialog { store: miniStore } }

    TestCase {
        name: "ProfileScreenshots"
        when: windowShown

        function initTestCase() {
            const request = new XMLHttpRequest()
            request.open("GET", Qt.resolvedUrl("../../fixtures/product/stats.json"), false)
            request.send()
            fixture = JSON.parse(request.responseText)
        }

        function cleanup() {
            UiTheme.settings = ({})
        }

        function save(name) {
            wait(300)
            Quick.shoot(grabImage(testCase), name)
        }

        function test_shots_data() {
            return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
        }

        function test_shots(data) {
            fakes.reset()
            verify(i18n.useCatalogue("en"))
            UiTheme.settings = ({ theme: data.theme, motion: false })

            const profile = profileComponent.createObject(testCase)
            profile.state = modeState
            const stand = Qt.createQmlObject("import QtQuick; Rectangle { anchors.fill: parent; anchors.margins: 40; radius: 12; "
                                             + "color: '#3a4a6a' }", profile.skinHost)
            save("product-profile-" + data.theme)
            const match = matchComponent.createObject(testCase)
            match.show(fixture.recent[0])
            tryCompare(match, "opened", true, Quick.ms(5000))
            save("product-match-" + data.theme)
            match.close()
            match.destroy()
            stand.destroy()
            profile.destroy()

            const addons = addonsComponent.createObject(testCase)
            addons.error = ""
            save("product-addons-" + data.theme)
            addons.destroy()

            const account = accountComponent.createObject(testCase)
            account.show("account")
            tryCompare(account, "opened", true, Quick.ms(5000))
            save("product-account-signin-" + data.theme)
            miniSession.snapshot = { account: { id: "w1", name: "Steve", avatar: "", providers: ["google"],
                                                minecraft: { name: "Steve" } },
                                     providers: { google: true, discord: true } }
            miniSession.link = { code: "AB12CD34" }
            tryCompare(account, "settled", true, Quick.ms(5000))
            save("product-account-" + data.theme)
            account.close()
            account.destroy()
            miniSession.snapshot = { account: null, providers: { google: true, discord: true } }
            miniSession.link = null
        }
    }
}
