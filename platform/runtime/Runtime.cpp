#include <QCoreApplication>
#include <QMetaObject>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <thread>

#include "platform/runtime/CoroutineScope.h"
#include "platform/runtime/Job.h"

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
    std::map<int, std::function<void()>> callbacks;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_) return;
        cancelled_ = true;
        callbacks.swap(callbacks_);
    }
    for (auto& [id, cb] : callbacks) cb();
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
    std::lock_guard lock(mutex_);
    callbacks_.erase(id);
}

void Job::join() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return completed_; });
}

void Job::markCompleted() {
    {
        std::lock_guard lock(mutex_);
        completed_ = true;
        callbacks_.clear();
    }
    done_.notify_all();
}

Job* currentJob() noexcept { return tlsCurrentJob; }

void ensureActive() {
    if (tlsCurrentJob && tlsCurrentJob->isCancelled()) throw CancellationException();
}

CurrentJobGuard::CurrentJobGuard(Job* job) : previous_(tlsCurrentJob) { tlsCurrentJob = job; }
CurrentJobGuard::~CurrentJobGuard() { tlsCurrentJob = previous_; }

namespace {

// A fixed-size pool: at most kThreads tasks run at once, the rest wait in order.
class ThreadPoolDispatcher final : public Dispatcher {
public:
    explicit ThreadPoolDispatcher(unsigned threads) {
        for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { run(); });
    }
    ~ThreadPoolDispatcher() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (auto& w : workers_) w.join();
    }
    void dispatch(std::function<void()> task) override {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(task));
        }
        ready_.notify_one();
    }

private:
    void run() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) return;
                task = std::move(queue_.front());
                queue_.pop_front();
            }
            task();
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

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
    static ThreadPoolDispatcher pool(std::max(64u, std::thread::hardware_concurrency()));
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
    {
        std::lock_guard lock(mutex_);
        // Forget finished jobs so that a long-lived scope does not grow.
        std::erase_if(jobs_, [](const std::shared_ptr<Job>& j) { return j->isCompleted(); });
        jobs_.push_back(job);
        if (cancelled_) job->cancel();
    }
    dispatcher.dispatch([job, task = std::move(task)] {
        if (!job->isCancelled()) {
            CurrentJobGuard guard(job.get());
            try {
                task();
            } catch (const CancellationException&) {
                // A cancelled task just ends.
            } catch (const std::bad_alloc&) {
                job->markCompleted();
                throw;
            } catch (const std::exception& e) {
                qWarning("Uncaught exception in a task: %s", e.what());
            }
        }
        job->markCompleted();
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
    std::vector<std::shared_ptr<Job>> jobs;
    {
        std::lock_guard lock(mutex_);
        jobs = jobs_;
    }
    for (auto& j : jobs) j->join();
}

}  // namespace platform::runtime
