# The product mode: its store, the release posters, the release list, the
# release article, the workspace with its home page, character and launch dock.
set(AREA_QML
    VynModeStore.qml
    VynReleaseArt.qml
    VynUpdates.qml
    VynReleaseArticle.qml
    ProductFormat.js
    SkinScene.qml
    HubCard.qml
    VynHome.qml
    VynWorkspace.qml
    VynLaunchDock.qml
)
