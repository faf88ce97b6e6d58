import QtQuick
import Velmorin.Platform

// The small top app bar: 64 dp, title in titleLarge 16 dp from the edge, or 56 dp with a
// navigation icon (a 48 dp IconButton placed 4 dp from the edge). Given a `scrollTarget`,
// its container turns to surface tinted at 3 dp while content is scrolled under it.
Rectangle {
    id: root
    property string title
    property Item navigationIcon: null
    property Flickable scrollTarget: null
    property color contentColor: MaterialTheme.colorScheme.onSurface
    readonly property bool overlapped: scrollTarget
        ? scrollTarget.contentY > scrollTarget.originY - scrollTarget.topMargin + 0.5 : false

    implicitHeight: 64
    height: 64
    color: overlapped ? MaterialTheme.surfaceColorAtElevation(3) : MaterialTheme.colorScheme.surface
    Behavior on color { ColorAnimation { duration: 150 } }

    Item {
        id: navSlot
        x: 4
        width: root.navigationIcon ? root.navigationIcon.width : 0
        height: parent.height
    }
    MText {
        id: titleText
        objectName: "topBarTitle"
        x: root.navigationIcon ? 56 : 16
        width: Math.max(0, root.width - x - 16)
        anchors.verticalCenter: parent.verticalCenter
        fullText: root.title
        textStyle: MaterialTheme.typography.titleLarge
        color: root.contentColor
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        maximumLineCount: 1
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
