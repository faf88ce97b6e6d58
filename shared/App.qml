import QtQuick
import Velmorin
import Velmorin.Platform

// The whole user interface: the container and navigator (AppHost, made once for this
// composition), the theme after the system's dark setting, and the navigator's top screen.
Item {
    id: app
    readonly property alias host: appHost
    readonly property alias navigatorHost: navigatorHost

    AppHost { id: appHost }

    VelmorinAppTheme {
        id: theme
        anchors.fill: parent
        NavigatorHost {
            id: navigatorHost
            anchors.fill: parent
            navigator: appHost.navigator
        }
    }
}
