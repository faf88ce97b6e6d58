import QtQuick
import QtTest
import Velmorin
import Velmorin.Platform

TestCase {
    name: "Material"
    when: windowShown
    width: 400; height: 800
    Component { id: textComp; MText { text: "Hello" } }
    function test_types() {
        const t = createTemporaryObject(textComp, this)
        verify(t)
    }
}
