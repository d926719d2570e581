# The news page: the feed with its filters and list, the reading view and the
# masked news picture.
set(AREA_QML
    MinecraftNews.qml
    NewsEmpty.qml
    NewsRow.qml
    NewsArticle.qml
    NewsArtwork.qml
)
