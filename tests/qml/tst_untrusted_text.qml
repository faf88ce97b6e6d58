import QtQuick
import QtTest
import Velmorin
import Velmorin.Platform
import VelmorinTest

// Texts that come from the catalogue are drawn as the characters they are, wherever they
// are shown: markup is not read, an image tag makes no request, and a text longer than the
// display bound is drawn cut at it.
Item {
    id: root
    width: 420
    height: 800

    Component { id: plainText; MText { width: 300 } }
    Component { id: smallBar; SmallTopAppBar { width: 400 } }
    Component { id: mediumBar; MediumTopAppBar { width: 400 } }
    Component { id: chip; AssistChip {} }
    Component { id: showRow; HomeScreenContent.RenderShowRow { width: 388 } }
    Component { id: reviewerRow; HomeScreenContent.RenderReviewerRow { width: 388 } }
    Component { id: contestantRow; ShowDetailScreenContent.ContestantRowContent { width: 388 } }
    Component { id: sectionHeading; ShowDetailScreenContent.SectionHeading { width: 388 } }
    Component { id: placeholder; ShowDetailScreenContent.EmptyPlaceholder { width: 388 } }
    Component { id: voteRow; ParticipantDetailScreenContent.VoteOptionRow { width: 388 } }
    Component { id: historyRow; ParticipantDetailScreenContent.HistoryRow { width: 388 } }
    // What the characters measure when drawn as they are, and a text that reads markup.
    Component { id: plainReference; Text { textFormat: Text.PlainText } }
    Component { id: markupReader; Text { textFormat: Text.AutoText } }

    TestCase {
        name: "UntrustedText"
        when: windowShown

        // Where catalogue and resource texts are shown, and how each is given its text.
        readonly property var places: [
            { name: "text", component: plainText, props: t => ({ fullText: t }) },
            { name: "small top bar", component: smallBar, props: t => ({ title: t }) },
            { name: "medium top bar", component: mediumBar, props: t => ({ title: t }) },
            { name: "chip", component: chip, props: t => ({ label: t }) },
            { name: "show row", component: showRow,
              props: t => ({ show: { title: t, host: t, logo: null, startDate: null } }) },
            { name: "reviewer row", component: reviewerRow,
              props: t => ({ reviewer: { channelName: t, description: t, image: null, url: null } }) },
            { name: "contestant row", component: contestantRow,
              props: t => ({ name: t, eliminatedDate: t, showsDate: true }) },
            { name: "section heading", component: sectionHeading, props: t => ({ text: t }) },
            { name: "placeholder", component: placeholder, props: t => ({ message: t }) },
            { name: "vote row", component: voteRow, props: t => ({ title: t }) },
            { name: "note chip", component: historyRow, props: t => ({ historyItem: { week: 2, notes: [t] } }) },
        ]

        function imageUrl(name) {
            return DetailFixture.serve("/pictures/" + name.replace(/ /g, "-") + ".png", "")
        }
        function pathOf(url) { return url.replace(/^http:\/\/[^/]+/, "") }

        // Every text item below `item` that was given `value`.
        function textsShowing(item, value, out) {
            out = out || []
            if (item.fullText !== undefined && item.fullText === value) out.push(item)
            for (let i = 0; i < item.children.length; ++i) textsShowing(item.children[i], value, out)
            return out
        }

        function test_markupIsShownAsItsCharacters_data() {
            const rows = []
            for (const place of places) {
                const url = imageUrl(place.name)
                const texts = [
                    { kind: "less than", text: "A<B>C" },
                    { kind: "bold tag", text: "<b>x</b>" },
                    { kind: "entity", text: "&amp;" },
                    { kind: "image tag", text: "<img src=\"" + url + "\">", path: pathOf(url) },
                ]
                for (const t of texts)
                    rows.push({ tag: place.name + ", " + t.kind, place: place, text: t.text, path: t.path })
            }
            return rows
        }
        function test_markupIsShownAsItsCharacters(data) {
            const item = createTemporaryObject(data.place.component, root, data.place.props(data.text))
            verify(item)
            waitForRendering(item)
            const shown = textsShowing(item, data.text)
            verify(shown.length > 0, "the text is shown")
            for (const t of shown) {
                compare(t.text, data.text)
                const reference = createTemporaryObject(plainReference, root, { text: data.text, font: t.font })
                fuzzyCompare(t.implicitWidth - t.leftPadding - t.rightPadding, reference.implicitWidth, 0.5)
            }
            if (data.path) {
                // A text that reads markup asks for its picture; by the time the server has
                // seen that request, the place's text has made none.
                const control = imageUrl(data.place.name + " control")
                createTemporaryObject(markupReader, root, { text: "<img src=\"" + control + "\">" })
                tryVerify(() => DetailFixture.requests(pathOf(control)) > 0, 10000, "the control's picture is requested")
                compare(DetailFixture.requests(data.path), 0)
            }
        }

        function test_longTextIsDrawnCutAtTheBound_data() {
            const bound = 10000
            const ascii = "Velmorin ".repeat(1200)                     // 10,800 code units
            // A pair straddles the bound: the cut keeps its first half out too.
            const straddling = "a".repeat(bound - 1) + "\u{1F600}" + "tail"
            const huge = "Velmorin ".repeat(30 * 1000 * 1000 / 9)      // 30 MB
            const rows = []
            for (const place of places) {
                rows.push({ tag: place.name + ", 10,800 characters", place: place, text: ascii,
                            shown: ascii.slice(0, bound) })
                rows.push({ tag: place.name + ", pair at the bound", place: place, text: straddling,
                            shown: "a".repeat(bound - 1) })
            }
            for (const place of places)
                rows.push({ tag: place.name + ", 30 MB", place: place, text: huge, shown: huge.slice(0, bound) })
            return rows
        }
        function test_longTextIsDrawnCutAtTheBound(data) {
            const item = createTemporaryObject(data.place.component, root, data.place.props(data.text))
            verify(item)
            waitForRendering(item)
            const shown = textsShowing(item, data.text)
            verify(shown.length > 0, "the text is shown")
            for (const t of shown) {
                compare(t.text.length, data.shown.length)
                verify(t.text === data.shown, "the text's first code units, as they are")
            }
        }
    }
}
