// The home screen's content: the seasons and the video reviewers under a
// medium top bar that collapses as the body scrolls.
import QtQuick
import Velmorin.Platform
import Velmorin

Item {
    id: content
    // The C++ HomeScreen (its model, openShowDetail, openReviewerChannel).
    required property var screen
    readonly property var model: screen ? screen.model : null

    // Each entry of the content into the window fetches the index again.
    Component.onCompleted: if (model) model.fetchShows()

    Scaffold {
        id: scaffold
        anchors.fill: parent
        topBar: HomeTopBar {
            scrollTarget: body.flickable
        }
        HomeBody {
            id: body
            anchors.fill: parent
            topPadding: scaffold.topPadding
            screenState: content.model ? content.model.status : HomeScreenModel.Loading
            showList: content.model ? content.model.showList : null
            onShowClick: show => content.screen.openShowDetail(show)
            onYoutuberClick: reviewer => content.screen.openReviewerChannel(reviewer)
        }
    }

    // The body's scroll position survives the screens pushed above it.
    RememberScroll {
        flickable: body.flickable
        screen: content.screen
        name: "homeScroll"
    }

    component HomeTopBar: MediumTopAppBar {
        title: Strings.get("title_home")
    }

    // The scrolling column under the top bar; what it holds follows the state.
    component HomeBody: Item {
        id: homeBody
        property real topPadding: 0
        property int screenState: HomeScreenModel.Loading
        property var showList: null
        readonly property alias flickable: flick
        readonly property alias column: column
        signal showClick(var show)
        signal youtuberClick(var reviewer)

        // Fills the frame and scrolls under the top bar; its content starts below
        // the bar's full height plus the body's own padding.
        Flickable {
            id: flick
            objectName: "homeFlickable"
            anchors.fill: parent
            anchors.leftMargin: Dimens.doubleSpace
            anchors.rightMargin: Dimens.doubleSpace
            anchors.bottomMargin: Dimens.doubleSpace
            topMargin: homeBody.topPadding + Dimens.doubleSpace
            clip: true
            contentWidth: width
            contentHeight: column.height
            boundsBehavior: Flickable.StopAtBounds
            // Start at the top, below the top margin.
            Component.onCompleted: contentY = originY - topMargin

            Column {
                id: column
                width: flick.width

                Loader {
                    width: column.width
                    active: homeBody.screenState === HomeScreenModel.Success
                    visible: active
                    sourceComponent: RenderHomeScreen {
                        width: column.width
                        showList: homeBody.showList
                        onShowClick: show => homeBody.showClick(show)
                        onYoutuberClick: reviewer => homeBody.youtuberClick(reviewer)
                    }
                }
            }
        }

        Loader {
            id: progress
            objectName: "homeProgress"
            active: homeBody.screenState === HomeScreenModel.Loading
            sourceComponent: QuProgressIndicator {}
        }
    }

    // The two sections, drawn straight into the body's column.
    component RenderHomeScreen: Column {
        id: render
        property var showList: null
        signal showClick(var show)
        signal youtuberClick(var reviewer)
        readonly property bool hasShows: showList !== null && showList !== undefined
                                         && showList.shows !== null && showList.shows !== undefined
        readonly property bool hasReviewers: showList !== null && showList !== undefined
                                             && showList.reviewers !== null && showList.reviewers !== undefined

        MText {
            objectName: "showsTitle"
            visible: render.hasShows
            width: render.width
            text: "Velmorin Shows"
            textStyle: MaterialTheme.typography.titleLarge
            fontWeight: Font.ExtraBold
        }
        Item {
            objectName: "showsSpacer"
            visible: render.hasShows
            width: render.width
            height: Dimens.doubleSpace
        }
        Repeater {
            model: render.hasShows ? render.showList.shows : []
            delegate: HomeCard {
                objectName: "showCard"
                required property var modelData
                width: render.width
                onClicked: render.showClick(modelData)
                RenderShowRow {
                    show: modelData
                }
            }
        }
        Item {
            objectName: "reviewersSpacerTop"
            visible: render.hasReviewers
            width: render.width
            height: Dimens.tripleSpace
        }
        MText {
            objectName: "reviewersTitle"
            visible: render.hasReviewers
            width: render.width
            text: "Youtube Reviewers"
            textStyle: MaterialTheme.typography.titleLarge
            fontWeight: Font.ExtraBold
        }
        Item {
            objectName: "reviewersSpacer"
            visible: render.hasReviewers
            width: render.width
            height: Dimens.space
        }
        Repeater {
            model: render.hasReviewers ? render.showList.reviewers : []
            delegate: HomeCard {
                objectName: "reviewerCard"
                required property var modelData
                width: render.width
                onClicked: render.youtuberClick(modelData)
                RenderReviewerRow {
                    reviewer: modelData
                }
            }
        }
    }

    // A clickable surface with rounded corners and the card shadow, 8 dp below
    // whatever precedes it; its content is one row that fills its width.
    component HomeCard: Item {
        id: card
        default property alias rowContent: surface.data
        readonly property alias surface: surface
        signal clicked
        implicitHeight: Dimens.space + shadow.height
        height: implicitHeight

        QuShadow {
            id: shadow
            y: Dimens.space
            width: card.width
            height: surface.height

            MSurface {
                id: surface
                width: card.width
                height: childrenRect.height
                radius: Dimens.space
                clickable: true
                onClicked: card.clicked()
            }
        }
    }

    // One season: logo, title and host, and the day counter at the end.
    component RenderShowRow: Item {
        id: showRow
        property var show: ({})
        readonly property bool hasLogo: show.logo !== null && show.logo !== undefined
        readonly property alias logo: logo
        readonly property alias textColumn: texts
        readonly property alias dayCounter: counter
        readonly property alias dayCount: count
        width: parent ? parent.width : 0
        implicitHeight: Math.max(hasLogo ? logo.height : 0, texts.height, counter.height) + 2 * Dimens.space
        height: implicitHeight

        ClippedImage {
            id: logo
            visible: showRow.hasLogo
            x: Dimens.space
            anchors.verticalCenter: parent.verticalCenter
            width: 100
            height: 70
            radius: Dimens.doubleSpace
            fillMode: Image.PreserveAspectFit
            source: showRow.hasLogo ? showRow.show.logo : ""
            Accessible.name: "Logo"
        }
        Column {
            id: texts
            x: (showRow.hasLogo ? logo.x + logo.width : Dimens.space) + Dimens.space
            width: Math.max(0, counter.x - x)
            anchors.verticalCenter: parent.verticalCenter
            MText {
                width: texts.width
                text: showRow.show.title ?? ""
                textStyle: MaterialTheme.typography.titleMedium
            }
            MText {
                width: texts.width
                text: showRow.show.host ?? ""
                textStyle: MaterialTheme.typography.bodyMedium
            }
        }
        Item {
            id: counter
            width: Math.max(days.implicitWidth, count.implicitWidth) + 2 * Dimens.space
            height: days.height + count.height
            x: showRow.width - Dimens.space - width
            anchors.verticalCenter: parent.verticalCenter
            MText {
                id: days
                anchors.horizontalCenter: parent.horizontalCenter
                wrapMode: Text.NoWrap
                text: "DAYS"
                textStyle: MaterialTheme.typography.titleSmall
            }
            MText {
                id: count
                y: days.height
                anchors.horizontalCenter: parent.horizontalCenter
                wrapMode: Text.NoWrap
                text: Dates.dayCount(showRow.show.startDate ?? null)
                textStyle: MaterialTheme.typography.headlineMedium
                fontWeight: Font.ExtraBold
            }
        }
    }

    // One video reviewer: round picture, channel name and description.
    component RenderReviewerRow: Item {
        id: reviewerRow
        property var reviewer: ({})
        readonly property bool hasImage: reviewer.image !== null && reviewer.image !== undefined
        readonly property alias picture: picture
        readonly property alias textColumn: texts
        width: parent ? parent.width : 0
        implicitHeight: Math.max(hasImage ? picture.height : 0, texts.height) + 2 * Dimens.space
        height: implicitHeight

        ClippedImage {
            id: picture
            visible: reviewerRow.hasImage
            x: Dimens.space
            anchors.verticalCenter: parent.verticalCenter
            width: 70
            height: 70
            circle: true
            fillMode: Image.PreserveAspectFit
            source: reviewerRow.hasImage ? reviewerRow.reviewer.image : ""
            Accessible.name: "Logo"
        }
        Column {
            id: texts
            x: (reviewerRow.hasImage ? picture.x + picture.width : Dimens.space) + Dimens.space
            width: Math.max(0, reviewerRow.width - Dimens.space - x)
            anchors.verticalCenter: parent.verticalCenter
            MText {
                width: texts.width
                text: reviewerRow.reviewer.channelName ?? ""
                textStyle: MaterialTheme.typography.labelLarge
            }
            MText {
                width: texts.width
                text: reviewerRow.reviewer.description ?? ""
                textStyle: MaterialTheme.typography.labelSmall
            }
        }
    }
}
