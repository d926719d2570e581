import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: root
    width: 1280
    height: 840
    minimumWidth: 960
    minimumHeight: 640
    visible: !checkingUi
    title: "VYN Launcher"
    color: "#101318"

    Text {
        anchors.centerIn: parent
        text: "VYN Launcher"
        color: "#e8ecf2"
        font.pixelSize: 32
        font.weight: Font.DemiBold
    }
}
