// The home screen model: its states, the fold of results into the working
// state, the published screen state, the log lines and overlapping fetches.
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMutex>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "shared/network/QuRepository.h"
#include "shared/network/Resource.h"
#include "platform/inject/Container.h"
#include "tests/support/RecordingOpener.h"
#include "shared/model/QmlRecords.h"
#include "shared/ui/home/HomeScreen.h"
#include "shared/ui/native/LinkLauncher.h"

namespace {

using network::QUError;
using Res = network::Resource<model::ShowList>;
using ui::home::HomeScreenModel;
using ui::home::HomeScreenState;
using ui::home::HomeState;
using Emitter = platform::runtime::Flow<Res>::Emitter;
using Script = std::function<void(const Emitter&)>;

// A repository whose fetches play scripts, one script per call, in order.
class ScriptedRepository : public network::QuRepository {
public:
    // Scripts queue in the order they are added, and each fetchShows() call takes the next one.
    void add(Script script) {
        std::lock_guard lock(mutex_);
        scripts_.push_back(std::move(script));
    }
    // Builds a script that sends the given results in order and then returns, which ends the
    // collection.
    static Script emitting(std::vector<Res> values) {
        return [values](const Emitter& send) {
            for (const Res& v : values) send(v);
        };
    }
    // The script is taken when fetchShows() is called, not when the flow is collected, so the
    // order of the calls decides which fetch plays which script. With no script left, the flow
    // ends without sending anything.
    platform::runtime::Flow<Res> fetchShows() const override {
        Script script;
        {
            std::lock_guard lock(mutex_);
            if (!scripts_.empty()) {
                script = std::move(scripts_.front());
                scripts_.pop_front();
            }
        }
        return platform::runtime::Flow<Res>([script](const Emitter& send) {
            if (script) script(send);
        });
    }

private:
    // Both members are mutable because fetchShows is const yet pops the queue. The mutex keeps
    // add() and concurrent fetches from racing.
    mutable std::mutex mutex_;
    mutable std::deque<Script> scripts_;
};

// Collects what the logging facade receives in the home model's category.
struct LogLine {
    // One captured message, compared by type and text only. The defaulted == lets whole vectors be
    // compared.
    QtMsgType type;
    QString text;
    bool operator==(const LogLine&) const = default;
};
// logMutex guards logSink because the handler may be called from any thread that logs. While
// logSink is null, outside a test, messages are dropped.
std::mutex logMutex;
std::vector<LogLine>* logSink = nullptr;
// Records only messages of the home model's category into the current sink. Every other message is
// swallowed and never reaches the previous handler.
void captureLog(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::lock_guard lock(logMutex);
    if (logSink && context.category && QLatin1String(context.category) == QLatin1String("velmorin.home"))
        logSink->push_back({type, text});
}

// One show with a title and start date plus one reviewer. indexB below has a different title and
// no reviewers, so the two compare unequal.
model::ShowList indexA() {
    return model::ShowList{
        .shows = QList<model::ShowItem>{{.title = QStringLiteral("Season 1"), .startDate = QStringLiteral("2024-01-01")}},
        .reviewers = QList<model::ReviewerItem>{{.channelName = QStringLiteral("Channel")}},
    };
}
model::ShowList indexB() {
    return model::ShowList{.shows = QList<model::ShowItem>{{.title = QStringLiteral("Season 2")}}, .reviewers = {}};
}
// The failure every error case uses: code 1002 and no message.
const QUError kFailure{.code = 1002, .message = std::nullopt};

// Each test gets a fresh repository, model and log, with capture of the home category switched on.
class HomeModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            // The sink is set before the handler is installed, so the first captured message
            // already has somewhere to go.
            std::lock_guard lock(logMutex);
            logSink = &log;
        }
        previousHandler = qInstallMessageHandler(captureLog);
        // Turns on debug output of the home category, where the model writes its index dump.
        QLoggingCategory::setFilterRules(QStringLiteral("velmorin.home.debug=true"));
        repository = std::make_shared<ScriptedRepository>();
        // No link launcher is given, since these tests never open a link.
        model = std::make_unique<HomeScreenModel>(repository, nullptr);
        // Records the published state each time stateChanged fires on this thread.
        QObject::connect(model.get(), &HomeScreenModel::stateChanged,
                         [this] { published.push_back(model->homeScreenState()); });
    }
    void TearDown() override {
        // The model goes first, while the handler and sink are still in place, so anything it logs
        // on its way out lands in the live vector.
        model.reset();
        QLoggingCategory::setFilterRules(QString());
        // Restores the handler saved in SetUp. The sink is cleared last and under the lock, so a
        // late message sees either the vector or null.
        qInstallMessageHandler(previousHandler);
        std::lock_guard lock(logMutex);
        logSink = nullptr;
    }
    // Runs one fetch to its end and lets the model take every result it posted.
    void fetch(Script script) {
        repository->add(std::move(script));
        model->fetchShows();
        settle(*model);
    }
    // Joining the model's scope waits for every collection it started. Sending posted events then
    // delivers the results they queued to the model on this thread.
    static void settle(HomeScreenModel& m) {
        m.screenModelScope().join();
        QCoreApplication::sendPostedEvents();
    }
    // Returns a copy, so later signals do not change what a test compared.
    std::vector<HomeScreenState> publishedStates() { return published; }

    QtMessageHandler previousHandler = nullptr;
    std::vector<LogLine> log;
    std::shared_ptr<ScriptedRepository> repository;
    std::unique_ptr<HomeScreenModel> model;
    std::vector<HomeScreenState> published;  // the state at each change signal
};

