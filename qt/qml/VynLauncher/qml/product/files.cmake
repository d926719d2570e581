# The product mode: its store, the release posters, the release list and the
# release article, the player profile, the match details, the add-ons page
# and the web account dialog.
set(AREA_QML
    VynModeStore.qml
    VynReleaseArt.qml
    VynUpdates.qml
    VynReleaseArticle.qml
    ProductFormat.js
    VynProfile.qml
    VynMatch.qml
    VynAddons.qml
    VynAccountDialog.qml
)
