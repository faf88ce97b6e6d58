#include "shared/ui/home/HomeScreen.h"

#include <QDebug>
#include <QLoggingCategory>

#include <algorithm>
#include <limits>

#include "shared/model/QmlRecords.h"
#include "platform/runtime/CoroutineScope.h"
#include "shared/ui/detail/ShowDetailScreen.h"

namespace ui::home {

// The model's log: one information line per result; the index's dump at debug level,
// off unless QT_LOGGING_RULES turns on "velmorin.home.debug".
Q_LOGGING_CATEGORY(lcHome, "velmorin.home", QtInfoMsg)

namespace {

// The text hash of the records: h = 31 * h + c over the UTF-16 code units, wrapping.
int32_t textHash(const QString& text) {
    uint32_t h = 0;
    for (const QChar c : text) h = 31u * h + c.unicode();
    return static_cast<int32_t>(h);
}

QString nullOr(const auto& value) {
    return value ? value->toString() : QStringLiteral("null");
}

int32_t hashOr0(const auto& value) { return value ? value->hashCode() : 0; }

}  // namespace

// HomeState ----------------------------------------------------------------

int32_t HomeState::hashCode() const {
    uint32_t h = isLoading ? 1u : 0u;
    h = 31u * h + static_cast<uint32_t>(hashOr0(quError));
    h = 31u * h + static_cast<uint32_t>(hashOr0(showList));
    return static_cast<int32_t>(h);
}

QString HomeState::toString() const {
    return QStringLiteral("HomeState(isLoading=") + (isLoading ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral(", quError=") + nullOr(quError) + QStringLiteral(", showList=") +
           nullOr(showList) + u')';
}

// HomeScreenState ------------------------------------------------------------

int32_t HomeScreenState::Loading::hashCode() const {
    static const int32_t hash = textHash(QStringLiteral("ui.home.HomeScreenState.Loading"));
    return hash;
}

QString HomeScreenState::Loading::toString() const { return QStringLiteral("Loading"); }

int32_t HomeScreenState::Error::hashCode() const { return quError.hashCode(); }

QString HomeScreenState::Error::toString() const {
    return QStringLiteral("Error(quError=") + quError.toString() + u')';
}

int32_t HomeScreenState::Success::hashCode() const { return hashOr0(showList); }

QString HomeScreenState::Success::toString() const {
    return QStringLiteral("Success(showList=") + nullOr(showList) + u')';
}

const HomeScreenState& HomeScreenState::loading() {
    static const HomeScreenState instance{Loading{}};
    return instance;
}

int32_t HomeScreenState::hashCode() const {
    return std::visit([](const auto& c) { return c.hashCode(); }, value_);
}

QString HomeScreenState::toString() const {
    return std::visit([](const auto& c) { return c.toString(); }, value_);
}

HomeScreenState deriveScreenState(const HomeState& state) {
    if (state.isLoading) return HomeScreenState::loading();
    if (state.quError) return HomeScreenState::Error{*state.quError};
    return HomeScreenState::Success{state.showList};
}

// HomeScreenModel --------------------------------------------------------------

// GCC 12 reports the inactive alternatives of the initial Loading state as
// maybe-uninitialized when it inlines the variant's move; they are never read.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
HomeScreenModel::HomeScreenModel(std::shared_ptr<network::QuRepository> quRepository,
                                 std::shared_ptr<ui::native::LinkLauncher> launcher)
    : linkLauncher(std::move(launcher)),
      quRepository_(std::move(quRepository)),
      showListValue_(QVariant::fromValue(nullptr)) {}
#pragma GCC diagnostic pop

void HomeScreenModel::fetchShows() {
    // The task shares the repository and reaches the model only through the posting function.
    const auto repository = quRepository_;
    const auto handle = post(this, &HomeScreenModel::handleShowsResource);
    screenModelScope().launch(platform::runtime::Dispatchers::IO(), [repository, handle] {
        repository->fetchShows().collect([&handle](network::Resource<model::ShowList> resource) { handle(resource); });
    });
}

void HomeScreenModel::handleShowsResource(const network::Resource<model::ShowList>& resource) {
    qCInfo(lcHome).noquote() << QStringLiteral("Result: ") + resource.toString();

    using Status = network::Resource<model::ShowList>::Status;
    HomeState next = homeState_;
    switch (resource.status) {
        case Status::LOADING:
            next.isLoading = true;
            break;
        case Status::ERROR:
            next.isLoading = false;
            next.quError = resource.error;
            break;
        case Status::SUCCESS:
        case Status::NONE:
            // The dump of the index is built only when the debug level of the category is on.
            qCDebug(lcHome).noquote() << (resource.data ? resource.data->toString() : QString());
            next.isLoading = false;
            next.quError.reset();
            next.showList = resource.data;
            break;
    }
    // Results of overlapping fetches arrive here one at a time, so the published state is
    // always the one that the latest working state supports.
    homeState_ = std::move(next);
    HomeScreenState published = deriveScreenState(homeState_);
    if (published == homeScreenState_) return;  // an equal state tells nobody
    homeScreenState_ = std::move(published);
    const auto* success = homeScreenState_.as<HomeScreenState::Success>();
    // The records themselves: QML hands them on to HomeListModel, which reads them row by row.
    showListValue_ = success && success->showList ? QVariant::fromValue(*success->showList)
                                                  : QVariant::fromValue(nullptr);
    emit stateChanged();
}

HomeScreenModel::Status HomeScreenModel::status() const {
    if (homeScreenState_.is<HomeScreenState::Error>()) return Status::Error;
    if (homeScreenState_.is<HomeScreenState::Success>()) return Status::Success;
    return Status::Loading;
}

// HomeListModel ----------------------------------------------------------------

namespace {
// The rows before the first show card, and before the first reviewer card.
constexpr qsizetype kShowHeadRows = 2;
constexpr qsizetype kReviewerHeadRows = 3;
}  // namespace

HomeListModel::HomeListModel(QObject* parent)
    : QAbstractListModel(parent), showList_(QVariant::fromValue(nullptr)) {}

void HomeListModel::setShowList(const QVariant& value) {
    const QVariant v = model::detail::unwrapJs(value);
    std::optional<model::ShowList> index;
    if (v.metaType() == QMetaType::fromType<model::ShowList>()) index = v.value<model::ShowList>();
    else if (!model::detail::isNullVariant(v)) index = model::fromVariant<model::ShowList>(v);
    // Equal lists keep the rows, their items and the scroll position: the same lists again (a
    // binding evaluated anew; QList compares shared lists without reading them), or a later
    // fetch's index whose records are equal to the ones shown.
    const bool same = index ? showList_.metaType() != QMetaType::fromType<std::nullptr_t>() &&
                                  index->shows == shows_ && index->reviewers == reviewers_
                            : showList_.metaType() == QMetaType::fromType<std::nullptr_t>();
    if (same) return;
    beginResetModel();
    showList_ = index ? value : QVariant::fromValue(nullptr);
    shows_ = index ? index->shows : std::nullopt;
    reviewers_ = index ? index->reviewers : std::nullopt;
    endResetModel();
    emit showListChanged();
}

qsizetype HomeListModel::showRows() const { return shows_ ? kShowHeadRows + shows_->size() : 0; }

int HomeListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    const qsizetype rows = showRows() + (reviewers_ ? kReviewerHeadRows + reviewers_->size() : 0);
    return static_cast<int>(std::min<qsizetype>(rows, std::numeric_limits<int>::max()));
}

QVariant HomeListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const qsizetype i = index.row();
    const bool inShows = i < showRows();
    const qsizetype at = inShows ? i - kShowHeadRows : i - showRows() - kReviewerHeadRows;
    switch (role) {
    case KindRole:
        if (inShows) return QString::fromLatin1(i == 0 ? "showsTitle" : i == 1 ? "showsSpacer" : "showCard");
        switch (i - showRows()) {
        case 0: return QStringLiteral("reviewersSpacerTop");
        case 1: return QStringLiteral("reviewersTitle");
        case 2: return QStringLiteral("reviewersSpacer");
        default: return QStringLiteral("reviewerCard");
        }
    case RecordRole:
        if (at < 0) return QVariant::fromValue(nullptr);
        return inShows ? model::toVariant(shows_->at(at)) : model::toVariant(reviewers_->at(at));
    default:
        return {};
    }
}

QHash<int, QByteArray> HomeListModel::roleNames() const {
    return {{KindRole, "kind"}, {RecordRole, "record"}};
}

// HomeScreen -------------------------------------------------------------------

QUrl HomeScreen::contentUrl() {
    return QUrl(QStringLiteral("qrc:/Velmorin/ui/home/HomeScreenContent.qml"));
}

HomeScreenModel* HomeScreen::model() {
    if (!navigator()) return nullptr;
    return screenModel<HomeScreenModel>();
}

void HomeScreen::openShowDetail(const QVariant& show) {
    if (!navigator()) return;
    const model::ShowItem item = model::fromVariant<model::ShowItem>(show);
    navigator()->push(new ui::detail::ShowDetailScreen(item.title.value_or(model::IConstant::EMPTY),
                                                       item.moreInfo.value_or(model::IConstant::EMPTY)));
}

void HomeScreen::openReviewerChannel(const QVariant& reviewer) {
    HomeScreenModel* m = model();
    if (!m || !m->linkLauncher) return;
    const model::ReviewerItem item = model::fromVariant<model::ReviewerItem>(reviewer);
    if (item.url) m->linkLauncher->openLink(*item.url);
}

}  // namespace ui::home
