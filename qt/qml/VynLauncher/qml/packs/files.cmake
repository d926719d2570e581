# Packs: files fetched by hand that resume an installation, and the catalogue
# and channel updates of an instance.
set(AREA_QML
    ManualDownloads.qml
    PackUpdates.qml
    PackUpdateRow.qml
)
