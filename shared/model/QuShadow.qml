import QtQuick
import Velmorin
import Velmorin.Platform

// The card shadow: a black shadow of `elevation` dp under the content, the content clipped
// to the card's bounds, whose corners a surface inside rounds with `radius` (equal to the
// elevation). At elevation 0 the content is clipped to a plain rectangle and casts no shadow.
// The shadow is one nine-patch texture shared by every card, drawn around the card without
// the middle the card covers, so long lists draw it in a single batch and no card needs an
// offscreen layer.
Item {
    id: root
    property real elevation: Dimens.space
    readonly property real radius: Math.max(0, elevation)
    default property alias content: inner.data

    implicitWidth: inner.childrenRect.x + inner.childrenRect.width
    implicitHeight: inner.childrenRect.y + inner.childrenRect.height

    ShadowFrame {
        anchors.fill: parent
        elevation: root.elevation
        visible: root.elevation > 0
    }
    Item {
        id: inner
        anchors.fill: parent
        clip: true
    }
}
