import QtQuick
import QtTest
import Velmorin

Item {
    id: root
    width: 400; height: 800
    // An object-typed property is reset to null once its object is deleted.
    property QtObject watched: null

    Component { id: dialogForm; QuProgressIndicator {} }
    Component { id: inPlace; QuProgressIndicator { showDialog: false } }
    Component { id: dialogWithMargins; QuProgressIndicator { leftMargin: 100; topMargin: 40 } }
    Component { id: inPlaceWithMargins; QuProgressIndicator { showDialog: false; margins: 20; bottomMargin: 100 } }
    Component {
        id: caller
        Item {
            anchors.fill: parent
            property bool loading: true
            property int taps: 0
            readonly property alias indicator: loader.item
            MouseArea { anchors.fill: parent; onClicked: parent.taps++ }
            ProgressSlot { id: loader; anchors.fill: parent; active: parent.loading }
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
            // A call queued now runs after whatever those events queued.
            let queuedRun = false
            Qt.callLater(() => { queuedRun = true })
            tryVerify(() => queuedRun)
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
            root.watched = c.indicator.dialog
            const dialog = c.indicator.dialog
            c.loading = false
            // Closed at once, not when the unloaded indicator is deleted later.
            verify(!dialog.visible)
            tryVerify(function() { return c.indicator === null })
            tryVerify(() => root.watched === null)  // the modal dialog itself is deleted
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

        // The caller's margins apply to the box before it fills the space: the indicator is
        // centred in what is left.
        function test_marginsApplyToTheBoxInBothForms_data() {
            return [
                { tag: "dialog", component: dialogWithMargins, dialog: true, box: [100, 40, 300, 760], centre: [250, 420] },
                { tag: "in place", component: inPlaceWithMargins, dialog: false, box: [20, 20, 360, 680], centre: [200, 360] },
            ]
        }
        function test_marginsApplyToTheBoxInBothForms(data) {
            const p = createTemporaryObject(data.component, root)
            if (data.dialog) tryCompare(p.dialog, "opened", true)
            const ind = data.dialog ? indicatorOf(p) : findChild(p, "progressIndicator")
            verify(ind.visible)
            const box = ind.parent
            const corner = box.mapToItem(root, 0, 0)
            compare([corner.x, corner.y, box.width, box.height], data.box)
            const c = ind.mapToItem(root, ind.width / 2, ind.height / 2)
            compare([c.x, c.y], data.centre)
        }
    }
}
