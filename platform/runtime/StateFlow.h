#pragma once
// Observable state holders: always a current value; a write equal to it is ignored.
#include <functional>
#include <map>
#include <mutex>
#include <utility>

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
        observers_.emplace(id, std::move(observer));
        return id;
    }
    void removeObserver(int id) {
        std::lock_guard notifyLock(notifyMutex_);
        std::lock_guard lock(mutex_);
        observers_.erase(id);
    }

protected:
    // Sets the value when `accept(current)` holds and the new value differs.
    // Returns true when the predicate held (even if the value was equal).
    template <class Pred>
    bool writeIf(Pred accept, const T& update) {
        std::lock_guard notifyLock(notifyMutex_);
        std::map<int, Observer> observers;
        {
            std::lock_guard lock(mutex_);
            if (!accept(value_)) return false;
            if (value_ == update) return true;
            value_ = update;
            observers = observers_;
        }
        for (auto& [id, observer] : observers) observer(update);
        return true;
    }

private:
    mutable std::mutex mutex_;
    std::recursive_mutex notifyMutex_;
    T value_;
    int nextId_ = 0;
    std::map<int, Observer> observers_;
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
