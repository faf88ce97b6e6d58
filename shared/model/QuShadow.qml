import QtQuick
import Qt5Compat.GraphicalEffects
import Velmorin
import Velmorin.Platform

// The card shadow: a black shadow of `elevation` dp under the content, the content clipped
// to a rounded rectangle whose corner radius equals the elevation. At elevation 0 the
// content is clipped to a plain rectangle and casts no shadow.
Item {
    id: root
    property real elevation: Dimens.space
    readonly property real radius: Math.max(0, elevation)
    default property alias content: inner.data

    implicitWidth: inner.childrenRect.x + inner.childrenRect.width
    implicitHeight: inner.childrenRect.y + inner.childrenRect.height

    // Ambient and key shadow, both black.
    RectangularGlow {
        visible: root.elevation > 0
        anchors.fill: parent
        glowRadius: root.elevation * 0.5
        spread: 0.0
        cornerRadius: root.radius + glowRadius
        color: Qt.rgba(0, 0, 0, 0.10)
    }
    RectangularGlow {
        visible: root.elevation > 0
        x: 0
        y: root.elevation * 0.5
        width: parent.width
        height: parent.height
        glowRadius: root.elevation * 0.75
        spread: 0.0
        cornerRadius: root.radius + glowRadius
        color: Qt.rgba(0, 0, 0, 0.18)
    }

    Rectangle {
        id: mask
        anchors.fill: parent
        radius: root.radius
        visible: false
    }
    Item {
        id: inner
        anchors.fill: parent
        clip: root.elevation <= 0
        layer.enabled: root.elevation > 0
        layer.smooth: true
        layer.effect: OpacityMask { maskSource: mask }
    }
}
