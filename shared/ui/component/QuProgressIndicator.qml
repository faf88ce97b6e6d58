import QtQuick
import QtQuick.Templates as T
import Velmorin

// The loading indicator. By default a modal dialog over the window that neither a tap
// outside nor Escape closes; it is shown for as long as this item exists and is visible.
// With `showDialog: false` the progress box is drawn in place instead. The margins are the
// caller's for the box, in both forms.
Item {
    id: root
    property bool showDialog: true
    property real margins: 0
    property real leftMargin: margins
    property real topMargin: margins
    property real rightMargin: margins
    property real bottomMargin: margins
    readonly property alias dialog: dialog

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    QuProgressBar {
        visible: !root.showDialog
        leftMargin: root.leftMargin
        topMargin: root.topMargin
        rightMargin: root.rightMargin
        bottomMargin: root.bottomMargin
    }

    T.Dialog {
        id: dialog
        objectName: "progressDialog"
        parent: T.Overlay.overlay
        modal: true
        dim: true
        closePolicy: T.Popup.NoAutoClose
        visible: root.showDialog && root.visible
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        topPadding: 0
        bottomPadding: 0
        leftPadding: 0
        rightPadding: 0
        topInset: 0
        bottomInset: 0
        leftInset: 0
        rightInset: 0
        header: null
        footer: null
        background: Item {}
        enter: null
        exit: null
        contentItem: QuProgressBar {
            leftMargin: root.leftMargin
            topMargin: root.topMargin
            rightMargin: root.rightMargin
            bottomMargin: root.bottomMargin
        }
        T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.6) }
        // A dismiss request does nothing: the dialog closes only when the caller stops showing it.
        onRejected: if (root.showDialog && root.visible) open()
    }
}
