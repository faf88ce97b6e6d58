import QtQuick
import QtTest
import Velmorin
import Velmorin.Platform
import VelmorinTest

Item {
    id: root
    width: 400; height: 800
    Rectangle { anchors.fill: parent; color: "white" }

    Component { id: chip; AssistChip { label: "Captain" } }
    Component { id: iconButton; IconButton { iconName: "arrow_back" } }
    Component { id: progress; CircularProgressIndicator {} }
    Component { id: smallBar; SmallTopAppBar { width: 400; title: "Title" } }
    Component {
        id: smallBarWithIcon
        SmallTopAppBar { width: 400; title: "Title"; navigationIcon: IconButton { iconName: "arrow_back" } }
    }
    Component {
        id: texts
        Item {
            MText { objectName: "plain"; text: "a" }
            MCard { MText { objectName: "inCard"; text: "b" } }
        }
    }
    Component {
        id: roleText
        MText { width: 120 }
    }
    Component {
        id: mediumScaffold
        Scaffold {
            id: scaffold
            anchors.fill: parent
            topBar: MediumTopAppBar { objectName: "bar"; title: "Seasons"; scrollTarget: flick }
            Flickable {
                id: flick
                objectName: "flick"
                anchors.fill: parent
                topMargin: scaffold.topPadding
                contentHeight: 3000
            }
        }
    }
    Component {
        id: shadow
        QuShadow {
            id: shadowItem
            x: 50; y: 50
            // A surface takes the shadow's corner radius, as the cards do.
            Rectangle { width: 100; height: 100; color: "red"; radius: shadowItem.radius }
        }
    }
    Component {
        id: image
        ClippedImage { x: 100; y: 100; width: 80; height: 80 }
    }

    TestCase {
        name: "Material"
        when: windowShown

        function isRed(c) { return c.r > 0.9 && c.g < 0.1 && c.b < 0.1 }

        function test_assistChipMetrics() {
            const c = createTemporaryObject(chip, root)
            compare(c.height, 48)
            compare(c.chip.height, 32)
            compare(c.chip.radius, 8)
            compare(c.chip.border.width, 1)
            compare(String(c.chip.border.color), String(MaterialTheme.colorScheme.outline))
            compare(c.chip.color.a, 0)
            compare(c.labelColor, MaterialTheme.colorScheme.onSurface)
            compare(c.labelStyle.pixelSize, 14)
            const spy = createTemporaryObject(spyComponent, root, { target: c, signalName: "clicked" })
            mouseClick(c)
            compare(spy.count, 1)
        }

        function test_iconButtonMetrics() {
            const b = createTemporaryObject(iconButton, root)
            compare([b.width, b.height], [48, 48])
            const spy = createTemporaryObject(spyComponent, root, { target: b, signalName: "clicked" })
            mouseClick(b)
            compare(spy.count, 1)
        }

        function test_progressMetrics() {
            const p = createTemporaryObject(progress, root)
            compare([p.width, p.height, p.strokeWidth], [40, 40, 4])
            compare(p.color, MaterialTheme.colorScheme.primary)
            verify(p.running)
        }

        function test_smallTopAppBar() {
            const bar = createTemporaryObject(smallBar, root)
            compare(bar.height, 64)
            compare(findChild(bar, "topBarTitle").x, 16)
            compare(findChild(bar, "topBarTitle").textStyle.pixelSize, 22)
            const withIcon = createTemporaryObject(smallBarWithIcon, root)
            compare(findChild(withIcon, "topBarTitle").x, 56)
            compare(withIcon.navigationIcon.mapToItem(withIcon, 0, 0).x, 4)
        }

        function test_contentColour() {
            const t = createTemporaryObject(texts, root)
            compare(findChild(t, "plain").color, MaterialTheme.colorScheme.onSurface)
            compare(findChild(t, "inCard").color, MaterialTheme.colorScheme.onSurfaceVariant)
        }

        // Each role draws every line, the last one included, at the role's line height,
        // whether the font's own line is shorter or taller than it.
        function test_textTakesItsRolesLineHeight_data() {
            const roles = ["displayLarge", "displayMedium", "displaySmall", "headlineLarge", "headlineMedium",
                           "headlineSmall", "titleLarge", "titleMedium", "titleSmall", "bodyLarge", "bodyMedium",
                           "bodySmall", "labelLarge", "labelMedium", "labelSmall"]
            const rows = []
            for (const role of roles) {
                rows.push({ tag: role + ", one line", role: role, text: "Ag", lines: 1, padding: 0 })
                rows.push({ tag: role + ", empty", role: role, text: "", lines: 1, padding: 0 })
                rows.push({ tag: role + ", wrapped", role: role, text: "Ag Ag Ag Ag Ag Ag Ag Ag", lines: -1, padding: 0 })
                rows.push({ tag: role + ", padded", role: role, text: "Ag", lines: 1, padding: 16 })
            }
            return rows
        }
        function test_textTakesItsRolesLineHeight(data) {
            const style = MaterialTheme.typography[data.role]
            const t = createTemporaryObject(roleText, root, { textStyle: style, fullText: data.text, padding: data.padding })
            if (data.lines < 0) verify(t.lineCount > 1, "the text wraps")
            else compare(t.lineCount, data.lines)
            compare(t.height, t.lineCount * style.lineHeight + 2 * data.padding)
            compare(t.font.pixelSize, style.pixelSize)
        }

        function test_mediumTopAppBarExitUntilCollapsed() {
            const s = createTemporaryObject(mediumScaffold, root)
            const bar = findChild(s, "bar")
            const flick = findChild(s, "flick")
            compare(s.topPadding, 112)
            compare(bar.height, 112)
            const top = flick.contentY
            flick.contentY = top + 20
            compare(bar.height, 92)
            flick.contentY = top + 600
            compare(bar.height, 64)
            compare(bar.collapsedFraction, 1)
            // Scrolling back down keeps it collapsed until the content is back near its top.
            flick.contentY = top + 100
            compare(bar.height, 64)
            flick.contentY = top + 30
            compare(bar.height, 82)
            flick.contentY = top
            compare(bar.height, 112)
        }

        function test_mediumTopAppBarSettles() {
            const s = createTemporaryObject(mediumScaffold, root)
            const bar = findChild(s, "bar")
            const flick = findChild(s, "flick")
            mouseDrag(flick, 200, 500, 0, -30, Qt.LeftButton, Qt.NoModifier, 40)
            tryVerify(function() { return !flick.moving && (bar.height === 112 || bar.height === 64) }, 3000)
        }

        function test_shadowClipsToItsElevation() {
            const sh = createTemporaryObject(shadow, root)
            compare(sh.elevation, 8)
            compare(sh.radius, 8)
            compare([sh.width, sh.height], [100, 100])
            waitForRendering(sh)
            const img = grabImage(root)
            verify(isRed(img.pixel(100, 100)))
            verify(!isRed(img.pixel(51, 51)), "corner clipped")
            verify(isRed(img.pixel(58, 50)) || isRed(img.pixel(60, 51)))
            // The shadow darkens just below the card.
            verify(img.pixel(100, 153).r < 0.99)
        }

        function test_shadowAtElevationZeroIsAPlainClip() {
            const sh = createTemporaryObject(shadow, root, { elevation: 0 })
            waitForRendering(sh)
            const img = grabImage(root)
            verify(isRed(img.pixel(50, 50)))
            verify(isRed(img.pixel(149, 149)))
            compare(String(img.pixel(100, 153)), "#ffffff")
        }

        function test_clippedImageKeepsItsBoxOnFailure() {
            const im = createTemporaryObject(image, root, { source: PictureServer.url("/missing.png"), circle: true })
            ignoreWarning(new RegExp(".*HTTP status 404.*"))
            tryCompare(im, "status", Image.Error)
            compare([im.width, im.height], [80, 80])
        }

        function test_clippedImageCircle() {
            const im = createTemporaryObject(image, root, {
                source: PictureServer.url("/catalogue/images/contestants/s1-corvin.png"), circle: true })
            tryCompare(im, "status", Image.Ready)
            waitForRendering(im)
            const img = grabImage(root)
            compare(String(img.pixel(101, 101)), "#ffffff")          // outside the circle
            verify(String(img.pixel(140, 140)) !== "#ffffff")        // the picture
        }

        function test_clippedImageFillWidth() {
            const im = createTemporaryObject(image, root, {
                source: PictureServer.url("/catalogue/images/contestants/s1-corvin.png"), fillWidth: true })
            im.height = Qt.binding(function() { return im.implicitHeight })
            tryCompare(im, "status", Image.Ready)
            compare(im.height, 80 * im.image.implicitHeight / im.image.implicitWidth)
        }
    }
    Component { id: spyComponent; SignalSpy {} }
}
