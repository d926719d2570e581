# The kit's content widgets: the transfer progress card, the server message
# of the day, the result presence and the picture controls.
set(AREA_QML
    ContentImage.qml
    PictureAddress.js
    FriendAvatar.qml
    InstanceArtwork.qml
    ResultPresence.qml
    ServerMotd.qml
    TransferProgress.qml
)
