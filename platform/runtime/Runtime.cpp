#include <QCoreApplication>
#include <QMetaObject>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/runtime/CoroutineScope.h"
#include "platform/runtime/Job.h"
#include "platform/runtime/ThreadPool.h"

namespace platform::runtime {

namespace {
thread_local Job* tlsCurrentJob = nullptr;
}

bool Job::isCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

bool Job::isCompleted() const {
    std::lock_guard lock(mutex_);
    return completed_;
}

void Job::cancel() {
    std::unique_lock lock(mutex_);
    if (cancelled_) return;
    cancelled_ = true;
    if (!started_ && !completed_) {
        // Nothing ran and nothing will: whoever joins must not wait for a task
        // that sits in a queue (or in an event loop that no longer turns).
        completed_ = true;
        callbacks_.clear();
        changed_.notify_all();
        return;
    }
    cancellingThread_ = std::this_thread::get_id();
    // Callbacks run one at a time with the lock released; removeOnCancel() from another
    // thread waits while its callback is running.
    struct Reset {
        std::unique_lock<std::mutex>& lock;
        Job& job;
        ~Reset() {
            if (!lock.owns_lock()) lock.lock();
            job.runningCallback_ = -1;
            job.cancellingThread_ = {};
            job.changed_.notify_all();
        }
    } reset{lock, *this};
    while (!callbacks_.empty()) {
        auto node = callbacks_.extract(callbacks_.begin());
        runningCallback_ = node.key();
        lock.unlock();
        node.mapped()();
        lock.lock();
        runningCallback_ = -1;
        changed_.notify_all();
    }
}

int Job::onCancel(std::function<void()> cb) {
    {
        std::lock_guard lock(mutex_);
        if (!cancelled_) {
            const int id = nextId_++;
            callbacks_.emplace(id, std::move(cb));
            return id;
        }
    }
    cb();
    return -1;
}

void Job::removeOnCancel(int id) {
    std::unique_lock lock(mutex_);
    callbacks_.erase(id);
    if (cancellingThread_ == std::this_thread::get_id()) return;  // called from a callback
    changed_.wait(lock, [&] { return runningCallback_ != id || id < 0; });
}

void Job::join() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return completed_; });
}

bool Job::tryStart() {
    std::lock_guard lock(mutex_);
    if (cancelled_ || completed_) return false;
    started_ = true;
    return true;
}

void Job::markCompleted() {
    std::lock_guard lock(mutex_);
    completed_ = true;
    callbacks_.clear();
    changed_.notify_all();
}

Job* currentJob() noexcept { return tlsCurrentJob; }

void ensureActive() {
    if (tlsCurrentJob && tlsCurrentJob->isCancelled()) throw CancellationException();
}

CurrentJobGuard::CurrentJobGuard(Job* job) : previous_(tlsCurrentJob) { tlsCurrentJob = job; }
CurrentJobGuard::~CurrentJobGuard() { tlsCurrentJob = previous_; }

namespace {

class MainDispatcher final : public Dispatcher {
public:
    void dispatch(std::function<void()> task) override {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) {
            task();
            return;
        }
        QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
    }
};

}  // namespace

Dispatcher& Dispatchers::IO() {
    // Threads start as tasks arrive, up to the bound, and end after a few idle seconds.
    static ThreadPool pool({.maxThreads = std::max(64u, std::thread::hardware_concurrency()),
                            .keepAlive = std::chrono::seconds(5)});
    return pool;
}

Dispatcher& Dispatchers::Main() {
    static MainDispatcher main;
    return main;
}

CoroutineScope::~CoroutineScope() {
    cancel();
    join();
}

std::shared_ptr<Job> CoroutineScope::launch(Dispatcher& dispatcher, std::function<void()> task) {
    auto job = std::make_shared<Job>();
    bool cancelled = false;
    {
        std::lock_guard lock(mutex_);
        // Forget finished jobs so that a long-lived scope does not grow.
        std::erase_if(jobs_, [](const std::shared_ptr<Job>& j) { return j->isCompleted(); });
        cancelled = cancelled_;
        if (!cancelled) jobs_.push_back(job);
    }
    if (cancelled) {
        job->cancel();  // completes it: the task never runs
        return job;
    }
    dispatcher.dispatch([job, task = std::move(task)] {
        if (!job->tryStart()) return;  // cancelled while queued: already completed
        struct Complete {
            Job& job;
            ~Complete() { job.markCompleted(); }
        } complete{*job};
        CurrentJobGuard guard(job.get());
        try {
            task();
        } catch (const CancellationException&) {
            // A cancelled task just ends.
        } catch (const std::bad_alloc&) {
            throw;  // fatal: never swallowed
        } catch (const std::exception& e) {
            qWarning("Uncaught exception in a task: %s", e.what());
        }
    });
    return job;
}

void CoroutineScope::cancel() {
    std::vector<std::shared_ptr<Job>> jobs;
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        jobs = jobs_;
    }
    for (auto& j : jobs) j->cancel();
}

bool CoroutineScope::isActive() const {
    std::lock_guard lock(mutex_);
    return !cancelled_;
}

void CoroutineScope::join() {
    // A task that joins its own scope must not wait for itself.
    Job* self = currentJob();
    for (;;) {
        std::vector<std::shared_ptr<Job>> pending;
        {
            std::lock_guard lock(mutex_);
            for (auto& j : jobs_)
                if (j.get() != self && !j->isCompleted()) pending.push_back(j);
        }
        if (pending.empty()) return;
        for (auto& j : pending) j->join();
    }
}

}  // namespace platform::runtime
