// Feeds arbitrary bytes to the client's receive path: the stream assembler, package decoding,
// and the message decoder with a route dictionary, awaited requests and a proto route, as a
// server could send them. The first byte picks how the stream is cut into receives.
#include <boost/json.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/Json.h"
#include "engine/Log.h"
#include "net/MessageProtocol.h"
#include "net/PackageAssembler.h"
#include "net/PackageProtocol.h"

namespace {

using namespace tolvaro;
using namespace tolvaro::pomelo;

const MessageProtocol& Prototype() {
    static const MessageProtocol prototype = [] {
        Log::SetLevel(LogLevel::Off);
        auto protos = boost::json::parse(R"({
          "logic.testHandler.proto":{"required string type":1,"optional string text":2,
            "optional uInt32 number":3,"optional sInt32 negative":4,"optional double ratio":5,
            "message Item":{"required uInt32 itemType":1,"optional uInt32 itemCount":2},
            "repeated Item items":6,"repeated uInt32 ids":7,"optional float f":8,
            "optional Node node":9},
          "message Node":{"optional Node child":1,"optional string name":2}})")
                          .as_object();
        boost::json::object dict{{"onProtocol", 1}, {"logic.testHandler.proto", 2}};
        return MessageProtocol(dict, protos, protos);
    }();
    return prototype;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    size_t chunk = data[0] % 64 + 1;
    std::span<const uint8_t> stream(data + 1, size - 1);

    MessageProtocol messages = Prototype();
    messages.encode("logic.slotsHandler.spin", 1, boost::json::object());
    messages.encode("logic.testHandler.proto", 2, boost::json::object{{"type", "t"}});

    PackageAssembler assembler(64 * 1024);
    std::optional<boost::json::value> kept;
    auto sink = [&](Bytes&& whole) {
        auto package = PackageProtocol::decode(whole);
        if (!package)
            __builtin_trap();  // the assembler must only hand over whole packages
        std::string error;
        if (package->type == PackageType::PKG_DATA) {
            // The client's own path: the body parsed into the reused message memory, and a
            // copy kept past the message, as a handler may.
            messages.decode(package->body, error, [&](const Message& message) {
                kept.emplace(message.data);
                (void)json::Serialize(message.data);
            });
            if (kept)
                (void)json::Serialize(*kept);
        } else if (package->type == PackageType::PKG_HANDSHAKE) {
            std::string_view text(reinterpret_cast<const char*>(package->body.data()),
                                  package->body.size());
            (void)json::Parse(text, "fuzz");
        }
    };
    for (size_t offset = 0; offset < stream.size(); offset += chunk) {
        if (!assembler.feed(stream.subspan(offset, std::min(chunk, stream.size() - offset)), sink))
            break;
    }
    return 0;
}
