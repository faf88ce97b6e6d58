#pragma once
// Waiting on conditions in tests. Every limit here only ends a hung test; no wait stands
// for a length of time that something is expected to take.
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

#include "platform/runtime/Job.h"

namespace testing_support {

// Checks `done` until it holds; false when `limit` passed first. The short pause between
// checks only spaces them out.
inline bool waitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// True when the thread `tid` of this process is asleep: blocked on a lock, a condition
// variable or another wait in the kernel (its state in /proc reads "S").
inline bool isAsleep(pid_t tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // "tid (name) state ...": the name may itself hold spaces and parentheses.
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S';
}

// Returns once the thread `tid` is asleep: for a task that must still be running while
// another thread blocks waiting for it.
inline void waitUntilAsleep(pid_t tid) {
    while (!isAsleep(tid)) std::this_thread::yield();
}

// Inside a task: blocks until the task's job is cancelled, then throws
// CancellationException. A task that runs until its scope is cancelled.
inline void waitUntilCancelled() {
    platform::runtime::Job* job = platform::runtime::currentJob();
    std::mutex mutex;
    std::condition_variable changed;
    bool cancelled = false;
    const int id = job->onCancel([&] {
        std::lock_guard lock(mutex);
        cancelled = true;
        changed.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return cancelled; });
    }
    job->removeOnCancel(id);  // waits for the callback to return
    platform::runtime::ensureActive();
}

}  // namespace testing_support
