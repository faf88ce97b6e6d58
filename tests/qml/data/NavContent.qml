import QtQuick
import Velmorin.Platform

// Test content: logs its creation and destruction, and scrolls.
Item {
    id: root
    required property var screen
    objectName: "content:" + screen.key
    Component.onCompleted: testHelpers.record("created " + screen.key)
    Component.onDestruction: testHelpers.record("destroyed " + screen.key)

    Flickable {
        id: flick
        objectName: "flick"
        anchors.fill: parent
        contentHeight: 5000
    }
    RememberScroll { flickable: flick; screen: root.screen; name: "list" }
}
