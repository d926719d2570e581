pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher

// The first-run dialog: language, import (where an importer exists) and
// connection. Every choice is saved at once; Finish stores the completion and
// closes only once the core's read-back holds it. There is no other way out.
VynDialog {
    id: dialog
    objectName: "first-run"

    property Main store
    property int step: 0
    property int displayedStep: 0
    // Raised by every opening and closing; the settings writes, which do not
    // go through the scope, compare it themselves.
    property alias generation: requests.round
    property string error: ""
    property real bodyOffset: 0
    property real bodyOpacity: 1
    readonly property bool settled: opened && !busy && !stepMotion.running
                                    && (!connection.visible || !connection.item || !(connection.item as ConnectionSettings).checking)
    // The importers are surfaces of their own; a card shows only while its
    // component is in the module, and without either the step is not offered.
    readonly property var accountMenuComponent: importer("AccountMenu")
    readonly property var instanceImportComponent: importer("InstanceImport")
    // The importers' own items, by name as their components are.
    readonly property var accountMenu: accountsLoader.item
    readonly property var instanceImport: importsLoader.item
    readonly property bool importOffered: accountMenuComponent !== null || instanceImportComponent !== null
    readonly property var offeredSteps: importOffered ? [0, 1, 2] : [0, 2]
    readonly property var headings: [
        { heading: "onboarding.welcome", subtitle: "onboarding.chooseLanguage" },
        { heading: "common.import", subtitle: "onboarding.importDescription" },
        { heading: "settings.connection", subtitle: "" }
    ]
    readonly property string selectedLanguage: store && store.settings && store.settings.language
                                                ? String(store.settings.language) : ""

    signal finished()

    title: dialog.store.t("onboarding.welcome")
    inlineHeading: true
    headerSeparator: false
    closeButtonVisible: false
    closePolicy: T.Popup.NoAutoClose
    z: 40
    initialFocusItem: next
    width: parent ? Math.min(900, parent.width - 100) : 900
    height: Math.min(parent ? parent.height - 100 : 740, content.height + 184)

    background: PanelSurface {
        color: UiTheme.surface
        border.color: UiTheme.line
        radius: UiTheme.radius(24)
        opacity: dialog.presentationOpacity
        transform: Translate { y: dialog.presentationY }
    }

    // Looked up as the window's lazy surfaces are, so a window without an importer skips its card.
    // The lookup is a function-valued property, not a method: the linter only
    // resolves calls of methods on a typed object, so it is read first.
    function importer(name: var): var {
        const lookup = store ? store.componentFor : null
        const component = typeof lookup === "function" ? lookup(name) : Qt.createComponent("VynLauncher", name)
        return component && component.status === Component.Ready ? component : null
    }

    function offered(value: var): bool {
        return offeredSteps.indexOf(value) >= 0
    }

    // The next offered step from `from` in the direction of `by`.
    function neighbour(from: var, by: var): var {
        let value = from + by
        while (value >= 0 && value <= 2 && !offered(value))
            value += by
        return value
    }

    function update(patch) {
        if (busy || !store)
            return
        busy = true
        error = ""
        const mine = generation
        store.saveSettings(patch, function () {
            if (dialog.generation === mine)
                dialog.busy = false
        }, function (message) {
            if (dialog.generation !== mine)
                return
            dialog.busy = false
            dialog.error = String(message)
        })
    }

    function move(value) {
        if (busy || stepMotion.running || value < 0 || value > 2 || !offered(value))
            return
        step = value
        stepMotion.restart()
    }

    function complete(): var {
        if (busy || !store)
            return
        busy = true
        error = ""
        const mine = generation
        const fail = function (message) {
            if (dialog.generation !== mine)
                return
            dialog.busy = false
            dialog.error = String(message)
        }
        store.saveSettings({ onboardingComplete: true }, function () {
            if (dialog.generation !== mine)
                return
            requests.request("context", {}, function (answer) {
                const settings = answer && typeof answer === "object" ? answer.settings : null
                if (!settings || typeof settings !== "object" || settings.onboardingComplete !== true) {
                    fail(dialog.store.t("errors.saveSettings"))
                    return
                }
                dialog.busy = false
                dialog.finished()
                dialog.close()
            }, fail)
        }, fail)
    }

    readonly property RequestScope requests: RequestScope {
        id: requests
        router: dialog.store && dialog.store.requests ? dialog.store.requests : null
    }

    onAboutToShow: {
        requests.next()
        stepMotion.stop()
        step = 0
        displayedStep = 0
        bodyOffset = 0
        bodyOpacity = 1
        error = ""
        busy = false
    }
    onClosed: {
        requests.next()
        stepMotion.stop()
    }
    onSettledChanged: {
        if (settled)
            renderSettled()
    }

    SequentialAnimation {
        id: stepMotion

        ParallelAnimation {
            NumberAnimation { target: dialog; property: "bodyOpacity"; to: 0; duration: UiMotion.duration(180) }
            NumberAnimation { target: dialog; property: "bodyOffset"; to: -12; duration: UiMotion.duration(180) }
        }
        ScriptAction {
            script: {
                dialog.displayedStep = dialog.step
                dialog.bodyOffset = 18
            }
        }
        ParallelAnimation {
            NumberAnimation { target: dialog; property: "bodyOpacity"; to: 1; duration: UiMotion.duration(180) }
            NumberAnimation { target: dialog; property: "bodyOffset"; to: 0; duration: UiMotion.duration(180) }
        }
    }

    Flickable {
        id: scroll
        objectName: "first-run-scroll"
        x: 0
        y: 0
        width: parent.width
        height: Math.max(0, parent.height - 112)
        contentWidth: width
        contentHeight: content.height + 72
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: content
            x: 42
            y: 36
            width: scroll.width - 84
            spacing: 0

            FirstRunHeader {
                Layout.fillWidth: true
                Layout.preferredHeight: 60
                Layout.bottomMargin: 36
                store: dialog.store
                steps: dialog.offeredSteps
                step: dialog.step
            }

            Item {
                id: body
                objectName: "first-run-body"
                Layout.fillWidth: true
                Layout.minimumHeight: 340
                implicitHeight: bodyColumn.implicitHeight
                opacity: dialog.bodyOpacity

                ColumnLayout {
                    id: bodyColumn
                    x: dialog.bodyOffset
                    width: parent.width
                    spacing: 0

                    VynText {
                        objectName: "first-run-heading"
                        Layout.fillWidth: true
                        Layout.bottomMargin: 18
                        text: dialog.store.t(dialog.headings[dialog.displayedStep].heading)
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 36
                        font.weight: UiTheme.pixelFont ? Font.Normal : 650
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 43
                    }

                    VynText {
                        Layout.fillWidth: true
                        Layout.bottomMargin: 28
                        visible: dialog.displayedStep < 2
                        text: dialog.headings[dialog.displayedStep].subtitle !== ""
                              ? dialog.store.t(dialog.headings[dialog.displayedStep].subtitle) : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: UiTheme.muted
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 26
                    }

                    FirstRunLanguages {
                        objectName: "first-run-languages"
                        Layout.fillWidth: true
                        visible: dialog.displayedStep === 0
                        store: dialog.store
                        selectedLanguage: dialog.selectedLanguage
                        busy: dialog.busy
                        onLanguageChosen: language => dialog.update({ language: language })
                    }

                    FirstRunImport {
                        objectName: "first-run-import"
                        Layout.fillWidth: true
                        visible: dialog.displayedStep === 1
                        store: dialog.store
                        busy: dialog.busy
                        accountsOffered: dialog.accountMenuComponent !== null
                        instancesOffered: dialog.instanceImportComponent !== null
                        onAccountsRequested: anchor => {
                            const menu = dialog.accountMenu
                            if (!menu)
                                return
                            menu.openAt(anchor)
                            menu.detect("")
                        }
                        onInstancesRequested: {
                            if (dialog.instanceImport)
                                dialog.instanceImport.open()
                        }
                    }

                    // Built when its step first shows, and kept.
                    Loader {
                        id: connection
                        Layout.fillWidth: true
                        visible: dialog.displayedStep === 2
                        active: false
                        onVisibleChanged: if (visible) active = true

                        sourceComponent: ConnectionSettings {
                            objectName: "first-run-connection"
                            store: dialog.store
                            active: dialog.opened && dialog.displayedStep === 2
                            saving: dialog.busy
                            overlayLayer: dialog.z + 1
                            onChanged: patch => dialog.update(patch)
                        }
                    }
                }
            }

            VynText {
                objectName: "first-run-error"
                Layout.fillWidth: true
                Layout.topMargin: 18
                visible: dialog.error !== ""
                text: dialog.error
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: UiTheme.danger
            }
        }
    }

    Rectangle {
        x: 42
        y: parent.height - 32 - next.height - 24
        width: parent.width - 84
        height: 1
        color: UiTheme.line
    }

    RowLayout {
        x: 42
        y: parent.height - 32 - height
        width: parent.width - 84
        spacing: 12

        VynButton {
            objectName: "first-run-back"
            visible: dialog.step > 0
            glyph: "back"
            text: dialog.store.t("common.back")
            enabled: !dialog.busy && !stepMotion.running
            onClicked: dialog.move(dialog.neighbour(dialog.step, -1))
        }

        Item { Layout.fillWidth: true }

        VynButton {
            id: next
            objectName: "first-run-next"
            primary: true
            Layout.preferredHeight: 44
            loading: dialog.busy
            enabled: !dialog.busy && !stepMotion.running
            text: dialog.step < 2 ? dialog.store.t("common.continue") : dialog.store.t("onboarding.finish")
            trailingGlyph: dialog.step < 2 ? "arrow" : "play"
            onClicked: {
                if (dialog.step < 2)
                    dialog.move(dialog.neighbour(dialog.step, 1))
                else
                    dialog.complete()
            }
        }
    }

    // The importers, made only while the module has them, above the dialog.
    Loader {
        id: accountsLoader
        active: dialog.accountMenuComponent !== null
        sourceComponent: dialog.accountMenuComponent
        onLoaded: {
            item.store = Qt.binding(() => dialog.store)
            item.z = Qt.binding(() => dialog.z + 1)
        }
    }

    Loader {
        id: importsLoader
        active: dialog.instanceImportComponent !== null
        sourceComponent: dialog.instanceImportComponent
        onLoaded: {
            item.store = Qt.binding(() => dialog.store)
            item.z = Qt.binding(() => dialog.z + 1)
        }
    }

    Connections {
        target: importsLoader.item
        ignoreUnknownSignals: true
        function onImported() {
            if (dialog.store)
                dialog.store.reload()
        }
    }
}
