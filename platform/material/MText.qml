import QtQuick
import Velmorin.Platform

// A text in a role of the type scale; its colour defaults to the content colour in effect.
//
// Give it any text that comes from outside the code (catalogue data, string resources) as
// `fullText`: it is drawn as plain characters, never as markup, and cut at `maximumLength`
// UTF-16 code units (on a code-point boundary) before it reaches the layout, whose cost
// grows with the whole text whatever `elide` or `maximumLineCount` say.
//
// Every line takes the role's line height, the last one included: where the font's own
// line is taller than the role's, the overhang below the last line is taken back from
// the bottom padding.
Text {
    id: root

    // The content colour in effect: the nearest ancestor's `contentColor`, else onSurface.
    function contentColorOf(item) {
        for (let p = item.parent; p; p = p.parent) {
            if (p.contentColor !== undefined) return p.contentColor
        }
        return MaterialTheme.colorScheme.onSurface
    }
    // `value` cut to at most `limit` code units, without splitting a surrogate pair.
    function bounded(value, limit) {
        if (value.length <= limit) return value
        let end = Math.max(0, limit)
        if (end > 0) {
            const last = value.charCodeAt(end - 1)
            if (last >= 0xD800 && last <= 0xDBFF) end -= 1
        }
        return value.slice(0, end)
    }
    property textStyle textStyle: MaterialTheme.typography.bodyLarge
    property int fontWeight: textStyle.weight
    property string fullText
    property int maximumLength: 10000
    // Written here rather than bound: reading the layout's size may lay the text out
    // again, which reports its size while a binding on it would still be running.
    function trimLastLine() {
        // How far the font's own line reaches below the last role line (0 when it fits).
        const overhang = Math.max(0, contentHeight - lineCount * lineHeight)
        const bottom = padding - overhang
        if (bottomPadding !== bottom) bottomPadding = bottom
    }

    text: bounded(fullText, maximumLength)
    textFormat: Text.PlainText
    color: contentColorOf(root)
    font.family: MaterialTheme.fontFamily
    font.pixelSize: textStyle.pixelSize
    font.weight: fontWeight
    font.letterSpacing: textStyle.letterSpacing
    lineHeightMode: Text.FixedHeight
    lineHeight: textStyle.lineHeight
    wrapMode: Text.Wrap

    onContentHeightChanged: trimLastLine()
    onLineCountChanged: trimLastLine()
    onLineHeightChanged: trimLastLine()
    onPaddingChanged: trimLastLine()
    Component.onCompleted: trimLastLine()
}
