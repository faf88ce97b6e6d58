// The IO dispatcher's pool: threads start as work needs them, up to the bound, and end when idle.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/runtime/ThreadPool.h"

using platform::runtime::ThreadPool;
using namespace std::chrono_literals;

namespace {

// Generous: only ends a hung test.
constexpr auto kLimit = 30s;

// Tasks that stay running until released.
class Gate {
public:
    // Each task counts itself as running, then blocks until open() before counting itself
    // finished, so pool threads stay occupied as long as the test needs.
    std::function<void()> task() {
        return [this] {
            std::unique_lock lock(mutex_);
            ++running_;
            changed_.notify_all();
            // Every task waits on the same flag; one open() releases all of them, including those
            // still queued.
            changed_.wait(lock, [this] { return open_; });
            --running_;
            ++finished_;
            changed_.notify_all();
        };
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Gives false when the count is not reached within kLimit, so a hung pool fails the test
    // rather than blocking it.
    bool waitRunning(int n) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kLimit, [&] { return running_ == n; });
    }
    bool waitFinished(int n) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kLimit, [&] { return finished_ == n; });
    }
    int running() {
        std::lock_guard lock(mutex_);
        return running_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int running_ = 0;
    int finished_ = 0;
    bool open_ = false;
};

// Waits on the pool's own count with an exact-match predicate, since idle threads end on a timer.
bool threadsBecome(const ThreadPool& pool, std::size_t n) {
    return pool.waitForThreadCount([n](std::size_t count) { return count == n; }, kLimit);
}

}  // namespace

TEST(ThreadPool, StartsNoThreadBeforeWorkArrives) {
    // A pool that has not been given work starts no thread, however large its bound.
    ThreadPool pool({.maxThreads = 64, .keepAlive = 60s});
    EXPECT_EQ(pool.threadCount(), 0u);
}

// Five held tasks with a bound of 3: three threads start and run three tasks while two wait; after
// open(), the same three threads finish all five.
TEST(ThreadPool, StartsOneThreadPerWaitingTaskUpToTheBound) {
    ThreadPool pool({.maxThreads = 3, .keepAlive = 60s});
    Gate gate;
    pool.dispatch(gate.task());
    ASSERT_TRUE(gate.waitRunning(1));
    EXPECT_EQ(pool.threadCount(), 1u);
    for (int i = 0; i < 4; ++i) pool.dispatch(gate.task());
    ASSERT_TRUE(gate.waitRunning(3));
    // The bound holds: two tasks wait in the queue for a thread.
    EXPECT_EQ(pool.threadCount(), 3u);
    EXPECT_EQ(gate.running(), 3);
    gate.open();
    ASSERT_TRUE(gate.waitFinished(5));
    // With a 60 s keep-alive, no thread has been idle long enough to end.
    EXPECT_EQ(pool.threadCount(), 3u);  // still within the keep-alive time
}

// With a 20 ms keep-alive all four threads end once idle, and a later task starts a single new
// thread.
TEST(ThreadPool, IdleThreadsEndAndWorkStartsThemAgain) {
    ThreadPool pool({.maxThreads = 4, .keepAlive = 20ms});
    Gate first;
    for (int i = 0; i < 4; ++i) pool.dispatch(first.task());
    ASSERT_TRUE(first.waitRunning(4));
    first.open();
    ASSERT_TRUE(first.waitFinished(4));
    ASSERT_TRUE(threadsBecome(pool, 0)) << pool.threadCount() << " threads still alive";

    Gate second;
    pool.dispatch(second.task());
    ASSERT_TRUE(second.waitRunning(1));
    EXPECT_EQ(pool.threadCount(), 1u);
    second.open();
    ASSERT_TRUE(second.waitFinished(1));
    EXPECT_TRUE(threadsBecome(pool, 0));
}

// One thread is held by the gate with three tasks queued behind it; the pool is destroyed right
// after open(), and ran reaching 3 shows the destructor ran the queue.
TEST(ThreadPool, DestructorRunsTheQueuedTasks) {
    Gate gate;
    int ran = 0;
    {
        ThreadPool pool({.maxThreads = 1, .keepAlive = 60s});
        pool.dispatch(gate.task());
        ASSERT_TRUE(gate.waitRunning(1));
        for (int i = 0; i < 3; ++i) pool.dispatch([&ran] { ++ran; });  // wait behind the gate
        gate.open();
    }
    EXPECT_EQ(ran, 3);
}
