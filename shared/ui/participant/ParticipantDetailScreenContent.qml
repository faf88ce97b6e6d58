// The participant screen's content: one scrolling column with the full picture and the
// back button over it, the name, the ways to vote for a nominated contestant and the history.
import QtQuick
import Velmorin.Platform
import Velmorin

Item {
    id: content
    required property ParticipantDetailScreen screen

    // The screen model; the screen decodes its arguments once, when the model is made.
    readonly property ParticipantDetailViewModel screenModel: screen ? screen.model : null
    // The two states: empty records until the arguments are decoded.
    readonly property var participantState: screen.participantState
    readonly property var votingOptionState: screen.votingOptionState

    anchors.fill: parent

    Scaffold {
        id: scaffold
        anchors.fill: parent

        ParticipantDetailBody {
            objectName: "participantBody"
            width: scaffold.width
            height: scaffold.height
            contentPadding: scaffold.topPadding
            screen: content.screen
            participant: content.participantState
            votingOption: content.votingOptionState
        }
    }

    component ParticipantDetailBody: Flickable {
        id: body
        property real contentPadding: 0
        property ParticipantDetailScreen screen
        property var participant
        property var votingOption

        readonly property bool nominated: participant !== null && participant.isNominated === true
        readonly property var officialList: votingOption ? votingOption.officialVote : null
        readonly property var unofficialList: votingOption ? votingOption.unofficialVoting : null
        readonly property var history: participant ? participant.history : null

        topMargin: contentPadding
        contentWidth: width
        contentHeight: column.height
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: body.width

            // The header: the picture, and the back button over its top start corner.
            Item {
                objectName: "header"
                width: column.width
                height: Math.max(picture.visible ? picture.height : 0, backButton.height + 2 * Dimens.space)

                ClippedImage {
                    id: picture
                    objectName: "fullImage"
                    visible: body.participant !== null && body.participant.fullImage !== null
                             && body.participant.fullImage !== undefined
                    source: visible ? body.participant.fullImage : ""
                    fillWidth: true
                    width: parent.width
                    Accessible.role: Accessible.Graphic
                    Accessible.name: "Logo"
                }

                IconButton {
                    id: backButton
                    objectName: "backButton"
                    x: Dimens.space
                    y: Dimens.space
                    iconColor: "#FFFFFF"
                    contentDescription: "Back Button"
                    onClicked: LocalNavigator.require().pop()

                    ParticipantBackIcon { anchors.centerIn: parent }
                }
            }

            MText {
                objectName: "name"
                width: column.width
                padding: Dimens.doubleSpace
                fullText: body.participant && body.participant.name !== null ? body.participant.name : ""
                textStyle: MaterialTheme.typography.headlineLarge
                fontWeight: Font.ExtraBold
            }

            // Official ways to vote, with the missed-call entry.
            Column {
                id: officialSection
                objectName: "officialSection"
                width: column.width
                visible: body.nominated && body.officialList !== null && body.officialList !== undefined

                Item { width: 1; height: Dimens.doubleSpace }
                SectionTitle { fullText: "Official Voting Options" }
                VotingSurface {
                    objectName: "officialSurface"
                    OfficialVotingCard {
                        width: parent ? parent.width : 0
                        screen: body.screen
                        votes: officialSection.visible ? body.screen.officialVotes : []
                    }
                }
            }

            Column {
                objectName: "unofficialSection"
                width: column.width
                visible: body.nominated && body.unofficialList !== null && body.unofficialList !== undefined

                Item { width: 1; height: Dimens.doubleSpace }
                SectionTitle { fullText: "Unofficial Voting Option" }
                VotingSurface {
                    objectName: "unofficialSurface"
                    UnofficialVotingCard {
                        width: parent ? parent.width : 0
                        screen: body.screen
                        votes: body.unofficialList || []
                    }
                }
            }

            Column {
                objectName: "historySection"
                width: column.width
                visible: body.history !== null && body.history !== undefined

                Item { width: 1; height: Dimens.doubleSpace }
                SectionTitle { fullText: "History" }
                Repeater {
                    model: body.history || []
                    VotingSurface {
                        id: historySurface
                        required property var modelData
                        objectName: "historySurface"
                        HistoryCard { width: parent ? parent.width : 0; historyItem: historySurface.modelData }
                    }
                }
            }
        }
    }

    component SectionTitle: MText {
        width: parent ? parent.width : 0
        padding: Dimens.doubleSpace
        textStyle: MaterialTheme.typography.titleLarge
        fontWeight: Font.ExtraBold
    }

    // A surface inset by 16 dp on every side, with the card shadow and its rounded clip.
    component VotingSurface: Item {
        id: voting
        default property Item card: null
        width: parent ? parent.width : 0
        height: shadow.height + 2 * Dimens.doubleSpace
        onCardChanged: if (card) card.parent = surface

        QuShadow {
            id: shadow
            x: Dimens.doubleSpace
            y: Dimens.doubleSpace
            width: voting.width - 2 * Dimens.doubleSpace
            height: surface.height
            MSurface {
                id: surface
                width: shadow.width
                radius: shadow.radius  // the shadow's rounded clip
                height: voting.card ? voting.card.height : 0
            }
        }
    }

    // The back button's icon: white, over any picture.
    component ParticipantBackIcon: MIcon {
        name: "arrow_back"
        color: "#FFFFFF"
        contentDescription: "Back Button"
    }

    component OfficialVotingCard: Column {
        id: officialCard
        property ParticipantDetailScreen screen
        property var votes: []
        Repeater {
            model: officialCard.votes
            VoteOptionRow {
                required property var modelData
                // The card that the Repeater puts the row in, as var: in Qt 6.4 `as` gives
                // null for an inline component type.
                readonly property var card: parent
                width: card ? card.width : 0
                title: modelData.name !== null ? modelData.name : ""
                onTapped: if (card && card.screen) card.screen.openOfficialVote(modelData)
            }
        }
    }

    component UnofficialVotingCard: Column {
        id: unofficialCard
        property ParticipantDetailScreen screen
        property var votes: []
        Repeater {
            model: unofficialCard.votes
            VoteOptionRow {
                required property var modelData
                // The card that the Repeater puts the row in, as var: in Qt 6.4 `as` gives
                // null for an inline component type.
                readonly property var card: parent
                width: card ? card.width : 0
                title: modelData.name !== null ? modelData.name : ""
                onTapped: if (card && card.screen) card.screen.openUnofficialVote(modelData)
            }
        }
    }

    // The whole row, padding included, is the tap target.
    component VoteOptionRow: MSurface {
        id: row
        property string title
        signal tapped()
        objectName: "voteRow"
        height: Math.max(rowTitle.height, chevron.height) + 2 * Dimens.doubleSpace
        color: "transparent"
        clickable: true
        onClicked: row.tapped()

        MText {
            id: rowTitle
            x: Dimens.doubleSpace
            y: Dimens.doubleSpace
            width: row.width - 2 * Dimens.doubleSpace - chevron.width
            fullText: row.title
        }
        MIcon {
            id: chevron
            x: row.width - Dimens.doubleSpace - width
            y: Dimens.doubleSpace
            name: "chevron_right"
            contentDescription: "Detail page"
        }
    }

    component HistoryCard: HistoryRow {}

    component HistoryRow: Column {
        id: historyRow
        property var historyItem
        readonly property var notes: historyItem ? historyItem.notes : null
        width: parent ? parent.width : 0
        padding: Dimens.doubleSpace

        MText {
            objectName: "weekLine"
            width: historyRow.width - 2 * Dimens.doubleSpace
            fullText: "Week " + (historyRow.historyItem && historyRow.historyItem.week !== null
                             && historyRow.historyItem.week !== undefined ? historyRow.historyItem.week : "1")
        }

        Flickable {
            objectName: "notesRow"
            visible: historyRow.notes !== null && historyRow.notes !== undefined
            width: historyRow.width - 2 * Dimens.doubleSpace
            height: chips.height
            contentWidth: chips.width
            contentHeight: chips.height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: chips
                Repeater {
                    model: historyRow.notes || []
                    Item {
                        id: note
                        required property var modelData
                        width: chip.width + 2 * Dimens.space
                        height: chip.height + 2 * Dimens.space
                        AssistChip {
                            id: chip
                            objectName: "noteChip"
                            x: Dimens.space
                            y: Dimens.space
                            label: note.modelData
                            onClicked: {}
                        }
                    }
                }
            }
        }
    }
}
