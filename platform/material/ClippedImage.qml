import QtQuick
import Qt5Compat.GraphicalEffects
import Velmorin.Platform

// A network picture loaded asynchronously (and cached), clipped to a circle or a rounded
// rectangle. The box keeps its size while the picture loads and after a failure. With
// `fillWidth` the height follows the picture's aspect ratio at the given width.
Item {
    id: root
    property alias source: image.source
    property bool circle: false
    property real radius: 0
    property int fillMode: Image.PreserveAspectFit
    property bool fillWidth: false
    property real borderWidth: 0
    property color borderColor: "transparent"
    property alias sourceSize: image.sourceSize
    readonly property alias status: image.status
    readonly property alias image: image
    readonly property real effectiveRadius: circle ? Math.min(width, height) / 2 : radius

    implicitHeight: fillWidth && image.status === Image.Ready && image.implicitWidth > 0
                    ? width * image.implicitHeight / image.implicitWidth : 0

    Image {
        id: image
        anchors.fill: parent
        asynchronous: true
        cache: true
        fillMode: root.fillMode
        smooth: true
        mipmap: true
        visible: false
    }
    Rectangle {
        id: mask
        anchors.fill: parent
        radius: root.effectiveRadius
        visible: false
    }
    OpacityMask {
        anchors.fill: parent
        source: image
        maskSource: mask
        visible: image.status === Image.Ready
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
