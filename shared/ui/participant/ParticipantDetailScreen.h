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

// The participant screen's model: it only carries the repository and the link launcher
// that the vote rows use.
class ParticipantDetailViewModel : public platform::navigator::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the container")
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

// The screen decodes its two arguments once, when its model is made, and hands QML the
// records as properties.
// Its content is ParticipantDetailScreenContent.qml.
class ParticipantDetailScreen : public platform::navigator::Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a contestant's screen is pushed by the show's screen")
    Q_PROPERTY(ui::participant::ParticipantDetailViewModel* model READ model CONSTANT)
    // The two states, as QML maps of their records: empty records until the decoding ran.
    Q_PROPERTY(QVariantMap participantState READ participantState NOTIFY statesChanged)
    Q_PROPERTY(QVariantMap votingOptionState READ votingOptionState NOTIFY statesChanged)
    // officialVotes over the two states, as a list of QML maps.
    Q_PROPERTY(QVariantList officialVotes READ officialVotesValue NOTIFY statesChanged)
public:
    static constexpr const char* QualifiedName = "ui.participant.ParticipantDetailScreen";

    ParticipantDetailScreen(QString query, QString strVotingOption, QObject* parent = nullptr);

    QString key() const override;
    QUrl content() const override;
    ParticipantDetailViewModel* model();

    const ScreenArguments& states() const { return states_; }
    QVariantMap participantState() const { return participantState_; }
    QVariantMap votingOptionState() const { return votingOptionState_; }
    QVariantList officialVotesValue() const { return officialVotes_; }

    // Taps: each takes the entry's QML map (or the record itself).
    Q_INVOKABLE void openOfficialVote(const QVariant& item);
    Q_INVOKABLE void openUnofficialVote(const QVariant& item);

signals:
    void statesChanged();

private:
    void setStates(ScreenArguments states);

    const QString query_;
    const QString strVotingOption_;
    bool decoded_ = false;
    ScreenArguments states_;
    QVariantMap participantState_;
    QVariantMap votingOptionState_;
    QVariantList officialVotes_;
};

}  // namespace ui::participant
