/*
 * Gives the enum names, the fixed list of statuses in declaration order, and the hash and text of
 * a QUError, which Resource's own hashCode and toString reuse for their error part.
 */
#include "shared/network/Resource.h"

namespace network {

QString statusName(ResourceStatus s) {
    switch (s) {
    case ResourceStatus::NONE: return QStringLiteral("NONE");
    case ResourceStatus::SUCCESS: return QStringLiteral("SUCCESS");
    case ResourceStatus::ERROR: return QStringLiteral("ERROR");
    case ResourceStatus::LOADING: return QStringLiteral("LOADING");
    }
    // Reached only by a value outside the four enumerators, such as one cast from an integer; it
    // reads as NONE.
    return QStringLiteral("NONE");
}

const QList<ResourceStatus>& resourceStatusValues() {
    static const QList<ResourceStatus> all{ResourceStatus::NONE, ResourceStatus::SUCCESS, ResourceStatus::ERROR,
                                           ResourceStatus::LOADING};
    return all;
}

int32_t QUError::hashCode() const {
    return model::detail::mix(code, message ? model::detail::ValueCodec<QString>::hash(*message) : 0);
}

QString QUError::toString() const {
    return QStringLiteral("QUError(code=") + QString::number(code) + QStringLiteral(", message=") +
           (message ? *message : QStringLiteral("null")) + u')';
}

}  // namespace network
