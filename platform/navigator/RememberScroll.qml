import QtQuick
import Velmorin.Platform

// Keeps a Flickable's scroll position in the navigator under the screen's key while the
// screen is on the stack, and restores it when the content is created again (as soon as
// the content is tall enough to reach it).
//
// A ListView only has items for the rows in view, and its content coordinates move as it
// learns the real heights of rows it had only estimated; for it the position kept is the
// row at the top of its content area and how far the view stands from that row's top.
QtObject {
    id: root
    property Flickable flickable: null
    property NavigatorScreen screen: null
    property string name: "scroll"

    // The saved position still to be restored: a distance, or a row and an offset for a list.
    property var pending: null
    // Whether the saved position has been read: moves made while the content is being
    // created (its first position) must not overwrite it before then.
    property bool started: false
    readonly property bool ready: flickable !== null && screen !== null && screen.navigator !== null
    // The flickable when it is a ListView, else null.
    readonly property ListView list: flickable as ListView
    readonly property bool isList: list !== null

    function top() { return flickable.originY - flickable.topMargin }
    function maxY() {
        return Math.max(top(), flickable.originY + flickable.contentHeight + flickable.bottomMargin - flickable.height)
    }
    function position() {
        if (!isList) return flickable.contentY - top()
        const index = list.indexAt(list.contentX, list.contentY + list.topMargin)
        const item = index >= 0 ? list.itemAtIndex(index) : null
        return item ? { index: index, offset: flickable.contentY - item.y } : { index: 0, offset: -flickable.topMargin }
    }
    function restoreList(saved) {
        if (list.count <= saved.index) return false
        list.positionViewAtIndex(saved.index, ListView.Beginning)
        const item = list.itemAtIndex(saved.index)
        if (!item) return false
        list.contentY = Math.max(top(), item.y + saved.offset)
        return true
    }
    function restoreFlickable(saved) {
        const target = top() + saved
        if (target > maxY() + 0.5) return false
        flickable.contentY = target
        return flickable.contentY === target
    }
    function tryRestore() {
        if (!ready || pending === null) return
        const saved = pending
        pending = null
        if (!(isList ? restoreList(saved) : restoreFlickable(saved))) pending = saved
    }
    function save() {
        if (!started || !ready || pending !== null) return
        screen.navigator.saveState(screen.key, name, position())
    }

    property Connections watch: Connections {
        target: root.flickable
        function onContentYChanged() { root.save() }
        function onContentHeightChanged() { root.tryRestore() }
        function onHeightChanged() { root.tryRestore() }
    }
    property Connections watchList: Connections {
        target: root.list
        function onCountChanged() { root.tryRestore() }
    }
    Component.onCompleted: {
        started = true
        if (!ready) return
        const saved = screen.navigator.savedState(screen.key, name)
        if (saved === undefined || saved === null) return
        if (isList ? saved.index > 0 || saved.offset > -flickable.topMargin : saved > 0) {
            pending = saved
            Qt.callLater(tryRestore)
        }
    }
}
