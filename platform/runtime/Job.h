#pragma once
// Cooperative cancellation for tasks launched in a CoroutineScope.
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform::runtime {

// Raised inside a task whose job was cancelled (for instance when it emits
// into a cancelled collection). Counts as an ordinary exception.
class CancellationException : public std::exception {
public:
    explicit CancellationException(std::string message = "Job was cancelled")
        : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

class Job {
public:
    bool isCancelled() const;
    bool isCompleted() const;
    // Idempotent. Runs the registered cancel callbacks once, on the calling thread.
    // A job cancelled before its task started is completed at once: its task never runs.
    void cancel();
    // Runs cb when the job is cancelled (at once if it already is). Returns an id
    // for removeOnCancel. Callbacks must be quick and must not block.
    int onCancel(std::function<void()> cb);
    // Unregisters a callback. When another thread is running that very callback,
    // waits for it to return, so that whatever it refers to may be released afterwards.
    void removeOnCancel(int id);
    // Blocks until the task has finished (or was cancelled before it started).
    void join();
    // Marks the task as started; false (and nothing changes) when the job was
    // already cancelled, in which case the task must not run.
    bool tryStart();
    void markCompleted();

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool cancelled_ = false;
    bool started_ = false;
    bool completed_ = false;
    int nextId_ = 0;
    std::map<int, std::function<void()>> callbacks_;
    // The callback that cancel() is running right now (-1: none) and on which thread.
    int runningCallback_ = -1;
    std::thread::id cancellingThread_;
};

// The job of the task running on this thread, or nullptr outside of any task.
Job* currentJob() noexcept;
// Throws CancellationException when the current task's job was cancelled.
void ensureActive();

// Makes `job` the current job of this thread for the lifetime of the guard.
class CurrentJobGuard {
public:
    explicit CurrentJobGuard(Job* job);
    ~CurrentJobGuard();
    CurrentJobGuard(const CurrentJobGuard&) = delete;
    CurrentJobGuard& operator=(const CurrentJobGuard&) = delete;

private:
    Job* previous_;
};

}  // namespace platform::runtime
