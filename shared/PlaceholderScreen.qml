import QtQuick
import Velmorin
import Velmorin.Platform

Item {
    id: root
    required property var screen

    Scaffold {
        id: scaffold
        anchors.fill: parent
        topBar: SmallTopAppBar { title: "Velmorin" }
        MText {
            y: scaffold.topPadding + Dimens.doubleSpace
            x: Dimens.doubleSpace
            width: parent.width - 2 * Dimens.doubleSpace
            text: "Velmorin"
            textStyle: MaterialTheme.typography.bodyLarge
        }
    }
}
