#pragma once
// A bounded pool of threads that start when work needs them and end when idle.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

#include "platform/runtime/CoroutineScope.h"

namespace platform::runtime {

class ThreadPool final : public Dispatcher {
public:
    struct Settings {
        // At most this many tasks run at once; the rest wait in order.
        unsigned maxThreads = 1;
        // A thread that finds no task for this long ends.
        std::chrono::milliseconds keepAlive = std::chrono::seconds(5);
    };

    explicit ThreadPool(Settings settings);
    // Runs the tasks still queued, then joins every thread.
    ~ThreadPool() override;
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Queues `task`; starts a thread when no idle one can take it and the bound allows.
    void dispatch(std::function<void()> task) override;

    const Settings& settings() const { return settings_; }
    // The threads alive now (running a task or waiting for one).
    std::size_t threadCount() const;
    // Waits until `condition(threadCount())` holds, at most `limit`; returns whether it held.
    bool waitForThreadCount(const std::function<bool(std::size_t)>& condition,
                            std::chrono::milliseconds limit) const;

private:
    struct Worker {
        std::thread thread;
        bool retired = false;
    };
    void run(std::list<Worker>::iterator self);
    // Takes the threads that have ended out of the list; the caller joins them unlocked.
    std::list<Worker> takeRetired();

    const Settings settings_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;           // a task was queued, or the pool stops
    mutable std::condition_variable changed_; // the thread count changed
    std::deque<std::function<void()>> queue_;
    std::list<Worker> workers_;
    std::size_t alive_ = 0;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace platform::runtime
