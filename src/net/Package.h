#pragma once

#include <cstdint>
#include <vector>

namespace tolvaro::pomelo {

using Bytes = std::vector<uint8_t>;

// Byte 0 of every package on the stream.
enum class PackageType : uint8_t {
    PKG_HANDSHAKE = 1,
    PKG_HANDSHAKE_ACK = 2,
    PKG_HEARTBEAT = 3,
    PKG_DATA = 4,
    PKG_KICK = 5,
};

// One unit of the stream: a type and a body of `length` bytes.
struct Package {
    PackageType type = PackageType::PKG_HEARTBEAT;
    int length = 0;
    Bytes body;
};

}  // namespace tolvaro::pomelo
