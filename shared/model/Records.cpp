// The records' field tables; everything else about a record is derived from them.
#include "shared/model/Records.h"

#include "shared/model/Serialization.h"

namespace model {

using detail::field;
using detail::makeSerializer;

const QList<LinkType>& LinkTypes::values() {
    static const QList<LinkType> all{LinkType::URL, LinkType::DIAL};
    return all;
}

const QList<LinkType>& LinkTypes::entries() { return values(); }

QString LinkTypes::name(LinkType t) {
    return t == LinkType::DIAL ? QStringLiteral("DIAL") : QStringLiteral("URL");
}

const Serializer<ShowItem>& ShowItem::serializer() {
    static const auto s = makeSerializer<ShowItem>("model.ShowItem",
        field("endDate", "end_date", &ShowItem::endDate),
        field("host", "host", &ShowItem::host),
        field("logo", "logo", &ShowItem::logo),
        field("moreInfo", "more_info", &ShowItem::moreInfo),
        field("id", "id", &ShowItem::id),
        field("title", "title", &ShowItem::title),
        field("startDate", "start_date", &ShowItem::startDate));
    return s;
}

const Serializer<ReviewerItem>& ReviewerItem::serializer() {
    static const auto s = makeSerializer<ReviewerItem>("model.ReviewerItem",
        field("channelName", "channel_name", &ReviewerItem::channelName),
        field("image", "image", &ReviewerItem::image),
        field("url", "url", &ReviewerItem::url),
        field("description", "description", &ReviewerItem::description));
    return s;
}

const Serializer<ShowList>& ShowList::serializer() {
    static const auto s = makeSerializer<ShowList>("model.ShowList",
        field("shows", "shows", &ShowList::shows),
        field("reviewers", "reviewers", &ShowList::reviewers));
    return s;
}

const Serializer<OfficialVoteItem>& OfficialVoteItem::serializer() {
    static const auto s = makeSerializer<OfficialVoteItem>("model.OfficialVoteItem",
        field("name", "name", &OfficialVoteItem::name),
        field("link", "link", &OfficialVoteItem::link),
        field("type", "type", &OfficialVoteItem::type));
    return s;
}

const Serializer<UnofficialVotingItem>& UnofficialVotingItem::serializer() {
    static const auto s = makeSerializer<UnofficialVotingItem>("model.UnofficialVotingItem",
        field("name", "name", &UnofficialVotingItem::name),
        field("link", "link", &UnofficialVotingItem::link));
    return s;
}

const Serializer<VotingOption>& VotingOption::serializer() {
    static const auto s = makeSerializer<VotingOption>("model.VotingOption",
        field("officialVote", "official_vote", &VotingOption::officialVote),
        field("unofficialVoting", "unofficial_voting", &VotingOption::unofficialVoting));
    return s;
}

const Serializer<HistoryItem>& HistoryItem::serializer() {
    static const auto s = makeSerializer<HistoryItem>("model.HistoryItem",
        field("week", "week", &HistoryItem::week),
        field("notes", "notes", &HistoryItem::notes));
    return s;
}

const Serializer<ParticipantItem>& ParticipantItem::serializer() {
    static const auto s = makeSerializer<ParticipantItem>("model.ParticipantItem",
        field("image", "image", &ParticipantItem::image),
        field("eliminatedDate", "eliminated_date", &ParticipantItem::eliminatedDate),
        field("name", "name", &ParticipantItem::name),
        field("id", "id", &ParticipantItem::id),
        field("isNominated", "isNominated", &ParticipantItem::isNominated),
        field("isCaptain", "isCaptain", &ParticipantItem::isCaptain),
        field("fullImage", "full_image", &ParticipantItem::fullImage),
        field("dialNumber", "dial_number", &ParticipantItem::dialNumber),
        field("history", "history", &ParticipantItem::history));
    return s;
}

const Serializer<ShowDetail>& ShowDetail::serializer() {
    static const auto s = makeSerializer<ShowDetail>("model.ShowDetail",
        field("votingOption", "voting_options", &ShowDetail::votingOption),
        field("participants", "participants", &ShowDetail::participants));
    return s;
}

// Hash and text form of every record, from its table.
#define VELMORIN_RECORD_OPS(T) \
    int32_t T::hashCode() const { return recordHash(*this); } \
    QString T::toString() const { return recordText(*this); }

VELMORIN_RECORD_OPS(ShowItem)
VELMORIN_RECORD_OPS(ReviewerItem)
VELMORIN_RECORD_OPS(ShowList)
VELMORIN_RECORD_OPS(OfficialVoteItem)
VELMORIN_RECORD_OPS(UnofficialVotingItem)
VELMORIN_RECORD_OPS(VotingOption)
VELMORIN_RECORD_OPS(HistoryItem)
VELMORIN_RECORD_OPS(ParticipantItem)
VELMORIN_RECORD_OPS(ShowDetail)

#undef VELMORIN_RECORD_OPS

}  // namespace model
