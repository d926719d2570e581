# Social: the friends dialog, its person rows and the pure chat time rules.
set(AREA_QML
    Friends.qml
    FriendsPeople.qml
    FriendsChats.qml
    FriendsProfile.qml
    FriendJoin.qml
    FriendRow.qml
    ChatTime.js
    FriendLists.js
)
