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

        function popAndWait(host) {
            host.navigator.pop()
            tryVerify(function() { return !host.busy })
        }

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
            // The popped content stays in the window, taking no input, until the uncovered
            // one is complete; then it goes.
            compare(host.currentContent.objectName, "content:B")
            verify(!host.currentContent.enabled)
            tryVerify(function() { return !host.busy })
            compare(host.currentContent.objectName, "content:A")
            compare(host.currentContent.screen, host.navigator.top)
            verify(host.currentContent.enabled)
            tryVerify(function() { return testHelpers.peekRecords().length === 2 })
            compare(testHelpers.takeRecords(), ["created A", "destroyed B"])
        }

        function test_popDuringACreationAndPushAfterOne() {
            const host = makeHost()
            host.navigator.push(testHelpers.makeScreen("B", content))
            host.navigator.push(testHelpers.makeScreen("C", content))
            testHelpers.takeRecords()
            // Back twice before B's content is complete: A's is made, B's never shown.
            host.navigator.pop()
            host.navigator.pop()
            tryVerify(function() { return !host.busy })
            compare(host.currentContent.objectName, "content:A")
            tryVerify(function() { return testHelpers.peekRecords().indexOf("destroyed C") >= 0 })
            verify(testHelpers.peekRecords().indexOf("created B") < 0, testHelpers.peekRecords())
            // A push while a content is being made shows the pushed screen at once.
            host.navigator.push(testHelpers.makeScreen("D", content))
            host.navigator.pop()
            host.navigator.push(testHelpers.makeScreen("E", content))
            compare(host.currentContent.objectName, "content:E")
            verify(!host.busy)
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
            popAndWait(host)
            tryCompare(findChild(host.currentContent, "flick"), "contentY", 1234)

            // Popped screens forget theirs: B comes back at the top.
            host.navigator.push(testHelpers.makeScreen("B", content))
            findChild(host.currentContent, "flick").contentY = 500
            host.navigator.pop()
            // Moves of the popped content while it is still shown are not kept either.
            findChild(host.currentContent, "flick").contentY = 700
            tryVerify(function() { return !host.busy })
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
