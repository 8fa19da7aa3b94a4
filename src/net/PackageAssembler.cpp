/*
 * Rebuilds packages from arbitrary slices of a byte stream with a two-stage state machine.
 * Progress lives in the members between calls: feed() fills the header, sizes the buffer from it,
 * fills the body, hands the package over and starts again.
 */
#include "net/PackageAssembler.h"

#include <algorithm>
#include <cstring>

namespace tolvaro::pomelo {

PackageAssembler::PackageAssembler(size_t maxBodyLength)
    : _maxBodyLength(std::min(maxBodyLength, PackageProtocol::MaxBodyLength)) {}

// With a 5-byte body, a first call with 6 bytes takes 4 as header and 2 as body; the next call
// needs 3 more to reach 9.
bool PackageAssembler::feed(std::span<const uint8_t> data, const PackageSink& sink) {
    constexpr size_t head = PackageProtocol::HEADER_LENGTH;
    size_t offset = 0;
    while (!failed()) {
        if (_stage == Stage::readHead) {
            size_t take = std::min(head - _bufferOffset, data.size() - offset);
            if (take > 0)
                std::memcpy(_headBuffer.data() + _bufferOffset, data.data() + offset, take);
            _bufferOffset += take;
            offset += take;
            if (_bufferOffset < head)
                return true;
            _pkgLength = PackageProtocol::bodyLength(_headBuffer);
            if (_pkgLength > _maxBodyLength) {
                _error = "package body of " + std::to_string(_pkgLength) +
                         " bytes is above the limit of " + std::to_string(_maxBodyLength);
                return false;
            }
            // The header is kept in front of the body, so _bufferOffset simply runs on from 4.
            _buffer.assign(_headBuffer.begin(), _headBuffer.end());
            _buffer.resize(head + _pkgLength);
            _stage = Stage::readBody;
        }
        size_t take = std::min(head + _pkgLength - _bufferOffset, data.size() - offset);
        if (take > 0)
            std::memcpy(_buffer.data() + _bufferOffset, data.data() + offset, take);
        _bufferOffset += take;
        offset += take;
        if (_bufferOffset < head + _pkgLength)
            return true;
        // State is reset before the sink runs, so inBody() is already false inside it.
        _stage = Stage::readHead;
        _bufferOffset = 0;
        _pkgLength = 0;
        sink(std::move(_buffer));
        _buffer = Bytes();
        if (offset == data.size())
            return true;
    }
    return false;
}

}  // namespace tolvaro::pomelo
