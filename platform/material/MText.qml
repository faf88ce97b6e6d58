import QtQuick
import Velmorin.Platform

// A text in a role of the type scale; its colour defaults to the content colour in effect.
Text {
    id: root

    // The content colour in effect: the nearest ancestor's `contentColor`, else onSurface.
    function contentColorOf(item) {
        for (let p = item.parent; p; p = p.parent) {
            if (p.contentColor !== undefined) return p.contentColor
        }
        return MaterialTheme.colorScheme.onSurface
    }
    property var textStyle: MaterialTheme.typography.bodyLarge
    property int fontWeight: textStyle.weight

    color: contentColorOf(root)
    font.family: MaterialTheme.fontFamily
    font.pixelSize: textStyle.pixelSize
    font.weight: fontWeight
    font.letterSpacing: textStyle.letterSpacing
    lineHeightMode: Text.FixedHeight
    lineHeight: textStyle.lineHeight
    wrapMode: Text.Wrap
}
