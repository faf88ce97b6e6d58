import QtQuick
import Velmorin.Platform

// A filled card: surfaceVariant container, 12 dp corners, no elevation.
MSurface {
    color: MaterialTheme.colorScheme.surfaceVariant
    contentColor: MaterialTheme.colorScheme.onSurfaceVariant
    radius: 12
}
