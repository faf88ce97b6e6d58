import QtQuick
import Velmorin.Platform

// The medium top app bar with the exit-until-collapsed behaviour: 112 dp expanded, 64 dp
// collapsed. It follows `scrollTarget`, a Flickable that fills the Scaffold with
// `topMargin: scaffold.topPadding` (112): scrolling the content up first collapses the bar
// (the content's top follows the bar's bottom), and the bar expands again only when the
// content is back at its top. When a movement ends half-way, the bar settles expanded
// (less than half collapsed) or collapsed.
Rectangle {
    id: root
    property string title
    property Item navigationIcon: null
    property Flickable scrollTarget: null
    property color contentColor: MaterialTheme.colorScheme.onSurface

    readonly property real expandedHeight: 112
    readonly property real collapsedHeight: 64
    readonly property real collapseRange: expandedHeight - collapsedHeight
    // How far the content has been scrolled from its top (0 at the top).
    readonly property real scrolled: scrollTarget
        ? scrollTarget.contentY - (scrollTarget.originY - scrollTarget.topMargin) : 0
    readonly property real heightOffset: -Math.max(0, Math.min(collapseRange, scrolled))
    readonly property real collapsedFraction: collapseRange > 0 ? -heightOffset / collapseRange : 0

    function mix(a, b, t) {
        return Qt.rgba(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1)
    }

    height: expandedHeight + heightOffset
    implicitHeight: expandedHeight
    color: mix(MaterialTheme.colorScheme.surface, MaterialTheme.surfaceColorAtElevation(3), collapsedFraction)
    clip: true

    Item {
        id: topRow
        width: parent.width
        height: root.collapsedHeight
        Item {
            id: navSlot
            x: 4
            width: root.navigationIcon ? root.navigationIcon.width : 0
            height: parent.height
        }
        MText {
            objectName: "collapsedTitle"
            x: root.navigationIcon ? 56 : 16
            width: Math.max(0, root.width - x - 16)
            anchors.verticalCenter: parent.verticalCenter
            fullText: root.title
            textStyle: MaterialTheme.typography.titleLarge
            color: root.contentColor
            opacity: root.collapsedFraction
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    Item {
        id: bottomRow
        y: root.collapsedHeight
        width: parent.width
        height: root.collapseRange + root.heightOffset
        clip: true
        MText {
            id: largeTitle
            objectName: "expandedTitle"
            x: 16
            width: Math.max(0, root.width - 32)
            // Baseline 24 dp above the bottom of the row.
            y: bottomRow.height - 24 - baselineOffset
            fullText: root.title
            textStyle: MaterialTheme.typography.headlineSmall
            color: root.contentColor
            opacity: 1 - root.collapsedFraction
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    NumberAnimation {
        id: settle
        target: root.scrollTarget
        property: "contentY"
        duration: 200
        easing.type: Easing.OutCubic
    }
    Connections {
        target: root.scrollTarget
        function onMovementEnded() {
            const s = root.scrolled
            if (s <= 0 || s >= root.collapseRange) return
            const top = root.scrollTarget.originY - root.scrollTarget.topMargin
            settle.to = top + (root.collapsedFraction < 0.5 ? 0 : root.collapseRange)
            settle.restart()
        }
    }

    function placeIcon() {
        if (!navigationIcon) return
        navigationIcon.parent = navSlot
        navigationIcon.x = 0
        navigationIcon.y = Qt.binding(function() { return (navSlot.height - navigationIcon.height) / 2 })
    }
    onNavigationIconChanged: placeIcon()
    Component.onCompleted: placeIcon()
}