TEST(HomeStates, TextFormsHashesAndEquality) {
    const HomeState initial;
    EXPECT_EQ(initial.toString(), "HomeState(isLoading=false, quError=null, showList=null)");
    EXPECT_EQ(initial.hashCode(), 0);
    const HomeState loading{.isLoading = true, .quError = {}, .showList = {}};
    // Worked through the formula of the full case below, with the error and list hashes at 0: 31 *
    // (31 * 1 + 0) + 0 = 961. The default state gives 0.
    EXPECT_EQ(loading.hashCode(), 961);
    const HomeState full{.isLoading = true, .quError = kFailure, .showList = indexB()};
    EXPECT_EQ(full.toString(), "HomeState(isLoading=true, quError=QUError(code=1002, message=null), showList=" +
                                   indexB().toString() + ")");
    // The working state hashes as h = loading ? 1 : 0, then 31 * h plus the error hash, then 31 *
    // h plus the list hash. Unsigned arithmetic lets the sum wrap before it is read back as int32.
    // 31062 is the hash the kFailure Error state gives below.
    EXPECT_EQ(full.hashCode(), static_cast<int32_t>(31u * (31u * 1u + 31062u) +
                                                    static_cast<uint32_t>(indexB().hashCode())));
    EXPECT_NE(initial, loading);
    // Same loading flag and error but a different list makes the states unequal.
    EXPECT_NE(full, (HomeState{.isLoading = true, .quError = kFailure, .showList = indexA()}));

    const HomeScreenState& l = HomeScreenState::loading();
    // loading() hands out one shared instance, so both calls give the same address.
    EXPECT_EQ(&l, &HomeScreenState::loading());
    EXPECT_EQ(l.toString(), "Loading");
    // These two checks pin the same 32 bits, read signed and unsigned.
    EXPECT_EQ(l.hashCode(), -959889089);
    EXPECT_EQ(static_cast<uint32_t>(l.hashCode()), 0xC6C9413Fu);

    const HomeScreenState error = HomeScreenState::Error{kFailure};
    EXPECT_EQ(error.toString(), "Error(quError=QUError(code=1002, message=null))");
    // The Error state hashes as its QUError, the same 31062 used in the working-state hash above.
    EXPECT_EQ(error.hashCode(), 31062);

    const HomeScreenState empty = HomeScreenState::Success{std::nullopt};
    EXPECT_EQ(empty.toString(), "Success(showList=null)");
    // Success with no list hashes to 0; with a list, it hashes to that list's hash.
    EXPECT_EQ(empty.hashCode(), 0);
    const HomeScreenState success = HomeScreenState::Success{indexA()};
    EXPECT_EQ(success.toString(), "Success(showList=" + indexA().toString() + ")");
    EXPECT_EQ(success.hashCode(), indexA().hashCode());

    EXPECT_EQ(success, HomeScreenState(HomeScreenState::Success{indexA()}));
    EXPECT_NE(success, empty);
    EXPECT_NE(empty, l);
    EXPECT_NE(error, l);
    // An absent message and a present but null QString message make different errors.
    EXPECT_NE(error, HomeScreenState(HomeScreenState::Error{QUError{.code = 1002, .message = QString()}}));
}

