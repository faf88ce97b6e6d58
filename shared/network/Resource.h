#pragma once
// The result of a repository call: a status, the data when there is any, and the error
// when the call failed. A plain value: copy it and assign fields to get a changed copy.
#include "shared/network/ErrorCode.h"
#include "shared/network/QUError.h"

#include "shared/model/Serialization.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace network {

enum class ResourceStatus { NONE, SUCCESS, ERROR, LOADING };

QString statusName(ResourceStatus s);
const QList<ResourceStatus>& resourceStatusValues();

template <class T>
struct Resource {
    using Status = ResourceStatus;

    Status status = Status::NONE;
    std::optional<T> data{};
    std::optional<QUError> error{};

    bool operator==(const Resource&) const = default;

    // 31 * (31 * ordinal of status + hash of data) + hash of error; absent parts give 0.
    int32_t hashCode() const {
        int32_t h = static_cast<int32_t>(status);
        h = model::detail::mix(h, data ? data->hashCode() : 0);
        return model::detail::mix(h, error ? error->hashCode() : 0);
    }

    // Resource(status=LOADING, data=null, error=null)
    QString toString() const {
        return QStringLiteral("Resource(status=") + statusName(status) + QStringLiteral(", data=") +
               (data ? data->toString() : QStringLiteral("null")) + QStringLiteral(", error=") +
               (error ? error->toString() : QStringLiteral("null")) + u')';
    }

    static const QList<Status>& statusValues() { return resourceStatusValues(); }

    struct Companion {
        static Resource success(std::optional<T> data = {}) { return {Status::SUCCESS, std::move(data), {}}; }
        static Resource loading(std::optional<T> data = {}) { return {Status::LOADING, std::move(data), {}}; }
        static Resource error(std::optional<T> data = {}, std::optional<QUError> e = {}) {
            return {Status::ERROR, std::move(data), std::move(e)};
        }
        static Resource idle(std::optional<T> data = {}) { return {Status::NONE, std::move(data), {}}; }
    };
};

}  // namespace network
