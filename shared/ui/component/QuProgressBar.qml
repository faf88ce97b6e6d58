import QtQuick
import Velmorin.Platform

// A box that fills the space it is given, with the indeterminate indicator at its centre.
// The caller's margins apply to the box first: it fills what is left inside them.
Item {
    id: bar
    property real margins: 0
    property real leftMargin: margins
    property real topMargin: margins
    property real rightMargin: margins
    property real bottomMargin: margins
    readonly property alias box: box

    width: parent ? parent.width : implicitWidth
    height: parent ? parent.height : implicitHeight
    implicitWidth: indicator.implicitWidth + leftMargin + rightMargin
    implicitHeight: indicator.implicitHeight + topMargin + bottomMargin

    Item {
        id: box
        objectName: "progressBox"
        anchors.fill: parent
        anchors.leftMargin: bar.leftMargin
        anchors.topMargin: bar.topMargin
        anchors.rightMargin: bar.rightMargin
        anchors.bottomMargin: bar.bottomMargin

        CircularProgressIndicator {
            id: indicator
            objectName: "progressIndicator"
            anchors.centerIn: parent
        }
    }
}
