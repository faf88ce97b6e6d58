#pragma once
// The catalogue's records. Every field may be absent; each record's field table
// (its serializer(), see model/Serialization.h) drives decoding, encoding, the text form
// and the hash.
//
// A record is a plain value: build one with designated initializers
//     ShowItem show{.title = u"Season 1"_s, .startDate = u"2023-01-01"_s};
// and "copy with fields replaced" by copying the value and assigning the replaced fields
// of the copy, which never touches the original:
//     ShowItem renamed = show;  renamed.title = u"Season 2"_s;
// Texts and lists are implicitly shared, so such copies are cheap and safe to hand
// between threads. Nothing in the system mutates a record once it has been handed out.
#include <QList>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <optional>

namespace model {

template <class T>
class Serializer;  // defined in model/Serialization.h

enum class LinkType { URL, DIAL };

struct LinkTypes {
    static const QList<LinkType>& values();
    static const QList<LinkType>& entries();
    static QString name(LinkType t);
};

struct ShowItem {
    std::optional<QString> endDate{};
    std::optional<QString> host{};
    std::optional<QString> logo{};
    std::optional<QString> moreInfo{};
    std::optional<QString> id{};
    std::optional<QString> title{};
    std::optional<QString> startDate{};

    static const Serializer<ShowItem>& serializer();
    bool operator==(const ShowItem&) const = default;
    int32_t hashCode() const;
    QString toString() const;
};

struct ReviewerItem {
    std::optional<QString> channelName{};
    std::optional<QString> image{};
    std::optional<QString> url{};
    std::optional<QString> description{};

    static const Serializer<ReviewerItem>& serializer();
    bool operator==(const ReviewerItem&) const = default;
    int32_t hashCode() const;
    QString toString() const;
};

struct ShowList {
    std::optional<QList<ShowItem>> shows{};
    std::optional<QList<ReviewerItem>> reviewers{};

    static const Serializer<ShowList>& serializer();
    bool operator==(const ShowList&) const = default;
    int32_t hashCode() const;
    QString toString() const;
};

struct OfficialVoteItem {
    std::optional<QString> name{};
    std::optional<QString> link{};
    LinkType type = LinkType::URL;

    static const Serializer<OfficialVoteItem>& serializer();
    bool operator==(const OfficialVoteItem&) const = default;
    int32_t hashCode() const;
    QString toString() const;
};

struct UnofficialVotingItem {
    std::optional<QString> name{};
    std::optional<QString> link{};

    static const Serializer<UnofficialVotingItem>& serializer();
    bool operator==(const UnofficialVotingItem&) const = default;
    int32_t hashCode() const;
    QString toString() const;
};

struct VotingOption {
    std::optional<QList<OfficialVoteItem>> officialVote{};
    std::optional<QList<UnofficialVotingItem>> unofficialVoting{};

    static const Serializer<VotingOption>& serializer();
    bool operator==(const VotingOption&) const = default;
    int32_t hashCode() const;
    QString toString() const;
};

struct HistoryItem {
    std::optional<int32_t> week{};
    std::optional<QList<QString>> notes{};

    static const Serializer<HistoryItem>& serializer();
    bool operator==(const HistoryItem&) const = default;
    int32_t hashCode() const;
    QString toString() const;
};

struct ParticipantItem {
    std::optional<QString> image{};
    std::optional<QString> eliminatedDate{};
    std::optional<QString> name{};
    std::optional<QString> id{};
    std::optional<bool> isNominated{};
    std::optional<bool> isCaptain{};
    std::optional<QString> fullImage{};
    std::optional<QString> dialNumber{};
    std::optional<QList<HistoryItem>> history{};

    static const Serializer<ParticipantItem>& serializer();
    bool operator==(const ParticipantItem&) const = default;
    int32_t hashCode() const;
    QString toString() const;
};

struct ShowDetail {
    std::optional<VotingOption> votingOption{};
    std::optional<QList<ParticipantItem>> participants{};

    static const Serializer<ShowDetail>& serializer();
    bool operator==(const ShowDetail&) const = default;
    int32_t hashCode() const;
    QString toString() const;
};

struct IConstant {
    // The empty text (not a null QString), put wherever a record's text is absent.
    static inline const QString EMPTY = QStringLiteral("");
};

}  // namespace model

Q_DECLARE_METATYPE(model::ShowItem)
Q_DECLARE_METATYPE(model::ReviewerItem)
Q_DECLARE_METATYPE(model::ShowList)
Q_DECLARE_METATYPE(model::OfficialVoteItem)
Q_DECLARE_METATYPE(model::UnofficialVotingItem)
Q_DECLARE_METATYPE(model::VotingOption)
Q_DECLARE_METATYPE(model::HistoryItem)
Q_DECLARE_METATYPE(model::ParticipantItem)
Q_DECLARE_METATYPE(model::ShowDetail)
