import QtQuick
import QtQuick.Shapes
import Velmorin.Platform

// Indeterminate circular progress indicator: 40 dp across, 4 dp stroke in primary, no track.
Item {
    id: root
    property color color: MaterialTheme.colorScheme.primary
    property real strokeWidth: 4
    readonly property bool running: cycleAnimation.running

    implicitWidth: 40
    implicitHeight: 40
    Accessible.role: Accessible.ProgressBar

    // One cycle: the head runs 270° ahead, then the tail catches up; each cycle starts where the last ended.
    property real cycle: 0
    property real offset: 0
    function advance() { offset = (offset + 270) % 360 }
    function ease(t) { return t < 0.5 ? 4 * t * t * t : 1 - Math.pow(-2 * t + 2, 3) / 2 }
    readonly property real head: 10 + 270 * ease(Math.min(1, cycle * 2))
    readonly property real tail: 270 * ease(Math.max(0, cycle * 2 - 1))

    SequentialAnimation {
        id: cycleAnimation
        running: root.visible
        loops: Animation.Infinite
        NumberAnimation { target: root; property: "cycle"; from: 0; to: 1; duration: 1332 }
        ScriptAction { script: root.advance() }
    }

    Shape {
        id: shape
        anchors.centerIn: parent
        width: Math.min(root.width, root.height)
        height: width
        RotationAnimator on rotation {
            running: root.visible
            from: 0; to: 360; duration: 1998
            loops: Animation.Infinite
        }
        ShapePath {
            strokeColor: root.color
            strokeWidth: root.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.SquareCap
            PathAngleArc {
                centerX: shape.width / 2
                centerY: shape.height / 2
                radiusX: (shape.width - root.strokeWidth) / 2
                radiusY: radiusX
                startAngle: root.offset + root.tail - 90
                sweepAngle: root.head - root.tail
            }
        }
    }
}
