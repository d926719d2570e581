pragma ComponentBehavior: Bound

import QtQuick
import VynLauncher

// The reading view of the news page: the displayed article with its cover,
// badge, meta line, text, points and the source button. It follows the page's
// current article through a short fade, so the old one leaves before the new
// one comes in; the texts are the feed's own, shown as plain text.
PanelSurface {
    id: articlePanel

    // Untyped: the page's type names this file, a cycle the engine will not load.
    property var page
    property Main store
    property bool compact: false
    property real articleOffset: 0
    readonly property var shown: page ? page.displayedArticle : null
    readonly property bool moving: articleMotion.running
    readonly property bool coverAnimating: cover.animating
    readonly property string kind: shown ? String(shown.kind || "") : ""
    readonly property color kindColor: kind === "snapshot" ? "#e0c0ff" : kind === "release" ? "#b4dcff" : "#b7e6c9"
    readonly property var points: page && shown ? page.list(shown.points) : []
    readonly property real inset: compact ? 24 : 32

    function field(name: var): var {
        return shown && shown[name] !== undefined && shown[name] !== null ? String(shown[name]) : ""
    }

    function showNow(): void {
        articleMotion.stop()
        page.displayedArticle = page.article
        page.displayedLanguage = page.language
        opacity = 1
        articleOffset = 0
    }

    // Called on every change of the page's current article.
    function follow(): void {
        page.sourceError = false
        const next = page.article
        const current = page.displayedArticle
        if (next === null || current === null || !UiMotion.enabled || !page.active || page.reviewing
                || (next.id === current.id && page.language === page.displayedLanguage))
            showNow()
        else
            articleMotion.restart()
    }

    color: UiTheme.panel
    border.color: UiTheme.line
    radius: UiTheme.radius(22)
    height: articleBody.implicitHeight + 2
    transform: Translate { y: articlePanel.articleOffset }

    Connections {
        target: UiMotion
        function onEnabledChanged() {
            if (!UiMotion.enabled && articleMotion.running)
                articlePanel.showNow()
        }
    }

    SequentialAnimation {
        id: articleMotion
        ParallelAnimation {
            NumberAnimation { target: articlePanel; property: "opacity"; to: 0; duration: 180 }
            NumberAnimation { target: articlePanel; property: "articleOffset"; to: -4; duration: 180 }
        }
        ScriptAction {
            script: {
                articlePanel.page.displayedArticle = articlePanel.page.article
                articlePanel.page.displayedLanguage = articlePanel.page.language
                articlePanel.articleOffset = 8
            }
        }
        ParallelAnimation {
            NumberAnimation { target: articlePanel; property: "opacity"; to: 1; duration: 180 }
            NumberAnimation { target: articlePanel; property: "articleOffset"; to: 0; duration: 180 }
        }
    }

    Column {
        id: articleBody
        x: 1
        y: 1
        width: articlePanel.width - 2

        Item {
            id: coverFrame
            property string resolved: ""
            property int generation: 0

            function refresh(): var {
                const expected = generation + 1
                generation = expected
                resolved = ""
                const address = articlePanel.field("image")
                if (address === "" || !articlePanel.page)
                    return
                const target = coverFrame
                articlePanel.page.image(address, function (value) {
                    if (target && target.generation === expected)
                        target.resolved = value
                })
            }

            width: parent.width
            height: articlePanel.field("image") !== "" ? (articlePanel.compact ? 240 : 300) : 0
            visible: height > 0
            clip: true

            Component.onCompleted: refresh()
            Component.onDestruction: generation += 1

            Connections {
                target: articlePanel.page
                function onDisplayedArticleChanged() { coverFrame.refresh() }
            }

            Rectangle {
                id: coverBase
                anchors.fill: parent
                color: UiTheme.raised
                radius: UiTheme.radius(22)
                // Only the top corners are round; the bottom meets the text.
                Rectangle {
                    width: parent.width
                    height: coverBase.radius
                    anchors.bottom: parent.bottom
                    color: coverBase.color
                }
            }

            NewsArtwork {
                id: cover
                anchors.fill: parent
                source: coverFrame.resolved
                radius: 22
                roundBottom: false
                reveal: true
                tracker: articlePanel.page
            }

            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0.45; color: "transparent" }
                    GradientStop { position: 1; color: "#99000000" }
                }
            }

            Rectangle {
                x: 28
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 20
                height: 36
                width: kindText.implicitWidth + 24
                radius: 9
                color: "#df080a0f"
                border.width: 1
                border.color: "#20ffffff"

                VynText {
                    id: kindText
                    anchors.centerIn: parent
                    font.pixelSize: UiTheme.fontSize(14)
                    color: articlePanel.kindColor
                    text: !articlePanel.page || !articlePanel.shown ? ""
                          : articlePanel.store.t(articlePanel.kind === "snapshot" ? "minecraftNews.snapshot"
                                                : articlePanel.kind === "release" ? "minecraftNews.release"
                                                : "minecraftNews.news")
                }
            }
        }

        Column {
            x: articlePanel.inset
            width: parent.width - 2 * articlePanel.inset
            topPadding: articlePanel.inset
            bottomPadding: articlePanel.inset

            Flow {
                width: parent.width
                spacing: 16

                VynText {
                    color: UiTheme.muted
                    font.pixelSize: UiTheme.fontSize(14)
                    text: articlePanel.shown ? "Mojang Studios" : ""
                }
                VynText {
                    color: UiTheme.muted
                    font.pixelSize: UiTheme.fontSize(14)
                    text: articlePanel.shown && articlePanel.page ? articlePanel.page.date(articlePanel.shown.date) : ""
                }
                VynText {
                    visible: text !== ""
                    color: UiTheme.muted
                    font.pixelSize: UiTheme.fontSize(14)
                    text: articlePanel.field("version")
                }
            }

            Item { width: 1; height: 16 }

            VynText {
                width: parent.width
                text: articlePanel.field("title")
                font.pixelSize: UiTheme.fontSize(30)
                font.weight: 650
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: 36
            }

            Item { width: 1; height: 18 }

            VynText {
                width: parent.width
                text: articlePanel.field("summary")
                font.pixelSize: UiTheme.fontSize(18)
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: 30
            }

            Item { width: 1; height: 25 }

            Column {
                width: parent.width
                spacing: 15

                Repeater {
                    model: articlePanel.points

                    Row {
                        id: point
                        required property var modelData
                        width: parent.width
                        spacing: 12

                        VynText {
                            id: bullet
                            text: "•"
                            color: articlePanel.kindColor
                            lineHeightMode: Text.FixedHeight
                            lineHeight: 26
                        }
                        VynText {
                            width: point.width - bullet.width - point.spacing
                            text: String(point.modelData)
                            wrapMode: Text.Wrap
                            lineHeightMode: Text.FixedHeight
                            lineHeight: 26
                        }
                    }
                }
            }

            Item { width: 1; height: 28 }

            Rectangle {
                width: parent.width
                height: 1
                color: UiTheme.line
            }

            Item { width: 1; height: 16; visible: sourceErrorText.visible }

            VynText {
                id: sourceErrorText
                width: parent.width
                visible: articlePanel.page !== null && articlePanel.page !== undefined && articlePanel.page.sourceError
                text: articlePanel.store ? articlePanel.store.t("minecraftNews.sourceError") : ""
                color: UiTheme.danger
                wrapMode: Text.Wrap
            }

            Item { width: 1; height: 20 }

            Row {
                id: sourceRow
                width: parent.width
                spacing: 20

                VynText {
                    width: sourceRow.width - sourceButton.width - sourceRow.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    text: articlePanel.store ? articlePanel.store.t("minecraftNews.summaryNote") : ""
                    color: UiTheme.muted
                    font.pixelSize: UiTheme.fontSize(14)
                    wrapMode: Text.Wrap
                }

                VynButton {
                    id: sourceButton
                    text: articlePanel.store ? articlePanel.store.t("minecraftNews.source") : ""
                    trailingGlyph: "arrow"
                    onClicked: articlePanel.page.openSource()
                }
            }
        }
    }
}
