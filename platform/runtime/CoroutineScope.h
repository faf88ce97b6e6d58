#pragma once
// Scopes, dispatchers and tasks.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/runtime/Job.h"

namespace platform::runtime {

class Dispatcher {
public:
    virtual ~Dispatcher() = default;
    virtual void dispatch(std::function<void()> task) = 0;
};

struct Dispatchers {
    // A bounded pool of threads for blocking work (network, decoding).
    static Dispatcher& IO();
    // Qt's GUI thread (queued into the application's event loop).
    static Dispatcher& Main();
};

class CoroutineScope {
public:
    CoroutineScope() = default;
    // Cancels the scope and waits for its running tasks to end, unless it was detached.
    ~CoroutineScope();
    CoroutineScope(const CoroutineScope&) = delete;
    CoroutineScope& operator=(const CoroutineScope&) = delete;

    // Starts `task` on `dispatcher` as a child job of this scope. Inside the task,
    // currentJob() is the returned job. A task launched in a cancelled scope does not run.
    // An exception that escapes the task ends it and is logged (never rethrown).
    std::shared_ptr<Job> launch(Dispatcher& dispatcher, std::function<void()> task);
    // Cancels every task of the scope, cooperatively.
    void cancel();
    // Cancels every task and no longer waits for them: the destructor returns at once and
    // the tasks end on their own threads. They must own (share) whatever they still use.
    void detach();
    bool isActive() const;
    // Waits for every task launched so far to finish.
    void join();

private:
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    bool detached_ = false;
    std::vector<std::shared_ptr<Job>> jobs_;
};

}  // namespace platform::runtime
