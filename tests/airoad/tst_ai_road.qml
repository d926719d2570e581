import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// The AI provider section on the real store, bridge and stand-in core with a
// scripted provider: a key is checked, saved and removed, and the Qt log never
// holds it.
TestCase {
    name: "AiProviderRoad"
    when: windowShown

    readonly property string key: "sk-road-5ecret-key"
    property var store: null
    property var section: null

    function initTestCase() {
        home.keepLog()
    }

    function cleanupTestCase() {
        if (section)
            section.destroy()
        if (store)
            store.destroy()
    }

    function find(root, name) {
        if (!root)
            return null
        if (root.objectName === name)
            return root
        for (let i = 0; i < root.children.length; ++i) {
            const found = find(root.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function entry(id) {
        const list = section.config && section.config.providers ? Array.prototype.slice.call(section.config.providers) : []
        return list.find(row => row.id === id) || null
    }

    function test_checkSaveRemove() {
        store = Qt.createComponent("VynLauncher", "Main").createObject(null)
        verify(store)
        tryVerify(() => store.settingsReady && store.introFinished, Quick.ms(10000))
        tryVerify(() => store.vyn && store.vyn.accountId === "road-acc", Quick.ms(10000))
        let changes = 0
        store.aiKeysChanged.connect(() => changes += 1)

        const component = Qt.createComponent("VynLauncher", "AiProviderSettings")
        verify(component.status === Component.Ready, component.errorString())
        section = component.createObject(store.contentItem, { store: store, active: true, width: 900 })
        tryVerify(() => section.config !== null, Quick.ms(10000))
        compare(section.config.access.available, true)

        // Check: the key goes to the core, the field is cleared, the models come back.
        section.pick("openai")
        const field = find(section, "ai-provider-key")
        verify(field)
        field.text = key
        section.check()
        tryVerify(() => !section.busy, Quick.ms(10000))
        compare(section.error, "")
        compare(section.models.map(model => model.id), ["gpt-road", "gpt-road-mini"])
        compare(field.text, "")
        compare(entry("openai").configured, true)
        verify(changes >= 1)

        // A wrong key is refused by the provider; the error never shows it.
        field.text = "sk-wrong-road"
        section.check()
        tryVerify(() => !section.busy, Quick.ms(10000))
        verify(section.error !== "")
        verify(section.error.indexOf("sk-wrong-road") < 0)

        // The right key again, then the order saved with an empty field: the stored key stays.
        field.text = key
        section.check()
        tryVerify(() => !section.busy, Quick.ms(10000))
        compare(section.error, "")
        compare(field.text, "")
        section.mode = "own"
        section.save()
        tryVerify(() => !section.busy, Quick.ms(10000))
        compare(section.error, "")
        compare(section.config.selected, "openai")
        compare(section.config.mode, "own")
        compare(entry("openai").model, "gpt-road")
        compare(entry("openai").configured, true)

        section.remove()
        tryVerify(() => !section.busy, Quick.ms(10000))
        compare(entry("openai").configured, false)
        compare(section.config.mode, "launcher")

        // What the core keeps on disk names no key.
        const record = home.readText("core/ai/road-acc.json")
        verify(record.indexOf("openai") >= 0)
        verify(record.indexOf(key) < 0)
        verify(home.readText("core/ai/requests.jsonl").indexOf(key) < 0)

        // The log is live (this line reaches it) and holds no key.
        console.warn("ai road: log marker")
        const log = home.readText("qt.log")
        verify(log.indexOf("ai road: log marker") >= 0, "the Qt log file is not written")
        verify(log.indexOf(key) < 0, "the Qt log holds the key")
        verify(log.indexOf("sk-wrong-road") < 0, "the Qt log holds a typed key")
    }
}
