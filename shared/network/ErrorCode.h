#pragma once
// The error codes a QUError carries.
#include <cstdint>

namespace network {

struct ErrorCode {
    static constexpr int32_t NETWORK_NOT_AVAILABLE = 1001;
    static constexpr int32_t NETWORK_CONNECTION_FAILED = 1002;
    static constexpr int32_t CUSTOM_ERROR = 1003;
    static constexpr int32_t DATABASE_ERROR = 1004;
};

}  // namespace network
