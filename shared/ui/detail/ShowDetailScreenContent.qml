// The show detail screen's content: one season's contestants in sections under a
// top bar with the season's title and a back button.
import QtQuick
import Velmorin.Platform
import Velmorin

Item {
    id: screenContent
    objectName: "showDetailContent"

    required property ShowDetailScreen screen
    // The screen's model from the navigator's store (created on first request).
    readonly property ShowDetailModel model: screen ? screen.model : null
    readonly property int status: model ? model.status : ShowDetailModel.NONE

    // The fetch effect, keyed by the screen's address: runs on every entry into the content.
    Component.onCompleted: if (model) model.fetchShowDetails(screen.url)

    Scaffold {
        id: scaffold
        anchors.fill: parent
        topBar: ShowDetailTopBar {
            title: screenContent.screen ? screenContent.screen.title : ""
            onBackClicked: screenContent.screen.navigator.pop()
        }

        ShowDetailBody {
            anchors.fill: parent
            innerTopPadding: scaffold.topPadding
            status: screenContent.status
            screen: screenContent.screen
            contestants: screenContent.model ? screenContent.model.contestants : null
        }
    }

    // ---- Top bar -------------------------------------------------------------

    component ShowDetailTopBar: SmallTopAppBar {
        id: bar
        objectName: "showDetailTopBar"
        // The back button's tap: the content pops the screen.
        signal backClicked()
        navigationIcon: ShowDetailBackButton { onClicked: bar.backClicked() }
    }

    component ShowDetailBackButton: IconButton {
        objectName: "showDetailBackButton"
        iconName: "arrow_back"
        contentDescription: "Back Button"
    }

    // ---- Body ----------------------------------------------------------------

    component ShowDetailBody: Item {
        id: body
        objectName: "showDetailBody"
        property real innerTopPadding: 0
        property int status: ShowDetailModel.NONE
        property ShowDetailScreen screen: null
        property ContestantListModel contestants: null

        ProgressSlot {
            objectName: "showDetailProgress"
            anchors.fill: parent
            active: body.status === ShowDetailModel.LOADING
        }
        ContestantListSlot {
            objectName: "showDetailList"
            anchors.fill: parent
            active: body.status === ShowDetailModel.SUCCESS
            innerTopPadding: body.innerTopPadding
            screen: body.screen
            rows: body.contestants
        }
        // ERROR and NONE: nothing under the top bar.
    }

    // Holds the contestant list while it is loaded; the list reads what it shows from here
    // (its parent), as var: in Qt 6.4 `as` gives null for an inline component type.
    component ContestantListSlot: Loader {
        property real innerTopPadding: 0
        property ShowDetailScreen screen: null
        property ContestantListModel rows: null
        sourceComponent: RenderContestantList {
            readonly property var slot: parent
            innerTopPadding: slot ? slot.innerTopPadding : 0
            screen: slot ? slot.screen : null
            rows: slot ? slot.rows : null
        }
    }

    // ---- Contestant list -------------------------------------------------------

    component RenderContestantList: Item {
        id: listRoot
        property real innerTopPadding: 0
        property ShowDetailScreen screen: null
        property ContestantListModel rows: null

        ListView {
            id: list
            objectName: "contestantList"
            anchors.fill: parent
            anchors.topMargin: listRoot.innerTopPadding + Dimens.doubleSpace
            anchors.leftMargin: Dimens.doubleSpace
            anchors.rightMargin: Dimens.doubleSpace
            anchors.bottomMargin: Dimens.doubleSpace
            clip: true
            model: listRoot.rows
            boundsBehavior: Flickable.StopAtBounds
            // Rows that scroll out go to a pool and come back with another contestant's
            // roles: scrolling a long season rebinds cards instead of building them.
            reuseItems: true
            delegate: ContestantListRow {}
        }
    }

    // One row of RenderContestantList: it loads a heading, the placeholder or a contestant's
    // card, which read the row's roles from it (their parent).
    // They hold it as var: in Qt 6.4 `as` gives null for an inline component type.
    component ContestantListRow: Loader {
        id: row
        required property int index
        required property string kind
        required property string textKey
        required property bool hasImage
        required property string image
        required property string name
        required property string eliminatedDate
        required property bool showsDate
        required property bool captain
        required property bool nominated
        required property bool evicted
        required property var participant
        required property var votingOption
        // The RenderContestantList around the row's view.
        readonly property var list: ListView.view ? ListView.view.parent : null

        width: ListView.view ? ListView.view.width : 0
        sourceComponent: kind === "heading" ? headingItem
                       : kind === "placeholder" ? placeholderItem : contestantItem

        Component {
            id: headingItem
            SectionHeading {
                readonly property var row: parent
                text: row ? Strings.get(row.textKey) : ""
            }
        }
        Component {
            id: placeholderItem
            EmptyPlaceholder {
                readonly property var row: parent
                message: row ? Strings.get(row.textKey) : ""
                // The list's own modifier once more: padded by the scaffold's inner padding.
                outerTopPadding: row && row.list ? row.list.innerTopPadding : 0
            }
        }
        Component {
            id: contestantItem
            Column {
                id: contestant
                readonly property var row: parent
                RenderContestantRow {
                    readonly property var row: contestant.row
                    width: row ? row.width : 0
                    screen: row && row.list ? row.list.screen : null
                    hasImage: row ? row.hasImage : false
                    image: row ? row.image : ""
                    name: row ? row.name : ""
                    eliminatedDate: row ? row.eliminatedDate : ""
                    showsDate: row ? row.showsDate : false
                    captain: row ? row.captain : false
                    nominated: row ? row.nominated : false
                    evicted: row ? row.evicted : false
                    participant: row ? row.participant : null
                    votingOption: row ? row.votingOption : null
                }
                Item { width: 1; height: Dimens.space }
            }
        }
    }

    // renderSection's heading item: the heading and a 16 dp spacer below it.
    component SectionHeading: Column {
        property alias text: heading.fullText
        width: parent ? parent.width : 0
        MText {
            id: heading
            objectName: "sectionHeading"
            width: parent.width
            textStyle: MaterialTheme.typography.titleLarge
            fontWeight: Font.ExtraBold
        }
        Item { width: 1; height: Dimens.doubleSpace }
    }

    component EmptyPlaceholder: Item {
        id: placeholder
        objectName: "emptyPlaceholder"
        property string message
        property real outerTopPadding: 0
        width: parent ? parent.width : 0
        implicitHeight: outerTopPadding + Dimens.doubleSpace + card.height + Dimens.doubleSpace

        MCard {
            id: card
            objectName: "emptyPlaceholderCard"
            x: Dimens.doubleSpace
            y: placeholder.outerTopPadding + Dimens.doubleSpace
            width: placeholder.width - 2 * Dimens.doubleSpace
            height: cardColumn.implicitHeight

            Column {
                id: cardColumn
                width: parent.width
                MIcon {
                    objectName: "emptyPlaceholderIcon"
                    name: "error"
                    contentDescription: placeholder.message
                }
                Item { width: 1; height: Dimens.space }
                MText {
                    objectName: "emptyPlaceholderText"
                    width: parent.width
                    fullText: placeholder.message
                    textStyle: MaterialTheme.typography.bodyLarge
                }
            }
        }
    }

    // ---- Contestant card ---------------------------------------------------------

    component RenderContestantRow: QuShadow {
        id: card
        objectName: "contestantCard"
        property bool hasImage
        property string image
        property string name
        property string eliminatedDate
        property bool showsDate
        property bool captain
        property bool nominated
        property bool evicted
        property var participant
        property var votingOption
        property ShowDetailScreen screen: null

        // The card's tap: the contestant's screen with the two screen arguments.
        function openParticipantDetail() {
            if (screen) screen.openParticipantDetail(participant, votingOption)
        }

        height: surface.height
        // The shadow draws the card's surface (its middle as an opaque fill).
        surfaceColor: MaterialTheme.colorScheme.surface
        MSurface {
            id: surface
            objectName: "contestantSurface"
            width: card.width
            color: card.drawsSurface ? "transparent" : card.surfaceColor
            radius: card.radius  // the shadow's rounded clip
            height: rowContent.implicitHeight
            clickable: true
            onClicked: card.openParticipantDetail()

            ContestantRowContent {
                id: rowContent
                width: parent.width
                hasImage: card.hasImage
                image: card.image
                name: card.name
                eliminatedDate: card.eliminatedDate
                showsDate: card.showsDate
                captain: card.captain
                nominated: card.nominated
                evicted: card.evicted
            }
        }
    }

    component ContestantRowContent: Item {
        id: rowItem
        property bool hasImage
        property string image
        property string name
        property string eliminatedDate
        property bool showsDate
        property bool captain
        property bool nominated
        property bool evicted
        implicitHeight: Math.max(picture.visible ? picture.height : 0, texts.implicitHeight) + 2 * Dimens.doubleSpace

        ClippedImage {
            id: picture
            objectName: "contestantPicture"
            visible: rowItem.hasImage
            x: Dimens.doubleSpace
            anchors.verticalCenter: parent.verticalCenter
            width: 75
            height: 75
            circle: true
            source: rowItem.hasImage ? rowItem.image : ""
            fillMode: Image.PreserveAspectFit
            borderWidth: 1
            borderColor: "#888888"
            Accessible.name: "Participant image"
        }

        Column {
            id: texts
            objectName: "contestantTexts"
            x: (picture.visible ? picture.x + picture.width : Dimens.doubleSpace) + Dimens.space
            anchors.verticalCenter: parent.verticalCenter
            width: rowItem.width - x - Dimens.doubleSpace

            MText {
                objectName: "contestantName"
                width: parent.width
                fullText: rowItem.name
                textStyle: MaterialTheme.typography.titleMedium
                fontWeight: Font.Black
            }
            MText {
                objectName: "contestantDate"
                visible: rowItem.showsDate
                width: parent.width
                fullText: rowItem.eliminatedDate
                textStyle: MaterialTheme.typography.bodyMedium
            }
            ContestantBadges {
                captain: rowItem.captain
                nominated: rowItem.nominated
                evicted: rowItem.evicted
            }
        }
    }

    // Each badge on a line of its own, in the order Captain, Nominated, Evicted.
    component ContestantBadges: Column {
        id: badges
        property bool captain
        property bool nominated
        property bool evicted
        Row { visible: badges.captain; CaptainBadgeLabel {} }
        Row { visible: badges.nominated; NominatedBadgeLabel {} }
        Row { visible: badges.evicted; EvictedBadgeLabel {} }
    }

    // A flat assist chip whose tap does nothing (it takes the tap, so the card's does not run).
    component BadgeChip: AssistChip {
        labelStyle: MaterialTheme.typography.labelMedium
        labelWeight: Font.ExtraBold
        onClicked: {}
    }
    component CaptainBadgeLabel: BadgeChip {
        objectName: "badgeCaptain"
        label: "Captain"
        labelColor: Colors.captain
    }
    component NominatedBadgeLabel: BadgeChip {
        objectName: "badgeNominated"
        label: "Nominated"
        labelColor: Colors.nominated
    }
    component EvictedBadgeLabel: BadgeChip {
        objectName: "badgeEvicted"
        label: "Evicted"
        labelColor: Colors.evicted
    }
}