TEST(HomeStates, DerivedScreenState) {
    // isLoading wins over both the error and the list, and an error wins over a list. Only with
    // neither loading nor an error is the list published as Success.
    EXPECT_EQ(ui::home::deriveScreenState({.isLoading = true, .quError = kFailure, .showList = indexA()}),
              HomeScreenState::loading());
    EXPECT_EQ(ui::home::deriveScreenState({.isLoading = false, .quError = kFailure, .showList = indexA()}),
              HomeScreenState(HomeScreenState::Error{kFailure}));
    EXPECT_EQ(ui::home::deriveScreenState({.isLoading = false, .quError = {}, .showList = indexA()}),
              HomeScreenState(HomeScreenState::Success{indexA()}));
}

TEST_F(HomeModelTest, StartsLoading) {
    // The published state starts at Loading while the working state is the default, whose
    // isLoading is false.
    EXPECT_EQ(model->homeScreenState(), HomeScreenState::loading());
    EXPECT_EQ(model->homeState(), HomeState{});
    EXPECT_EQ(model->status(), HomeScreenModel::Status::Loading);
    // With no list, the showList property holds a nullptr_t QVariant rather than an invalid one.
    EXPECT_EQ(model->showList().metaType(), QMetaType::fromType<std::nullptr_t>());
}

// One fetch on a fresh model: what it publishes, what it logs, where it leaves the working state.
struct FetchCase {
    // name is also the test's name. results are what the script sends, published is every state
    // signalled, finalState is the working state afterwards, and log is the captured lines.
    const char* name;
    std::vector<Res> results;
    std::vector<HomeScreenState> published;
    HomeState finalState;
    std::vector<LogLine> log;
};

class HomeModelFetch : public HomeModelTest, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(HomeModelFetch, PublishesAndLogs) {
    const FetchCase& c = GetParam();
    fetch(ScriptedRepository::emitting(c.results));
    EXPECT_EQ(publishedStates(), c.published);
    EXPECT_EQ(model->homeState(), c.finalState);
    EXPECT_EQ(log, c.log);
}

// The line written for the LOADING result that every case starts with.
const QString kLoadingLine = QStringLiteral("Result: Resource(status=LOADING, data=null, error=null)");

std::vector<FetchCase> fetchCases() {
    const Res loading = Res::Companion::loading();
    const Res success = Res::Companion::success(indexA());
    const Res failure = Res::Companion::error(std::nullopt, kFailure);
    // In every case the leading LOADING equals the starting published state, so only the final
    // result is published. Successes, including one of status NONE, add a debug dump of the index,
    // which is empty when there is no list; errors never add one. An error without a QUError folds
    // to a working state with no error and publishes Success with no list.
    return {
        {"Success", {loading, success}, {HomeScreenState::Success{indexA()}},
         {.isLoading = false, .quError = {}, .showList = indexA()},
         {{QtInfoMsg, kLoadingLine}, {QtInfoMsg, "Result: " + success.toString()},
          {QtDebugMsg, indexA().toString()}}},
        {"Failure", {loading, failure}, {HomeScreenState::Error{kFailure}},
         {.isLoading = false, .quError = kFailure, .showList = {}},
         {{QtInfoMsg, kLoadingLine},
          {QtInfoMsg, "Result: Resource(status=ERROR, data=null, error=QUError(code=1002, message=null))"}}},
        {"SuccessWithoutData", {loading, Res::Companion::success()}, {HomeScreenState::Success{std::nullopt}},
         {},
         {{QtInfoMsg, kLoadingLine}, {QtInfoMsg, "Result: Resource(status=SUCCESS, data=null, error=null)"},
          {QtDebugMsg, ""}}},
        {"StatusNoneIsASuccess", {loading, Res::Companion::idle(indexB())}, {HomeScreenState::Success{indexB()}},
         {.isLoading = false, .quError = {}, .showList = indexB()},
         {{QtInfoMsg, kLoadingLine}, {QtInfoMsg, "Result: " + Res::Companion::idle(indexB()).toString()},
          {QtDebugMsg, indexB().toString()}}},
        {"ErrorWithoutRecord", {loading, Res::Companion::error()}, {HomeScreenState::Success{std::nullopt}},
         {},
         {{QtInfoMsg, kLoadingLine}, {QtInfoMsg, "Result: Resource(status=ERROR, data=null, error=null)"}}},
    };
}

