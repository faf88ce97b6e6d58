import QtQuick
import Velmorin.Platform

// Draws the navigator's top screen only, without transition: a push destroys the covered
// screen's content, a pop creates the uncovered screen's content again. The content QML
// gets the screen as its required property `screen`.
Item {
    id: root
    property Navigator navigator: null
    readonly property Item currentContent: loader.item as Item

    property NavigatorScreen shownScreen: null

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
    }

    function show() {
        const top = navigator ? navigator.top : null
        if (top === shownScreen && loader.item) return
        loader.source = ""
        shownScreen = top
        if (top) loader.setSource(top.content, { screen: top })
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
