import QtQuick
import QtTest
import Velmorin
import Velmorin.Platform

Item {
    id: root
    width: 400; height: 400

    Component {
        id: followsSystem
        VelmorinAppTheme {
            anchors.fill: parent
            Rectangle { objectName: "child"; anchors.fill: parent; color: MaterialTheme.colorScheme.background }
        }
    }
    Component {
        id: explicitTheme
        VelmorinAppTheme { anchors.fill: parent }
    }

    TestCase {
        name: "Theme"
        when: windowShown

        function cleanup() { SystemAppearance.applyPortalColorScheme(2) }

        function hex(c) { return String(c).toUpperCase() }

        // Every role of both schemes.
        function test_roles_data() {
            return [
                { tag: "primary", light: "#00696A", dark: "#4CDADB" },
                { tag: "onPrimary", light: "#FFFFFF", dark: "#003737" },
                { tag: "primaryContainer", light: "#6FF6F8", dark: "#004F50" },
                { tag: "onPrimaryContainer", light: "#002020", dark: "#6FF6F8" },
                { tag: "inversePrimary", light: "#4CDADB", dark: "#00696A" },
                { tag: "secondary", light: "#4A6363", dark: "#B0CCCB" },
                { tag: "onSecondary", light: "#FFFFFF", dark: "#1B3435" },
                { tag: "secondaryContainer", light: "#CCE8E7", dark: "#324B4B" },
                { tag: "onSecondaryContainer", light: "#041F20", dark: "#CCE8E7" },
                { tag: "tertiary", light: "#4C5F7C", dark: "#B3C8E9" },
                { tag: "onTertiary", light: "#FFFFFF", dark: "#1D314B" },
                { tag: "tertiaryContainer", light: "#D3E3FF", dark: "#344863" },
                { tag: "onTertiaryContainer", light: "#051C35", dark: "#D3E3FF" },
                { tag: "background", light: "#FAFDFC", dark: "#191C1C" },
                { tag: "onBackground", light: "#191C1C", dark: "#E0E3E2" },
                { tag: "surface", light: "#FAFDFC", dark: "#191C1C" },
                { tag: "onSurface", light: "#191C1C", dark: "#E0E3E2" },
                { tag: "surfaceVariant", light: "#DAE5E4", dark: "#3F4948" },
                { tag: "onSurfaceVariant", light: "#3F4948", dark: "#BEC8C8" },
                { tag: "surfaceTint", light: "#00696A", dark: "#4CDADB" },
                { tag: "inverseSurface", light: "#2D3131", dark: "#E0E3E2" },
                { tag: "inverseOnSurface", light: "#EFF1F0", dark: "#191C1C" },
                { tag: "error", light: "#BA1A1A", dark: "#FFB4AB" },
                { tag: "onError", light: "#FFFFFF", dark: "#690005" },
                { tag: "errorContainer", light: "#FFDAD6", dark: "#93000A" },
                { tag: "onErrorContainer", light: "#410002", dark: "#FFDAD6" },
                { tag: "outline", light: "#6F7979", dark: "#899392" },
                { tag: "outlineVariant", light: "#BEC8C8", dark: "#3F4948" },
                { tag: "scrim", light: "#000000", dark: "#000000" },
            ]
        }
        function test_roles(data) {
            const theme = createTemporaryObject(explicitTheme, root, { useDarkTheme: false })
            compare(hex(MaterialTheme.colorScheme[data.tag]), data.light)
            theme.useDarkTheme = true
            compare(hex(MaterialTheme.colorScheme[data.tag]), data.dark)
        }

        function test_explicitChoiceWinsOverTheSystem() {
            SystemAppearance.applyPortalColorScheme(1)
            createTemporaryObject(explicitTheme, root, { useDarkTheme: false })
            compare(hex(MaterialTheme.colorScheme.background), "#FAFDFC")
        }

        function test_liveSwitchKeepsTheContent() {
            SystemAppearance.applyPortalColorScheme(2)
            const theme = createTemporaryObject(followsSystem, root)
            const child = findChild(theme, "child")
            compare(theme.useDarkTheme, false)
            compare(hex(child.color), "#FAFDFC")
            SystemAppearance.applyPortalColorScheme(1)
            compare(theme.useDarkTheme, true)
            compare(hex(child.color), "#191C1C")
            compare(findChild(theme, "child"), child)
            SystemAppearance.applyPortalColorScheme(0)   // no preference: light
            compare(hex(child.color), "#FAFDFC")
        }

        function test_badgesAndDimensInBothAppearances_data() {
            return [{ tag: "light", value: 2 }, { tag: "dark", value: 1 }]
        }
        function test_badgesAndDimensInBothAppearances(data) {
            SystemAppearance.applyPortalColorScheme(data.value)
            createTemporaryObject(followsSystem, root)
            compare(hex(Colors.captain), "#2E9F49")
            compare(hex(Colors.nominated), "#FCBC1F")
            compare(hex(Colors.evicted), "#EA4839")
            compare([Dimens.space, Dimens.doubleSpace, Dimens.tripleSpace], [8, 16, 24])
        }

        function test_typeScale_data() {
            return [
                { tag: "displayLarge", size: 57, lh: 64, weight: 400, ls: -0.25 },
                { tag: "headlineSmall", size: 24, lh: 32, weight: 400, ls: 0 },
                { tag: "titleLarge", size: 22, lh: 28, weight: 400, ls: 0 },
                { tag: "titleMedium", size: 16, lh: 24, weight: 500, ls: 0.15 },
                { tag: "bodyLarge", size: 16, lh: 24, weight: 400, ls: 0.5 },
                { tag: "bodyMedium", size: 14, lh: 20, weight: 400, ls: 0.25 },
                { tag: "labelLarge", size: 14, lh: 20, weight: 500, ls: 0.1 },
                { tag: "labelMedium", size: 12, lh: 16, weight: 500, ls: 0.5 },
                { tag: "labelSmall", size: 11, lh: 16, weight: 500, ls: 0.5 },
            ]
        }
        function test_typeScale(data) {
            const s = MaterialTheme.typography[data.tag]
            compare([s.pixelSize, s.lineHeight, s.weight], [data.size, data.lh, data.weight])
            fuzzyCompare(s.letterSpacing, data.ls, 1e-6)
        }
    }
}
