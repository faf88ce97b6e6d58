// The navigator's stack and its store of screen models.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include <memory>
#include <thread>

#include "platform/inject/Container.h"
#include "platform/navigator/Navigator.h"
#include "platform/runtime/CoroutineScope.h"
#include "platform/runtime/Job.h"
#include "tests/support/Waits.h"

namespace {

using platform::navigator::Navigator;
using platform::navigator::Screen;
using platform::navigator::ScreenModel;
using testing_support::Flag;

// Shared with the models through the global pointer below, because the factory block builds
// CounterModel with no arguments. The flags let the test wait for work running on IO threads.
struct Events {
    int created = 0;
    int disposed = 0;
    Flag taskStarted;
    Flag taskCancelled;
};
// Must point at the running test's Events whenever a CounterModel is built or disposed; SetUp sets
// it and TearDown clears it.
Events* events = nullptr;

class CounterModel : public ScreenModel {
public:
    // The tests expect this name in the store key, as in ui.x.Screen:ui.x.Model:default.
    static constexpr const char* QualifiedName = "ui.x.Model";
    CounterModel() { ++events->created; }
    void onDispose() override { ++events->disposed; }
    // A long task that ends only when the scope is cancelled.
    void startWork() {
        // Returns only once the task is running, so a later pop or destruction cancels a task that
        // has started, not one still waiting to begin.
        startWorkAsync();
        events->taskStarted.wait();
    }
    void startWorkAsync() {
        screenModelScope().launch(platform::runtime::Dispatchers::IO(), [] {
            events->taskStarted.set();
            try {
                testing_support::waitUntilCancelled();
            } catch (const platform::runtime::CancellationException&) {
                events->taskCancelled.set();
                // Rethrown so the scope sees the task end by cancellation rather than by a normal
                // return.
                throw;
            }
        });
    }
};

class XScreen : public Screen {
public:
    explicit XScreen(QString key = QStringLiteral("ui.x.Screen")) : key_(std::move(key)) {}
    QString key() const override { return key_; }
    QUrl content() const override { return QUrl(QStringLiteral("qrc:/none.qml")); }

private:
    QString key_;
};

class NavigatorTest : public ::testing::Test {
protected:
    void SetUp() override { events = &events_; }
    void TearDown() override {
        // Popped screens are deleted later, so pending deletions are flushed here, and their
        // models are disposed while events still points at this test's counters.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        events = nullptr;
    }
    static std::shared_ptr<const platform::inject::Module> module() {
        auto m = std::make_shared<platform::inject::Module>();
        m->factory<CounterModel>([](platform::inject::Container&) { return std::make_shared<CounterModel>(); });
        return m;
    }
    Events events_;
    platform::inject::Container container_{platform::inject::ModuleList{module()}};
};

TEST_F(NavigatorTest, ModelKeyIsScreenKeyModelNameDefault) {
    XScreen screen;
    EXPECT_EQ(Navigator::modelKey(screen, QStringLiteral("ui.x.Model")), QStringLiteral("ui.x.Screen:ui.x.Model:default"));
}

TEST_F(NavigatorTest, ModelCreatedOnFirstRequestAndReusedOnReentry) {
    auto* home = new XScreen(QStringLiteral("ui.home.Home"));
    Navigator nav(container_, home);
    auto* screen = new XScreen();
    nav.push(screen);
    // Pushing alone builds no model; the factory runs on the first screenModel request.
    EXPECT_EQ(events_.created, 0);
    CounterModel* first = screen->screenModel<CounterModel>();
    EXPECT_TRUE(nav.hasModel(QStringLiteral("ui.x.Screen:ui.x.Model:default")));
    // Each entry of the content asks again and gets the same model, the return from above included.
    nav.push(new XScreen(QStringLiteral("ui.y.Above")));
    nav.pop();
    EXPECT_EQ(screen->screenModel<CounterModel>(), first);
    EXPECT_EQ(events_.created, 1);
}

TEST_F(NavigatorTest, PopCancelsAtOnceAndDisposesOnceTheScreenIsDeleted) {
    Navigator nav(container_, new XScreen(QStringLiteral("ui.home.Home")));
    QPointer<XScreen> screen = new XScreen();
    nav.push(screen);
    CounterModel* model = screen->screenModel<CounterModel>();
    model->startWork();
    nav.pop();
    // pop removes the model from the store and cancels its scope at once, while the screen object
    // lives on until deferred deletion.
    EXPECT_FALSE(nav.hasModel(QStringLiteral("ui.x.Screen:ui.x.Model:default")));
    EXPECT_EQ(nav.size(), 1);
    EXPECT_TRUE(events_.taskCancelled.wait());
    // Until the screen goes (after its content), it keeps its model and makes no new one.
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen->isPopped());
    EXPECT_EQ(screen->screenModel<CounterModel>(), model);
    EXPECT_EQ(events_.created, 1);
    EXPECT_EQ(events_.disposed, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
    EXPECT_EQ(events_.disposed, 1);
}

TEST_F(NavigatorTest, APoppedScreenMakesNoModel) {
    Navigator nav(container_, new XScreen(QStringLiteral("ui.home.Home")));
    auto* screen = new XScreen();
    nav.push(screen);
    nav.pop();
    // A screen popped before it ever asked gets null, and the factory never runs.
    EXPECT_EQ(screen->screenModel<CounterModel>(), nullptr);
    EXPECT_EQ(events_.created, 0);
}

// A task that ends only after pop() has returned: a pop that waited for it would never return.
TEST_F(NavigatorTest, PopDoesNotWaitForARunningTask) {
    Navigator nav(container_, new XScreen(QStringLiteral("ui.home.Home")));
    auto* screen = new XScreen();
    nav.push(screen);
    auto started = std::make_shared<Flag>();
    auto popped = std::make_shared<Flag>();
    auto ended = std::make_shared<Flag>();
    // The task ignores cancellation and blocks until the test sets popped, after pop and disposal.
    // It captures only the flags, never the model.
    screen->screenModel<CounterModel>()->screenModelScope().launch(platform::runtime::Dispatchers::IO(),
                                                                   [started, popped, ended] {
        started->set();
        popped->wait();
        ended->set();
    });
    ASSERT_TRUE(started->wait());
    nav.pop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(events_.disposed, 1);  // the model is gone while its task still runs
    popped->set();
    EXPECT_TRUE(ended->wait());
}

TEST_F(NavigatorTest, FreshModelAfterPopAndPush) {
    Navigator nav(container_, new XScreen(QStringLiteral("ui.home.Home")));
    auto* screen = new XScreen();
    nav.push(screen);
    // Once the first screen is deleted, a new screen with the same key gets a fresh model: created
    // 2 and disposed 1.
    screen->screenModel<CounterModel>();
    nav.pop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* again = new XScreen();
    nav.push(again);
    again->screenModel<CounterModel>();
    EXPECT_EQ(events_.created, 2);
    EXPECT_EQ(events_.disposed, 1);
}

TEST_F(NavigatorTest, RootIsNeverPoppedAndSavedStateGoesWithTheScreen) {
    auto* root = new XScreen(QStringLiteral("ui.home.Home"));
    Navigator nav(container_, root);
    // With only the root on the stack, pop does nothing.
    nav.pop();
    EXPECT_EQ(nav.top(), root);
    auto* screen = new XScreen();
    nav.push(screen);
    nav.saveState(screen->key(), QStringLiteral("list"), 120);
    nav.saveState(root->key(), QStringLiteral("list"), 40);
    EXPECT_EQ(nav.savedState(screen->key(), QStringLiteral("list")).toInt(), 120);
    nav.pop();
    // Popping a screen drops its saved state, so a later screen with the same key starts empty,
    // while the root keeps its value of 40.
    EXPECT_FALSE(nav.savedState(QStringLiteral("ui.x.Screen"), QStringLiteral("list")).isValid());
    EXPECT_EQ(nav.savedState(root->key(), QStringLiteral("list")).toInt(), 40);
}

TEST_F(NavigatorTest, DestroyingTheNavigatorDisposesEveryModel) {
    {
        Navigator nav(container_, new XScreen(QStringLiteral("ui.home.Home")));
        auto* screen = new XScreen();
        nav.push(screen);
        screen->screenModel<CounterModel>()->startWork();
    }
    EXPECT_EQ(events_.disposed, 1);
    EXPECT_TRUE(events_.taskCancelled.wait());
}

}  // namespace
