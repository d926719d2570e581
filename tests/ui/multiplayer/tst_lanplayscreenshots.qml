import QtQuick
import QtTest
import VynLauncher
import "LanFixture.js" as Lan
import "../../support/QuickFixture.js" as Quick

// The play-together dialog's host side and hosted session in both themes,
// written to build/screenshots/ for a look by eye.
TestCase {
    id: testCase
    name: "LanPlayScreenshots"
    when: windowShown
    width: 1100
    height: 860

    Rectangle {
        anchors.fill: parent
        color: UiTheme.light ? "#e6e9ee" : "#050505"
    }

    property var store: null

    Component {
        id: lanComponent
        LanPlay {}
    }

    function cleanup() {
        UiTheme.settings = ({})
        if (store)
            store.destroy()
        store = null
    }

    // The dialog asks for the session's status every few seconds; on a slow
    // machine a poll comes before the picture and is answered with the state
    // shown, else the dialog waits for it.
    property int answered: 0
    function settle(lan, state) {
        tryVerify(() => {
            const sent = Lan.sent()
            for (; answered < sent.length; ++answered) {
                const call = sent[answered]
                if (call.action === "status")
                    call.done(state)
            }
            return lan.settled
        }, Quick.ms(5000))
    }

    function test_shots_data() {
        return [{ tag: "dark", theme: "dark" }, { tag: "light", theme: "light" }]
    }

    function test_shots(data) {
        store = Lan.boot(testCase, "vyn-1")
        verify(i18n.useCatalogue("en"))
        UiTheme.settings = ({ theme: data.theme, motion: false })
        const lan = lanComponent.createObject(testCase, { store: store })
        lan.port = "51234"
        lan.found = [{ port: 51234, version: "1.21.1" }, { port: 40000 }]
        lan.show("")
        tryCompare(lan, "opened", true, Quick.ms(5000))
        Lan.last("status").done({ active: false })
        answered = Lan.sent().length
        settle(lan, { active: false })
        wait(300)
        Quick.shoot(grabImage(testCase), "lan-host-" + data.theme)

        lan.session = { active: true, role: "host", port: 51234, invite: "GAYQEAAAAAAAAAAAAAAAAAAAAAAAA",
                        address: "127.0.0.1:51234", maxPlayers: 8 }
        lan.testResult = { elapsedMs: 4 }
        lan.details = true
        settle(lan, lan.session)
        wait(300)
        Quick.shoot(grabImage(testCase), "lan-active-" + data.theme)
        lan.close()
        lan.destroy()
    }
}