// Case names go straight into gtest, so each must be a valid test-name identifier.
INSTANTIATE_TEST_SUITE_P(Results, HomeModelFetch, ::testing::ValuesIn(fetchCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// With the logging rules at their defaults, the result lines are written and the dump is not.
TEST_F(HomeModelTest, TheIndexDumpIsOffByDefault) {
    // setFilterRules updates categories that already exist, so clearing the rules reaches the
    // model SetUp built and turns the category's debug output off.
    QLoggingCategory::setFilterRules(QString());
    fetch(ScriptedRepository::emitting({Res::Companion::loading(), Res::Companion::success(indexA())}));
    EXPECT_EQ(log, (std::vector<LogLine>{{QtInfoMsg, kLoadingLine},
                                         {QtInfoMsg, "Result: " + Res::Companion::success(indexA()).toString()}}));
}

TEST_F(HomeModelTest, RefreshAfterSuccess) {
    fetch(ScriptedRepository::emitting({Res::Companion::loading(), Res::Companion::success(indexA())}));
    fetch(ScriptedRepository::emitting({Res::Companion::loading(), Res::Companion::error({}, kFailure)}));
    // The second fetch publishes Loading because it differs from the Success before it, and then
    // publishes the Error.
    EXPECT_EQ(publishedStates(), (std::vector<HomeScreenState>{HomeScreenState::Success{indexA()},
                                                               HomeScreenState::loading(),
                                                               HomeScreenState::Error{kFailure}}));
    // The failed refresh keeps the last index in the working state.
    EXPECT_EQ(model->homeState(), (HomeState{.isLoading = false, .quError = kFailure, .showList = indexA()}));

    fetch(ScriptedRepository::emitting({Res::Companion::loading(), Res::Companion::success(indexB())}));
    // The later success yields Success again, so its result clears the held error.
    EXPECT_EQ(model->homeScreenState(), HomeScreenState(HomeScreenState::Success{indexB()}));
}

TEST_F(HomeModelTest, RefreshAfterError) {
    fetch(ScriptedRepository::emitting({Res::Companion::loading(), Res::Companion::error({}, kFailure)}));
    // This fetch sends only LOADING and then ends, leaving the flag set.
    fetch(ScriptedRepository::emitting({Res::Companion::loading()}));
    // The loading flag wins over the error that is still held.
    EXPECT_EQ(model->homeScreenState(), HomeScreenState::loading());
    EXPECT_EQ(model->homeState(), (HomeState{.isLoading = true, .quError = kFailure, .showList = {}}));
    // A success with no LOADING before it clears the flag and the error at once.
    fetch(ScriptedRepository::emitting({Res::Companion::success(indexA())}));
    EXPECT_EQ(publishedStates(), (std::vector<HomeScreenState>{HomeScreenState::Error{kFailure},
                                                               HomeScreenState::loading(),
                                                               HomeScreenState::Success{indexA()}}));
    EXPECT_EQ(model->homeState(), (HomeState{.isLoading = false, .quError = {}, .showList = indexA()}));
}

TEST_F(HomeModelTest, MainThreadPropertiesFollowThePublishedState) {
    int changes = 0;
    // Counts signals alongside the fixture's own recording connection.
    QObject::connect(model.get(), &HomeScreenModel::stateChanged, [&] { ++changes; });
    fetch(ScriptedRepository::emitting({Res::Companion::loading(), Res::Companion::success(indexA())}));
    EXPECT_EQ(model->status(), HomeScreenModel::Status::Success);
    // There is at least the final Success; the leading LOADING changes nothing.
    EXPECT_GE(changes, 1);
    ASSERT_EQ(model->showList().metaType(), QMetaType::fromType<model::ShowList>());
    EXPECT_EQ(model->showList().value<model::ShowList>(), indexA());

    fetch(ScriptedRepository::emitting({Res::Companion::loading(), Res::Companion::error({}, kFailure)}));
    EXPECT_EQ(model->status(), HomeScreenModel::Status::Error);
    // The property follows the published Error state, even though the working state still holds
    // indexA.
    EXPECT_EQ(model->showList().metaType(), QMetaType::fromType<std::nullptr_t>());
}

// Fetches that overlap: results of two collections interleave in a fixed order.
TEST_F(HomeModelTest, OverlappingFetchesEndOnTheLatestWorkingState) {
    // step orders the two scripts across their threads. The first sends LOADING and moves to 1;
    // the second waits for 1, sends LOADING and a success with indexB, and moves to 2; only then
    // does the first send its error. Both scripts finish only if the two collections run at the
    // same time.
    std::mutex m;
    std::condition_variable cv;
    int step = 0;
    auto waitFor = [&](int s) {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return step >= s; });
    };
    auto advance = [&] {
        {
            std::lock_guard lock(m);
            ++step;
        }
        cv.notify_all();
    };
    repository->add([&](const Emitter& send) {  // first fetch: slow, fails last
        send(Res::Companion::loading());
        advance();  // 1
        waitFor(2);
        send(Res::Companion::error({}, kFailure));
    });
    repository->add([&](const Emitter& send) {  // second fetch: succeeds in between
        waitFor(1);
        send(Res::Companion::loading());
        send(Res::Companion::success(indexB()));
        advance();  // 2
    });
    // The first call takes the first script and the second call the second, because the repository
    // pops them in call order.
    model->fetchShows();
    model->fetchShows();
    settle(*model);
    // The late error folds into the state the success left: the error is set and indexB is kept,
    // so Error is published.
    EXPECT_EQ(model->homeState(), (HomeState{.isLoading = false, .quError = kFailure, .showList = indexB()}));
    EXPECT_EQ(model->homeScreenState(), HomeScreenState(HomeScreenState::Error{kFailure}));
}

