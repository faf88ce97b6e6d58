import QtQuick
import Velmorin.Platform

// A flat assist chip: 32 dp tall, 8 dp corners, 1 dp outline, transparent container,
// label 16 dp from the edges; it takes at least 48 dp of height in the layout.
Item {
    id: root
    property string label
    property color labelColor: MaterialTheme.colorScheme.onSurface
    property textStyle labelStyle: MaterialTheme.typography.labelLarge
    property int labelWeight: labelStyle.weight
    readonly property alias chip: container
    readonly property bool pressed: touch.pressed
    signal clicked()

    implicitWidth: text.implicitWidth + 32
    implicitHeight: 48
    Accessible.role: Accessible.Button
    Accessible.name: label

    Rectangle {
        id: container
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 32
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: MaterialTheme.colorScheme.outline

        Ripple {
            anchors.fill: parent
            radius: 8
            color: root.labelColor
            pressed: touch.pressed
        }
        MText {
            id: text
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            width: Math.max(0, parent.width - 32)
            fullText: root.label
            textStyle: root.labelStyle
            fontWeight: root.labelWeight
            color: root.labelColor
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
