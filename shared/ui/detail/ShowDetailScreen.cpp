/*
 * Turns a show's detail into the flat row list of the contestant screen and runs the screen's
 * fetch. contestantRows groups participants into sections in a fixed order and flattens them into
 * heading and contestant rows; ContestantListModel exposes those rows to QML by role.
 * ShowDetailModel collects the repository's flow on the IO dispatcher, receives each state through
 * a posted call, and rebuilds the list only when a success brings new data. The screen opens a
 * contestant's detail by passing the participant and voting option on as JSON text.
 */
#include "ui/detail/ShowDetailScreen.h"

#include <QQmlEngine>

#include <utility>

#include "model/Json.h"
#include "model/QmlRecords.h"
#include "ui/participant/ParticipantDetailScreen.h"

namespace ui::detail {

using model::ParticipantItem;
using model::ShowDetail;
using model::VotingOption;

// ---- Sections -------------------------------------------------------------

QString headingKey(Section section) {
    switch (section) {
    case Section::Captain: return QStringLiteral("title_captain");
    case Section::Nominated: return QStringLiteral("title_nomination");
    case Section::Evicted: return QStringLiteral("title_eliminated");
    case Section::Others: return QStringLiteral("title_others");
    }
    return {};
}

bool belongsTo(const ParticipantItem& participant, Section section) {
    const bool captain = participant.isCaptain.value_or(false);
    const bool nominated = participant.isNominated.value_or(false);
    // A date of only white space still counts as evicted here, while showsEvictedBadge checks for
    // a non-space character, so such a contestant sits in the evicted section with no badge.
    const bool evicted = participant.eliminatedDate.has_value() && !participant.eliminatedDate->isEmpty();
    switch (section) {
    case Section::Captain: return captain;
    case Section::Nominated: return nominated;
    case Section::Evicted: return evicted;
    // The first three sections can overlap: a participant who is both captain and nominated
    // appears under both headings. Others takes only those with none of the three flags.
    case Section::Others: return !captain && !nominated && !evicted;
    }
    return false;
}

QList<ContestantSection> contestantSections(const QList<ParticipantItem>& participants) {
    QList<ContestantSection> sections;
    // Sections come in this fixed order, and participants keep their input order within each one.
    // A section with no contestants is left out, heading included.
    for (Section section : {Section::Captain, Section::Nominated, Section::Evicted, Section::Others}) {
        ContestantSection s{section, headingKey(section), {}};
        for (const ParticipantItem& p : participants)
            if (belongsTo(p, section)) s.contestants.append(p);
        if (!s.contestants.isEmpty()) sections.append(std::move(s));
    }
    return sections;
}

bool isBadgeWhiteSpace(char16_t c) {
    return (c >= 0x0009 && c <= 0x000D) || (c >= 0x001C && c <= 0x0020) || c == 0x00A0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

bool showsEvictedBadge(const ParticipantItem& participant) {
    if (!participant.eliminatedDate) return false;
    // Returns true at the first character outside the white-space set, so an empty date or one of
    // only spaces gives false.
    for (QChar c : *participant.eliminatedDate)
        if (!isBadgeWhiteSpace(c.unicode())) return true;
    return false;
}

// ---- Screen arguments -----------------------------------------------------

ScreenArguments screenArguments(const ParticipantItem& participant, const VotingOption& votingOption) {
    // The undeclared-keys setting only matters when reading: the texts are the default writer's.
    const model::Json json{.ignoreUnknownKeys = true};
    return {json.encodeToQString(participant), json.encodeToQString(votingOption)};
}

// ---- Rows -------------------------------------------------------------------

QList<ContestantListRow> contestantRows(const std::optional<ShowDetail>& showDetail) {
    using Kind = ContestantListRow::Kind;
    QList<ContestantListRow> rows;
    // A missing detail or a missing participant list gives the one placeholder row. A present but
    // empty list gives no rows at all, because every section is then dropped.
    if (!showDetail || !showDetail->participants) {
        rows.append({Kind::Placeholder, QStringLiteral("error_empty_contestant"), {}, {}});
        return rows;
    }
    // When the show has no voting option, a default-constructed one goes with every contestant
    // row.
    const VotingOption votingOption = showDetail->votingOption.value_or(VotingOption{});
    for (const ContestantSection& section : contestantSections(*showDetail->participants)) {
        rows.append({Kind::Heading, section.headingKey, {}, {}});
        for (const ParticipantItem& p : section.contestants)
            rows.append({Kind::Contestant, {}, p, votingOption});
    }
    return rows;
}

ContestantListModel::ContestantListModel(QObject* parent) : QAbstractListModel(parent) {}

void ContestantListModel::setShowDetail(const std::optional<ShowDetail>& showDetail) {
    // The reset brackets tell attached views to drop every old row and index before the list is
    // replaced.
    beginResetModel();
    rows_ = contestantRows(showDetail);
    endResetModel();
}

int ContestantListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ContestantListModel::data(const QModelIndex& index, int role) const {
    // Out-of-range or foreign indexes give an invalid QVariant, which QML reads as undefined.
    if (!index.isValid() || index.row() < 0 || index.row() >= rows_.size()) return {};
    const ContestantListRow& row = rows_.at(index.row());
    const ParticipantItem& p = row.participant;
    switch (role) {
    case KindRole:
        switch (row.kind) {
        case ContestantListRow::Kind::Heading: return QStringLiteral("heading");
        case ContestantListRow::Kind::Contestant: return QStringLiteral("contestant");
        case ContestantListRow::Kind::Placeholder: return QStringLiteral("placeholder");
        }
        return {};
    case TextKeyRole: return row.textKey;
    case HasImageRole: return p.image.has_value();
    // A missing image or name gives IConstant::EMPTY, so delegates always receive text; hasImage
    // tells the two cases apart.
    case ImageRole: return p.image.value_or(model::IConstant::EMPTY);
    case NameRole: return p.name.value_or(model::IConstant::EMPTY);
    case EliminatedDateRole: return p.eliminatedDate.value_or(model::IConstant::EMPTY);
    // Unlike the evicted role, this is true for a date made only of white space.
    case ShowsDateRole: return p.eliminatedDate.has_value() && !p.eliminatedDate->isEmpty();
    case CaptainRole: return p.isCaptain.value_or(false);
    case NominatedRole: return p.isNominated.value_or(false);
    case EvictedRole: return showsEvictedBadge(p);
    case ParticipantRole: return QVariant::fromValue(p);
    case VotingOptionRole: return QVariant::fromValue(row.votingOption);
    default: return {};
    }
}

QHash<int, QByteArray> ContestantListModel::roleNames() const {
    return {
        {KindRole, "kind"},
        {TextKeyRole, "textKey"},
        {HasImageRole, "hasImage"},
        {ImageRole, "image"},
        {NameRole, "name"},
        {EliminatedDateRole, "eliminatedDate"},
        {ShowsDateRole, "showsDate"},
        {CaptainRole, "captain"},
        {NominatedRole, "nominated"},
        {EvictedRole, "evicted"},
        {ParticipantRole, "participant"},
        {VotingOptionRole, "votingOption"},
    };
}

// ---- Screen model -----------------------------------------------------------

ShowDetailModel::ShowDetailModel(std::shared_ptr<network::QuRepository> quRepository, QObject* parent)
    : ScreenModel(parent), quRepository_(std::move(quRepository)), state_(State::Companion::loading()) {
    // C++ ownership keeps the QML garbage collector from deleting these objects. contestants_ is a
    // member of this object, so it must never be deleted by the engine.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&contestants_, QQmlEngine::CppOwnership);
}

void ShowDetailModel::fetchShowDetails(const QString& showId) {
    // The task shares the repository and reaches the model only through the posting function.
    const auto repository = quRepository_;
    const auto take = post(this, &ShowDetailModel::takeResult);
    screenModelScope().launch(platform::runtime::Dispatchers::IO(), [repository, take, showId] {
        // collect calls take once for each state the flow yields, first loading, then success or
        // error.
        repository->fetchDetail(showId).collect([&take](State result) { take(result); });
    });
}

void ShowDetailModel::takeResult(const State& result) {
    if (result == state_) return;  // an equal state tells nobody
    // A LOADING or ERROR result leaves the rows as they are, so the last list stays shown while a
    // refetch runs or after it fails.
    const bool rebuildList = result.status == State::Status::SUCCESS &&
                             (result.data != state_.data || result.status != state_.status);
    state_ = result;
    if (rebuildList) contestants_.setShowDetail(state_.data);
    emit stateChanged();
}

QVariant ShowDetailModel::data() const {
    // A QVariant holding nullptr reaches QML as null rather than undefined, so bindings can test
    // for null.
    if (!state_.data) return QVariant::fromValue(nullptr);
    return model::toVariant(*state_.data);
}

// ---- Screen -----------------------------------------------------------------

ShowDetailScreen::ShowDetailScreen(QString title, QString url, QObject* parent)
    : Screen(parent), title_(std::move(title)), url_(std::move(url)) {}

QUrl ShowDetailScreen::content() const {
    return QUrl(QStringLiteral("qrc:/Velmorin/ui/detail/ShowDetailScreenContent.qml"));
}

ShowDetailModel* ShowDetailScreen::model() { return screenModel<ShowDetailModel>(); }

void ShowDetailScreen::openParticipantDetail(const QVariant& participant, const QVariant& votingOption) {
    // Without a navigator the request is dropped silently.
    if (!navigator()) return;
    const ScreenArguments args = screenArguments(model::fromVariant<ParticipantItem>(participant),
                                                 model::fromVariant<VotingOption>(votingOption));
    // The participant screen receives both values as the JSON texts that screenArguments writes,
    // not as the QML variants.
    navigator()->push(new ui::participant::ParticipantDetailScreen(args.query, args.strVotingOption));
}

}  // namespace ui::detail
