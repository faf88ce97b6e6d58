import QtQuick
import QtTest
import Velmorin.Platform
import VelmorinTest

// Only an absolute http or https address is requested; a loaded picture is cut to its shape.
Item {
    id: root
    width: 300; height: 200
    Rectangle { anchors.fill: parent; color: "white" }

    Component {
        id: picture
        ClippedImage { x: 20; y: 20; width: 100; height: 70; radius: 16 }
    }

    TestCase {
        name: "UntrustedPictures"
        when: windowShown

        property int unique: 0

        function isWhite(c) { return c.r > 0.97 && c.g > 0.97 && c.b > 0.97 }
        function isRed(c) { return c.r > 0.9 && c.g < 0.1 && c.b < 0.1 }

        // A valid picture that nobody has asked for yet: once it has loaded, every request
        // made before it has had its chance to reach the server.
        function loadSentinel() {
            const sentinel = createTemporaryObject(picture, root, {
                x: 150, source: PictureServer.url("/solid/0000ff.png?n=" + (++unique)) })
            tryCompare(sentinel, "status", Image.Ready, 10000)
            sentinel.destroy()
        }

        function test_address_data() {
            const red = () => PictureServer.url("/solid/ff0000.png?n=" + (++unique))
            const hostAndPath = () => red().replace("http://", "")
            return [
                { tag: "http", address: red, loads: true },
                { tag: "http in upper case", address: () => red().replace("http://", "HTTP://"), loads: true },
                { tag: "http circle", address: red, loads: true, circle: true },
                { tag: "relative path", address: () => "solid/ff0000.png", loads: false },
                { tag: "absolute path", address: () => "/solid/ff0000.png", loads: false },
                { tag: "scheme-relative", address: () => "//" + hostAndPath(), loads: false },
                { tag: "host without scheme", address: hostAndPath, loads: false },
                { tag: "qrc", address: () => "qrc:/Velmorin/Platform/ClippedImage.qml", loads: false },
                { tag: "file", address: () => "file://" + catalogueDir + "/images/logos/season-2.png", loads: false },
                { tag: "data", address: () => "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==", loads: false },
                { tag: "ftp", address: () => red().replace("http://", "ftp://"), loads: false },
                { tag: "http without host", address: () => "http:/solid/ff0000.png", loads: false },
                { tag: "empty", address: () => "", loads: false },
                { tag: "not a url at all", address: () => "not a url at all", loads: false },
            ]
        }

        function test_address(data) {
            const before = PictureServer.requests()
            const address = data.address()
            const props = data.circle ? { source: address, circle: true, width: 70, height: 70 } : { source: address }
            const im = createTemporaryObject(picture, root, props)

            if (data.loads) {
                tryCompare(im, "status", Image.Ready, 10000)
                compare(PictureServer.requests(), before + 1)
                waitForRendering(im)
                const img = grabImage(root)
                verify(isWhite(img.pixel(21, 21)), "the corner is cut: " + img.pixel(21, 21))
                verify(isRed(img.pixel(20 + im.width / 2, 20 + im.height / 2)), "the picture: " + img.pixel(70, 55))
                if (data.circle)
                    verify(isRed(img.pixel(23, 55)), "the circle reaches the box's edge: " + img.pixel(23, 55))
            } else {
                compare(im.status, Image.Error)
                compare(String(im.image.source), "")
                loadSentinel()
                compare(PictureServer.requests(), before + 1, "only the sentinel was requested")
                waitForRendering(root)
                const img = grabImage(root)
                verify(isWhite(img.pixel(70, 55)), "the box stays empty: " + img.pixel(70, 55))
            }
            compare([im.width, im.height], data.circle ? [70, 70] : [100, 70])
        }
    }
}
