import QtQuick
import Velmorin

// Shows QuProgressIndicator for as long as `active` holds. A Loader clears the bindings of
// what it unloads before it hides it, and deletes it only later: the indicator's dialog
// would stay open over the caller's new content for a few frames. The slot closes the
// dialog itself, in the same turn as `active` becomes false.
Loader {
    id: slot
    property var shownDialog: null
    sourceComponent: QuProgressIndicator {}
    onLoaded: shownDialog = (item as QuProgressIndicator).dialog
    onActiveChanged: {
        if (active || !shownDialog) return
        shownDialog.close()
        shownDialog = null
    }
}
