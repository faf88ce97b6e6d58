// The real home and show detail screens and models over a repository whose fetches play
// what the test sends, as the QML types HomeSession and DetailSession (import VelmorinTest):
//
//   Component { id: sessionComponent; HomeSession {} }
//   const session = createTemporaryObject(sessionComponent, root)
//   const content = createTemporaryObject(contentComponent, root, { screen: session.screen })
//   session.sendSuccess({ shows: [...], reviewers: [...] })
//
// Every fetch takes the results sent from then on, in order, until the session ends; each
// result reaches the model as a fetch's result does, through the model's own posting.
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqml.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "model/Json.h"
#include "model/QmlRecords.h"
#include "model/Records.h"
#include "network/QuRepository.h"
#include "network/Resource.h"
#include "platform/inject/Container.h"
#include "platform/navigator/Navigator.h"
#include "support/BareScreen.h"
#include "support/RecordingOpener.h"
#include "support/qml/QmlFixtures.h"
#include "ui/detail/ShowDetailScreen.h"
#include "ui/home/HomeScreen.h"
#include "ui/native/LinkLauncher.h"
#include "ui/participant/ParticipantDetailScreen.h"

namespace {

// Results handed from the test (GUI thread) to the fetches that wait for them on their threads.
template <class T>
class Channel {
public:
    void send(T value) {
        {
            std::lock_guard lock(mutex_);
            values_.push_back(std::move(value));
        }
        changed_.notify_all();
    }
    // The next value, or nothing once the channel is closed.
    std::optional<T> take() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return closed_ || !values_.empty(); });
        if (values_.empty()) return std::nullopt;
        T value = std::move(values_.front());
        values_.pop_front();
        return value;
    }
    void close() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<T> values_;
    bool closed_ = false;
};

template <class T>
platform::runtime::Flow<network::Resource<T>> playing(std::shared_ptr<Channel<network::Resource<T>>> channel) {
    using Res = network::Resource<T>;
    return platform::runtime::Flow<Res>([channel](const typename platform::runtime::Flow<Res>::Emitter& send) {
        while (std::optional<Res> value = channel->take()) send(*value);
    });
}

class ScriptedRepository : public network::QuRepository {
public:
    const std::shared_ptr<Channel<network::Resource<model::ShowList>>> shows =
        std::make_shared<Channel<network::Resource<model::ShowList>>>();
    const std::shared_ptr<Channel<network::Resource<model::ShowDetail>>> details =
        std::make_shared<Channel<network::Resource<model::ShowDetail>>>();

    platform::runtime::Flow<network::Resource<model::ShowList>> fetchShows() const override {
        std::lock_guard lock(mutex_);
        ++showFetches_;
        return playing(shows);
    }
    platform::runtime::Flow<network::Resource<model::ShowDetail>> fetchDetail(const QString& showId) const override {
        std::lock_guard lock(mutex_);
        detailFetches_.append(showId);
        return playing(details);
    }
    int showFetches() const {
        std::lock_guard lock(mutex_);
        return showFetches_;
    }
    QStringList detailFetches() const {
        std::lock_guard lock(mutex_);
        return detailFetches_;
    }
    void close() {
        shows->close();
        details->close();
    }

private:
    mutable std::mutex mutex_;
    mutable int showFetches_ = 0;
    mutable QStringList detailFetches_;
};

// The container, navigator and recording opener that both sessions share.
class Session : public QObject {
    Q_OBJECT
    Q_PROPERTY(platform::navigator::Navigator* navigator READ navigator CONSTANT)
public:
    Session(platform::navigator::Screen* root, QObject* parent)
        : QObject(parent),
          repository_(std::make_shared<ScriptedRepository>()),
          opener_(std::make_shared<testing_support::RecordingOpener>()),
          container_(modules(repository_, opener_)),
          navigator_(std::make_unique<platform::navigator::Navigator>(container_, root)) {
        QQmlEngine::setObjectOwnership(navigator_.get(), QQmlEngine::CppOwnership);
    }
    // Fetches that still wait for results end; the models go with the navigator.
    ~Session() override { repository_->close(); }

