import QtQuick
import QtTest
import VynLauncher

// The editor's pure helpers, without a window: the arguments text and the
// icon catalogue's listing.
TestCase {
    name: "EditorFields"

    function test_arguments_data() {
        return [
            { tag: "one a line, trimmed, blanks dropped", text: " -Xss4M \n\n\t-Dvyn.title=My pack  \n",
              list: ["-Xss4M", "-Dvyn.title=My pack"] },
            { tag: "carriage returns go with the trim", text: "-Da\r\n-Db\r", list: ["-Da", "-Db"] },
            { tag: "empty", text: "", list: [] },
            { tag: "no splitting at blanks", text: "-jar a b.jar", list: ["-jar a b.jar"] }
        ]
    }

    function test_arguments(data) {
        compare(EditorFields.argumentsOf(data.text), data.list)
        compare(EditorFields.argumentsOf(EditorFields.argumentsText(data.list)), data.list)
        compare(EditorFields.argumentsText(undefined), "")
    }

    function test_rowsInterleaveTheCategories() {
        const catalog = [
            { id: "m1", category: "mobs" }, { id: "b1", category: "blocks" }, { id: "x", category: "spawn" },
            { id: "b2", category: "blocks" }, { id: "i1", category: "items", nameKey: "custom.key" },
            { id: "c1", category: "combat" }, { id: "b3", category: "blocks" }, { id: "c2", category: "combat" },
            null, "not an entry"
        ]
        const index = EditorFields.iconIndex(catalog, e => e.nameKey ? "Shown " + e.id : "Name " + e.id)
        const ids = rows => rows.map(e => e.id)
        compare(ids(EditorFields.iconRows(index, "all", "")), ["b1", "c1", "m1", "i1", "b2", "c2", "b3"])
        compare(ids(EditorFields.iconRows(index, "combat", "")), ["c1", "c2"])
        compare(ids(EditorFields.iconRows(index, "spawn", "")), [])
        compare(ids(EditorFields.iconRows(index, "constructor", "")), [])
        compare(ids(EditorFields.iconRows(index, "all", "shown")), ["i1"])
        compare(ids(EditorFields.iconRows(index, "blocks", "NAME B")), ["b1", "b2", "b3"])
        compare(EditorFields.nameKey(catalog[4]), "custom.key")
        compare(EditorFields.nameKey(catalog[0]), "iconName.m1")
    }

    function test_iconKinds() {
        compare(["", "/assets/a.png", "data:image/png;base64,AA", "https://x/a.png", "http://x/a.png", "C:/a.png"]
                .map(EditorFields.iconKind), ["none", "asset", "data", "web", "other", "other"])
        compare(EditorFields.fileUrl("/a b/#c.png"), "file:///a%20b/%23c.png")
        compare(EditorFields.fileUrl(""), "")
    }
}
