// The coroutine runtime: state holders, cancellation, scopes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/runtime/CoroutineScope.h"
#include "platform/runtime/Flow.h"
#include "platform/runtime/StateFlow.h"
#include "tests/support/Waits.h"

#include <QCoreApplication>

using namespace platform::runtime;
using testing_support::waitUntilAsleep;
using testing_support::waitUntilCancelled;
using namespace std::chrono_literals;

// Only real changes notify: setValue(0) and the second setValue(1) match the held value, CAS(0, 5)
// fails because the value is 1, CAS(1, 1) succeeds but changes nothing, and the final setValue(2)
// repeats; that leaves the notifications 1 and 2.
TEST(StateFlow, EqualWritesAreIgnored) {
    MutableStateFlow<int> state(0);
    std::vector<int> seen;
    state.observe([&](const int& v) { seen.push_back(v); });

    state.setValue(0);
    state.setValue(1);
    state.setValue(1);
    EXPECT_FALSE(state.compareAndSet(0, 5));  // stale expectation
    EXPECT_TRUE(state.compareAndSet(1, 1));   // holds, but changes nothing
    EXPECT_TRUE(state.compareAndSet(1, 2));
    state.setValue(2);

    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(state.value(), 2);
}

TEST(StateFlow, RemovedObserverIsNotCalled) {
    MutableStateFlow<int> state(0);
    int calls = 0;
    // observe returns the id that removeObserver takes.
    const int id = state.observe([&](const int&) { ++calls; });
    state.setValue(1);
    state.removeObserver(id);
    state.setValue(2);
    EXPECT_EQ(calls, 1);
}

// Eight threads each add 2000 through read-then-compareAndSet, so 16000 only if no update is lost.
TEST(StateFlow, CompareAndSetUnderContentionLosesNoUpdate) {
    constexpr int kThreads = 8;
    constexpr int kIncrements = 2000;
    MutableStateFlow<int> state(0);
    std::mutex seenMutex;
    std::vector<int> seen;
    state.observe([&](const int& v) {
        std::lock_guard lock(seenMutex);
        seen.push_back(v);
    });

    // Threads spin on this flag so they start together and really contend.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kIncrements; ++i) {
                for (;;) {
                    const int current = state.value();
                    // A failed compareAndSet means another thread wrote between the read and the
                    // write; the loop reads again.
                    if (state.compareAndSet(current, current + 1)) break;
                }
            }
        });
    }
    go = true;
    for (auto& t : threads) t.join();

    EXPECT_EQ(state.value(), kThreads * kIncrements);
    // Every increment was observed once, in the order the writes happened.
    ASSERT_EQ(seen.size(), static_cast<size_t>(kThreads * kIncrements));
    for (size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], static_cast<int>(i) + 1);
}

// Checks that an emitter called after its collecting scope is cancelled throws
// CancellationException, and that the value never reaches the collector.
TEST(Cancellation, EmissionIntoCancelledCollectionThrows) {
    CoroutineScope scope;
    std::promise<void> firstValue;
    std::promise<void> cancelled;
    // Shared so the producer can wait on it inside the task while the test thread sets it.
    const std::shared_future<void> scopeCancelled = cancelled.get_future().share();
    std::atomic<int> received{0};
    std::atomic<bool> producerSawCancellation{false};
    std::atomic<Job*> jobInTask{nullptr};

    // Emits once, waits until the scope is cancelled, then emits again.
    Flow<int> ticks([&](const Flow<int>::Emitter& send) {
        send(0);
        // Holds the second emission back until the scope has been cancelled, so send(1) happens in
        // a cancelled collection.
        scopeCancelled.wait();
        try {
            send(1);
        } catch (const CancellationException&) {
            producerSawCancellation = true;
            // Rethrown so the exception ends collect() and the task, as it would without the
            // catch.
            throw;
        }
    });

    auto job = scope.launch(Dispatchers::IO(), [&] {
        // Records which job the task sees as current, compared with launch's result below.
        jobInTask = currentJob();
        ticks.collect([&](int) {
            if (++received == 1) firstValue.set_value();
        });
    });

    // The cancel must land mid-collection, after the first value arrived; the long wait only ends
    // a hung test.
    ASSERT_EQ(firstValue.get_future().wait_for(60s), std::future_status::ready);
    // Cancelling before releasing the producer is the point of the order; releasing first could
    // let send(1) deliver.
    scope.cancel();
    cancelled.set_value();
    // Waits for the task, so the checks below read final values.
    scope.join();

    EXPECT_TRUE(job->isCompleted());
    EXPECT_EQ(jobInTask.load(), job.get());
    EXPECT_TRUE(producerSawCancellation);
    EXPECT_EQ(received.load(), 1);  // the value emitted after the cancellation never arrives
    EXPECT_FALSE(scope.isActive());
}

