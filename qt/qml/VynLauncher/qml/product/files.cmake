# The product mode: its store and the formatting its pages share.
set(AREA_QML
    VynModeStore.qml
    ProductFormat.js
)