// Many collections at once, results in any order: no update is lost and the
// published state is always the one the final working state supports.
TEST_F(HomeModelTest, ConcurrentFetchesPublishTheStateOfTheLastUpdate) {
    // A fixed seed keeps the 200 rounds the same on every run.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        auto repo = std::make_shared<ScriptedRepository>();
        // Each round uses a fresh repository and model; the fixture's model is not used.
        HomeScreenModel m(repo, nullptr);
        constexpr int kFetches = 6;
        std::atomic<int> ready{0};
        for (int i = 0; i < kFetches; ++i) {
            std::vector<Res> values{Res::Companion::loading()};
            // Each fetch sends LOADING and then, by r, a success with indexA or indexB, the
            // failure, or nothing more.
            const int r = static_cast<int>(random() % 3);
            if (r == 0) values.push_back(Res::Companion::success(i % 2 ? indexA() : indexB()));
            if (r == 1) values.push_back(Res::Companion::error({}, kFailure));
            // Each script counts itself in and spins until all six have started, so their sends
            // overlap. This needs all six collections to run at once.
            repo->add([values, &ready](const Emitter& send) {
                ready.fetch_add(1);
                while (ready.load() < kFetches) std::this_thread::yield();
                for (const Res& v : values) send(v);
            });
        }
        for (int i = 0; i < kFetches; ++i) m.fetchShows();
        settle(m);
        // Whatever order the results arrived in, the published state must equal what the final
        // working state derives to, so no later update was lost behind an earlier one.
        ASSERT_EQ(m.homeScreenState(), ui::home::deriveScreenState(m.homeState())) << "round " << round;
    }
}

TEST_F(HomeModelTest, DisposalStopsAFetchUnderWay) {
    std::mutex m;
    std::condition_variable cv;
    bool loaded = false;
    // The script sends LOADING and tells the test. It then spins until its own job is cancelled
    // and tries one more send.
    repository->add([&](const Emitter& send) {
        send(Res::Companion::loading());
        {
            std::lock_guard lock(m);
            loaded = true;
        }
        cv.notify_all();
        while (!platform::runtime::currentJob()->isCancelled()) std::this_thread::yield();
        send(Res::Companion::success(indexA()));  // refused: the collection was cancelled
    });
    model->fetchShows();
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return loaded; });
    }
    // Delivers the LOADING result, so the working state has isLoading set before disposal.
    QCoreApplication::sendPostedEvents();  // the model takes the loading result
    // Disposal and cancelling the scope end the spinning script; until then, the join in settle
    // could not return.
    model->onDispose();
    model->screenModelScope().cancel();
    settle(*model);
    // The refused success never reaches the model, so the working state stays loading with no
    // list.
    EXPECT_EQ(model->homeState(), (HomeState{.isLoading = true, .quError = {}, .showList = {}}));
    EXPECT_EQ(model->homeScreenState(), HomeScreenState::loading());
}


