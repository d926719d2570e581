pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vyn.Native
import VynLauncher
import "StoreValues.js" as Values

// The launcher's own journal of installs and launches, as the core keeps it.
// One load at a time; its request scope drops answers of an earlier load or
// of one that was still on its way when the dialog began to hide.
VynDialog {
    id: dialog

    property Main store
    property var rows: []
    property bool loading: false
    property string error: ""
    property alias generation: requests.round
    property bool settled: false
    readonly property TextFeed journalFeed: journalFeed

    objectName: "launcher-journal"
    title: store.t("updates.journal")

    function show(): void {
        // A load abandoned by an earlier closing must not block this one.
        if (!opened)
            loading = false
        open()
        refresh()
    }

    readonly property RequestScope requests: RequestScope {
        id: requests
        router: dialog.store && dialog.store.requests ? dialog.store.requests : null
    }

    function refresh(): var {
        if (loading || !store)
            return
        loading = true
        error = ""
        requests.next()
        requests.request("logs", {}, function (answer) {
            rows = Values.toList(answer).map(String)
            loading = false
            capture()
        }, function (message) {
            loading = false
            error = String(message)
            capture()
        })
    }

    function capture(): void {
        if (!store || store.hostEnv.captureName !== "settings-log")
            return
        if (!settled || loading)
            return
        store.capturePending = true
        store.update()
    }

    // What the view shows: the journal's text, of it only the rows that fit
    // in `limit` characters from the end, so a long journal is not joined whole.
    function shownText(limit: var): var {
        if (rows.length === 0)
            return journalText()
        let size = 0
        let first = rows.length
        while (first > 0 && size <= limit)
            size += rows[--first].length + 1
        return first === 0 ? journalText() : rows.slice(first).join("\n")
    }

    function journalText(): var {
        if (rows.length > 0)
            return rows.join("\n")
        if (loading)
            return store.t("common.loading")
        if (error !== "")
            return ""
        return store.t("copy.app.installationAndLaunchEventsWillAppearHere")
    }

    onAboutToShow: settled = false
    onRenderSettled: {
        settled = true
        capture()
    }
    // From the start of closing, so an answer during the fade-out is dropped too.
    onAboutToHide: requests.next()
    onClosed: loading = false

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 18

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            VynText {
                Layout.fillWidth: true
                text: dialog.store.t("updates.journalDescription")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: UiTheme.muted
                font.family: UiTheme.fontFamily
                font.pixelSize: UiTheme.fontSize(15)
            }

            VynButton {
                objectName: "journal-copy"
                glyph: "copy"
                hint: dialog.store.t("common.copy")
                enabled: dialog.rows.length > 0
                onClicked: dialog.store.hostEnv.bridge.copyText(dialog.rows.join("\n"))
            }

            VynButton {
                objectName: "journal-refresh"
                glyph: "refresh"
                hint: dialog.store.t("interface.refreshList")
                loading: dialog.loading
                enabled: !dialog.loading
                onClicked: dialog.refresh()
            }
        }

        VynError {
            objectName: "journal-error"
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            message: dialog.error
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            color: UiTheme.base
            radius: UiTheme.radius(12)
            border.color: UiTheme.line

            ScrollView {
                anchors.fill: parent
                anchors.margins: 12
                clip: true

                TextArea {
                    id: journalArea
                    objectName: "journal-content"
                    readOnly: true
                    selectByMouse: true
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.WrapAnywhere
                    font.family: UiTheme.fontFamily
                    font.pixelSize: UiTheme.fontSize(14)
                    background: null
                    padding: 0
                    selectionColor: UiTheme.selected
                    selectedTextColor: UiTheme.text
                    color: dialog.rows.length > 0 ? UiTheme.text : UiTheme.muted
                }
            }
            // A load that adds rows only appends to the document; the view
            // keeps the newest 256 KiB, as the server console does.
            TextFeed {
                id: journalFeed
                objectName: "journal-feed"
                view: journalArea
                limit: 256 * 1024
                text: dialog.shownText(journalFeed.limit)
            }
        }

        VynButton {
            objectName: "journal-folder"
            glyph: "folder"
            text: dialog.store.t("interface.launcherFolder")
            onClicked: {
                if (dialog.store)
                    dialog.store.request("open_folder", { target: "home" })
            }
        }
    }
}
