#pragma once
// The error record of a failed request: a code (see ErrorCode) and an optional message.
// A plain value like the records: copy it and assign fields to get a changed copy.
#include <QString>

#include <cstdint>
#include <optional>

namespace network {

struct QUError {
    int32_t code = 0;
    std::optional<QString> message{};

    bool operator==(const QUError&) const = default;
    int32_t hashCode() const;   // 31 * code + hash of message (0 when absent)
    QString toString() const;   // QUError(code=1002, message=null)
};

}  // namespace network
