/*
 * Builds and parses the 4-byte header that precedes each package body. Both encode() forms write a
 * body that already exists, while open() and close() bracket one that is still being appended.
 * Lengths are checked before they are written, because WriteHeader() would silently cut them to 24
 * bits.
 */
#include "net/PackageProtocol.h"

#include <stdexcept>

namespace tolvaro::pomelo {
namespace {

// A length of 70000 is 0x011170 and is written as 01, 11, 70 in hex after the type byte.
void WriteHeader(uint8_t* at, PackageType type, size_t length) {
    at[0] = static_cast<uint8_t>(type);
    at[1] = static_cast<uint8_t>((length >> 16) & 0xFF);
    at[2] = static_cast<uint8_t>((length >> 8) & 0xFF);
    at[3] = static_cast<uint8_t>(length & 0xFF);
}

void CheckLength(size_t length) {
    if (length > PackageProtocol::MaxBodyLength)
        throw std::length_error("Package body is too long!");
}

}  // namespace

Bytes PackageProtocol::encode(PackageType type, std::span<const uint8_t> body) {
    CheckLength(body.size());
    uint8_t header[HEADER_LENGTH];
    WriteHeader(header, type, body.size());
    if (body.empty())
        return Bytes(header, header + HEADER_LENGTH);
    Bytes out;
    out.reserve(HEADER_LENGTH + body.size());
    out.insert(out.end(), header, header + HEADER_LENGTH);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

void PackageProtocol::encode(Bytes& out, PackageType type, std::span<const uint8_t> body) {
    // The check comes before the first insert, which is what leaves `out` unchanged on a throw.
    CheckLength(body.size());
    uint8_t header[HEADER_LENGTH];
    WriteHeader(header, type, body.size());
    out.insert(out.end(), header, header + HEADER_LENGTH);
    out.insert(out.end(), body.begin(), body.end());
}

size_t PackageProtocol::open(Bytes& out, PackageType type) {
    // An index rather than a pointer, since appending the body may reallocate the vector.
    const size_t start = out.size();
    uint8_t header[HEADER_LENGTH];
    WriteHeader(header, type, 0);
    out.insert(out.end(), header, header + HEADER_LENGTH);
    return start;
}

void PackageProtocol::close(Bytes& out, size_t start) {
    // With start 10 and a final size of 34, the body is 34 - 10 - 4 = 20 bytes.
    const size_t length = out.size() - start - HEADER_LENGTH;
    if (length > MaxBodyLength) {
        // The package is cut off first, because CheckLength() then throws and nothing after it
        // runs.
        out.resize(start);
        CheckLength(length);
    }
    WriteHeader(out.data() + start, static_cast<PackageType>(out[start]), length);
}

size_t PackageProtocol::bodyLength(std::span<const uint8_t, HEADER_LENGTH> header) {
    return (static_cast<size_t>(header[1]) << 16) | (static_cast<size_t>(header[2]) << 8) |
           static_cast<size_t>(header[3]);
}

// A 3-byte body needs exactly 7 bytes; 6 or 8 give nullopt. The type byte is not checked against
// the enum.
std::optional<Package> PackageProtocol::decode(std::span<const uint8_t> whole) {
    if (whole.size() < HEADER_LENGTH)
        return std::nullopt;
    size_t length = bodyLength(whole.first<HEADER_LENGTH>());
    if (whole.size() != HEADER_LENGTH + length)
        return std::nullopt;
    Package package;
    package.type = static_cast<PackageType>(whole[0]);
    package.length = static_cast<int>(length);
    package.body.assign(whole.begin() + HEADER_LENGTH, whole.end());
    return package;
}

const Bytes& PackageProtocol::heartbeat() {
    static const Bytes package = encode(PackageType::PKG_HEARTBEAT);
    return package;
}

}  // namespace tolvaro::pomelo
