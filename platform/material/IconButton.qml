import QtQuick
import Velmorin.Platform

// The earlier generation's icon button: a 48 dp target with a 24 dp icon and a round press ripple.
Item {
    id: root

    // The content colour in effect: the nearest ancestor's `contentColor`, else onSurface.
    function contentColorOf(item) {
        for (let p = item.parent; p; p = p.parent) {
            if (p.contentColor !== undefined) return p.contentColor
        }
        return MaterialTheme.colorScheme.onSurface
    }
    property string iconName
    property color iconColor: contentColorOf(root)
    property string contentDescription
    readonly property bool pressed: touch.pressed
    signal clicked()

    implicitWidth: 48
    implicitHeight: 48
    Accessible.role: Accessible.Button
    Accessible.name: contentDescription

    Ripple {
        anchors.centerIn: parent
        width: 48
        height: 48
        radius: 24
        color: root.iconColor
        pressed: touch.pressed
    }
    MIcon {
        anchors.centerIn: parent
        name: root.iconName
        size: 24
        color: root.iconColor
        contentDescription: root.contentDescription
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
