import QtQuick
import Velmorin.Platform

// A network picture clipped to a circle or a rounded rectangle, drawn as a plain image.
// The picture is fetched, decoded at the box's device size and cut to its shape once, off
// the GUI thread (Pictures). Only an absolute http or https address is requested: any other
// text leaves the box empty, as a failed load does. The box keeps its size while the
// picture loads and after a failure. With `fillWidth` the picture is not clipped and the
// height follows its aspect ratio at the given width.
Item {
    id: root
    // The picture's address, as the record holds it.
    property string source
    property bool circle: false
    property real radius: 0
    property int fillMode: Image.PreserveAspectFit
    property bool fillWidth: false
    property real borderWidth: 0
    property color borderColor: "transparent"
    readonly property bool requested: Pictures.isWebAddress(source)
    readonly property int status: requested ? image.status : Image.Error
    readonly property alias image: image
    readonly property real effectiveRadius: circle ? Math.min(width, height) / 2 : radius

    implicitHeight: fillWidth && image.status === Image.Ready && image.implicitWidth > 0
                    ? width * image.implicitHeight / image.implicitWidth : 0

    Image {
        id: image
        anchors.fill: parent
        asynchronous: true
        cache: true
        smooth: true
        source: !root.requested ? ""
              : root.fillWidth ? Pictures.natural(root.source)
              : Pictures.clipped(root.source, root.width, root.height, root.effectiveRadius,
                                 root.fillMode, Screen.devicePixelRatio)
    }
    Rectangle {
        anchors.fill: parent
        radius: root.effectiveRadius
        color: "transparent"
        border.width: root.borderWidth
        border.color: root.borderColor
        visible: root.borderWidth > 0
    }
}
