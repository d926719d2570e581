import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick

// The editor's Java, window and general sections over the real store: what
// each control writes into the draft, and what it leaves alone.
TestCase {
    id: testCase
    name: "EditorSections"
    when: windowShown

    property var store: null
    property var editor: null
    property int draftChanges: 0

    function init() {
        fakes.reset()
        verify(i18n.useCatalogue("en"))
        store = Quick.createWindow()
        Fixture.answerContext({ settings: { onboardingComplete: true, intro: false } })
        store.requestActivate()
        tryVerify(() => store.active, Quick.ms(5000))
        const component = Qt.createComponent("qrc:/qt/qml/VynLauncher/qml/InstanceEditor.qml")
        verify(component.status === Component.Ready, component.errorString())
        editor = component.createObject(store.contentItem, { store: store })
        editor.draftChanged.connect(() => draftChanges += 1)
    }

    function cleanup() {
        fakes.setStartFlag("captureAutomatic", "")
        if (editor)
            editor.destroy()
        if (store)
            store.destroy()
        editor = null
        store = null
    }

    function item(name) { return findChild(editor, name) || Quick.byName(editor.contentItem, name) }

    function open(record, section) {
        editor.edit(Object.assign({ id: "i1", name: "Pack", gameVersion: "1.21.1", loader: "fabric" }, record))
        tryCompare(editor, "opened", true, Quick.ms(5000))
        if (section && section !== "general") {
            editor.changeSection(section)
            tryCompare(editor, "displayedSection", section, Quick.ms(5000))
        }
        draftChanges = 0
    }

    function test_memory_data() {
        return [
            { tag: "unset shows 4, selects none", record: {}, shown: "4 GB", selected: [] },
            { tag: "5 shows 5, selects none", record: { memory: 5 }, shown: "5 GB", selected: [] },
            { tag: "a preset value selects it", record: { memory: 12 }, shown: "12 GB", selected: [12] }
        ]
    }

    function test_memory(data) {
        open(data.record, "java")
        compare(item("instance-memory-value").text, data.shown)
        compare(item("instance-memory-slider").value, data.record.memory || 4)
        const selected = [2, 3, 4, 6, 8, 12, 16].filter(n => item("instance-memory-" + n).selected)
        compare(selected, data.selected)

        mouseClick(item("instance-memory-4"))
        compare(editor.draft.memory, 4)
        verify(item("instance-memory-4").selected)

        // The slider stores whole gigabytes.
        const slider = item("instance-memory-slider")
        slider.value = 6.6
        slider.moved()
        compare(editor.draft.memory, 7)
        compare(item("instance-memory-value").text, "7 GB")
    }

    function test_windowSize_data() {
        return [
            { tag: "width 639", field: "width", text: "639", stored: 1600 },
            { tag: "width 640", field: "width", text: "640", stored: 640 },
            { tag: "width 7680", field: "width", text: "7680", stored: 7680 },
            { tag: "width 7681", field: "width", text: "7681", stored: 1600 },
            { tag: "width empty", field: "width", text: "", stored: 1600 },
            { tag: "height 479", field: "height", text: "479", stored: 900 },
            { tag: "height 480", field: "height", text: "480", stored: 480 },
            { tag: "height 4320", field: "height", text: "4320", stored: 4320 },
            { tag: "height 4321", field: "height", text: "4321", stored: 900 }
        ]
    }

    function test_windowSize(data) {
        open({ width: 1600, height: 900 }, "window")
        const field = item("instance-window-" + data.field)
        compare(field.text, data.field === "width" ? "1600" : "900")
        field.forceActiveFocus()
        field.text = data.text
        // Nothing is taken while the player types.
        compare(editor.draft[data.field], data.field === "width" ? 1600 : 900)
        field.editingFinished()
        compare(editor.draft[data.field], data.stored)
        compare(draftChanges, data.stored === (data.field === "width" ? 1600 : 900) ? 0 : 1)
        // Leaving the field shows what is stored.
        item("instance-java-path").forceActiveFocus()
        item("instance-memory-slider").forceActiveFocus()
        compare(field.text, String(data.stored))
    }

    function test_unsetSizeShowsTheDefaults() {
        open({}, "window")
        compare(item("instance-window-width").text, "1280")
        compare(item("instance-window-height").text, "720")
        compare(editor.draft.width, undefined)
    }

    function test_arguments_data() {
        return [
            { tag: "argument, blank line, argument with blanks", text: "-Xss4M\n\n   -Dvyn.title=My pack   ",
              list: ["-Xss4M", "-Dvyn.title=My pack"] },
            { tag: "blank lines only", text: "\n  \n\t\n", list: [] },
            // The area keeps line feeds only.
            { tag: "windows line ends", text: "-Xmx2G\r\n-XX:+UseG1GC\r\n", list: ["-Xmx2G", "-XX:+UseG1GC"],
              shown: "-Xmx2G\n-XX:+UseG1GC\n" },
            { tag: "just-typed line break", text: "-Xmx2G\n", list: ["-Xmx2G"] },
            { tag: "duplicates kept", text: "-Da\n-Da", list: ["-Da", "-Da"] }
        ]
    }

    function test_arguments(data) {
        open({ jvmArgs: ["-Dold"] }, "java")
        const area = item("instance-jvm-arguments")
        compare(area.text, "-Dold")
        area.forceActiveFocus()
        verify(area.activeFocus)
        area.text = data.text
        compare(editor.draft.jvmArgs, data.list)
        // The player's text stays as typed while the area has the focus.
        const shown = data.shown === undefined ? data.text : data.shown
        compare(area.text, shown)
        area.insert(area.length, "x")
        compare(area.text, shown + "x")

        item("instance-java-path").forceActiveFocus()
        compare(area.text, editor.draft.jvmArgs.join("\n"))
    }

    function test_argumentsFollowTheDraftWithoutWritingBack() {
        open({ jvmArgs: ["-Da", "-Db"] }, "java")
        const area = item("instance-jvm-arguments")
        compare(area.text, "-Da\n-Db")
        compare(draftChanges, 0)
        editor.patch({ jvmArgs: ["-Dc"] })
        compare(area.text, "-Dc")
        compare(draftChanges, 1)
        // A record without arguments shows an empty area and leaves the field unset.
        open({}, "java")
        compare(area.text, "")
        compare(editor.draft.jvmArgs, undefined)
    }

    function test_javaPath() {
        open({ javaPath: "/opt/jdk/bin/java" }, "java")
        const browse = item("instance-java-browse")
        core.testPickAnswer = ""
        mouseClick(browse)
        compare(editor.draft.javaPath, "/opt/jdk/bin/java")
        compare(draftChanges, 0)
        verify(journal.entries.indexOf("core.pickJava:Choose Java") >= 0, journal.entries)

        core.testPickAnswer = "/usr/lib/jvm/java-21/bin/java"
        mouseClick(browse)
        compare(editor.draft.javaPath, "/usr/lib/jvm/java-21/bin/java")
        compare(item("instance-java-path").text, "/usr/lib/jvm/java-21/bin/java")

        // Typed and cleared again: an empty path, chosen automatically.
        const field = item("instance-java-path")
        field.text = "/x"
        field.textEdited()
        field.text = ""
        field.textEdited()
        compare(editor.draft.javaPath, "")
        compare(field.placeholderText, "Choose automatically")
    }

    function test_swatches_data() {
        return [
            { tag: "gold", color: "gold", bordered: ["gold"] },
            { tag: "graphite", color: "graphite", bordered: ["graphite"] },
            { tag: "amber is drawn like gold but not offered", color: "amber", bordered: [] },
            { tag: "unknown id", color: "sepia", bordered: [] },
            { tag: "unset", color: undefined, bordered: [] }
        ]
    }

    function test_swatches(data) {
        const ids = ["blue", "mint", "amethyst", "rose", "gold", "cyan", "teal", "emerald", "lime", "orange", "coral",
                     "red", "violet", "indigo", "silver", "graphite"]
        open({ color: data.color, icon: "/assets/instance-icons/dirt.png" })
        const bordered = ids.filter(id => item("instance-color-" + id).background.border.width > 0)
        compare(bordered, data.bordered)
        for (const id of bordered)
            compare(String(item("instance-color-" + id).background.border.color), "#f2f6ff")
        // The tooltip is the id itself.
        verify(Quick.findItem(item("instance-color-teal"), i => i.requested !== undefined && i.text === "teal"))

        mouseClick(item("instance-color-teal"))
        compare(editor.draft.color, "teal")
        compare(editor.draft.icon, "/assets/instance-icons/dirt.png")
        compare(draftChanges, 1)
        compare(ids.filter(id => item("instance-color-" + id).background.border.width > 0), ["teal"])
    }

    function test_fieldLimitsAndCardStyle() {
        open({ group: "Old", cardStyle: "tinted" })
        compare(item("instance-name").maximumLength, 64)
        compare(item("instance-group").maximumLength, 48)
        compare(["accent", "tinted", "minimal"].filter(id => item("instance-card-" + id).selected), ["tinted"])
        mouseClick(item("instance-card-minimal"))
        compare(editor.draft.cardStyle, "minimal")
        const group = item("instance-group")
        group.text = "Friends"
        group.textEdited()
        compare(editor.draft.group, "Friends")
    }

    function test_reset() {
        const scene = { source: "data:image/png;base64,AAAA", color: "#e24c76", rotation: 5, relief: false, block: true,
                        shadow: true, light: "left" }
        open({ icon: "data:image/png;base64,BBBB", iconUrl: "https://cdn.example/pack.png", iconScene: scene })
        const reset = item("instance-icon-reset")
        verify(reset.visible)
        mouseClick(reset)
        compare(draftChanges, 1)
        compare([editor.draft.icon, editor.draft.iconUrl, editor.draft.iconScene], ["", "", null])
        verify(!reset.visible)
        // The side panel falls back to the store's default icon.
        compare(store.icon(editor.draft), core.assets + "instance-icons/dirt.png")
    }

    function test_randomizeIcon() {
        open({ color: "mint", iconUrl: "https://cdn.example/pack.png" })
        mouseClick(item("instance-icon-random"))
        compare(draftChanges, 1)
        verify(editor.draft.icon.startsWith("data:image/png;base64,"))
        compare(editor.draft.iconScene.color, "#53d1a2")
        verify(editor.draft.iconScene.source.startsWith("data:image/png;base64,"))
        compare(editor.draft.iconUrl, "https://cdn.example/pack.png")
        compare(editor.error, "")

        // No PNG entry in the catalogue: the icon stays and the failure shows.
        const before = editor.draft.icon
        core.testSetIconCatalog([{ id: "vector", src: "/assets/minecraft.svg", category: "blocks", name: "Vector" }])
        editor.randomizeIcon()
        compare(editor.draft.icon, before)
        compare(editor.error, "The icon could not be made from this picture.")
        verify(item("instance-editor-error").visible)
    }

    function test_createGivesAnIconInItsColour() {
        editor.create()
        tryCompare(editor, "opened", true, Quick.ms(5000))
        verify(editor.draft.icon.startsWith("data:image/png;base64,"))
        compare(editor.draft.iconScene.color, String(store.instanceColor(editor.draft)))
        compare(editor.draft.iconUrl, "")
        verify(item("instance-editor-icon").enabled)
    }

    function test_pickerHandOver() {
        open({ icon: "/assets/instance-icons/dirt.png", color: "rose", iconUrl: "https://cdn.example/p.png" })
        const picker = findChild(editor, "instance-icon-picker")
        verify(picker)
        // The side panel's icon opens the picker on the draft's icon and colour.
        mouseClick(item("instance-editor-icon"))
        tryCompare(picker, "opened", true, Quick.ms(5000))
        compare(picker.selectedImage, "/assets/instance-icons/dirt.png")
        compare(String(picker.backgroundColor), "#ed93b4")
        compare(picker.selectionScene, null)
        compare(picker.composed, false)

        const png = core.composeInstanceIcon(core.assetPath("instance-icons/stone.png"), { plain: true }).image
        picker.selected(png, { color: "#e24c76" })
        compare(draftChanges, 1)
        compare([editor.draft.icon, editor.draft.iconUrl, editor.draft.iconScene.color], [png, "", "#e24c76"])
        picker.close()
        tryCompare(picker, "visible", false, Quick.ms(5000))

        // The general section's button opens it too, on the stored scene.
        mouseClick(item("instance-icon-choose"))
        tryCompare(picker, "opened", true, Quick.ms(5000))
        compare(picker.selectionScene, { color: "#e24c76" })
        compare(picker.composed, true)
    }

    // The picker tells the editor when it has drawn its settled state; a
    // capture run of the icon picker waits on that.
    SignalSpy { id: iconsSettled; signalName: "iconsSettled" }

    function test_pickerReportsSettled() {
        open({})
        iconsSettled.target = editor
        iconsSettled.clear()
        editor.showIcons()
        tryCompare(findChild(editor, "instance-icon-picker"), "opened", true, Quick.ms(5000))
        tryCompare(iconsSettled, "count", 1, Quick.ms(5000))
        compare(store.capturePending, false)
    }
}
