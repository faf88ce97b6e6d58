import QtQuick
import QtTest
import Velmorin
import Velmorin.Platform
import VelmorinTest

TestCase {
    id: testCase
    name: "ShowDetailScreen"
    when: windowShown
    visible: true
    width: 420
    height: 800

    // ---- helpers ------------------------------------------------------------

    function find(item, name) {
        if (!item) return null
        if (item.objectName === name) return item
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i) {
            const found = find(kids[i], name)
            if (found) return found
        }
        return null
    }
    function findAll(item, name, out) {
        out = out || []
        if (!item) return out
        if (item.objectName === name) out.push(item)
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i) findAll(kids[i], name, out)
        return out
    }
    // The progress indicator's modal dialog while it is shown, else null.
    function progressDialog(content) {
        const loader = find(content, "showDetailProgress")
        return loader && loader.item && loader.item.dialog.visible ? loader.item.dialog : null
    }
    function shown(item) {
        for (let i = item; i; i = i.parent) if (!i.visible) return false
        return true
    }
    function sameColor(a, b) {
        return Qt.colorEqual(a, b)
    }

    Component {
        id: hostComponent
        NavigatorHost { width: testCase.width; height: testCase.height }
    }

    // The real screen and model; the test sends what the detail fetch yields.
    Component {
        id: sessionComponent
        DetailSession {}
    }
    Component {
        id: contentComponent
        ShowDetailScreenContent { width: testCase.width; height: testCase.height }
    }

    // The content once the model took a result of `status` whose data is `detail`: a detail
    // file's text ("" for none), or a number of contestants all in the others' section.
    function injected(status, detail) {
        const session = createTemporaryObject(sessionComponent, testCase)
        const view = createTemporaryObject(contentComponent, testCase, { screen: session.screen })
        verify(view)
        if (typeof detail === "number") session.sendManyContestants(detail)
        else session.send(status, detail)
        tryCompare(view, "status", status)
        waitForRendering(view)
        return { session: session, view: view }
    }

    function detailJson(participants) {
        return JSON.stringify({ participants: participants })
    }

    // ---- progress, error, back --------------------------------------------------

    function test_firstFrameShowsTheProgressDialog() {
        const url = DetailFixture.serve("/json/shows/slow.json", detailJson([{ name: "Asha" }]), true)
        const nav = DetailFixture.navigator("Season One", url)
        const host = createTemporaryObject(hostComponent, testCase, { navigator: nav })
        verify(progressDialog(host.currentContent), "the progress dialog is up as the content is created")
        compare(host.currentContent.status, ShowDetailModel.LOADING)
        waitForRendering(host)
        const dialog = progressDialog(host.currentContent)
        verify(dialog && dialog.modal)
        verify(!find(host.currentContent, "contestantList"))
        DetailFixture.release("/json/shows/slow.json")
        tryVerify(function() { return find(host.currentContent, "contestantCard") !== null }, 5000)
        verify(!progressDialog(host.currentContent))
    }

    function test_failedFetchLeavesAnEmptyBody_data() {
        return [
            { tag: "unreachable", url: DetailFixture.refusedUrl(), title: "Season Two" },
            { tag: "undecodable", url: DetailFixture.serve("/json/shows/bad.json", "{\"participants\": {}}"), title: "Season Three" },
            { tag: "not json", url: DetailFixture.serve("/json/shows/text.json", "<html>nope</html>"), title: "" },
            { tag: "empty address", url: "", title: "Season Four" },
        ]
    }
    function test_failedFetchLeavesAnEmptyBody(data) {
        const nav = DetailFixture.navigator(data.title, data.url)
        const host = createTemporaryObject(hostComponent, testCase, { navigator: nav })
        const content = host.currentContent
        tryCompare(content, "status", ShowDetailModel.ERROR, 5000)
        waitForRendering(host)
        verify(!progressDialog(content))
        verify(!find(content, "contestantList"))
        compare(find(content, "showDetailList").item, null, "no list in the body")
        compare(find(content, "showDetailProgress").item, null, "no indicator either")

        const bar = find(content, "showDetailTopBar")
        verify(shown(bar))
        compare(find(bar, "topBarTitle").text, data.title)
        const back = find(bar, "showDetailBackButton")
        verify(shown(back))
        compare(back.contentDescription, "Back Button")
        compare(back.iconName, "arrow_back")

        // Back pops to the root and disposes the model.
        compare(nav.size, 2)
        verify(DetailFixture.hasDetailModel())
        mouseClick(back)
        compare(nav.size, 1)
        verify(!DetailFixture.hasDetailModel())
    }

    function test_pushingAgainStartsAFreshModelAndTheIndicator() {
        const url = DetailFixture.serve("/json/shows/again.json", detailJson([{ name: "Asha" }]))
        const nav = DetailFixture.navigator("Season One", url)
        const host = createTemporaryObject(hostComponent, testCase, { navigator: nav })
        tryVerify(function() { return find(host.currentContent, "contestantCard") !== null }, 5000)
        mouseClick(find(host.currentContent, "showDetailBackButton"))
        compare(nav.size, 1)
        verify(!DetailFixture.hasDetailModel())

        DetailFixture.serve("/json/shows/again.json", detailJson([{ name: "Asha" }]), true)
        DetailFixture.pushDetail("Season One", url)
        compare(nav.size, 2)
        compare(host.currentContent.status, ShowDetailModel.LOADING)
        verify(progressDialog(host.currentContent))
        DetailFixture.release("/json/shows/again.json")
        tryVerify(function() { return find(host.currentContent, "contestantCard") !== null }, 5000)
    }

    function test_returningFromAContestantFetchesAgain() {
        const url = DetailFixture.serve("/json/shows/return.json", detailJson([{ name: "Asha" }]))
        const nav = DetailFixture.navigator("Season One", url)
        const host = createTemporaryObject(hostComponent, testCase, { navigator: nav })
        tryVerify(function() { return find(host.currentContent, "contestantCard") !== null }, 5000)
        mouseClick(find(host.currentContent, "contestantName"))
        compare(nav.size, 3)
        DetailFixture.serve("/json/shows/return.json", detailJson([{ name: "Asha" }]), true)
        nav.pop()
        compare(nav.size, 2)
        tryCompare(host.currentContent, "status", ShowDetailModel.LOADING, 5000)
        verify(progressDialog(host.currentContent))
        DetailFixture.release("/json/shows/return.json")
        tryVerify(function() { return find(host.currentContent, "contestantCard") !== null }, 5000)
    }

    // Back while a large season file is being decoded: pop() returns without waiting for the
    // task, the window draws on, and the task ends by its cancellation with nothing reaching
    // the popped model.
    function test_backDuringALargeDecode() {
        const path = "/json/shows/large.json"
        const url = DetailFixture.serveSeason(path, 76000)
        const nav = DetailFixture.navigator("Large Season", url)
        // The task's last act, its failure line, waits until the test lets it through.
        DetailFixture.holdOutputLines()
        const host = createTemporaryObject(hostComponent, testCase, { navigator: nav })
        const model = host.currentContent.model
        let results = 0
        model.stateChanged.connect(function() { ++results })
        // The whole body has left the server: the client is reading its end or decoding it.
        verify(DetailFixture.waitUntilSent(path))
        compare(model.status, ShowDetailModel.LOADING)

        nav.pop()
        compare(nav.size, 1)
        verify(!DetailFixture.hasDetailModel())
        // The task cannot have ended yet: its line is held.
        compare(DetailFixture.outputLines(), [])
        const window = testCase.Window.window
        let frames = 0
        const count = function() { ++frames }
        window.frameSwapped.connect(count)
        for (let i = 1; i <= 3; ++i) {
            window.update()
            tryVerify(function() { return frames >= i }, 60000, "frame " + i + " while the task is alive")
        }
        compare(host.currentContent.screen, nav.top)
        window.frameSwapped.disconnect(count)

        DetailFixture.letLinesThrough()
        tryVerify(function() { return DetailFixture.outputLines().length > 0 }, 60000)
        compare(DetailFixture.outputLines(), ["Job was cancelled"])
        compare(results, 0)
    }

    // ---- the list --------------------------------------------------------------

    function test_placeholderWhenTheContestantListIsAbsent_data() {
        return [
            { tag: "no data", json: "" },
            { tag: "no participants", json: "{}" },
            { tag: "null participants", json: "{\"participants\": null, \"voting_options\": {}}" },
        ]
    }
    function test_placeholderWhenTheContestantListIsAbsent(data) {
        const t = injected(ShowDetailModel.SUCCESS, data.json)
        const cards = findAll(t.view, "emptyPlaceholderCard")
        compare(cards.length, 1)
        const message = Strings.get("error_empty_contestant")
        verify(message.length > 0)
        compare(find(cards[0], "emptyPlaceholderText").text, message)
        const icon = find(cards[0], "emptyPlaceholderIcon")
        compare(icon.name, "error")
        compare(icon.contentDescription, message)
        compare(find(cards[0], "emptyPlaceholderText").font.pixelSize, MaterialTheme.typography.bodyLarge.pixelSize)
        verify(!find(t.view, "sectionHeading"))
        // Inside the list's 16 dp, the placeholder is padded by the top bar's height and 16 dp again.
        const list = find(t.view, "contestantList")
        const top = cards[0].mapToItem(list, 0, 0)
        compare(top.x, 16)
        compare(top.y, 64 + 16)
        compare(cards[0].width, list.width - 32)
    }

    function test_emptyContestantListShowsNothing() {
        const t = injected(ShowDetailModel.SUCCESS, "{\"participants\": []}")
        const list = find(t.view, "contestantList")
        compare(list.count, 0)
        verify(!find(t.view, "emptyPlaceholderCard"))
    }

    function test_errorAndIdleShowNoList_data() {
        return [{ tag: "ERROR", status: ShowDetailModel.ERROR }, { tag: "NONE", status: ShowDetailModel.NONE }]
    }
    function test_errorAndIdleShowNoList(data) {
        const t = injected(data.status, detailJson([{ name: "A" }]))
        verify(!find(t.view, "contestantList"))
        verify(!progressDialog(t.view))
        compare(find(t.view, "topBarTitle").text, "Season One")
    }

    function test_sectionsInOrderWithTheirHeadings() {
        const t = injected(ShowDetailModel.SUCCESS, detailJson([
            { name: "A", isNominated: true }, { name: "B", isCaptain: true },
            { name: "C" }, { name: "D", eliminated_date: "2024-01-07" }]))
        const list = find(t.view, "contestantList")
        const seen = []
        for (let i = 0; i < list.count; ++i) {
            list.positionViewAtIndex(i, ListView.Contain)
            list.forceLayout()
            const item = list.itemAtIndex(i)
            const heading = find(item, "sectionHeading")
            seen.push(heading ? heading.text : find(item, "contestantName").text)
            if (heading) {
                compare(heading.font.weight, Font.ExtraBold)
                compare(heading.font.pixelSize, MaterialTheme.typography.titleLarge.pixelSize)
                // One titleLarge line (28 dp) and the 16 dp spacer.
                compare(heading.height, 28)
                compare(item.height, 44)
            } else {
                compare(item.height, find(item, "contestantCard").height + 8)
            }
        }
        compare(seen, [Strings.get("title_captain"), "B", Strings.get("title_nomination"), "A",
                       Strings.get("title_eliminated"), "D", Strings.get("title_others"), "C"])
        // The list sits 16 dp inside the body, below the top bar.
        const origin = list.mapToItem(t.view, 0, 0)
        compare(origin.x, 16)
        compare(origin.y, 64 + 16)
        compare(list.width, testCase.width - 32)
    }

    // ---- the card --------------------------------------------------------------

    function firstCard(participant) {
        const t = injected(ShowDetailModel.SUCCESS, detailJson([participant]))
        tryVerify(function() { return find(t.view, "contestantCard") !== null })
        const card = find(t.view, "contestantCard")
        waitForRendering(t.view)
        return { t: t, card: card }
    }
    function badgeLabels(card) {
        const labels = []
        let lastY = -1
        for (const name of ["badgeCaptain", "badgeNominated", "badgeEvicted"]) {
            const chip = find(card, name)
            if (!chip || !shown(chip)) continue
            const y = chip.mapToItem(card, 0, 0).y
            verify(y > lastY, "each badge on a line below the one before")
            lastY = y
            labels.push(chip.label)
        }
        return labels
    }

    function test_cardForEachCase_data() {
        return [
            { tag: "captain, nominated, evicted",
              p: { image: "http://127.0.0.1:1/p.png", eliminated_date: "2024-01-07", name: "Ann", isNominated: true, isCaptain: true },
              picture: true, name: "Ann", date: "2024-01-07", badges: ["Captain", "Nominated", "Evicted"] },
            { tag: "not captain, nominated", p: { name: "Bo", isNominated: true, isCaptain: false },
              picture: false, name: "Bo", date: null, badges: ["Nominated"] },
            { tag: "empty date", p: { name: "Cy", eliminated_date: "" },
              picture: false, name: "Cy", date: null, badges: [] },
            { tag: "blank date", p: { name: "Di", eliminated_date: "   " },
              picture: false, name: "Di", date: "   ", badges: [] },
            { tag: "empty image", p: { image: "", name: "Ed" },
              picture: true, name: "Ed", date: null, badges: [] },
            { tag: "no name", p: { eliminated_date: "2024-02-02", isCaptain: true },
              picture: false, name: "", date: "2024-02-02", badges: ["Captain", "Evicted"] },
        ]
    }
    function test_cardForEachCase(data) {
        const c = firstCard(data.p)
        const picture = find(c.card, "contestantPicture")
        const texts = find(c.card, "contestantTexts")
        compare(shown(picture), data.picture)
        if (data.picture) {
            compare(picture.width, 75)
            compare(picture.height, 75)
            verify(picture.circle)
            compare(picture.borderWidth, 1)
            verify(sameColor(picture.borderColor, "#888888"))
            compare(picture.fillMode, Image.PreserveAspectFit)
            compare(picture.mapToItem(c.card, 0, 0).x, 16)
            compare(texts.mapToItem(c.card, 0, 0).x, 16 + 75 + 8)
        } else {
            compare(texts.mapToItem(c.card, 0, 0).x, 16 + 8)
        }
        const name = find(c.card, "contestantName")
        compare(name.text, data.name)
        compare(name.font.weight, Font.Black)
        compare(name.font.pixelSize, MaterialTheme.typography.titleMedium.pixelSize)
        const date = find(c.card, "contestantDate")
        compare(shown(date), data.date !== null)
        if (data.date !== null) {
            compare(date.text, data.date)
            compare(date.font.pixelSize, MaterialTheme.typography.bodyMedium.pixelSize)
            verify(date.mapToItem(c.card, 0, 0).y >= name.mapToItem(c.card, 0, 0).y + name.height)
        }
        compare(badgeLabels(c.card), data.badges)
    }

    function test_badgeChipsInTheBadgeColours() {
        const c = firstCard({ name: "Ann", eliminated_date: "x", isNominated: true, isCaptain: true })
        const expected = { badgeCaptain: Colors.captain, badgeNominated: Colors.nominated, badgeEvicted: Colors.evicted }
        for (const key in expected) {
            const chip = find(c.card, key)
            verify(sameColor(chip.labelColor, expected[key]), key)
            compare(chip.labelWeight, Font.ExtraBold)
            compare(chip.labelStyle.pixelSize, MaterialTheme.typography.labelMedium.pixelSize)
            compare(chip.chip.height, 32)
            verify(sameColor(chip.chip.color, "transparent"))
        }
    }

    function test_tapOnABadgeDoesNothingATapOnTheCardOpensTheContestant() {
        const c = firstCard({ name: "Ann", isNominated: true, dial_number: "900" })
        const nav = c.t.session.navigator
        const chip = find(c.card, "badgeNominated")
        mouseClick(chip)
        compare(nav.size, 2)
        mouseClick(find(c.card, "contestantName"))
        compare(nav.size, 3)
        compare(nav.top.key, "ui.participant.ParticipantDetailScreen")
        mouseClick(c.card, c.card.width - 4, c.card.height / 2)
        compare(nav.size, 4)
        // The contestant's screen reads the tapped record back once its model is made.
        verify(nav.top.model)
        compare(nav.top.participantState.name, "Ann")
        compare(nav.top.participantState.dialNumber, "900")
    }

    function test_tapOnACardPushesTheContestantsScreen() {
        const url = DetailFixture.serve("/json/shows/tap.json", JSON.stringify({
            voting_options: {}, participants: [{ name: "Asha", isNominated: true }] }))
        const nav = DetailFixture.navigator("Season One", url)
        const host = createTemporaryObject(hostComponent, testCase, { navigator: nav })
        tryVerify(function() { return find(host.currentContent, "contestantCard") !== null }, 5000)
        waitForRendering(host)
        mouseClick(find(find(host.currentContent, "contestantCard"), "badgeNominated"))
        compare(nav.size, 2)
        mouseClick(find(find(host.currentContent, "contestantCard"), "contestantName"))
        compare(nav.size, 3)
        compare(nav.top.key, "ui.participant.ParticipantDetailScreen")
    }

    // ---- laziness --------------------------------------------------------------

    function test_longListMakesDelegatesOnlyForTheRowsInView() {
        const t = injected(ShowDetailModel.SUCCESS, 10000)
        const list = find(t.view, "contestantList")
        compare(list.count, 10001)  // the others' heading and 10,000 cards
        // Rows the view lays out; pooled rows (waiting to be reused) are counted apart.
        let pooled = 0
        const made = function() {
            let n = 0, all = 0
            const kids = list.contentItem.children
            for (let i = 0; i < kids.length; ++i) {
                if (kids[i].kind === undefined) continue
                ++all
                if (list.itemAtIndex(kids[i].index) === kids[i]) ++n
            }
            pooled = Math.max(pooled, all - n)
            return n
        }
        const rowHeight = list.itemAtIndex(1).height
        const fit = Math.ceil(list.height / rowHeight) + 1
        const atTop = made()
        list.positionViewAtIndex(5000, ListView.Beginning)
        waitForRendering(list)
        const inMiddle = made()
        list.positionViewAtEnd()
        waitForRendering(list)
        const atEnd = made()
        console.info("delegates for 10,001 rows: top " + atTop + ", middle " + inMiddle + ", end " + atEnd
                     + " (rows that fit in the " + list.height + " dp view: " + fit + ", row " + rowHeight + " dp)")
        // Only what is in view, plus the list's cache margin.
        const bound = fit + Math.ceil(list.cacheBuffer / rowHeight) * 2 + 2
        verify(atTop <= bound && inMiddle <= bound && atEnd <= bound)
        verify(pooled <= bound, pooled + " pooled delegates")
    }
}
