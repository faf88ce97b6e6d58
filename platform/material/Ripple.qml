import QtQuick

// Press indication: a state layer in `color` at 12 % while pressed.
Rectangle {
    property bool pressed: false
    opacity: pressed ? 0.12 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 120 } }
}