    platform::navigator::Navigator* navigator() const { return navigator_.get(); }
    // The addresses handed to the desktop so far, in order.
    Q_INVOKABLE QStringList opened() const { return opener_->opened(); }

protected:
    const std::shared_ptr<ScriptedRepository> repository_;

private:
    static platform::inject::ModuleList modules(const std::shared_ptr<ScriptedRepository>& repository,
                                                const std::shared_ptr<testing_support::RecordingOpener>& opener) {
        using platform::inject::Container;
        auto m = std::make_shared<platform::inject::Module>();
        m->single<ui::native::LinkLauncher>(
            [opener](Container&) { return std::make_shared<ui::native::LinkLauncher>(opener); });
        m->factory<ui::home::HomeScreenModel>([repository](Container& c) {
            return std::make_shared<ui::home::HomeScreenModel>(repository, c.get<ui::native::LinkLauncher>());
        });
        m->factory<ui::detail::ShowDetailModel>(
            [repository](Container&) { return std::make_shared<ui::detail::ShowDetailModel>(repository); });
        m->factory<ui::participant::ParticipantDetailViewModel>([repository](Container& c) {
            return std::make_shared<ui::participant::ParticipantDetailViewModel>(repository,
                                                                                 c.get<ui::native::LinkLauncher>());
        });
        return {m};
    }

    const std::shared_ptr<testing_support::RecordingOpener> opener_;
    platform::inject::Container container_;
    const std::unique_ptr<platform::navigator::Navigator> navigator_;
};

// The home screen as the navigator's root.
class HomeSession : public Session {
    Q_OBJECT
    Q_PROPERTY(ui::home::HomeScreen* screen READ screen CONSTANT)
public:
    explicit HomeSession(QObject* parent = nullptr) : HomeSession(new ui::home::HomeScreen, parent) {
        // The model's line per result would dump whole indexes into the test log.
        QLoggingCategory::setFilterRules(QStringLiteral("velmorin.home.info=false"));
    }

    ui::home::HomeScreen* screen() const { return screen_; }
    // How many fetches of the index have started.
    Q_INVOKABLE int fetches() const { return repository_->showFetches(); }

    Q_INVOKABLE void sendLoading() { repository_->shows->send(Res::Companion::loading()); }
    // `showList` as QML holds an index: a map with `shows` and `reviewers`.
    Q_INVOKABLE void sendSuccess(const QVariant& showList) {
        repository_->shows->send(Res::Companion::success(model::fromVariant<model::ShowList>(showList)));
    }
    Q_INVOKABLE void sendError(int code) {
        repository_->shows->send(Res::Companion::error(std::nullopt, network::QUError{.code = code}));
    }

private:
    using Res = network::Resource<model::ShowList>;
    HomeSession(ui::home::HomeScreen* screen, QObject* parent) : Session(screen, parent), screen_(screen) {}
    ui::home::HomeScreen* const screen_;
};

// A show's screen, titled "Season One", pushed on a root that draws nothing.
class DetailSession : public Session {
    Q_OBJECT
    Q_PROPERTY(ui::detail::ShowDetailScreen* screen READ screen CONSTANT)
public:
    explicit DetailSession(QObject* parent = nullptr)
        : Session(new testing_support::BareScreen(QStringLiteral("test.detail.StubRootScreen")), parent),
          screen_(new ui::detail::ShowDetailScreen(QStringLiteral("Season One"), QString())) {
        navigator()->push(screen_);
    }

    ui::detail::ShowDetailScreen* screen() const { return screen_; }
    // The addresses of the detail fetches started so far.
    Q_INVOKABLE QStringList fetches() const { return repository_->detailFetches(); }

    // A result of `status` (a ShowDetailModel.Status) whose data is the decoded detail text,
    // or none for an empty text.
    Q_INVOKABLE void send(int status, const QString& detailJson) {
        std::optional<model::ShowDetail> detail;
        if (!detailJson.isEmpty())
            detail = model::Json{.ignoreUnknownKeys = true}.decodeFromQString<model::ShowDetail>(detailJson);
        repository_->details->send(Res{static_cast<network::ResourceStatus>(status), detail, {}});
    }
    // A successful result with `count` contestants, all in the others' section.
    Q_INVOKABLE void sendManyContestants(int count) {
        QList<model::ParticipantItem> participants;
        participants.reserve(count);
        for (int i = 0; i < count; ++i) participants.append({.name = QStringLiteral("Contestant %1").arg(i)});
        repository_->details->send(Res::Companion::success(model::ShowDetail{.participants = participants}));
    }

private:
    using Res = network::Resource<model::ShowDetail>;
    ui::detail::ShowDetailScreen* const screen_;
};

}  // namespace

void registerScriptedScreens() {
    qmlRegisterType<HomeSession>(kQmlFixturesUri, 1, 0, "HomeSession");
    qmlRegisterType<DetailSession>(kQmlFixturesUri, 1, 0, "DetailSession");
}

#include "ScriptedScreens.moc"
