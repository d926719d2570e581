# The file details dialog of the content pages.
set(AREA_QML
    FileDetails.qml
)