// The screen on a navigator: its model from the store, and its two tap handlers.
class HomeScreenTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so repository and launcher exist before makeModule()
    // runs. The screen is created here and handed to the navigator as its first screen.
    HomeScreenTest()
        : opener(std::make_shared<testing_support::RecordingOpener>()),
          launcher(std::make_shared<ui::native::LinkLauncher>(opener)),
          repository(std::make_shared<ScriptedRepository>()),
          container(platform::inject::ModuleList{makeModule()}),
          screen(new ui::home::HomeScreen),
          navigator(container, screen) {}

    // The factory counts each model it makes and reads repository and launcher when called, which
    // pairs the model with this fixture's opener.
    std::shared_ptr<const platform::inject::Module> makeModule() {
        auto module = std::make_shared<platform::inject::Module>();
        module->factory<HomeScreenModel>([this](platform::inject::Container&) {
            ++modelsMade;
            return std::make_shared<HomeScreenModel>(repository, launcher);
        });
        return module;
    }

    int modelsMade = 0;
    std::shared_ptr<testing_support::RecordingOpener> opener;
    std::shared_ptr<ui::native::LinkLauncher> launcher;
    std::shared_ptr<ScriptedRepository> repository;
    platform::inject::Container container;
    ui::home::HomeScreen* screen;
    platform::navigator::Navigator navigator;
};

TEST_F(HomeScreenTest, KeepsOneModelUnderItsKey) {
    // The screen's key and its QML content address are fixed.
    EXPECT_EQ(screen->key(), "ui.home.HomeScreen");
    EXPECT_EQ(screen->content(), QUrl("qrc:/Velmorin/ui/home/HomeScreenContent.qml"));
    // Asking twice returns the same model, and the factory runs once. The store key joins the
    // screen key, the model type and default with colons.
    HomeScreenModel* first = screen->model();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(screen->model(), first);
    EXPECT_EQ(modelsMade, 1);
    EXPECT_TRUE(navigator.hasModel("ui.home.HomeScreen:ui.home.HomeScreenModel:default"));
    // The model holds the launcher the factory gave it.
    EXPECT_EQ(first->linkLauncher, launcher);
}

TEST_F(HomeScreenTest, ASeasonTapPushesItsScreen) {
    struct Case {
        model::ShowItem show;
        QString title, url;
    };
    // A show with a link and a title, and a show with every field absent, whose screen gets an
    // empty title and url.
    const std::vector<Case> cases{
        {{.moreInfo = QStringLiteral("http://127.0.0.1:1/json/shows/s1.json"), .title = QStringLiteral("Season One")},
         QStringLiteral("Season One"), QStringLiteral("http://127.0.0.1:1/json/shows/s1.json")},
        {{}, QString(), QString()},
    };
    for (const Case& c : cases) {
        // The show goes in as a QVariant, as the QML side passes it.
        screen->openShowDetail(model::toVariant(c.show));
        ASSERT_EQ(navigator.size(), 2);
        platform::navigator::Screen* top = navigator.top();
        EXPECT_EQ(top->key(), "ui.detail.ShowDetailScreen");
        EXPECT_EQ(top->property("title").toString(), c.title);
        EXPECT_EQ(top->property("url").toString(), c.url);
        // Popping returns to the home screen, so each case starts from a stack of one.
        navigator.pop();
        EXPECT_EQ(navigator.top(), screen);
    }
}

TEST_F(HomeScreenTest, AReviewerTapOpensItsChannelWhenThereIsOne) {
    // A reviewer with no url asks nothing of the opener.
    screen->openReviewerChannel(model::toVariant(model::ReviewerItem{.channelName = QStringLiteral("No link")}));
    EXPECT_TRUE(opener->calls().empty());
    const QString url = QStringLiteral("https://video.example.org/@channel");
    screen->openReviewerChannel(model::toVariant(model::ReviewerItem{.url = url}));
    // The launcher opens on its own thread.
    ASSERT_TRUE(opener->waitUntilOpened(url));
    EXPECT_EQ(opener->opened(), QStringList{url});
    EXPECT_EQ(opener->calls().size(), 2u);  // asked, then opened
}

}  // namespace
