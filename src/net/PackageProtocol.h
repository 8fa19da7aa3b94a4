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
    // The same package appended to `out`, which is left as it was when the body is too long.
    static void encode(Bytes& out, PackageType type, std::span<const uint8_t> body = {});
    // The heartbeat package, made once: it never changes, so a beat costs no allocation.
    static const Bytes& heartbeat();

    // For a body written straight after its header: open() appends the header with a length
    // still to be filled in and returns where the package starts; close() fills the length in
    // from everything appended since. close() throws std::length_error for a body the length
    // field cannot hold and then removes the whole package from `out`.
    static size_t open(Bytes& out, PackageType type);
    static void close(Bytes& out, size_t start);

    // Body length announced by a 4-byte header.
    static size_t bodyLength(std::span<const uint8_t, HEADER_LENGTH> header);

    // One whole package (header and exactly its body); nullopt when the sizes disagree.
    static std::optional<Package> decode(std::span<const uint8_t> whole);
};

}  // namespace tolvaro::pomelo
