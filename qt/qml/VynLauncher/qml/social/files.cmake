# Social: the friends dialog, its side and pages, its person rows, the chat thread and the pure chat time rules.
set(AREA_QML
    Friends.qml
    FriendsNav.qml
    FriendsPages.qml
    FriendsPeople.qml
    FriendsChats.qml
    FriendsProfile.qml
    FriendJoin.qml
    FriendRow.qml
    ChatThread.qml
    ChatMessages.qml
    ChatComposer.qml
    ChatKeys.qml
    ChatFingerprint.qml
    ChatTime.js
    FriendLists.js
)
