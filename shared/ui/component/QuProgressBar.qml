import QtQuick
import Velmorin.Platform

// A box that fills the space it is given, with the indeterminate indicator at its centre.
Item {
    width: parent ? parent.width : implicitWidth
    height: parent ? parent.height : implicitHeight
    implicitWidth: indicator.implicitWidth
    implicitHeight: indicator.implicitHeight

    CircularProgressIndicator {
        id: indicator
        objectName: "progressIndicator"
        anchors.centerIn: parent
    }
}
