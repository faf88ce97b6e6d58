#pragma once
// A cold stream: each collection runs the producer anew, in the collecting thread.
// (Qt defines `emit` as an empty macro: do not name the emitter parameter `emit`.)
#include <functional>
#include <utility>

#include "platform/runtime/Job.h"

namespace platform::runtime {

template <class T>
class Flow {
public:
    using Emitter = std::function<void(T)>;
    using Producer = std::function<void(const Emitter& send)>;

    explicit Flow(Producer producer) : producer_(std::move(producer)) {}

    // Runs the producer and hands every emitted value to the consumer, in order.
    // Emitting into a collection whose task was cancelled throws CancellationException.
    void collect(const std::function<void(T)>& consumer) const {
        const Emitter send = [&consumer](T value) {
            ensureActive();
            consumer(std::move(value));
        };
        producer_(send);
    }

private:
    Producer producer_;
};

}  // namespace platform::runtime
