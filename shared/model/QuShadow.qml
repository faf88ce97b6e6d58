import QtQuick
import Velmorin
import Velmorin.Platform

// The card shadow: a black shadow of `elevation` dp under the content, the content clipped
// to the card's bounds, whose corners a surface inside rounds with `radius` (equal to the
// elevation). At elevation 0 the content is clipped to a plain rectangle and casts no shadow.
// The shadow is one nine-patch texture shared by every card, drawn around the card without
// the middle the card covers, so long lists draw it in a single batch and no card needs an
// offscreen layer.
// A card whose surface is one opaque colour may hand it to `surfaceColor`: the shadow then
// draws the rounded surface too (see `drawsSurface`), its middle as an opaque fill, and the
// card's own surface stays transparent.
Item {
    id: root
    property real elevation: Dimens.space
    readonly property real radius: Math.max(0, elevation)
    property color surfaceColor: "transparent"
    readonly property bool drawsSurface: elevation > 0 && surfaceColor.a === 1
    default property alias content: inner.data

    implicitWidth: inner.childrenRect.x + inner.childrenRect.width
    implicitHeight: inner.childrenRect.y + inner.childrenRect.height

    ShadowFrame {
        anchors.fill: parent
        elevation: root.elevation
        surface: root.drawsSurface ? root.surfaceColor : "transparent"
        visible: root.elevation > 0
    }
    Item {
        id: inner
        anchors.fill: parent
        clip: true
    }
}
