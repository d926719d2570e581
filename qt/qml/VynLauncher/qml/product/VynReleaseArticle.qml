pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import VynLauncher
import Vyn.Native
import "ProductFormat.js" as Format

// One release as an article: its poster, headline, channel and date, and the
// changelog rendered from Markdown without anything that could reach out.
VynDialog {
    id: dialog
    objectName: "vyn-release-dialog"

    property Main store
    // The host's objects, through the store.
    readonly property StoreHost hostEnv: store && store.hostEnv ? store.hostEnv : null
    readonly property string language: hostEnv && hostEnv.translations ? String(hostEnv.translations.language) : ""
    property var release: null
    property bool resetPending: false

    signal allUpdates()

    inlineHeading: true
    headerSeparator: false
    closeButtonVisible: false
    width: parent ? Math.min(832, parent.width - 48) : 832
    height: parent ? parent.height * 0.88 : 850

    function show(value) {
        release = value === undefined ? null : value
        if (opened) {
            scroller.contentY = 0
            return
        }
        // The content only has its final size once open, so the reset waits for it.
        resetPending = true
        open()
    }

    onOpened: {
        if (resetPending)
            scroller.contentY = 0
        resetPending = false
    }

    readonly property string changelog: {
        if (!release)
            return ""
        const text = release.changelog
        return text === undefined || text === null || String(text) === "" ? (store ? store.t("copy.app.noChangesSpecified") : "") : String(text)
    }

    Item {
        width: dialog.availableWidth
        height: dialog.availableHeight

        Flickable {
            id: scroller
            objectName: "vyn-release-scroll"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: separator.top
            clip: true
            contentWidth: width
            contentHeight: article.height
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: article
                width: scroller.width

                VynReleaseArt {
                    objectName: "vyn-release-art"
                    width: parent.width
                    height: width * 0.4
                    store: dialog.store
                    release: dialog.release
                }

                Column {
                    x: 28
                    width: parent.width - 56
                    topPadding: 28
                    bottomPadding: 28
                    spacing: 16

                    VynText {
                        objectName: "vyn-release-headline"
                        width: parent.width
                        text: (dialog.store ? dialog.store.t("copy.app.updatePrefix") : "")
                              + (dialog.release && dialog.release.release !== undefined && dialog.release.release !== null
                                 ? String(dialog.release.release) : "")
                        font.pixelSize: 28
                        font.weight: 650
                        wrapMode: Text.Wrap
                    }
                    Row {
                        spacing: 16
                        VynText {
                            objectName: "vyn-release-channel"
                            text: dialog.release ? (dialog.store?.t(Format.bannerKey(Format.channel(dialog.release))) ?? "") : ""
                            color: UiTheme.muted
                        }
                        VynText {
                            objectName: "vyn-release-date"
                            text: dialog.release ? Format.releaseDate(dialog.release.issuedAt, dialog.language) : ""
                            color: UiTheme.muted
                        }
                    }
                    TextEdit {
                        id: changes
                        objectName: "vyn-release-changelog"
                        width: parent.width
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        textMargin: 0
                        color: UiTheme.muted
                        selectedTextColor: UiTheme.text
                        selectionColor: UiTheme.selected
                        font.family: UiTheme.fontFamily
                        font.pixelSize: 16
                        onLinkActivated: link => {
                            if (markdown.opens(link))
                                Qt.openUrlExternally(link)
                        }
                        HoverHandler {
                            cursorShape: changes.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
                        }
                    }
                    SafeMarkdown {
                        id: markdown
                        document: changes.textDocument
                        markdown: dialog.changelog
                    }
                }
            }
        }

        Rectangle {
            id: separator
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: footer.top
            height: 1
            color: UiTheme.line
        }

        Row {
            id: footer
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            padding: 16
            spacing: 12

            VynButton {
                objectName: "vyn-release-close"
                text: dialog.store ? dialog.store.t("common.close") : ""
                onClicked: dialog.close()
            }
            VynButton {
                objectName: "vyn-release-all"
                primary: true
                text: dialog.store ? dialog.store.t("interface.allUpdates") : ""
                trailingGlyph: "arrow"
                onClicked: {
                    dialog.close()
                    dialog.allUpdates()
                }
            }
        }

        VynButton {
            id: floatingClose
            objectName: "vyn-release-float-close"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 14
            anchors.rightMargin: 14
            width: 36
            height: 36
            glyph: "close"
            hint: dialog.store ? dialog.store.t("common.close") : ""
            background: Rectangle {
                radius: 10
                color: floatingClose.hovered ? UiTheme.hover : "#22313131"
            }
            onClicked: dialog.close()
        }
    }
}
