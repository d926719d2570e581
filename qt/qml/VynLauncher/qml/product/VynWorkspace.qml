pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import VynLauncher
import "ProductFormat.js" as Format
import "StoreValues.js" as Values

// The product mode's main area in place of the library: one of four tabs
// chosen by the window's view, the sidebar of releases and the community
// card, and one 3D character that moves between the home and profile tabs.
// Pages not built yet are looked up by name and leave their tab empty.
Item {
    id: workspace
    objectName: "vyn-workspace"

    property Main store
    // The host's objects, through the store.
    readonly property StoreHost hostEnv: store && store.hostEnv ? store.hostEnv : null
    readonly property string language: hostEnv && hostEnv.translations ? String(hostEnv.translations.language) : ""
    property var state: null
    readonly property RequestScope requests: RequestScope {
        router: workspace.store && workspace.store.requests ? workspace.store.requests : null
    }
    property bool addonsLoaded: false
    property bool updatesLoaded: false
    readonly property var article: articleLoader.item
    readonly property var matchDialog: matchLoader.item
    readonly property var layout: store ? store.workspaceSettings("vyn") : ({})
    readonly property bool sidebarVisible: layout.sidebar !== false
    readonly property real sidebarSpace: sidebarVisible ? 414 : 54
    readonly property string tab: {
        const view = store ? store.view : ""
        return view === "library" ? "home" : view === "vyn-profile" ? "profile" : view === "vyn-mods" ? "mods" : "updates"
    }
    readonly property var profilePage: profileLoader.item
    readonly property Item character: skinScene
    readonly property bool settled: !!state && state.releasesPending !== true
                                    && !(article && article.presenting === true)
                                    && !(matchDialog && matchDialog.presenting === true)
                                    && (tab !== "home" || home.mediaReady === true)
                                    && ((tab !== "profile" && tab !== "home")
                                        || (state.statsPending !== true && skinScene.settled))

    signal renderSettled()

    function ensureArticle(): var { return workspace.ensure(articleLoader) }
    function ensureMatch(): var { return workspace.ensure(matchLoader) }
    function ensure(loader: var): var {
        if (!loader.resolve())
            return null
        loader.active = true
        return loader.item
    }
    function showArticle(value) {
        const dialog = ensureArticle()
        if (dialog)
            dialog.show(value)
    }
    function showMatch(value) {
        const dialog = ensureMatch()
        if (dialog)
            dialog.show(value)
    }
    function visitTab(): void {
        if (tab === "mods")
            addonsLoaded = true
        else if (tab === "updates")
            updatesLoaded = true
    }
    function scrollHomeToEnd(): void {
        homeView.contentY = Math.max(0, homeView.contentHeight - homeView.height)
    }

    Component.onCompleted: visitTab()
    onTabChanged: {
        visitTab()
        if (visible && state && (tab === "profile" || tab === "home")) {
            state.refreshStats(false)
            state.refreshContext()
        }
    }
    onSettledChanged: if (settled && visible) renderSettled()

    // The content areas.
    Flickable {
        id: homeView
        objectName: "vyn-home-view"
        x: 54
        y: 33
        width: workspace.width - 54 - workspace.sidebarSpace
        height: Math.max(0, workspace.height - y)
        visible: workspace.tab === "home"
        clip: true
        contentWidth: width
        contentHeight: home.height
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        VynHome {
            id: home
            width: homeView.width
            height: implicitHeight
            store: workspace.store
            state: workspace.state
            onArticle: release => workspace.showArticle(release)
        }
    }

    Flickable {
        id: profileView
        objectName: "vyn-profile-view"
        x: 54
        y: 42
        width: workspace.width - 54 - workspace.sidebarSpace
        height: Math.max(0, workspace.height - y - 90)
        visible: workspace.tab === "profile"
        clip: true
        contentWidth: width
        contentHeight: profileLoader.height
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        SurfaceLoader {
            id: profileLoader
            width: profileView.width
            height: Math.max(778, profileView.height)
            store: workspace.store
            componentFor: workspace.store ? workspace.store.componentFor : null
            componentName: "VynProfile"
            Component.onCompleted: active = true
        }
    }
    Binding {
        target: profileLoader.item
        when: profileLoader.item !== null
        property: "state"
        value: workspace.state
        restoreMode: Binding.RestoreNone
    }
    Connections {
        target: profileLoader.item
        ignoreUnknownSignals: true
        function onMatchSelected(match) { workspace.showMatch(match) }
    }

    SurfaceLoader {
        id: addonsLoader
        x: 54
        y: 36
        width: workspace.width - 54 - workspace.sidebarSpace
        height: Math.max(0, workspace.height - y)
        visible: workspace.tab === "mods"
        active: workspace.addonsLoaded
        store: workspace.store
        componentFor: workspace.store ? workspace.store.componentFor : null
        componentName: "VynAddons"
    }

    SurfaceLoader {
        id: updatesLoader
        x: 54
        y: 36
        width: workspace.width - 54 - workspace.sidebarSpace
        height: Math.max(0, workspace.height - y)
        visible: workspace.tab === "updates"
        active: workspace.updatesLoaded
        store: workspace.store
        componentFor: workspace.store ? workspace.store.componentFor : null
        componentName: "VynUpdates"
    }
    Binding {
        target: updatesLoader.item
        when: updatesLoader.item !== null
        property: "state"
        value: workspace.state
        restoreMode: Binding.RestoreNone
    }
    Connections {
        target: updatesLoader.item
        ignoreUnknownSignals: true
        function onArticle(release) { workspace.showArticle(release) }
    }

    // Holds the character while the profile page is absent.
    Item {
        id: characterHolder
        visible: false
        width: 224
        height: 304
    }

    SkinScene {
        id: skinScene
        parent: workspace.tab === "home" ? home.skinHost
              : workspace.profilePage && workspace.profilePage.skinHost ? workspace.profilePage.skinHost
              : characterHolder
        anchors.fill: parent
        store: workspace.store
        name: workspace.store && workspace.store.settings && workspace.store.settings.name
              ? String(workspace.store.settings.name) : ""
        compact: workspace.tab === "home"
        active: workspace.visible && (workspace.tab === "home" || workspace.tab === "profile")
                && (workspace.tab !== "home" || workspace.layout.profile !== false)
                && !(workspace.store && workspace.store.running === true)
    }

    // The dialogs, made on first use and then kept.
    SurfaceLoader {
        id: articleLoader
        store: workspace.store
        componentFor: workspace.store ? workspace.store.componentFor : null
        componentName: "VynReleaseArticle"
    }
    Connections {
        target: articleLoader.item
        ignoreUnknownSignals: true
        function onAllUpdates() {
            if (workspace.store)
                workspace.store.view = "vyn-updates"
        }
    }
    SurfaceLoader {
        id: matchLoader
        store: workspace.store
        componentFor: workspace.store ? workspace.store.componentFor : null
        componentName: "VynMatch"
    }

    Rectangle {
        id: sidebar
        objectName: "vyn-sidebar"
        visible: workspace.sidebarVisible
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 352
        color: UiTheme.surface
        radius: UiTheme.radius(18)
        border.width: 1
        border.color: UiTheme.line

        Item {
            id: sidebarHeading
            x: 20
            width: parent.width - 40
            height: 64
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Glyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "book"
                }
                VynText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: workspace.store ? workspace.store.t("navigation.updates") : ""
                    font.weight: 650
                }
            }
            VynButton {
                objectName: "vyn-sidebar-refresh"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                background: Item {}
                glyph: "refresh"
                hint: workspace.store ? workspace.store.t("interface.refreshList") : ""
                enabled: !!workspace.state && workspace.state.releasesPending !== true
                onClicked: workspace.state.refreshReleases()
            }
        }

        Rectangle {
            id: sidebarLine
            anchors.top: sidebarHeading.bottom
            width: parent.width
            height: 1
            color: UiTheme.line
        }

        ListView {
            id: releaseList
            objectName: "vyn-sidebar-releases"
            anchors.top: sidebarLine.bottom
            anchors.bottom: community.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            topMargin: 18
            bottomMargin: 18
            spacing: 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: workspace.state ? Values.toList(workspace.state.releases).slice(0, 9) : []
            delegate: AbstractButton {
                id: row
                objectName: "vyn-sidebar-release"
                required property var modelData
                width: releaseList.width
                height: 82
                leftPadding: 20
                rightPadding: 20
                hoverEnabled: true
                Accessible.name: modelData && modelData.release !== undefined ? String(modelData.release) : ""
                onClicked: workspace.showArticle(modelData)
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                background: Rectangle {
                    radius: 10
                    color: row.hovered ? UiTheme.hover : "transparent"
                }
                contentItem: Row {
                    id: releaseRow
                    spacing: 14
                    VynReleaseArt {
                        width: 96
                        height: 72
                        anchors.verticalCenter: parent.verticalCenter
                        thumbnail: true
                        store: workspace.store
                        release: row.modelData
                    }
                    Column {
                        width: releaseRow.width - 96 - releaseRow.spacing
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        VynText {
                            width: parent.width
                            text: row.Accessible.name
                            font.weight: 650
                            elide: Text.ElideRight
                        }
                        VynText {
                            width: parent.width
                            text: Format.releaseDate(row.modelData ? row.modelData.issuedAt : undefined, workspace.language)
                            color: UiTheme.muted
                            font.pixelSize: 14
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }

        AbstractButton {
            id: community
            objectName: "vyn-sidebar-community"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 14
            height: 106
            padding: 16
            hoverEnabled: true
            Accessible.name: "Discord VynHub"
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            onClicked: workspace.requests.request("open_link", { target: "discord" }, function () {})
            background: Rectangle {
                radius: UiTheme.radius(16)
                color: community.hovered ? UiTheme.hover : UiTheme.surface
                border.width: 1
                border.color: UiTheme.line
            }
            contentItem: Column {
                spacing: 8
                Row {
                    id: releaseLine
                    width: parent.width
                    spacing: 10
                    Glyph {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "discord"
                        color: "#b9a5f5"
                    }
                    VynText {
                        width: releaseLine.width - 2 * 24 - 2 * releaseLine.spacing
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Discord VynHub"
                        font.pixelSize: 16
                        font.weight: 650
                        elide: Text.ElideRight
                    }
                    Glyph {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "arrow"
                    }
                }
                VynText {
                    width: parent.width
                    text: workspace.store ? workspace.store.t("interface.findTeammatesAndDiscussTheGame") : ""
                    color: UiTheme.muted
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
