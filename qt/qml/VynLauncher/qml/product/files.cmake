# The product mode: its store, the release posters, the release list, the
# release article, the workspace with its home page, character and launch dock,
# the player profile, the match details, the add-ons page and the web account dialog.
set(AREA_QML
    VynModeStore.qml
    VynReleaseArt.qml
    VynUpdates.qml
    VynReleaseArticle.qml
    ProductFormat.js
    SkinScene.qml
    HubCard.qml
    VynHome.qml
    VynHomeChangelog.qml
    VynHomeHeading.qml
    VynHomeLink.qml
    VynHomePanel.qml
    VynHomeProfile.qml
    VynHomeQuick.qml
    VynHomeSettingRow.qml
    VynWorkspace.qml
    VynLaunchDock.qml
    VynProfile.qml
    VynMatch.qml
    VynAddons.qml
    VynAccountDialog.qml
)
