# The product mode: its store, the release posters, the release list and the
# release article.
set(AREA_QML
    VynModeStore.qml
    VynReleaseArt.qml
    VynUpdates.qml
    VynReleaseArticle.qml
    ProductFormat.js
)
