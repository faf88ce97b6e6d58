#pragma once
// Observable state holders: always a current value; a write equal to it is ignored.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::runtime {

template <class T>
class StateFlow {
public:
    using Observer = std::function<void(const T&)>;

    explicit StateFlow(T initial) : value_(std::move(initial)) {}
    virtual ~StateFlow() = default;
    StateFlow(const StateFlow&) = delete;
    StateFlow& operator=(const StateFlow&) = delete;

    T value() const {
        std::lock_guard lock(mutex_);
        return value_;
    }

    // The observer is called on the writing thread after each change, in the
    // order of the changes. Returns an id for removeObserver.
    int observe(Observer observer) {
        std::lock_guard lock(mutex_);
        const int id = nextId_++;
        observers_.emplace(id, std::make_shared<const Observer>(std::move(observer)));
        return id;
    }
    // Never waits for a notification: a call that another thread has already begun may
    // still run after this returns, so an observer must own (share) what it uses.
    void removeObserver(int id) {
        std::lock_guard lock(mutex_);
        observers_.erase(id);
    }

protected:
    // Sets the value when `accept(current)` holds and the new value differs.
    // Returns true when the predicate held (even if the value was equal).
    template <class Pred>
    bool writeIf(Pred accept, const T& update) {
        // Serialises the notifications of concurrent writers, so that observers see the
        // changes in order. removeObserver never takes this lock.
        std::lock_guard notifyLock(notifyMutex_);
        std::vector<std::pair<int, std::shared_ptr<const Observer>>> observers;
        {
            std::lock_guard lock(mutex_);
            if (!accept(value_)) return false;
            if (value_ == update) return true;
            value_ = update;
            observers.assign(observers_.begin(), observers_.end());
        }
        for (auto& [id, observer] : observers) {
            if (!stillObserving(id)) continue;  // removed meanwhile
            (*observer)(update);
        }
        return true;
    }

private:
    bool stillObserving(int id) const {
        std::lock_guard lock(mutex_);
        return observers_.contains(id);
    }

    mutable std::mutex mutex_;
    std::recursive_mutex notifyMutex_;
    T value_;
    int nextId_ = 0;
    std::map<int, std::shared_ptr<const Observer>> observers_;
};

template <class T>
class MutableStateFlow : public StateFlow<T> {
public:
    explicit MutableStateFlow(T initial) : StateFlow<T>(std::move(initial)) {}

    void setValue(const T& value) {
        this->writeIf([](const T&) { return true; }, value);
    }
    // Atomically replaces the value with `update` when it equals `expect`.
    bool compareAndSet(const T& expect, const T& update) {
        return this->writeIf([&expect](const T& current) { return current == expect; }, update);
    }
};

}  // namespace platform::runtime
