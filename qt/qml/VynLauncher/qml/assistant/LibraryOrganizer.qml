pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import VynLauncher
import "StoreValues.js" as Values
import "OrganizerRules.js" as Rules
import "AssistantRuns.js" as Runs

// The assistant's suggestions of a group, a colour and an icon for every
// instance of the library. The player ticks the ones to take; applying fetches
// the chosen icons one at a time and then writes all rows at once. Each step
// checks that the run's owner and generation are still the ones it began with.
VynDialog {
    id: dialog
    objectName: "library-organizer"

    property Main store
    property var rows: []
    property var selected: []
    property bool includeIcons: true
    property bool applying: false
    property string actionError: ""
    readonly property bool settled: traceView.settled && !runStore.loading

    readonly property alias run: runStore
    readonly property alias trace: traceView
    readonly property int instanceTotal: store ? Values.toList(store.instances).length : 0
    readonly property var instancesById: {
        const map = {}
        for (const instance of store ? Values.toList(store.instances) : []) {
            if (Values.isMap(instance))
                map[String(instance.id)] = instance
        }
        return map
    }
    readonly property var selectedSet: {
        const set = {}
        for (const id of selected)
            set[id] = true
        return set
    }

    title: dialog.store.t("interface.organizeLibrary")
    titleGlyph: "sort-order"
    headingSize: 22
    busy: runStore.busy || applying
    width: parent ? Math.min(832, parent.width - 48) : 832
    height: Math.min(parent ? parent.height - 96 : 744, body.implicitHeight + 2 + 90)
    initialFocusItem: generateButton

    function show(): void {
        if (busy)
            return
        rows = []
        selected = []
        includeIcons = true
        actionError = ""
        runStore.result = null
        runStore.steps = []
        runStore.error = ""
        open()
        replay()
    }

    function toggle(id: var): void {
        const key = String(id)
        if (busy || !rows.some(row => Values.isMap(row) && String(row.id) === key))
            return
        selected = Runs.toggled(selected, key)
    }

    function receive(value) {
        if (!Values.isMap(value))
            return
        rows = Values.toList(value.instances).filter(row => Values.isMap(row))
        selected = rows.map(row => String(row.id))
    }

    function instanceCount(): var {
        return Rules.countText(instanceTotal, (key, n) => store.requests.plural(key, n))
    }

    function generate(): void {
        actionError = ""
        runStore.execute("organize", {})
    }

    function fail(message: var): void {
        applying = false
        if (store)
            store.busy = false
        actionError = String(message)
    }

    function apply(): var {
        const host = store
        if (busy || !host || host.busy || selected.length === 0)
            return
        applying = true
        host.busy = true
        actionError = ""
        const owner = runStore.accountId
        const generation = runStore.epoch
        const work = Rules.chosenRows(rows, selected)
        const resolved = []
        const icons = includeIcons

        function step() {
            if (runStore.accountId !== owner || runStore.epoch !== generation) {
                dialog.fail(dialog.store.t("copy.libraryOrganizer.accountChangedOpenTheOrganizerAgain"))
                return
            }
            if (work.length === 0) {
                host.mc("organize_apply", { instances: resolved }, function () {
                    // The suggestions are in the core now: a failed reload must not invite a second apply.
                    host.reload(null, function () { dialog.finish() }, function (message) {
                        dialog.finish()
                        host.error = String(message)
                    })
                }, function (message) { dialog.fail(message) })
                return
            }
            const row = work.shift()
            const icon = icons ? Rules.webIcon(row) : ""
            if (icon === "") {
                resolved.push(Object.assign({}, row, { icon: "" }))
                step()
                return
            }
            host.mc("icon", { url: icon }, function (answer) {
                resolved.push(Object.assign({}, row, { icon: answer === undefined || answer === null ? "" : String(answer) }))
                step()
            }, function (message) { dialog.fail(message) })
        }
        step()
    }

    function finish(): void {
        applying = false
        if (store)
            store.busy = false
        close()
    }

    function replay(): void {
        const page = store.hostEnv.captureName
        if (!page.startsWith("organizer-") || page === "organizer-empty")
            return
        // The capture run's fixture is the dialog's own root-context input.
        receive(typeof captureOrganizerResult === "undefined" ? null : captureOrganizerResult) // qmllint disable unqualified
        includeIcons = page !== "organizer-no-icons"
        runStore.steps = [{ phase: "done", at: Date.now() }]
    }

    function emitSettled(): void {
        if (settled && opened)
            renderSettled()
    }

    onSettledChanged: {
        if (settled && opened)
            Qt.callLater(dialog.emitSettled)
    }

    AiRun {
        id: runStore
        store: dialog.store
        active: dialog.opened
        onResultChanged: dialog.receive(runStore.result)
        onAccountIdChanged: {
            dialog.rows = []
            dialog.selected = []
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.margins: 1
        contentWidth: width
        contentHeight: body.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: body
            x: 27.2
            width: scroller.width - 54.4
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.bottomMargin: 26
                spacing: 14

                ProviderIcon {
                    Layout.preferredWidth: 48
                    Layout.preferredHeight: 48
                    provider: runStore.provider
                }
                VynText {
                    Layout.fillWidth: true
                    text: dialog.store.t("interface.groupsColorsAndIconsBasedOnModpackContent")
                    color: UiTheme.muted
                    font.pixelSize: UiTheme.fontSize(16)
                    wrapMode: Text.Wrap
                }
                VynText {
                    objectName: "organizer-count"
                    text: dialog.instanceCount()
                    font.pixelSize: UiTheme.fontSize(16)
                    font.weight: UiTheme.pixelFont ? Font.Normal : 650
                }
            }

            VynButton {
                id: generateButton
                objectName: "organizer-generate"
                Layout.preferredHeight: 50
                Layout.alignment: Qt.AlignLeft
                Layout.bottomMargin: 20
                primary: true
                glyph: "sort-order"
                loading: runStore.busy
                text: dialog.store.t(runStore.busy ? "interface.choosingAppearance"
                               : dialog.rows.length > 0 ? "copy.libraryOrganizer.chooseAgain"
                               : "copy.libraryOrganizer.suggestOrder")
                enabled: !dialog.busy && dialog.instanceTotal > 0
                onClicked: dialog.generate()
            }

            AgentTrace {
                id: traceView
                Layout.fillWidth: true
                Layout.bottomMargin: visible ? 18 : 0
                store: dialog.store
                steps: runStore.steps
                active: runStore.busy
                elapsed: runStore.elapsed
            }

            SettingToggle {
                objectName: "organizer-icons"
                Layout.fillWidth: true
                visible: dialog.rows.length > 0
                enabled: !dialog.busy
                label: dialog.store.t("interface.applySuggestedIcons")
                value: dialog.includeIcons
                onRequested: value => dialog.includeIcons = value
            }

            ListView {
                id: rowList
                objectName: "organizer-rows"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 470)
                Layout.topMargin: 12
                visible: dialog.rows.length > 0
                clip: true
                spacing: 10
                interactive: contentHeight > 470
                boundsBehavior: Flickable.StopAtBounds
                reuseItems: true
                cacheBuffer: 200
                model: dialog.rows
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                delegate: T.AbstractButton {
                    id: rowButton
                    required property var modelData
                    readonly property string rowId: String(modelData.id)
                    readonly property var instance: dialog.instancesById[rowId] || null
                    readonly property bool ticked: dialog.selectedSet[rowId] === true
                    readonly property string currentGroup: instance && String(instance.group || "") !== ""
                                                           ? String(instance.group) : dialog.store.t("ui.ungrouped")
                    readonly property string groupLine: currentGroup + " → " + String(modelData.group || "")
                    readonly property string suggestedIcon: dialog.includeIcons ? Rules.webIcon(modelData) : ""
                    readonly property string shownIcon: suggestedIcon !== "" ? suggestedIcon
                                                        : instance && dialog.store ? String(dialog.store.icon(instance) || "") : ""
                    objectName: "organizer-row-" + rowId
                    width: rowList.width
                    implicitHeight: Math.max(90, rowContent.implicitHeight + 34)
                    padding: 17
                    enabled: !dialog.busy
                    hoverEnabled: true
                    checkable: false
                    Accessible.role: Accessible.CheckBox
                    Accessible.checkable: true
                    Accessible.checked: ticked
                    Accessible.name: (instance ? String(instance.name || rowId) : rowId) + ", " + groupLine
                    onClicked: dialog.toggle(rowId)

                    background: Rectangle {
                        radius: UiTheme.radius(14)
                        color: rowButton.hovered ? UiTheme.hover : (UiTheme.light ? "#fafbfc" : "#0b0d10")
                        border.width: 1
                        border.color: rowButton.activeFocus ? UiTheme.accent : UiTheme.line
                    }

                    contentItem: RowLayout {
                        id: rowContent
                        spacing: 14

                        Rectangle {
                            Layout.preferredWidth: 18
                            Layout.preferredHeight: 18
                            radius: 3
                            color: rowButton.ticked ? UiTheme.accent : UiTheme.raised
                            border.width: 1
                            border.color: rowButton.ticked ? UiTheme.accent : UiTheme.muted
                            Glyph {
                                anchors.centerIn: parent
                                visible: rowButton.ticked
                                name: "check"
                                color: UiTheme.accentInk
                                size: 14
                            }
                        }

                        Item {
                            Layout.preferredWidth: 48
                            Layout.preferredHeight: 48
                            ContentImage {
                                anchors.fill: parent
                                visible: rowButton.shownIcon !== ""
                                store: dialog.store
                                source: rowButton.shownIcon
                            }
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4

                            VynText {
                                Layout.fillWidth: true
                                text: rowButton.instance ? String(rowButton.instance.name || rowButton.rowId) : rowButton.rowId
                                textFormat: Text.PlainText
                                font.pixelSize: UiTheme.fontSize(17)
                                font.weight: UiTheme.pixelFont ? Font.Normal : 650
                                elide: Text.ElideRight
                            }
                            VynText {
                                Layout.fillWidth: true
                                text: rowButton.groupLine
                                textFormat: Text.PlainText
                                color: UiTheme.muted
                                font.pixelSize: UiTheme.fontSize(15)
                                elide: Text.ElideRight
                            }
                            VynText {
                                Layout.fillWidth: true
                                visible: dialog.includeIcons && String(rowButton.modelData.iconTitle || "") !== ""
                                text: dialog.store.t("interface.icon") + " " + String(rowButton.modelData.iconTitle || "")
                                textFormat: Text.PlainText
                                color: UiTheme.muted
                                font.pixelSize: UiTheme.fontSize(15)
                                elide: Text.ElideRight
                            }
                        }

                        Rectangle {
                            Layout.preferredWidth: 10
                            Layout.preferredHeight: 38
                            radius: 4
                            color: dialog.store && typeof dialog.store.instanceColor === "function"
                                   ? dialog.store.instanceColor({ color: rowButton.modelData.color }) : UiTheme.accent
                        }
                    }
                }
            }

            VynText {
                objectName: "organizer-error"
                Layout.fillWidth: true
                Layout.topMargin: 16
                readonly property string message: runStore.error !== "" ? runStore.error : dialog.actionError
                visible: message !== ""
                text: message
                textFormat: Text.PlainText
                color: UiTheme.danger
                font.pixelSize: UiTheme.fontSize(16)
                wrapMode: Text.Wrap
            }

            VynButton {
                objectName: "organizer-apply"
                Layout.preferredHeight: 50
                Layout.topMargin: 20
                Layout.bottomMargin: 27.2
                Layout.alignment: Qt.AlignLeft
                visible: dialog.rows.length > 0
                primary: true
                glyph: "check"
                loading: dialog.applying
                text: dialog.applying ? dialog.store.t("interface.applying")
                                      : dialog.store.requests.plural("copy.libraryOrganizer.applyTo", dialog.selected.length)
                enabled: !dialog.busy && !(dialog.store && dialog.store.busy) && dialog.selected.length > 0
                onClicked: dialog.apply()
            }

            Item {
                Layout.preferredHeight: 27.2
                visible: dialog.rows.length === 0
            }
        }
    }
}
