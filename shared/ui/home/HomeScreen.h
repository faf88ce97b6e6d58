#pragma once
// The home screen: the catalogue's seasons and its video reviewers, its screen
// model with the working state and the published screen state.
#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

#include "shared/model/Records.h"
#include "shared/network/QUError.h"
#include "shared/network/QuRepository.h"
#include "shared/network/Resource.h"
#include "platform/navigator/Navigator.h"
#include "shared/ui/native/LinkLauncher.h"

namespace ui::home {

// The model's working state, folded from every result of every fetch.
struct HomeState {
    bool isLoading = false;
    std::optional<network::QUError> quError;
    std::optional<model::ShowList> showList;

    bool operator==(const HomeState&) const = default;
    int32_t hashCode() const;
    QString toString() const;
};

// What the screen shows: Loading, Error or Success.
class HomeScreenState {
public:
    struct Loading {
        bool operator==(const Loading&) const = default;
        int32_t hashCode() const;
        QString toString() const;
    };
    struct Error {
        network::QUError quError;
        bool operator==(const Error&) const = default;
        int32_t hashCode() const;
        QString toString() const;
    };
    struct Success {
        std::optional<model::ShowList> showList;
        bool operator==(const Success&) const = default;
        int32_t hashCode() const;
        QString toString() const;
    };

    // The one Loading state.
    static const HomeScreenState& loading();

    HomeScreenState(Loading c) : value_(c) {}            // NOLINT: implicit on purpose
    HomeScreenState(Error c) : value_(std::move(c)) {}   // NOLINT
    HomeScreenState(Success c) : value_(std::move(c)) {} // NOLINT

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value_); }
    template <class Case>
    const Case* as() const { return std::get_if<Case>(&value_); }


    bool operator==(const HomeScreenState&) const = default;
    int32_t hashCode() const;
    QString toString() const;

private:
    std::variant<Loading, Error, Success> value_;
};

// The screen state that a working state supports.
HomeScreenState deriveScreenState(const HomeState& state);

// The rows of the home screen's lazy list, in drawing order: for the shows a title, a spacer
// and a card per show; for the reviewers a spacer, a title, a spacer and a card per reviewer
// (a section only when its list is present). A row's kind and record follow from the two
// lists' lengths, and a card's record is made for QML only when its row is asked for, so a
// long index costs nothing beyond its records until rows come into view.
class HomeListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // The index: a model::ShowList as HomeScreenModel gives it, a map of its fields (as QML
    // writes one), or null.
    Q_PROPERTY(QVariant showList READ showList WRITE setShowList NOTIFY showListChanged)
public:
    enum Role {
        KindRole = Qt::UserRole + 1,  // "showsTitle", "showsSpacer", "showCard", "reviewersSpacerTop",
                                      // "reviewersTitle", "reviewersSpacer" or "reviewerCard"
        RecordRole,                   // a card's show or reviewer as a field map, else null
    };
    Q_ENUM(Role)

    explicit HomeListModel(QObject* parent = nullptr);

    QVariant showList() const { return showList_; }
    void setShowList(const QVariant& showList);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void showListChanged();

private:
    qsizetype showRows() const;

    QVariant showList_;
    std::optional<QList<model::ShowItem>> shows_;
    std::optional<QList<model::ReviewerItem>> reviewers_;
};

// The home screen's model. Its state lives on the GUI thread: each fetch task posts every
// result there, where handleShowsResource logs it, folds it into the working state and
// publishes the screen state that follows from it, with one change signal.
class HomeScreenModel : public platform::navigator::ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the container")
    // The case of the published state.
    Q_PROPERTY(ui::home::HomeScreenModel::Status status READ status NOTIFY stateChanged)
    // The index of a Success state (the model::ShowList itself, for HomeListModel), else null.
    Q_PROPERTY(QVariant showList READ showList NOTIFY stateChanged)
    Q_PROPERTY(ui::native::LinkLauncher* linkLauncher READ linkLauncherObject CONSTANT)
public:
    static constexpr const char* QualifiedName = "ui.home.HomeScreenModel";
    enum class Status { Loading, Error, Success };
    Q_ENUM(Status)

    HomeScreenModel(std::shared_ptr<network::QuRepository> quRepository,
                    std::shared_ptr<ui::native::LinkLauncher> linkLauncher);

    // Starts a fetch of the index in the model's scope and returns at once.
    Q_INVOKABLE void fetchShows();

    // The published state and the working state (GUI thread).
    const HomeScreenState& homeScreenState() const { return homeScreenState_; }
    const HomeState& homeState() const { return homeState_; }

    const std::shared_ptr<ui::native::LinkLauncher> linkLauncher;

    Status status() const;
    QVariant showList() const { return showListValue_; }
    ui::native::LinkLauncher* linkLauncherObject() const { return linkLauncher.get(); }

signals:
    // The published state changed.
    void stateChanged();

private:
    void handleShowsResource(const network::Resource<model::ShowList>& resource);

    const std::shared_ptr<network::QuRepository> quRepository_;
    HomeState homeState_;
    HomeScreenState homeScreenState_{HomeScreenState::loading()};
    QVariant showListValue_;  // homeScreenState_'s index for QML
};

// Its content is HomeScreenContent.qml.
class HomeScreen : public platform::navigator::Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the home screen is made by the application")
    Q_PROPERTY(ui::home::HomeScreenModel* model READ model CONSTANT)
public:
    static constexpr const char* QualifiedName = "ui.home.HomeScreen";

    explicit HomeScreen(QObject* parent = nullptr) : Screen(parent) {}
    QString key() const override { return QString::fromLatin1(QualifiedName); }
    QUrl content() const override { return contentUrl(); }
    static QUrl contentUrl();

    // The screen's model from the navigator's store (created on first request).
    HomeScreenModel* model();

    // Pushes the season's screen with its title and detail address ("" when absent).
    Q_INVOKABLE void openShowDetail(const QVariant& show);
    // Hands the reviewer's channel address to the link launcher when there is one.
    Q_INVOKABLE void openReviewerChannel(const QVariant& reviewer);
};

}  // namespace ui::home
