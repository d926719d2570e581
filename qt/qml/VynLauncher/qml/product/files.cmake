# The product mode: its store, the formatting its pages share, the release
# posters and the release list.
set(AREA_QML
    VynModeStore.qml
    VynReleaseArt.qml
    VynUpdates.qml
    ProductFormat.js
)
