import QtQuick
import Velmorin.Platform

// Draws the navigator's top screen only, without transition: a push destroys the covered
// screen's content, a pop creates the uncovered screen's content again. The content QML
// gets the screen as its required property `screen`.
//
// The first content and a pushed one are created at once. After a pop the uncovered content
// is created a little at a time between frames (incubation), so that the window keeps
// drawing; until it is complete the popped content stays in the window, taking no input, and
// then gives way to it. A host holds each screen whose content it has (Screen::hold), so a
// popped screen outlives its content.
Item {
    id: root
    property Navigator navigator: null
    // The content in the window: the top screen's, once it has been created.
    readonly property Item currentContent: front.item as Item
    // The screen whose content is in the window, or being created for it after a pop.
    property NavigatorScreen shownScreen: null
    // Whether the top screen's content is still being created.
    readonly property bool busy: back.status === Loader.Loading

    // The two slots: `front` holds the content in the window, `back` the one being created.
    property Loader front: first
    property Loader back: second
    // The stack's size when its top was last shown: a smaller one means a pop.
    property int shownSize: 0

    Loader {
        id: first
        // The screen of this slot's content, held while the content exists.
        property NavigatorScreen screen: null
        anchors.fill: parent
        visible: root.front === first
        enabled: visible && !root.busy
        focus: visible
        onLoaded: root.loaded(first)
    }
    Loader {
        id: second
        property NavigatorScreen screen: null
        anchors.fill: parent
        visible: root.front === second
        enabled: visible && !root.busy
        focus: visible
        onLoaded: root.loaded(second)
    }

    function fill(slot, target, incrementally) {
        slot.asynchronous = incrementally
        slot.screen = target
        target.hold()
        slot.setSource(target.content, { screen: target })
    }
    function empty(slot) {
        slot.source = ""
        const previous = slot.screen
        slot.screen = null
        // After the content: its deletion was queued first, so the screen goes after it.
        if (previous) previous.release()
    }
    function loaded(slot) {
        if (slot === back) bringForward()
    }

    function bringForward() {
        const shown = front
        front = back
        back = shown
        empty(shown)
    }

    function show() {
        const top = navigator ? navigator.top : null
        const size = navigator ? navigator.size : 0
        if (top === shownScreen && (front.item || busy)) return
        const popped = size < shownSize
        shownScreen = top
        shownSize = size
        empty(back)
        if (top && popped && front.item) {
            // The popped content stays until this one is complete (see loaded()).
            fill(back, top, true)
            return
        }
        empty(front)
        if (top) fill(front, top, false)
    }

    onNavigatorChanged: {
        if (navigator) LocalNavigator.current = navigator
        show()
    }
    Connections {
        target: root.navigator
        function onTopChanged() { root.show() }
    }
    Component.onCompleted: show()
}
