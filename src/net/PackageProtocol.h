#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "net/Package.h"

namespace tolvaro::pomelo {

// Package framing: type byte, 24-bit big-endian body length, body.
class PackageProtocol {
  public:
    static constexpr int HEADER_LENGTH = 4;
    // The length field has three bytes.
    static constexpr size_t MaxBodyLength = 0xFFFFFF;

    // Throws std::length_error for a body the length field cannot hold.
    static Bytes encode(PackageType type, std::span<const uint8_t> body = {});

    // Body length announced by a 4-byte header.
    static size_t bodyLength(std::span<const uint8_t, HEADER_LENGTH> header);

    // One whole package (header and exactly its body); nullopt when the sizes disagree.
    static std::optional<Package> decode(std::span<const uint8_t> whole);
};

}  // namespace tolvaro::pomelo
