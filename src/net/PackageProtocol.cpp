#include "net/PackageProtocol.h"

#include <stdexcept>

namespace tolvaro::pomelo {

Bytes PackageProtocol::encode(PackageType type, std::span<const uint8_t> body) {
    if (body.size() > MaxBodyLength)
        throw std::length_error("Package body is too long!");
    Bytes out;
    out.reserve(HEADER_LENGTH + body.size());
    out.push_back(static_cast<uint8_t>(type));
    out.push_back(static_cast<uint8_t>((body.size() >> 16) & 0xFF));
    out.push_back(static_cast<uint8_t>((body.size() >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>(body.size() & 0xFF));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

size_t PackageProtocol::bodyLength(std::span<const uint8_t, HEADER_LENGTH> header) {
    return (static_cast<size_t>(header[1]) << 16) | (static_cast<size_t>(header[2]) << 8) |
           static_cast<size_t>(header[3]);
}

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

}  // namespace tolvaro::pomelo
