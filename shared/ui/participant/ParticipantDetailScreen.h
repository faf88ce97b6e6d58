#pragma once
// One contestant of one show: the full picture, the name, the ways to vote and the
// weekly history, all drawn from the two JSON texts that the show's screen hands over.
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "shared/model/Records.h"
#include "platform/navigator/Navigator.h"
#include "shared/ui/native/LinkLauncher.h"

namespace network {
class QuRepository;
}

namespace ui::participant {

// The participant screen's model: it only carries the link launcher that the vote rows use.
class ParticipantDetailViewModel : public platform::navigator::ScreenModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(ui::native::LinkLauncher* linkLauncher READ linkLauncherObject CONSTANT)
public:
    static constexpr const char* QualifiedName = "ui.participant.ParticipantDetailViewModel";

    ParticipantDetailViewModel(std::shared_ptr<network::QuRepository> quRepository,
                               std::shared_ptr<ui::native::LinkLauncher> linkLauncher);

    const std::shared_ptr<ui::native::LinkLauncher> linkLauncher;

private:
    ui::native::LinkLauncher* linkLauncherObject() const { return linkLauncher.get(); }

    // Handed over by the container with the link launcher; this screen fetches nothing.
    std::shared_ptr<network::QuRepository> quRepository_;
};

// The two records that the screen draws.
struct ScreenArguments {
    model::ParticipantItem participant;
    model::VotingOption votingOption;
    bool operator==(const ScreenArguments&) const = default;
};

// Reads the two texts with a reader that rejects keys the records do not declare.
// A text that does not decode leaves its record (and, for the contestant, both) empty;
// the failure is logged, never thrown.
ScreenArguments decodeScreenArguments(const QString& query, const QString& strVotingOption);

// The show's official votes in file order, then the missed-call entry for the contestant's
// number. Without a dial number (absent or empty) the entry stays but has no link to dial.
QList<model::OfficialVoteItem> officialVotes(const QList<model::OfficialVoteItem>& officialList,
                                             const std::optional<QString>& dialNumber);

// The taps of the vote rows. An absent link does nothing.
void openOfficialVote(const model::OfficialVoteItem& item, const ParticipantDetailViewModel& model);
void openUnofficialVote(const model::UnofficialVotingItem& item, const ParticipantDetailViewModel& model);

class ParticipantDetailScreen : public platform::navigator::Screen {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(ui::participant::ParticipantDetailViewModel* model READ model CONSTANT)
public:
    static constexpr const char* QualifiedName = "ui.participant.ParticipantDetailScreen";

    ParticipantDetailScreen(QString query, QString strVotingOption, QObject* parent = nullptr);

    QString key() const override;
    QUrl content() const override;
    ParticipantDetailViewModel* model();

    // For the content: the states before decoding ({participant, votingOption}, both empty
    // records) and the decoded arguments, as QML maps.
    Q_INVOKABLE QVariantMap initialStates() const;
    Q_INVOKABLE QVariantMap decodeScreenArguments() const;
    // officialVotes over the two states, as a list of QML maps.
    Q_INVOKABLE QVariantList officialVotes(const QVariant& participantState,
                                           const QVariant& votingOptionState) const;
    // Taps: each takes the entry's QML map (or the record itself).
    Q_INVOKABLE void openOfficialVote(const QVariant& item);
    Q_INVOKABLE void openUnofficialVote(const QVariant& item);

private:
    const QString query_;
    const QString strVotingOption_;
};

}  // namespace ui::participant
