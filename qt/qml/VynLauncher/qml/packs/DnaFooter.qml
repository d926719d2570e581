pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import VynLauncher

// The dialog's closing row: the link once made, with its copy button, or the
// action that makes a link or an instance.
RowLayout {
    id: footer

    required property Main store
    required property string mode
    required property string shared
    required property bool copied
    required property bool canAct

    signal copyRequested()
    signal linkRequested()
    signal importRequested()

    spacing: 14

    VynField {
        visible: footer.shared !== ""
        Layout.fillWidth: true
        readOnly: true
        text: footer.shared
        Accessible.name: footer.store.t("interface.dnaLinkReady")
        onActiveFocusChanged: if (activeFocus) selectAll()
    }
    VynButton {
        visible: footer.shared !== ""
        glyph: footer.copied ? "check" : "copy"
        text: footer.store.t(footer.copied ? "copy.dnaDialog.copied" : "copy.dnaDialog.copy")
        onClicked: footer.copyRequested()
    }
    Item {
        visible: footer.shared === ""
        Layout.fillWidth: true
    }
    VynButton {
        objectName: "dna-create-link"
        visible: footer.mode === "share" && footer.shared === ""
        primary: true
        glyph: "copy"
        text: footer.store.t("ui.createLink")
        enabled: footer.canAct
        onClicked: footer.linkRequested()
    }
    VynButton {
        visible: footer.mode === "import"
        primary: true
        glyph: "import"
        text: footer.store.t("instances.create")
        enabled: footer.canAct
        onClicked: footer.importRequested()
    }
}
