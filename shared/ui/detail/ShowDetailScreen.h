#pragma once
// The show detail screen: one season's contestants in sections, its screen model,
// the rows of its lazy list and the arguments handed to the contestant's screen.
#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "model/Records.h"
#include "network/QuRepository.h"
#include "network/Resource.h"
#include "platform/navigator/Navigator.h"

namespace ui::detail {

// ---- Sections -------------------------------------------------------------

// The sections of the contestant list, in the order in which they are drawn.
enum class Section { Captain, Nominated, Evicted, Others };

struct ContestantSection {
    Section section;
    QString headingKey;  // string resource of the heading
    QList<model::ParticipantItem> contestants;
    bool operator==(const ContestantSection&) const = default;
};

// The string resource key of a section's heading.
QString headingKey(Section section);

// Whether a contestant belongs to a section. The first three tests are independent;
// Others takes exactly the contestants that belong to none of them. An eviction date
// of blanks counts as evicted here (the test is on length).
bool belongsTo(const model::ParticipantItem& participant, Section section);

// The non-empty sections in drawing order, each keeping the order of `participants`.
QList<ContestantSection> contestantSections(const QList<model::ParticipantItem>& participants);

// White space for the Evicted badge (U+0009..U+000D, U+001C..U+0020, U+00A0, U+1680,
// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
bool isBadgeWhiteSpace(char16_t c);
// The Evicted badge: the eviction date holds a character that is not white space.
bool showsEvictedBadge(const model::ParticipantItem& participant);

// ---- Screen arguments -----------------------------------------------------

struct ScreenArguments {
    QString query;            // the contestant's record as JSON
    QString strVotingOption;  // the show's voting options as JSON
    bool operator==(const ScreenArguments&) const = default;
};

// Writes both records as compact JSON, fields at their defaults left out.
ScreenArguments screenArguments(const model::ParticipantItem& participant,
                                const model::VotingOption& votingOption);

// ---- Rows of the lazy list --------------------------------------------------

struct ContestantListRow {
    enum class Kind { Heading, Contestant, Placeholder };
    Kind kind;
    QString textKey;  // heading or placeholder string resource
    model::ParticipantItem participant;
    model::VotingOption votingOption;
};

// The rows of the contestant list for a decoded detail file: the placeholder alone
// when the detail or its contestant list is absent, else each non-empty section's
// heading followed by its contestants (each with the show's voting options, or
// empty ones when the show has none).
QList<ContestantListRow> contestantRows(const std::optional<model::ShowDetail>& showDetail);

// The rows above as a list model for a ListView, which makes delegates only for
// the rows in view.
class ContestantListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the contestant list is made by its screen model")
public:
    enum Role {
        KindRole = Qt::UserRole + 1,  // "heading" | "contestant" | "placeholder"
        TextKeyRole,                  // the heading's or placeholder's string resource
        HasImageRole,                 // the picture is shown (any text, the empty one included)
        ImageRole,
        NameRole,                     // the name, or the empty text
        EliminatedDateRole,           // the eviction date unchanged, or the empty text
        ShowsDateRole,                // the eviction date has at least one character
        CaptainRole,
        NominatedRole,
        EvictedRole,                  // the Evicted badge
        ParticipantRole,              // the record itself, handed back on a tap
        VotingOptionRole,
    };
    Q_ENUM(Role)

    explicit ContestantListModel(QObject* parent = nullptr);

    void setShowDetail(const std::optional<model::ShowDetail>& showDetail);
    const QList<ContestantListRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<ContestantListRow> rows_;
};

// ---- Screen model -----------------------------------------------------------

// The show detail screen's model. Its state, the latest result, lives on the GUI thread:
// each fetch task posts every result there, where it replaces the state unchanged, with
// one change signal when it differs.
class ShowDetailModel : public platform::navigator::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the container")
    // The latest result's status.
    Q_PROPERTY(ui::detail::ShowDetailModel::Status status READ status NOTIFY stateChanged)
    // The latest result's detail as a field map, or null.
    Q_PROPERTY(QVariant data READ data NOTIFY stateChanged)
    // The contestant list built from the latest result's detail.
    Q_PROPERTY(ui::detail::ContestantListModel* contestants READ contestants CONSTANT)
public:
    static constexpr const char* QualifiedName = "ui.detail.ShowDetailModel";
    using State = network::Resource<model::ShowDetail>;
    // The statuses of a result, as QML reads them.
    enum class Status {
        NONE = static_cast<int>(network::ResourceStatus::NONE),
        SUCCESS = static_cast<int>(network::ResourceStatus::SUCCESS),
        ERROR = static_cast<int>(network::ResourceStatus::ERROR),
        LOADING = static_cast<int>(network::ResourceStatus::LOADING),
    };
    Q_ENUM(Status)

    explicit ShowDetailModel(std::shared_ptr<network::QuRepository> quRepository,
                             QObject* parent = nullptr);

    // The latest result (GUI thread).
    const State& showDetailState() const { return state_; }

    // Starts one fetch of the detail file at `showId` and returns at once. Every
    // result is assigned to the state unchanged.
    Q_INVOKABLE void fetchShowDetails(const QString& showId);

    Status status() const { return static_cast<Status>(state_.status); }
    QVariant data() const;
    ContestantListModel* contestants() { return &contestants_; }

signals:
    void stateChanged();

private:
    void takeResult(const State& result);

    std::shared_ptr<network::QuRepository> quRepository_;
    State state_;
    ContestantListModel contestants_;
};

// ---- Screen -----------------------------------------------------------------

// Its content is ShowDetailScreenContent.qml.
class ShowDetailScreen : public platform::navigator::Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a show's screen is pushed by the home screen")
    Q_PROPERTY(ui::detail::ShowDetailModel* model READ model CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString url READ url CONSTANT)
public:
    static constexpr const char* QualifiedName = "ui.detail.ShowDetailScreen";

    ShowDetailScreen(QString title, QString url, QObject* parent = nullptr);

    QString key() const override { return QString::fromLatin1(QualifiedName); }
    QUrl content() const override;

    ShowDetailModel* model();
    QString title() const { return title_; }
    QString url() const { return url_; }

    // The card's tap: writes the two screen arguments and pushes the contestant's screen.
    // Both arguments are the records as the list model hands them to QML.
    Q_INVOKABLE void openParticipantDetail(const QVariant& participant, const QVariant& votingOption);

private:
    QString title_;
    QString url_;
};

}  // namespace ui::detail
