// The home screen's content: the seasons and the video reviewers under a
// medium top bar that collapses as the body scrolls.
import QtQuick
import Velmorin.Platform
import Velmorin

Item {
    id: content
    // The C++ HomeScreen (its model, openShowDetail, openReviewerChannel).
    required property HomeScreen screen
    readonly property HomeScreenModel model: screen ? screen.model : null

    // Each entry of the content into the window fetches the index again: as soon as the
    // content has its model, before the rest of it is completed (the loading dialog among it).
    onModelChanged: if (model) model.fetchShows()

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
            topBarHeight: scaffold.topBar ? scaffold.topBar.height : 0
            model: content.model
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
        objectName: "homeTopBar"
        title: Strings.get("title_home")
    }

    // The scrolling list under the top bar, padded by 16 dp on every side; what it holds
    // follows the state. The list is lazy: only the rows in view (and its cache margin)
    // have items, however long the index.
    component HomeBody: Item {
        id: homeBody
        // The top bar's expanded height, and its height now (it collapses as the list scrolls).
        property real topPadding: 0
        property real topBarHeight: topPadding
        property HomeScreenModel model: null
        readonly property int screenState: model ? model.status : HomeScreenModel.Loading
        // The index the list holds: a success's, kept through the loading that follows it
        // (the list is hidden then, its rows and scroll position kept), dropped by an error.
        // A success with an equal index leaves HomeListModel's rows as they are.
        property var listIndex: null
        readonly property alias flickable: list
        readonly property alias viewport: viewport
        signal showClick(var show)
        signal youtuberClick(var reviewer)

        // What the list shows: from 16 dp below the top bar, as it is now, to 16 dp above
        // the bottom. Scrolled rows never show in the padding under the bar. The clip runs
        // across the whole width, so the cards' shadows are not cut at the sides.
        Item {
            id: viewport
            objectName: "homeViewport"
            y: homeBody.topBarHeight + Dimens.doubleSpace
            width: homeBody.width
            height: Math.max(0, homeBody.height - y - Dimens.doubleSpace)
            clip: true

            // The list itself stays put in the body's frame: its content starts below the
            // bar's full height plus the padding, and the bar follows how far it is scrolled.
            RenderHomeScreen {
                id: list
                objectName: "homeList"
                x: Dimens.doubleSpace
                y: -viewport.y
                width: Math.max(0, viewport.width - 2 * Dimens.doubleSpace)
                height: Math.max(0, homeBody.height - Dimens.doubleSpace)
                topMargin: homeBody.topPadding + Dimens.doubleSpace
                boundsBehavior: Flickable.StopAtBounds
                visible: homeBody.screenState !== HomeScreenModel.Loading
                showList: homeBody.listIndex
                onShowClick: show => homeBody.showClick(show)
                onYoutuberClick: reviewer => homeBody.youtuberClick(reviewer)
                // Start at the top, below the top margin.
                Component.onCompleted: contentY = originY - topMargin
            }
        }

        // The case and the index are read together from the model as it signals a change, so
        // a binding that is notified before another never sees a new case with an old index.
        function follow() {
            const status = model ? model.status : HomeScreenModel.Loading
            if (status === HomeScreenModel.Success) listIndex = model.showList
            else if (status === HomeScreenModel.Error || !model) listIndex = null
        }
        onModelChanged: follow()
        Component.onCompleted: follow()
        Connections {
            target: homeBody.model
            function onStateChanged() { homeBody.follow() }
        }

        ProgressSlot {
            id: progress
            objectName: "homeProgress"
            active: homeBody.screenState === HomeScreenModel.Loading
        }
    }

    // The two sections as the rows of a lazy list: a title, a spacer and a card per show;
    // a spacer, a title, a spacer and a card per reviewer. HomeListModel gives each row's
    // kind and record, made only when the row is asked for, whatever the index's size.
    component RenderHomeScreen: ListView {
        id: render
        property var showList: null
        signal showClick(var show)
        signal youtuberClick(var reviewer)

        model: HomeListModel {
            showList: render.showList
        }
        // Rows that scroll out are pooled and rebound to another index.
        reuseItems: true
        delegate: HomeRow {}
    }

    // One row of RenderHomeScreen: it loads the row's title, spacer or card, which read the
    // row's kind and record from it (their parent).
    // They hold it as var: in Qt 6.4 `as` gives null for an inline component type.
    component HomeRow: Loader {
        id: row
        required property int index
        required property string kind
        // The row's show or reviewer; null for titles and spacers.
        required property var record
        readonly property var list: ListView.view
        width: list ? list.width : 0
        sourceComponent: kind === "showCard" ? showCard
                       : kind === "reviewerCard" ? reviewerCard
                       : kind === "showsTitle" || kind === "reviewersTitle" ? sectionTitle
                       : spacer

        Component {
            id: sectionTitle
            MText {
                readonly property var row: parent
                objectName: row ? row.kind : ""
                width: row ? row.width : 0
                fullText: row && row.kind === "showsTitle" ? "Velmorin Shows" : "Youtube Reviewers"
                textStyle: MaterialTheme.typography.titleLarge
                fontWeight: Font.ExtraBold
            }
        }
        Component {
            id: spacer
            Item {
                readonly property var row: parent
                objectName: row ? row.kind : ""
                width: row ? row.width : 0
                height: !row ? 0 : row.kind === "showsSpacer" ? Dimens.doubleSpace
                      : row.kind === "reviewersSpacerTop" ? Dimens.tripleSpace : Dimens.space
            }
        }
        Component {
            id: showCard
            HomeCard {
                id: showItem
                readonly property var row: parent
                objectName: "showCard"
                readonly property var record: row ? row.record : null
                width: row ? row.width : 0
                onClicked: if (row && row.list) row.list.showClick(record)
                RenderShowRow {
                    show: showItem.record ?? ({})
                }
            }
        }
        Component {
            id: reviewerCard
            HomeCard {
                id: reviewerItem
                readonly property var row: parent
                objectName: "reviewerCard"
                readonly property var record: row ? row.record : null
                width: row ? row.width : 0
                onClicked: if (row && row.list) row.list.youtuberClick(record)
                RenderReviewerRow {
                    reviewer: reviewerItem.record ?? ({})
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
                fullText: showRow.show.title ?? ""
                textStyle: MaterialTheme.typography.titleMedium
            }
            MText {
                width: texts.width
                fullText: showRow.show.host ?? ""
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
                fullText: "DAYS"
                textStyle: MaterialTheme.typography.titleSmall
            }
            MText {
                id: count
                y: days.height
                anchors.horizontalCenter: parent.horizontalCenter
                wrapMode: Text.NoWrap
                fullText: Dates.dayCount(showRow.show.startDate ?? null)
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
                fullText: reviewerRow.reviewer.channelName ?? ""
                textStyle: MaterialTheme.typography.labelLarge
            }
            MText {
                width: texts.width
                fullText: reviewerRow.reviewer.description ?? ""
                textStyle: MaterialTheme.typography.labelSmall
            }
        }
    }
}
