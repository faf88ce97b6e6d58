#pragma once
// Waiting on conditions in tests. Every limit here only ends a hung test; no wait stands
// for a length of time that something is expected to take.
#include <poll.h>
#include <sys/inotify.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

#include "platform/runtime/Job.h"

namespace testing_support {

// A one-way signal between threads: set() once, and wait() returns as soon as it is set.
class Flag {
public:
    void set() {
        std::lock_guard lock(mutex_);
        set_ = true;
        changed_.notify_all();
    }
    bool isSet() const {
        std::lock_guard lock(mutex_);
        return set_;
    }
    // False when `limit` passed first.
    bool wait(std::chrono::milliseconds limit = std::chrono::seconds(60)) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return set_; });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool set_ = false;
};

// Returns once the file `path` exists, woken by the kernel when an entry is created or moved
// into its folder; false when `limit` passed first.
inline bool waitForFile(const std::string& path, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    const int fd = inotify_init1(IN_CLOEXEC);
    if (fd < 0) return false;
    const std::string folder = path.substr(0, path.rfind('/'));
    bool found = false;
    if (inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MOVED_TO) >= 0) {
        for (;;) {
            if (access(path.c_str(), F_OK) == 0) {
                found = true;
                break;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd ready{fd, POLLIN, 0};
            if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
            char events[4096];
            if (read(fd, events, sizeof events) < 0) break;
        }
    }
    close(fd);
    return found || access(path.c_str(), F_OK) == 0;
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
