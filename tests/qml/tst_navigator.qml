import QtQuick
import QtTest
import Velmorin.Platform

Item {
    id: root
    width: 400; height: 800

    Component {
        id: hostComponent
        NavigatorHost { anchors.fill: parent }
    }

    TestCase {
        name: "NavigatorHost"
        when: windowShown
        readonly property url content: Qt.resolvedUrl("data/NavContent.qml")

        function makeHost() {
            const host = createTemporaryObject(hostComponent, root)
            host.navigator = testHelpers.makeNavigator("A", content)
            return host
        }

        function test_pushDestroysCoveredAndPopRecreatesIt() {
            testHelpers.takeRecords()
            const host = makeHost()
            compare(testHelpers.takeRecords(), ["created A"])
            compare(host.currentContent.objectName, "content:A")

            host.navigator.push(testHelpers.makeScreen("B", content))
            compare(testHelpers.takeRecords(), ["destroyed A", "created B"])
            compare(host.currentContent.objectName, "content:B")
            compare(host.navigator.size, 2)

            host.navigator.pop()
            compare(testHelpers.takeRecords(), ["destroyed B", "created A"])
            compare(host.currentContent.objectName, "content:A")
            compare(host.currentContent.screen, host.navigator.top)
        }

        function test_popNeverLeavesTheRoot() {
            const host = makeHost()
            host.navigator.pop()
            compare(host.navigator.size, 1)
            compare(host.currentContent.objectName, "content:A")
        }

        function test_scrollPositionKeptPerScreenWhileOnTheStack() {
            const host = makeHost()
            findChild(host.currentContent, "flick").contentY = 1234
            host.navigator.push(testHelpers.makeScreen("B", content))
            compare(findChild(host.currentContent, "flick").contentY, 0)
            host.navigator.pop()
            tryCompare(findChild(host.currentContent, "flick"), "contentY", 1234)

            // Popped screens forget theirs: B comes back at the top.
            host.navigator.push(testHelpers.makeScreen("B", content))
            findChild(host.currentContent, "flick").contentY = 500
            host.navigator.pop()
            const kept = host.navigator.savedState("B", "list")
            verify(kept === undefined || kept === null, "B's position went with it: " + kept)
            host.navigator.push(testHelpers.makeScreen("B", content))
            compare(findChild(host.currentContent, "flick").contentY, 0)
        }

        function test_localNavigator() {
            const host = makeHost()
            compare(LocalNavigator.current, host.navigator)
            compare(LocalNavigator.require(), host.navigator)
            LocalNavigator.current = null
            let message = ""
            try { LocalNavigator.require() } catch (e) { message = String(e) }
            verify(message.indexOf("No navigator") >= 0, message)
        }
    }
}