// Outside a launched task there is no current job, so ensureActive has nothing to check.
TEST(Cancellation, EnsureActiveOutsideTaskDoesNothing) {
    EXPECT_EQ(currentJob(), nullptr);
    EXPECT_NO_THROW(ensureActive());
}

// A scope leaving its block must cancel its running task and block until the task has fully ended.
TEST(Scope, DestructorCancelsAndWaitsForTasks) {
    const pid_t testThread = gettid();
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    {
        CoroutineScope scope;
        scope.launch(Dispatchers::IO(), [&] {
            struct OnExit {
                pid_t waiter;
                std::atomic<bool>& f;
                ~OnExit() {
                    // Still running once the destructor blocks: it must wait for this.
                    waitUntilAsleep(waiter);
                    f = true;
                }
            } onExit{testThread, finished};
            // The task is running with onExit in place before the block below ends and destroys
            // the scope.
            started = true;
            // Returns only when the scope's cancellation reaches this task; onExit's destructor
            // then runs as the lambda unwinds.
            waitUntilCancelled();
        });
        while (!started) std::this_thread::yield();
    }
    // True only if the destructor waited for onExit, which sets it after the test thread was
    // blocked.
    EXPECT_TRUE(finished);
}

// A dispatcher that keeps what it is given until the test runs it.
class HeldDispatcher : public platform::runtime::Dispatcher {
public:
    // Only stores the task; nothing runs until runAll, so the test decides when dispatched work
    // executes.
    void dispatch(std::function<void()> task) override { tasks_.push_back(std::move(task)); }
    // Runs every task handed over so far, on the calling thread.
    void runAll() {
        // Taking the list first means tasks dispatched while these run are kept for the next
        // runAll instead of changing the vector being iterated.
        for (auto tasks = std::exchange(tasks_, {}); auto& t : tasks) t();
    }

private:
    std::vector<std::function<void()>> tasks_;
};

// Launching into an already cancelled scope still returns a job that completes, but its body must
// not run even when the dispatcher later runs what it was given.
TEST(Scope, TaskLaunchedInCancelledScopeNeverRuns) {
    CoroutineScope scope;
    scope.cancel();
    std::atomic<bool> ran{false};
    HeldDispatcher dispatcher;
    auto job = scope.launch(dispatcher, [&] { ran = true; });
    scope.join();
    EXPECT_TRUE(job->isCompleted());
    // Runs on this thread after join, so anything handed to the dispatcher gets its chance to run
    // the body.
    dispatcher.runAll();  // whatever reached the dispatcher has now run
    EXPECT_FALSE(ran);
}

// Cancelling a task still waiting on the main thread's queue must let join return without running
// it.
TEST(Scope, CancelledTaskStillQueuedOnMainDoesNotBlockJoin) {
    // The main thread's event loop is not turning here: the task stays queued.
    bool ran = false;
    {
        CoroutineScope scope;
        scope.launch(Dispatchers::Main(), [&] { ran = true; });
        scope.cancel();
        scope.join();  // returns although the task never left the queue
    }
    // Delivers the queued task after the scope is gone; ran staying false shows the cancelled body
    // is skipped.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

// A task calling join on its own scope must not wait for itself; the five-second wait shows it
// returned.
TEST(Scope, TaskMayJoinItsOwnScope) {
    CoroutineScope scope;
    std::promise<void> done;
    scope.launch(Dispatchers::IO(), [&] {
        scope.join();
        done.set_value();
    });
    EXPECT_EQ(done.get_future().wait_for(5s), std::future_status::ready);
}

// removeOnCancel must block while the callback is running on another thread, so after it returns
// nothing the callback touches is still in use.
TEST(Job, RemoveOnCancelWaitsForRunningCallback) {
    Job job;
    // The job is started before callbacks are registered and cancel is called.
    ASSERT_TRUE(job.tryStart());
    const pid_t testThread = gettid();
    std::atomic<bool> callbackStarted{false};
    std::atomic<bool> callbackDone{false};
    const int id = job.onCancel([&] {
        callbackStarted = true;
        waitUntilAsleep(testThread);  // still running once removeOnCancel() blocks
        callbackDone = true;
    });
    // cancel runs the registered callback on this thread while the test thread calls
    // removeOnCancel.
    std::thread canceller([&] { job.cancel(); });
    while (!callbackStarted) std::this_thread::yield();
    job.removeOnCancel(id);
    EXPECT_TRUE(callbackDone);  // whatever the callback used may now be released
    canceller.join();
    // Marks the started job finished before it goes out of scope.
    job.markCompleted();
}

// A callback registered on an already cancelled job runs at once on the caller, and -1 is returned
// in place of an id.
TEST(Job, CallbackRegisteredAfterCancelRunsAtOnce) {
    Job job;
    ASSERT_TRUE(job.tryStart());
    job.cancel();
    bool ran = false;
    EXPECT_EQ(job.onCancel([&] { ran = true; }), -1);
    EXPECT_TRUE(ran);
    job.markCompleted();
}
