#pragma once

#include <boost/json/fwd.hpp>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "net/Message.h"
#include "net/Package.h"
#include "net/Protobuf.h"

namespace tolvaro::pomelo {

// The body of a data package: flag byte, request id, route (or its dictionary code), message.
// Made from the handshake reply: the route dictionary ("sys"/"dict") compresses routes both
// ways, and routes with a proto definition ("sys"/"protos") carry pomelo-protobuf bodies
// instead of JSON text.
class MessageProtocol {
  public:
    static constexpr size_t MSG_Route_Limit = 255;
    static constexpr uint8_t MSG_Route_Mask = 0x01;
    static constexpr uint8_t MSG_Type_Mask = 0x07;
    // The server's id codec works in signed 32-bit arithmetic.
    static constexpr uint32_t MaxRequestId = 0x7FFFFFFF;
    // A 32-bit id takes at most five 7-bit groups.
    static constexpr int MaxVarintBytes = 5;

    MessageProtocol() = default;
    MessageProtocol(const boost::json::object& dict, const boost::json::object& serverProtos,
                    const boost::json::object& clientProtos);

    // A request when `id` > 0, a notify otherwise. Records the route of a request so that its
    // response can be decoded. Throws std::invalid_argument ("Route is too long!") for a route of
    // more than 255 bytes and std::runtime_error when a proto body cannot be encoded.
    Bytes encode(std::string_view route, uint32_t id, const boost::json::value& msg);

    // Decodes a data package body from the server. A response's route is the one its request was
    // sent on. A response nobody awaits, and any type but response and push, comes back with an
    // empty route and a null body: its bytes are not read. nullopt with `error` set for a
    // malformed body.
    std::optional<Message> decode(std::span<const uint8_t> body, std::string& error);

    bool awaits(uint32_t id) const { return reqMap.contains(id); }
    // True when the handshake's dictionary gave the route a code.
    bool compresses(const std::string& route) const { return dict.contains(route); }
    size_t awaitedCount() const { return reqMap.size(); }
    void forget(uint32_t id) { reqMap.erase(id); }
    void clear() { reqMap.clear(); }

    // The frame alone, without dictionaries or protos: what travels for each message type.
    struct Frame {
        MessageType type = MessageType::MSG_REQUEST;
        bool compressRoute = false;
        uint32_t id = 0;
        uint16_t routeCode = 0;
        std::string route;
        std::span<const uint8_t> payload;
    };
    // Throws std::invalid_argument for a route above the limit.
    static Bytes encodeFrame(const Frame& frame);
    static std::optional<Frame> decodeFrame(std::span<const uint8_t> body, std::string& error);

    static void writeVarint(Bytes& out, uint32_t value);
    // Reads an id varint of at most five bytes that fits 32 bits; advances `offset`.
    static std::optional<uint32_t> readVarint(std::span<const uint8_t> bytes, size_t& offset);

  private:
    std::unordered_map<std::string, uint16_t> dict;
    std::unordered_map<uint16_t, std::string> abbrs;
    std::unordered_map<uint32_t, std::string> reqMap;
    Protobuf protobuf;
};

}  // namespace tolvaro::pomelo
