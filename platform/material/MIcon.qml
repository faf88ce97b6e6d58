import QtQuick
import Velmorin.Platform

// A Material icon drawn from the icon font by its ligature name ("arrow_back", "error", …).
Text {
    id: root

    // The content colour in effect: the nearest ancestor's `contentColor`, else onSurface.
    function contentColorOf(item) {
        for (let p = item.parent; p; p = p.parent) {
            if (p.contentColor !== undefined) return p.contentColor
        }
        return MaterialTheme.colorScheme.onSurface
    }
    property string name
    property real size: 24
    property string contentDescription

    width: size
    height: size
    text: name
    textFormat: Text.PlainText
    color: contentColorOf(root)
    font.family: MaterialTheme.iconFontFamily
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
    Accessible.role: Accessible.Graphic
    Accessible.name: contentDescription
}
