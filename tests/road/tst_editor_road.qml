import QtQuick
import QtTest
import VynLauncher
import "../support/QuickFixture.js" as Quick

// Creating and editing an instance through the editor, the real bridge and the
// stand-in core: what the player saves is what lands on disk and in the library.
TestCase {
    name: "EditorRoad"
    when: windowShown

    property var store: null
    property var editor: null

    function cleanupTestCase() {
        if (editor)
            editor.destroy()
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

    function test_createThenEdit() {
        store = Qt.createComponent("VynLauncher", "Main").createObject(null)
        verify(store)
        tryVerify(() => store.settingsReady && store.introFinished, Quick.ms(10000))
        const component = Qt.createComponent("VynLauncher", "InstanceEditor")
        verify(component.status === Component.Ready, component.errorString())
        editor = component.createObject(store.contentItem, { store: store })
        // The shell's part: a saved instance is reloaded and selected.
        editor.saved.connect(instance => store.reload(instance.id))

        // The roads share one home: other files may have made instances first
        // (counted on disk, as the library list may not have arrived yet).
        const before = home.list("instances").length
        editor.create()
        tryVerify(() => editor.versions.length > 0 && editor.sources.length >= 3, Quick.ms(10000))
        compare(editor.draft.gameVersion, "1.21.4")
        const save = find(editor.contentItem, "instance-editor-save")
        verify(!save.enabled)
        const name = find(editor.contentItem, "instance-name")
        name.text = "Road trip"
        name.textEdited()
        tryVerify(() => save.enabled, Quick.ms(5000))
        mouseClick(save)
        tryVerify(() => store.current !== null && store.current.name === "Road trip", Quick.ms(10000))
        tryCompare(editor, "visible", false, Quick.ms(5000))

        const id = store.current.id
        compare(store.instances.length, before + 1)
        const path = "instances/" + id + "/instance.json"
        verify(home.exists("instances/" + id + "/game/mods"))
        const written = home.readJson(path)
        compare([written.name, written.gameVersion, written.loader, written.memory], ["Road trip", "1.21.4", "fabric", 4])

        // A field only the core knows survives an edit.
        written.fromTheCore = { kept: true }
        verify(home.writeText(path, JSON.stringify(written)))
        let reloaded = false
        store.reload(id, () => reloaded = true)
        tryVerify(() => reloaded, Quick.ms(10000))
        compare(store.current.fromTheCore, { kept: true })
        editor.edit(store.current)
        tryVerify(() => editor.versionRequest === 0 && editor.versions.length > 0, Quick.ms(10000))
        editor.patch({ name: "Road trip 2" })
        editor.save()
        tryVerify(() => store.current.name === "Road trip 2", Quick.ms(10000))
        const edited = home.readJson(path)
        compare(edited.fromTheCore, { kept: true })
        compare(edited.gameVersion, "1.21.4")
        compare(store.instances.length, before + 1)
    }
}
