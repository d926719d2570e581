# The news page: the feed with its filters and list, the reading view and the
# masked news picture.
set(AREA_QML
    MinecraftNews.qml
    NewsArticle.qml
    NewsArtwork.qml
)
