#include "platform/runtime/ThreadPool.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace platform::runtime {

ThreadPool::ThreadPool(Settings settings) : settings_(std::move(settings)) {}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    // A task that runs during the shutdown may still queue work and start a thread.
    for (;;) {
        std::list<Worker> workers;
        {
            std::lock_guard lock(mutex_);
            workers.swap(workers_);
        }
        if (workers.empty()) return;
        for (auto& w : workers) w.thread.join();
    }
}

std::list<ThreadPool::Worker> ThreadPool::takeRetired() {
    std::list<Worker> retired;
    for (auto it = workers_.begin(); it != workers_.end();) {
        const auto next = std::next(it);
        if (it->retired) retired.splice(retired.end(), workers_, it);
        it = next;
    }
    return retired;
}

void ThreadPool::dispatch(std::function<void()> task) {
    std::list<Worker> retired;
    {
        std::lock_guard lock(mutex_);
        retired = takeRetired();
        queue_.push_back(std::move(task));
        // Every idle thread will take one queued task; start one more for the rest.
        if (queue_.size() > idle_ && alive_ < std::max(1u, settings_.maxThreads)) {
            const auto self = workers_.emplace(workers_.end());
            try {
                self->thread = std::thread([this, self] { run(self); });
                ++alive_;
                changed_.notify_all();
            } catch (const std::system_error&) {
                workers_.erase(self);
                // Without any thread the task would never run: give the failure to the caller.
                if (alive_ == 0) {
                    queue_.pop_back();
                    throw;
                }
            }
        } else {
            ready_.notify_one();
        }
    }
    for (auto& w : retired) w.thread.join();
}

void ThreadPool::run(std::list<Worker>::iterator self) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!queue_.empty()) {
            std::function<void()> task = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            task();
            task = nullptr;  // whatever the task holds is released on this thread, unlocked
            lock.lock();
            continue;
        }
        if (stopping_) break;
        ++idle_;
        const bool woken =
            ready_.wait_for(lock, settings_.keepAlive, [this] { return stopping_ || !queue_.empty(); });
        --idle_;
        if (!woken) break;  // idle for the whole keep-alive time
    }
    self->retired = true;
    --alive_;
    changed_.notify_all();
}

std::size_t ThreadPool::threadCount() const {
    std::lock_guard lock(mutex_);
    return alive_;
}

bool ThreadPool::waitForThreadCount(const std::function<bool(std::size_t)>& condition,
                                    std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return condition(alive_); });
}

}  // namespace platform::runtime
