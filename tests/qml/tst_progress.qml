import QtQuick
import QtTest
import Velmorin

Item {
    id: root
    width: 400; height: 800

    Component { id: dialogForm; QuProgressIndicator {} }
    Component { id: inPlace; QuProgressIndicator { showDialog: false } }
    Component {
        id: caller
        Item {
            anchors.fill: parent
            property bool loading: true
            property int taps: 0
            readonly property alias indicator: loader.item
            MouseArea { anchors.fill: parent; onClicked: parent.taps++ }
            Loader { id: loader; anchors.fill: parent; active: parent.loading; sourceComponent: QuProgressIndicator {} }
        }
    }

    TestCase {
        name: "Progress"
        when: windowShown

        function indicatorOf(item) {
            return findChild(item.dialog.contentItem, "progressIndicator")
        }

        function test_dialogStaysOpenOnTapOutsideAndEscape() {
            const p = createTemporaryObject(dialogForm, root)
            tryCompare(p.dialog, "opened", true)
            verify(p.dialog.modal)
            compare(p.dialog.closePolicy, 0)  // Popup.NoAutoClose
            mouseClick(root, 5, 5)
            mouseClick(root, 395, 795)
            keyClick(Qt.Key_Escape)
            keyClick(Qt.Key_Back)
            wait(0)  // whatever those events queued has run
            verify(p.dialog.visible)
            verify(p.dialog.opened)
            verify(indicatorOf(p).running)
        }

        function test_indicatorCentredInTheWindow() {
            const p = createTemporaryObject(dialogForm, root)
            tryCompare(p.dialog, "opened", true)
            const ind = indicatorOf(p)
            compare([ind.width, ind.height], [40, 40])
            const c = ind.mapToItem(root, ind.width / 2, ind.height / 2)
            compare([c.x, c.y], [200, 400])
        }

        function test_closesWhenTheCallerStopsShowingIt() {
            const c = createTemporaryObject(caller, root)
            tryVerify(function() { return c.indicator !== null && c.indicator.dialog.opened })
            mouseClick(root, 200, 200)
            compare(c.taps, 0)          // the modal dialog takes the tap
            c.loading = false
            tryVerify(function() { return c.indicator === null })
            wait(0)
            mouseClick(root, 200, 200)
            compare(c.taps, 1)
        }

        function test_inPlaceDrawsNoDialog() {
            const p = createTemporaryObject(inPlace, root)
            verify(!p.dialog.visible)  // bound, not opened later: false from the start
            const ind = findChild(p, "progressIndicator")
            verify(ind.visible)
            const c = ind.mapToItem(root, 20, 20)
            compare([c.x, c.y], [200, 400])
        }
    }
}
