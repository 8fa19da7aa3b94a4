#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tolvaro::pomelo {

// The receive buffer of one connection.
struct StateObject {
    static constexpr size_t BufferSize = 1024;
    std::array<uint8_t, BufferSize> buffer{};
};

}  // namespace tolvaro::pomelo
