import QtQuick
import Velmorin.Platform

// The screen frame: background, an optional top bar above the content. The content fills
// the whole frame; it starts its own content `topPadding` down (the top bar's full height),
// e.g. a Flickable with `anchors.fill: parent; topMargin: scaffold.topPadding`.
Rectangle {
    id: root
    property Item topBar: null
    default property alias content: body.data
    // A top bar's implicit height is its full height (the expanded one for a bar that collapses).
    readonly property real topPadding: topBar ? topBar.implicitHeight : 0
    property color contentColor: MaterialTheme.colorScheme.onBackground

    color: MaterialTheme.colorScheme.background

    Item {
        id: body
        anchors.fill: parent
    }
    Item {
        id: topSlot
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: root.topBar ? root.topBar.height : 0
        z: 1
    }
    function placeTopBar() {
        if (!topBar) return
        topBar.parent = topSlot
        topBar.x = 0
        topBar.y = 0
        topBar.width = Qt.binding(function() { return topSlot.width })
    }
    onTopBarChanged: placeTopBar()
    Component.onCompleted: placeTopBar()
}
