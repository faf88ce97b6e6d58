import QtQuick
import Velmorin.Platform

// A surface: a rectangle in `color` whose children take `contentColor`; with `clickable`
// it shows a press indication and emits clicked.
Rectangle {
    id: root
    property color contentColor: MaterialTheme.colorScheme.onSurface
    property bool clickable: false
    readonly property bool pressed: touch.pressed
    signal clicked()

    color: MaterialTheme.colorScheme.surface

    Ripple {
        anchors.fill: parent
        radius: root.radius
        color: root.contentColor
        pressed: touch.pressed
        z: 1000
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        enabled: root.clickable
        z: -1
        onClicked: root.clicked()
    }
}
