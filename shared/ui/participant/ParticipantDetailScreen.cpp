/*
 * Turns the two JSON screen arguments into a contestant and voting-option records, builds the
 * official vote list with a closing missed-call entry, and routes vote taps to the link launcher.
 * The screen keeps the raw argument texts and starts with empty states. The first model() call
 * that finds the screen model decodes them once through setStates. setStates refreshes the maps
 * and vote list that QML reads and emits statesChanged. Taps also go through model(), so a tap
 * before any other model() call decodes the arguments first.
 */
#include "shared/ui/participant/ParticipantDetailScreen.h"

#include <QDebug>
#include <QLoggingCategory>

#include <exception>
#include <new>

#include "shared/model/Json.h"
#include "shared/model/QmlRecords.h"

namespace ui::participant {

Q_LOGGING_CATEGORY(lcParticipant, "velmorin.participant", QtInfoMsg)

namespace {

// With dialNumber "12345" the entry is named "Missed Call to +9112345" and links "+9112345".
const QString kMissedCallName = QStringLiteral("Missed Call to +91");
const QString kMissedCallLink = QStringLiteral("+91");

// The reader of the screen arguments: the default settings (undeclared keys are an
// error, strict syntax) with pretty printing, which only shapes written text.
model::Json argumentReader() {
    model::Json json;
    json.prettyPrint = true;
    return json;
}

// `out` is assigned only when decoding succeeds, so a failure leaves its previous value.
// Allocation failure propagates; every other exception is logged and gives false.
template <class T>
bool decodeInto(const model::Json& json, const QString& text, const char* what, T& out) {
    try {
        out = json.decodeFromQString<T>(text);
        return true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        qCWarning(lcParticipant, "%s does not decode: %s", what, e.what());
        return false;
    }
}

// A value that does not convert is logged and becomes a default-constructed record.
template <class T>
T recordFrom(const QVariant& value) {
    try {
        return model::fromVariant<T>(value);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        qCWarning(lcParticipant, "not a record: %s", e.what());
        return T{};
    }
}

}  // namespace

ParticipantDetailViewModel::ParticipantDetailViewModel(std::shared_ptr<network::QuRepository> quRepository,
                                                       std::shared_ptr<ui::native::LinkLauncher> launcher)
    : linkLauncher(std::move(launcher)), quRepository_(std::move(quRepository)) {}

ScreenArguments decodeScreenArguments(const QString& query, const QString& strVotingOption) {
    const model::Json json = argumentReader();
    ScreenArguments decoded;
    // The voting options are read only once the contestant has been: a contestant that
    // does not decode leaves both records empty.
    if (!decodeInto(json, query, "the contestant", decoded.participant)) return {};
    // The result is ignored on purpose: voting options that fail to decode stay default while the
    // decoded contestant is kept.
    decodeInto(json, strVotingOption, "the voting options", decoded.votingOption);
    return decoded;
}

QList<model::OfficialVoteItem> officialVotes(const QList<model::OfficialVoteItem>& officialList,
                                             const std::optional<QString>& dialNumber) {
    QList<model::OfficialVoteItem> votes = officialList;
    // The missed-call entry always closes the official list. Without a number it still
    // names the line but carries no link, so a tap dials nothing rather than "+91" alone.
    const bool hasNumber = dialNumber && !dialNumber->isEmpty();
    votes.append(model::OfficialVoteItem{
        .name = kMissedCallName + dialNumber.value_or(QString()),
        .link = hasNumber ? std::optional<QString>(kMissedCallLink + *dialNumber) : std::nullopt,
        .type = model::LinkType::DIAL,
    });
    return votes;
}

// A DIAL link goes through dialNumber, which prefixes "tel:", so "+9112345" opens "tel:+9112345".
// A URL link is passed to openLink unchanged.
void openOfficialVote(const model::OfficialVoteItem& item, const ParticipantDetailViewModel& model) {
    if (!item.link || !model.linkLauncher) return;
    switch (item.type) {
    case model::LinkType::URL:
        model.linkLauncher->openLink(*item.link);
        break;
    case model::LinkType::DIAL:
        model.linkLauncher->dialNumber(*item.link);
        break;
    }
}

void openUnofficialVote(const model::UnofficialVotingItem& item, const ParticipantDetailViewModel& model) {
    if (!item.link || !model.linkLauncher) return;
    model.linkLauncher->openLink(*item.link);
}

ParticipantDetailScreen::ParticipantDetailScreen(QString query, QString strVotingOption, QObject* parent)
    : platform::navigator::Screen(parent), query_(std::move(query)), strVotingOption_(std::move(strVotingOption)) {
    // Gives QML empty maps and a vote list holding only the missed-call entry until the arguments
    // are decoded.
    setStates({});
}

QString ParticipantDetailScreen::key() const { return QString::fromLatin1(QualifiedName); }

QUrl ParticipantDetailScreen::content() const {
    return QUrl(QStringLiteral("qrc:/Velmorin/ui/participant/ParticipantDetailScreenContent.qml"));
}

ParticipantDetailViewModel* ParticipantDetailScreen::model() {
    ParticipantDetailViewModel* m = screenModel<ParticipantDetailViewModel>();
    // Decoding happens once, and only after the store yields a model. While screenModel returns
    // null, the states stay empty and a later call tries again.
    if (m && !decoded_) {
        decoded_ = true;
        setStates(participant::decodeScreenArguments(query_, strVotingOption_));
    }
    return m;
}

void ParticipantDetailScreen::setStates(ScreenArguments states) {
    states_ = std::move(states);
    participantState_ = model::toVariant(states_.participant).toMap();
    votingOptionState_ = model::toVariant(states_.votingOption).toMap();
    // Rebuilt from scratch on every call. Absent official votes leave just the missed-call entry.
    officialVotes_.clear();
    for (const auto& vote : participant::officialVotes(
             states_.votingOption.officialVote.value_or(QList<model::OfficialVoteItem>{}), states_.participant.dialNumber))
        officialVotes_.append(model::toVariant(vote));
    emit statesChanged();
}

// Calling model() here both fetches the launcher's holder and makes sure the arguments have been
// decoded.
void ParticipantDetailScreen::openOfficialVote(const QVariant& item) {
    if (ParticipantDetailViewModel* m = model()) participant::openOfficialVote(recordFrom<model::OfficialVoteItem>(item), *m);
}

void ParticipantDetailScreen::openUnofficialVote(const QVariant& item) {
    if (ParticipantDetailViewModel* m = model())
        participant::openUnofficialVote(recordFrom<model::UnofficialVotingItem>(item), *m);
}

}  // namespace ui::participant
