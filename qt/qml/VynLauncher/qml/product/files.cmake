# The product mode: its store, the formatting its pages share and the release
# posters.
set(AREA_QML
    VynModeStore.qml
    VynReleaseArt.qml
    ProductFormat.js
)
