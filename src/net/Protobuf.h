#pragma once

#include <boost/json/fwd.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "net/Package.h"

namespace tolvaro::pomelo {

// The pomelo-protobuf body encoding of the routes the server lists under "protos" in its
// handshake. Definitions are read in either form the framework uses: the source form
// ({"required uInt32 id": 1, "message Item": {...}}) or the parsed form the server sends
// ({"id": {"option": "required", "type": "uInt32", "tag": 1}, "__messages": {...}}).
//
// Field values go out in the order of the JSON object's keys, as the framework's own encoder
// does. Repeated fields of number types are written as tag, element count, elements (the
// framework's packing, not standard protobuf). Decoding checks every length against the bytes
// left before it reads or allocates, and nesting is limited, so wire data cannot over-read.
class Protobuf {
  public:
    static constexpr int MaxDepth = 32;

    Protobuf() = default;
    // `encodeProtos`: definitions of outgoing routes; `decodeProtos`: incoming ones.
    Protobuf(const boost::json::object& encodeProtos, const boost::json::object& decodeProtos);

    bool canEncode(std::string_view route) const;
    bool canDecode(std::string_view route) const;

    // nullopt with `error` set when the message does not fit the route's definition.
    std::optional<Bytes> encode(std::string_view route, const boost::json::value& msg,
                                std::string& error) const;
    // Appends the encoded message to `out`; false with `error` set, and `out` as it was, when
    // the message does not fit.
    bool encode(Bytes& out, std::string_view route, const boost::json::value& msg,
                std::string& error) const;
    std::optional<boost::json::value> decode(std::string_view route, std::span<const uint8_t> bytes,
                                             std::string& error) const;

    struct Field {
        std::string name;
        std::string option;  // "required", "optional" or "repeated"
        std::string type;
        uint32_t tag = 0;
    };
    struct MessageDef;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Looked up by route or name without building a string for the key.
    using Table =
        std::unordered_map<std::string, std::shared_ptr<MessageDef>, NameHash, std::equal_to<>>;
    struct MessageDef {
        std::vector<Field> fields;
        std::unordered_map<std::string, size_t> byName;
        std::unordered_map<uint32_t, size_t> byTag;
        Table messages;
    };

  private:
    Table _encode;
    Table _decode;
};

}  // namespace tolvaro::pomelo
