import QtQuick
import QtTest
import Velmorin
import Velmorin.Platform
import VelmorinTest

Item {
    id: root
    // An object-typed property is reset to null once its object is deleted.
    property QtObject watched: null
    width: 420
    height: 900

    Component {
        id: renderComponent
        HomeScreenContent.RenderHomeScreen {
            width: 388
            height: 900
        }
    }
    Component {
        id: showRowComponent
        HomeScreenContent.RenderShowRow {
            width: 388
        }
    }
    Component {
        id: reviewerRowComponent
        HomeScreenContent.RenderReviewerRow {
            width: 388
        }
    }
    Component {
        id: contentComponent
        HomeScreenContent {
            anchors.fill: parent
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }
    // The real screen and model; the test sends what the index fetches yield.
    Component {
        id: sessionComponent
        HomeSession {}
    }

    TestCase {
        name: "Home"
        when: windowShown

        readonly property var season: ({
            endDate: null, host: "Host One", logo: PictureServer.url("/catalogue/images/logos/season-2.png"), moreInfo: "http://127.0.0.1:1/s1.json",
            id: "s1", title: "Season One", startDate: "2024-01-01"
        })
        readonly property var bareShow: ({
            endDate: null, host: null, logo: null, moreInfo: null, id: null, title: null, startDate: null
        })
        readonly property var reviewer: ({
            channelName: "Channel", image: PictureServer.url("/catalogue/images/contestants/s1-corvin.png"), url: "https://example.org/c", description: "About"
        })

        function utcDate(offsetDays) {
            const d = new Date(Date.now() + offsetDays * 86400000)
            return d.toISOString().slice(0, 10)
        }

        // The list's rows that have items, in layout order, with their place and loaded item.
        function laidOut(list) {
            list.forceLayout()
            const out = []
            const kids = list.contentItem.children
            for (let i = 0; i < kids.length; ++i) {
                const c = kids[i]
                if (c.kind === undefined || !c.visible) continue
                out.push({ name: c.kind, y: c.y, height: c.height, item: c.item })
            }
            out.sort((a, b) => a.y - b.y)
            return out
        }
        function named(list, names) {
            return laidOut(list).filter(r => names.indexOf(r.name) >= 0).map(r => r.item)
        }

        function test_sections_data() {
            return [
                { tag: "both lists", showList: { shows: [season, bareShow], reviewers: [reviewer] },
                  names: ["showsTitle", "showsSpacer", "showCard", "showCard",
                          "reviewersSpacerTop", "reviewersTitle", "reviewersSpacer", "reviewerCard"] },
                { tag: "empty lists", showList: { shows: [], reviewers: [] },
                  names: ["showsTitle", "showsSpacer", "reviewersSpacerTop", "reviewersTitle", "reviewersSpacer"] },
                { tag: "no shows", showList: { shows: null, reviewers: [reviewer] },
                  names: ["reviewersSpacerTop", "reviewersTitle", "reviewersSpacer", "reviewerCard"] },
                { tag: "no reviewers", showList: { shows: [season], reviewers: null },
                  names: ["showsTitle", "showsSpacer", "showCard"] },
                { tag: "neither list", showList: { shows: null, reviewers: null }, names: [] },
                { tag: "no index", showList: null, names: [] },
            ]
        }

        function test_sections(data) {
            const render = createTemporaryObject(renderComponent, root, { showList: data.showList })
            verify(render)
            waitForRendering(render)
            const items = laidOut(render)
            compare(items.map(i => i.name), data.names)
            // Nothing but the spacers and the cards' own top padding separates them.
            let y = 0
            for (const item of items) {
                compare(item.y, y, item.name)
                y += item.height
            }
            compare(render.contentHeight, y)
            const heights = { showsSpacer: 16, reviewersSpacerTop: 24, reviewersSpacer: 8 }
            for (const item of items) {
                if (heights[item.name] !== undefined) compare(item.height, heights[item.name], item.name)
            }
        }

        function test_titlesAndCards() {
            const render = createTemporaryObject(renderComponent, root,
                                                 { showList: { shows: [season], reviewers: [reviewer] } })
            waitForRendering(render)
            const titles = named(render, ["showsTitle", "reviewersTitle"])
            compare(titles.map(t => t.text), ["Velmorin Shows", "Youtube Reviewers"])
            for (const t of titles) {
                compare(t.font.weight, Font.ExtraBold)
                compare(t.font.pixelSize, MaterialTheme.typography.titleLarge.pixelSize)
            }
            const cards = named(render, ["showCard", "reviewerCard"])
            compare(cards.length, 2)
            for (const card of cards) {
                const surface = card.surface
                compare(surface.mapToItem(card, 0, 0).y, 8)
                compare(surface.width, render.width)
                compare(surface.radius, 8)
                compare(surface.color, MaterialTheme.colorScheme.surface)
                compare(card.height, 8 + surface.height)
            }
        }

        function test_showRow_data() {
            return [
                { tag: "every field", show: season, logo: true, title: "Season One", host: "Host One",
                  count: Dates.dayCount("2024-01-01") },
                { tag: "no field", show: bareShow, logo: false, title: "", host: "", count: "" },
                { tag: "empty logo", show: Object.assign({}, bareShow, { logo: "" }), logo: true,
                  title: "", host: "", count: "" },
                { tag: "not a date", show: Object.assign({}, bareShow, { startDate: "soon" }), logo: false,
                  title: "", host: "", count: "" },
                { tag: "today", show: Object.assign({}, bareShow, { startDate: utcDate(0) }), logo: false,
                  title: "", host: "", count: "0" },
                { tag: "yesterday", show: Object.assign({}, bareShow, { startDate: utcDate(-1) }), logo: false,
                  title: "", host: "", count: "1" },
                { tag: "tomorrow", show: Object.assign({}, bareShow, { startDate: utcDate(1) }), logo: false,
                  title: "", host: "", count: "0" },
                { tag: "day after tomorrow", show: Object.assign({}, bareShow, { startDate: utcDate(2) }),
                  logo: false, title: "", host: "", count: "-1" },
            ]
        }

        function test_showRow(data) {
            const row = createTemporaryObject(showRowComponent, root, { show: data.show })
            waitForRendering(row)
            compare(row.logo.visible, data.logo)
            if (data.logo) {
                compare(row.logo.x, 8)
                compare(row.logo.width, 100)
                compare(row.logo.height, 70)
                compare(row.logo.radius, 16)
                compare(row.logo.source.toString(), data.show.logo)
                compare(row.textColumn.x, 8 + 100 + 8)
            } else {
                compare(row.textColumn.x, 16)
            }
            const texts = row.textColumn.children
            compare(texts[0].text, data.title)
            compare(texts[0].font.pixelSize, MaterialTheme.typography.titleMedium.pixelSize)
            compare(texts[1].text, data.host)
            compare(texts[1].font.pixelSize, MaterialTheme.typography.bodyMedium.pixelSize)
            // An empty text keeps its line.
            verify(texts[0].height >= MaterialTheme.typography.titleMedium.lineHeight)
            verify(texts[1].height >= MaterialTheme.typography.bodyMedium.lineHeight)

            const counter = row.dayCounter
            compare(counter.children[0].text, "DAYS")
            compare(counter.children[0].font.pixelSize, MaterialTheme.typography.titleSmall.pixelSize)
            compare(row.dayCount.text, data.count)
            compare(row.dayCount.font.pixelSize, MaterialTheme.typography.headlineMedium.pixelSize)
            compare(row.dayCount.font.weight, Font.ExtraBold)
            // The counter ends 8 dp (its own end padding) inside the row's 8 dp padding.
            compare(counter.x + counter.width, row.width - 8)
            compare(row.textColumn.x + row.textColumn.width, counter.x)
        }

        function test_longTitleWrapsBesideTheCounter() {
            const shortRow = createTemporaryObject(showRowComponent, root, { show: season })
            const longRow = createTemporaryObject(showRowComponent, root, {
                show: Object.assign({}, season, { title: "A season title long enough to need several lines in its column" })
            })
            waitForRendering(longRow)
            verify(longRow.textColumn.children[0].lineCount > 1)
            compare(longRow.dayCounter.width, shortRow.dayCounter.width)
            verify(longRow.height > shortRow.height)
        }

        function test_reviewerRow_data() {
            return [
                { tag: "with picture", reviewer: reviewer, picture: true, textX: 8 + 70 + 8 },
                { tag: "without picture", reviewer: Object.assign({}, reviewer, { image: null }), picture: false, textX: 16 },
                { tag: "no field", reviewer: { channelName: null, image: null, url: null, description: null },
                  picture: false, textX: 16 },
            ]
        }

        function test_reviewerRow(data) {
            const row = createTemporaryObject(reviewerRowComponent, root, { reviewer: data.reviewer })
            waitForRendering(row)
            compare(row.picture.visible, data.picture)
            if (data.picture) {
                compare(row.picture.width, 70)
                compare(row.picture.height, 70)
                verify(row.picture.circle)
                compare(row.picture.x, 8)
            }
            compare(row.textColumn.x, data.textX)
            const texts = row.textColumn.children
            compare(texts[0].text, data.reviewer.channelName ?? "")
            compare(texts[0].font.pixelSize, MaterialTheme.typography.labelLarge.pixelSize)
            compare(texts[1].text, data.reviewer.description ?? "")
            compare(texts[1].font.pixelSize, MaterialTheme.typography.labelSmall.pixelSize)
        }

        // A list lays out its rows when it is next polished; ask it to do so now.
        function findCards(item, name, out) {
            if (item.forceLayout) item.forceLayout()
            if (item.objectName === name && item.visible) out.push(item)
            for (let i = 0; i < item.children.length; ++i) findCards(item.children[i], name, out)
            return out
        }

        function test_contentFetchesAndFollowsTheState() {
            const session = createTemporaryObject(sessionComponent, root)
            const content = createTemporaryObject(contentComponent, root, { screen: session.screen })
            verify(content)
            tryVerify(() => session.fetches() === 1)
            compare(content.model.status, HomeScreenModel.Loading)
            waitForRendering(content)
            // Loading: the progress dialog and nothing else.
            compare(findCards(content, "showCard", []).length, 0)
            const progress = findChild(content, "homeProgress")
            verify(progress.item)
            verify(progress.item.dialog.visible)
            verify(progress.item.dialog.modal)

            session.sendSuccess({ shows: [season, bareShow], reviewers: [reviewer] })
            tryCompare(content.model, "status", HomeScreenModel.Success)
            waitForRendering(content)
            compare(findCards(content, "showCard", []).length, 2)
            compare(findCards(content, "reviewerCard", []).length, 1)

            verify(!progress.item)

            session.sendError(1002)
            tryCompare(content.model, "status", HomeScreenModel.Error)
            waitForRendering(content)
            verify(!progress.item)
            compare(findCards(content, "showCard", []).length, 0)
            compare(findCards(content, "reviewerCard", []).length, 0)
        }

        function manyShows(n) {
            const shows = []
            for (let i = 0; i < n; ++i)
                shows.push(Object.assign({}, bareShow, { title: "Season " + i, host: "Host " + i }))
            return shows
        }
        // The content on a session whose index fetch succeeded with `showList` (a session
        // given again keeps its model, and with it the state it reached).
        function successContent(showList, session) {
            if (!session) session = createTemporaryObject(sessionComponent, root)
            const content = createTemporaryObject(contentComponent, root, { screen: session.screen })
            if (content.model.status !== HomeScreenModel.Success) {
                session.sendSuccess(showList)
                tryCompare(content.model, "status", HomeScreenModel.Success)
            }
            waitForRendering(content)
            const list = findChild(content, "homeList")
            list.forceLayout()
            return { session: session, content: content, list: list }
        }
        function topOf(item, content) { return item.mapToItem(content, 0, 0).y }

        // A fetch after a success (as on a return to the screen): while it loads only the dialog
        // is drawn; then an equal index keeps the list's rows, their items and where it was
        // scrolled, another index shows its own rows, and an error leaves the body empty.
        function test_aFetchAfterASuccess_data() {
            return [
                { tag: "equal index", next: { shows: manyShows(40), reviewers: [reviewer] }, kept: true,
                  titles: null },
                { tag: "another index", next: { shows: [season], reviewers: [] }, kept: false,
                  titles: ["Season One"] },
                { tag: "error", next: null, kept: false, titles: [] },
            ]
        }
        function test_aFetchAfterASuccess(data) {
            const t = successContent({ shows: manyShows(40), reviewers: [reviewer] })
            t.list.contentY = t.list.originY - t.list.topMargin + 1000
            t.list.forceLayout()
            const scrolled = t.list.contentY
            const index = t.list.indexAt(0, scrolled + t.list.topMargin)
            const row = t.list.itemAtIndex(index)
            verify(index > 5 && row !== null, "scrolled well down: row " + index)
            const resets = createTemporaryObject(spyComponent, root, { target: t.list.model, signalName: "modelReset" })

            t.session.sendLoading()
            tryCompare(t.content.model, "status", HomeScreenModel.Loading)
            waitForRendering(t.content)
            compare(findCards(t.content, "showCard", []).length, 0)
            compare(findCards(t.content, "showsTitle", []).length, 0)
            verify(findChild(t.content, "homeProgress").item.dialog.visible)

            if (data.next) t.session.sendSuccess(data.next)
            else t.session.sendError(1002)
            tryCompare(t.content.model, "status", data.next ? HomeScreenModel.Success : HomeScreenModel.Error)
            waitForRendering(t.content)
            verify(!findChild(t.content, "homeProgress").item)
            const titles = findCards(t.content, "showCard", []).map(c => c.record.title)
            if (data.kept) {
                compare(resets.count, 0)
                verify(t.list.itemAtIndex(index) === row)
                compare(t.list.contentY, scrolled)
                verify(titles.indexOf("Season " + (index - 2)) >= 0, titles.join())
            } else {
                compare(resets.count, 1)
                compare(titles, data.titles)
            }
        }

        // Under the expanded bar (112 dp) and the body's 16 dp padding: the 28 dp title, its
        // 16 dp spacer, and the card's own 8 dp top padding.
        function test_firstCardSitsBelowTheTitleAndItsSpacer() {
            const t = successContent({ shows: [season], reviewers: [reviewer] })
            const title = findCards(t.content, "showsTitle", [])[0]
            compare(topOf(title, t.content), 112 + 16)
            compare(title.height, 28)
            compare(topOf(findCards(t.content, "showCard", [])[0].surface, t.content), 180)
            const reviewersTitle = findCards(t.content, "reviewersTitle", [])[0]
            compare(reviewersTitle.height, 28)
            const reviewerSurface = findCards(t.content, "reviewerCard", [])[0].surface
            compare(topOf(reviewerSurface, t.content), topOf(reviewersTitle, t.content) + 28 + 8 + 8)
        }

        // The list shows nothing in the 16 dp between the top bar and the body's padding,
        // expanded or collapsed, nor in the 16 dp at the bottom.
        function test_scrolledRowsStayOutOfThePaddingUnderTheBar() {
            const t = successContent({ shows: manyShows(40), reviewers: [] })
            const bar = findChild(t.content, "homeTopBar")
            const viewport = findChild(t.content, "homeViewport")
            compare(topOf(viewport, t.content), 112 + 16)
            t.list.contentY = t.list.originY - t.list.topMargin + 400
            waitForRendering(t.content)
            compare(bar.height, 64)
            compare(topOf(viewport, t.content), 64 + 16)
            compare(viewport.height, root.height - 64 - 16 - 16)
            // A card lies across the band, but the band shows the background only.
            const card = findCards(t.content, "showCard", []).find(c => {
                const y = topOf(c.surface, t.content)
                return y < 64 + 16 && y + c.surface.height > 64 + 16
            })
            verify(card !== undefined, "a card is scrolled across the band under the bar")
            const image = grabImage(t.content)
            const background = MaterialTheme.colorScheme.background
            for (const y of [64, 70, 79, root.height - 16, root.height - 1]) {
                for (let x = 0; x < root.width; x += 7)
                    verify(Qt.colorEqual(image.pixel(x, y), background),
                           "background at " + x + "," + y + ": " + image.pixel(x, y))
            }
        }

        // Items are made only for the rows in view and the list's cache margin.
        function test_aLongIndexMakesItemsOnlyForTheRowsInView() {
            const n = 100000
            const t = successContent({ shows: manyShows(n), reviewers: [reviewer] })
            compare(t.list.count, 2 + n + 3 + 1)
            // Rows the view lays out; pooled rows (waiting to be reused) are counted apart.
            let pooled = 0
            const made = function() {
                let count = 0, all = 0
                const kids = t.list.contentItem.children
                for (let i = 0; i < kids.length; ++i) {
                    if (kids[i].kind === undefined) continue
                    ++all
                    if (t.list.itemAtIndex(kids[i].index) === kids[i]) ++count
                }
                pooled = Math.max(pooled, all - count)
                return count
            }
            const cardHeight = findCards(t.content, "showCard", [])[0].height
            const bound = Math.ceil((t.list.height + 2 * t.list.cacheBuffer) / cardHeight) + 4
            const counts = [made()]
            t.list.positionViewAtIndex(n / 2, ListView.Beginning)
            t.list.forceLayout()
            counts.push(made())
            t.list.positionViewAtEnd()
            t.list.forceLayout()
            counts.push(made())
            console.info("items for " + t.list.count + " rows: " + counts.join(", ") + "; bound " + bound)
            for (const c of counts) verify(c > 0 && c <= bound, c + " items")
            verify(pooled <= bound, pooled + " pooled items")
            verify(findCards(t.content, "reviewerCard", []).length === 1, "the end of the list is reached")
        }

        // Leaving the screen and coming back restores where the body was scrolled to: the
        // same row at the same place under the collapsed bar.
        function test_scrollPositionIsKeptWhileTheScreenIsOnTheStack() {
            const session = createTemporaryObject(sessionComponent, root)
            const showList = { shows: manyShows(40), reviewers: [reviewer] }
            const rowAtTop = function(t) {
                const y = t.list.contentY + t.list.topMargin
                const index = t.list.indexAt(0, y)
                return { index: index, y: t.list.itemAtIndex(index).mapToItem(t.content, 0, 0).y }
            }
            let t = successContent(showList, session)
            t.list.contentY = t.list.originY - t.list.topMargin + 1000
            t.list.forceLayout()
            const before = rowAtTop(t)
            verify(before.index > 5, "scrolled well down: row " + before.index)
            root.watched = t.content
            t.content.destroy()
            tryVerify(() => root.watched === null)  // gone, and its scroll position kept
            t = successContent(showList, session)
            tryVerify(() => rowAtTop(t).index === before.index)
            compare(rowAtTop(t).y, before.y)
            compare(findChild(t.content, "homeTopBar").height, 64)
        }

        // A show's tap pushes its screen with its title and detail address (the empty text
        // when absent); a reviewer's tap hands the channel's address to the desktop.
        function test_taps() {
            const t = successContent({ shows: [season, bareShow], reviewers: [reviewer] })
            const navigator = t.session.navigator
            const shows = findCards(t.content, "showCard", [])
            // The window's first pointer event after the content is made settles its hover state.
            mouseMove(t.content, 1, 1)
            mouseClick(shows[1].surface)
            compare(navigator.size, 2)
            compare(navigator.top.key, "ui.detail.ShowDetailScreen")
            compare(navigator.top.title, "")
            compare(navigator.top.url, "")
            mouseClick(shows[0].surface)
            compare(navigator.size, 3)
            compare(navigator.top.title, "Season One")
            compare(navigator.top.url, "http://127.0.0.1:1/s1.json")
            const reviewers = findCards(t.content, "reviewerCard", [])
            mouseClick(reviewers[0].surface)
            tryVerify(() => t.session.opened().length === 1)
            compare(t.session.opened(), ["https://example.org/c"])
        }
    }
}
