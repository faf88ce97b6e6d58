#pragma once
// An opener for tests: records every canOpen and open call in order and
// answers canOpen from a set of schemes it can open.
#include <QSet>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/opener/Opener.h"

namespace testing_support {

class RecordingOpener : public platform::opener::Opener {
public:
    struct Call {
        QString operation;  // "canOpen" or "open"
        QString address;
        bool operator==(const Call&) const = default;
    };

    explicit RecordingOpener(QSet<QString> openableSchemes = {QStringLiteral("http"), QStringLiteral("https"),
                                                             QStringLiteral("tel")})
        : schemes_(std::move(openableSchemes)) {}

    bool canOpen(const QUrl& url) override {
        std::lock_guard lock(mutex_);
        calls_.push_back({QStringLiteral("canOpen"), url.toString()});
        return schemes_.contains(url.scheme());
    }
    void open(const QUrl& url) override {
        std::lock_guard lock(mutex_);
        calls_.push_back({QStringLiteral("open"), url.toString()});
        opened_.notify_all();
    }

    // Waits until `address` was handed to open() (from any thread); false only when the
    // generous limit, which just ends a hung test, runs out first.
    bool waitUntilOpened(const QString& address, std::chrono::seconds limit = std::chrono::seconds(60)) {
        std::unique_lock lock(mutex_);
        return opened_.wait_for(lock, limit, [&] {
            return std::any_of(calls_.begin(), calls_.end(),
                               [&](const Call& c) { return c.operation == u"open" && c.address == address; });
        });
    }

    std::vector<Call> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // The addresses handed to open(), in order.
    QStringList opened() const {
        std::lock_guard lock(mutex_);
        QStringList out;
        for (const auto& c : calls_)
            if (c.operation == u"open") out.append(c.address);
        return out;
    }
    void setOpenableSchemes(QSet<QString> schemes) {
        std::lock_guard lock(mutex_);
        schemes_ = std::move(schemes);
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable opened_;
    QSet<QString> schemes_;
    std::vector<Call> calls_;
};

}  // namespace testing_support
