import QtQuick
import Velmorin.Platform

// Keeps a Flickable's scroll position in the navigator under the screen's key while the
// screen is on the stack, and restores it when the content is created again (as soon as
// the content is tall enough to reach it).
QtObject {
    id: root
    property Flickable flickable: null
    property var screen: null
    property string name: "scroll"

    property real pending: NaN
    readonly property bool ready: flickable !== null && screen !== null && screen.navigator !== null

    function top() { return flickable.originY - flickable.topMargin }
    function maxY() {
        return Math.max(top(), flickable.originY + flickable.contentHeight + flickable.bottomMargin - flickable.height)
    }
    function tryRestore() {
        if (!ready || isNaN(pending)) return
        const target = top() + pending
        if (target <= maxY() + 0.5) {
            const value = pending
            pending = NaN
            flickable.contentY = target
            if (flickable.contentY !== target) pending = value
        }
    }
    function save() {
        if (!ready || !isNaN(pending)) return
        screen.navigator.saveState(screen.key, name, flickable.contentY - top())
    }

    property Connections watch: Connections {
        target: root.flickable
        function onContentYChanged() { root.save() }
        function onContentHeightChanged() { root.tryRestore() }
        function onHeightChanged() { root.tryRestore() }
    }
    Component.onCompleted: {
        if (!ready) return
        const saved = screen.navigator.savedState(screen.key, name)
        if (saved !== undefined && saved !== null && saved > 0) {
            pending = saved
            Qt.callLater(tryRestore)
        }
    }
}
