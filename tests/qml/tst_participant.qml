import QtQuick
import QtTest
import Velmorin.Platform
import Velmorin
import VelmorinTest

Item {
    id: window
    width: 400
    height: 800

    TestCase {
        id: test
        name: "ParticipantScreen"
        when: windowShown

        readonly property string contentUrl: "qrc:/Velmorin/ui/participant/ParticipantDetailScreenContent.qml"
        readonly property var voting: ({
            official_vote: [
                { name: "Vote on the web", link: "https://vote.example.invalid/a" },
                { name: "Call the line", link: "1800123", type: "DIAL" }
            ],
            unofficial_voting: [ { name: "Fan poll", link: "https://poll.example.invalid/" } ]
        })

        property var fixture: null

        function open(participant, votingOption) {
            fixture = ParticipantFixtures.create(JSON.stringify(participant),
                                                 typeof votingOption === "string" ? votingOption
                                                                                  : JSON.stringify(votingOption))
            LocalNavigator.current = fixture.navigator
            const component = Qt.createComponent(contentUrl)
            compare(component.status, Component.Ready, component.errorString())
            const content = createTemporaryObject(component, window, { screen: fixture.screen })
            verify(content)
            settle(content)
            return content
        }

        // Waits until every positioner under `root` has laid out its children.
        function settle(root) {
            waitForRendering(root)
            for (let pass = 0; pass < 3; ++pass)
                descendants(root).forEach(i => { if (isPolishScheduled(i)) waitForItemPolished(i) })
        }

        // Every item under `item` (Flickable content and Repeater delegates included).
        function descendants(item, out) {
            out = out || []
            for (let i = 0; i < item.children.length; ++i) {
                out.push(item.children[i])
                descendants(item.children[i], out)
            }
            return out
        }
        function named(root, name) { return descendants(root).filter(i => i.objectName === name) }
        function shown(root, name) { return named(root, name).filter(i => i.visible) }
        function one(root, name) {
            const found = shown(root, name)
            compare(found.length, 1, "one shown " + name)
            return found[0]
        }
        function shownTexts(root) {
            return descendants(root).filter(i => i.visible && i.text !== undefined && typeof i.text === "string"
                                            && i.text.length > 0 && i.font !== undefined && i.name === undefined)
                                    .map(i => i.text)
        }
        function titles(root) {
            const all = shownTexts(root)
            return ["Official Voting Options", "Unofficial Voting Option", "History"].filter(t => all.indexOf(t) >= 0)
        }
        function rowTitles(section) {
            return shown(section, "voteRow").map(r => r.title)
        }
        function inBody(content, item) { return item.mapToItem(one(content, "participantBody").contentItem, 0, 0) }

        function test_notNominatedShowsNoVotingSections() {
            const content = open({ name: "Teodor", isNominated: false, history: [{ week: 1 }] }, voting)
            compare(one(content, "name").text, "Teodor")
            compare(titles(content), ["History"])
            compare(shown(content, "voteRow").length, 0)
        }

        function test_absentNominationShowsNoVotingSections() {
            const content = open({ name: "Teodor" }, voting)
            compare(titles(content), [])
        }

        function test_nominatedWithoutVotingOptions() {
            const content = open({ name: "Anika", isNominated: true, dial_number: "7000", history: [{ week: 2 }] }, {})
            compare(titles(content), ["History"])
            compare(shown(content, "voteRow").length, 0)
        }

        function test_nominatedWithBothListsInFileOrderThenMissedCall() {
            const content = open({ name: "Anika", isNominated: true, dial_number: "7000100401" }, voting)
            compare(titles(content), ["Official Voting Options", "Unofficial Voting Option"])
            compare(rowTitles(one(content, "officialSection")),
                    ["Vote on the web", "Call the line", "Missed Call to +917000100401"])
            compare(rowTitles(one(content, "unofficialSection")), ["Fan poll"])
        }

        function test_emptyOfficialListHoldsOnlyTheMissedCall() {
            const content = open({ isNominated: true, dial_number: "98" }, { official_vote: [] })
            compare(titles(content), ["Official Voting Options"])
            compare(rowTitles(one(content, "officialSection")), ["Missed Call to +9198"])
        }

        function test_emptyUnofficialListShowsTitleOverAnEmptySurface() {
            const content = open({ isNominated: true }, { unofficial_voting: [] })
            compare(titles(content), ["Unofficial Voting Option"])
            const surface = one(content, "unofficialSurface")
            compare(rowTitles(surface), [])
            compare(surface.height, 2 * Dimens.doubleSpace)
        }

        function test_emptyAndAbsentHistory() {
            let content = open({ name: "A", history: [] }, {})
            compare(titles(content), ["History"])
            compare(shown(content, "historySurface").length, 0)
            content = open({ name: "A" }, {})
            compare(titles(content), [])
        }

        function test_withoutFullPictureBackButtonStandsAboveTheName() {
            const content = open({ name: "Corvin" }, {})
            const back = one(content, "backButton")
            compare(shown(content, "fullImage").length, 0)
            const at = inBody(content, back)
            compare(at.x, Dimens.space)
            compare(at.y, Dimens.space)
            compare(back.width, 48)
            compare(inBody(content, one(content, "name")).y, back.height + 2 * Dimens.space)
        }

        function test_fullPictureFillsTheWidthUnderTheBackButton() {
            const content = open({ name: "Hallie", full_image: PictureServer.url("/catalogue/images/full/s1-idris.png") }, {})
            const picture = one(content, "fullImage")
            tryCompare(picture, "status", Image.Ready)
            settle(content)
            compare(picture.width, window.width)
            compare(picture.Accessible.name, "Logo")
            fuzzyCompare(picture.height, window.width * picture.image.implicitHeight / picture.image.implicitWidth, 0.5)
            const header = one(content, "header")
            compare(header.height, picture.height)
            compare(inBody(content, one(content, "backButton")).y, Dimens.space)
            compare(one(content, "backButton").iconColor, Qt.color("#FFFFFF"))
            compare(inBody(content, one(content, "name")).y, picture.height)
        }

        function test_nameLine() {
            const content = open({ name: "Marisol" }, {})
            const name = one(content, "name")
            compare(name.font.pixelSize, 32)
            compare(name.font.weight, Font.ExtraBold)
            compare(name.topPadding, Dimens.doubleSpace)
            compare(name.leftPadding, Dimens.doubleSpace)
        }

        function test_captainAndEvictedShowNeither() {
            const content = open({ name: "Idris", isCaptain: true, eliminated_date: "12 Oct 2023",
                                   image: "http://127.0.0.1:1/none.png" }, voting)
            compare(shownTexts(content).filter(t => t !== "arrow_back"), ["Idris"])
        }

        function test_historyEntryWithWeekAndTwoNotes() {
            const content = open({ history: [{ week: 3, notes: ["Saved by the public", "Won the task"] },
                                             { week: 4 }] }, {})
            const surfaces = shown(content, "historySurface")
            compare(surfaces.length, 2)
            compare(one(surfaces[0], "weekLine").text, "Week 3")
            compare(shown(surfaces[0], "noteChip").map(c => c.label), ["Saved by the public", "Won the task"])
            compare(one(surfaces[1], "weekLine").text, "Week 4")
            compare(shown(surfaces[1], "notesRow").length, 0)
            // Chips stand 8 dp inside their slot, so neighbours are 16 dp apart.
            const chips = shown(surfaces[0], "noteChip")
            compare(chips[1].mapToItem(chips[0], 0, 0).x - chips[0].width, 2 * Dimens.space)
        }

        function test_historyEntryWithoutWeekReadsWeekOne() {
            const content = open({ history: [{ notes: [] }, { week: -2 }] }, {})
            const surfaces = shown(content, "historySurface")
            compare(one(surfaces[0], "weekLine").text, "Week 1")
            compare(shown(surfaces[0], "notesRow").length, 1)
            compare(shown(surfaces[0], "noteChip").length, 0)
            compare(one(surfaces[1], "weekLine").text, "Week -2")
        }

        function test_moreChipsThanFitScrollSideways() {
            const notes = []
            for (let i = 0; i < 12; ++i) notes.push("Note number " + i)
            const content = open({ history: [{ week: 1, notes: notes }] }, {})
            const surface = one(content, "historySurface")
            const row = one(surface, "notesRow")
            compare(surface.width, window.width)
            verify(row.contentWidth > row.width)
            compare(row.contentX, 0)
            // On a loaded machine the first drag can end before the row takes it over: drag again
            // until it scrolls.
            tryVerify(() => {
                mouseDrag(row, row.width - 20, row.height / 2, -200, 0)
                return row.contentX > 0
            })
            compare(surface.width, window.width)
        }

        function test_aTapOnAChipDoesNothing() {
            const content = open({ isNominated: true, history: [{ week: 1, notes: ["Tap me"] }] }, voting)
            const chip = one(content, "noteChip")
            mouseClick(chip)
            compare(fixture.opened(), [])
            compare(fixture.navigator.size, 2)
        }

        function test_voteRowTapsOpenAndDial() {
            const content = open({ isNominated: true, dial_number: "7000100401" }, voting)
            const rows = shown(one(content, "officialSection"), "voteRow")
            // The row's padding is part of the target.
            mouseClick(rows[0], 2, 2)
            mouseClick(rows[1], rows[1].width - 2, rows[1].height - 2)
            mouseClick(rows[2])
            mouseClick(one(one(content, "unofficialSection"), "voteRow"))
            // The launcher opens on its own thread.
            tryVerify(() => fixture.opened().length === 4, 10000)
            compare(fixture.opened(), ["https://vote.example.invalid/a", "tel:1800123", "tel:+917000100401",
                                       "https://poll.example.invalid/"])
        }

        function test_voteRowLayout() {
            const content = open({ isNominated: true, dial_number: "1" }, { official_vote: [] })
            const row = one(content, "voteRow")
            const surface = one(content, "officialSurface")
            compare(row.width, surface.width - 2 * Dimens.doubleSpace)
            const chevron = descendants(row).filter(i => i.name === "chevron_right")[0]
            compare(chevron.contentDescription, "Detail page")
            compare(chevron.mapToItem(row, 0, 0).x, row.width - Dimens.doubleSpace - chevron.width)
            compare(chevron.mapToItem(row, 0, 0).y, Dimens.doubleSpace)
        }

        function test_backButtonPopsToTheShowScreen() {
            const content = open({ name: "A" }, {})
            compare(fixture.navigator.size, 2)
            mouseClick(one(content, "backButton"))
            compare(fixture.navigator.size, 1)
            compare(fixture.navigator.top.key, "test.RootScreen")
        }

        function test_headerScrollsWithTheColumn() {
            const history = []
            for (let i = 1; i <= 12; ++i) history.push({ week: i, notes: ["Note " + i] })
            const content = open({ name: "Long", history: history }, {})
            const body = one(content, "participantBody")
            const back = one(content, "backButton")
            compare(back.mapToItem(body, 0, 0).y, Dimens.space)
            mouseDrag(body, body.width / 2, body.height - 50, 0, -400)
            tryVerify(() => back.mapToItem(body, 0, 0).y + back.height < 0)
        }

        function test_undecodableArgumentsShowTheEmptyRecords() {
            const content = open({ name: "A", unknown_key: 1 }, "not json")
            compare(one(content, "name").text, "")
            compare(titles(content), [])
            verify(one(content, "backButton"))
        }
    }
}
