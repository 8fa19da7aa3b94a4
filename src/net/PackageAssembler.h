#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>

#include "net/Package.h"
#include "net/PackageProtocol.h"

namespace tolvaro::pomelo {

// Cuts a received byte stream into whole packages (header and body), however the stream was
// split or coalesced by the network. The announced body length is checked against a cap before
// any buffer is allocated, so a corrupt or hostile header cannot make the client reserve up to
// 16 MiB per package.
class PackageAssembler {
  public:
    static constexpr size_t DefaultMaxBodyLength = 4 * 1024 * 1024;

    using PackageSink = std::function<void(Bytes&& wholePackage)>;

    explicit PackageAssembler(size_t maxBodyLength = DefaultMaxBodyLength);

    // Feeds received bytes; every package they complete goes to `sink`, in order. Returns false
    // once the stream is malformed (see error()); the assembler then ignores further input.
    bool feed(std::span<const uint8_t> data, const PackageSink& sink);

    // True while a package has its header but not yet all of its body.
    bool inBody() const { return _stage == Stage::readBody; }
    bool failed() const { return !_error.empty(); }
    const std::string& error() const { return _error; }

  private:
    enum class Stage { readHead, readBody };

    size_t _maxBodyLength;
    Stage _stage = Stage::readHead;
    std::array<uint8_t, PackageProtocol::HEADER_LENGTH> _headBuffer{};
    Bytes _buffer;
    size_t _bufferOffset = 0;
    size_t _pkgLength = 0;
    std::string _error;
};

}  // namespace tolvaro::pomelo
