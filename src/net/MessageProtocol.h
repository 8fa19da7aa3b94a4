#pragma once

#include <boost/json/fwd.hpp>
#include <cstdint>
#include <functional>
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
    // The same message as a whole data package, ready for the transporter: header, frame and
    // body are written into one buffer. Also throws std::length_error for a body the package
    // length cannot hold; nothing is recorded then.
    Bytes encodePackage(std::string_view route, uint32_t id, const boost::json::value& msg);

    // Decodes a data package body from the server. A response's route is the one its request was
    // sent on. A response nobody awaits, and any type but response and push, comes back with an
    // empty route and a null body: its bytes are not read. nullopt with `error` set for a
    // malformed body.
    std::optional<Message> decode(std::span<const uint8_t> body, std::string& error);
    // The same, handing the message to `handle` while its JSON lies in the thread's reused
    // message memory (MessageMemory): the tree lasts for the call, parts `handle` copies last
    // as long as their copies. Returns false, with `error` set and `handle` not called, for a
    // malformed body.
    bool decode(std::span<const uint8_t> body, std::string& error,
                const std::function<void(const Message&)>& handle);

    bool awaits(uint32_t id) const { return reqMap.contains(id); }
    // True when the handshake's dictionary gave the route a code.
    bool compresses(std::string_view route) const { return dict.contains(route); }
    size_t awaitedCount() const { return reqMap.size(); }
    void forget(uint32_t id) { reqMap.erase(id); }
    void clear() { reqMap.clear(); }

    // The frame alone, without dictionaries or protos: what travels for each message type. Route
    // and payload are views: of the caller's data when encoding, of the body when decoding.
    struct Frame {
        MessageType type = MessageType::MSG_REQUEST;
        bool compressRoute = false;
        uint32_t id = 0;
        uint16_t routeCode = 0;
        std::string_view route;
        std::span<const uint8_t> payload;
    };
    // Each throws std::invalid_argument for a route above the limit, and the package forms
    // std::length_error for a body the package length cannot hold.
    static Bytes encodeFrame(const Frame& frame);
    // Appends the frame to `out`.
    static void encodeFrame(Bytes& out, const Frame& frame);
    // The frame as a whole data package, in one buffer of its exact size.
    static Bytes encodePackage(const Frame& frame);
    // A data package of the frame's header followed by the JSON text of `body`, written in place
    // (the frame's payload is not used).
    static Bytes encodePackage(const Frame& frame, const boost::json::value& body);
    static std::optional<Frame> decodeFrame(std::span<const uint8_t> body, std::string& error);
    // A message body sent as JSON text, parsed with `storage`; nullopt with `error` set when
    // it is not JSON.
    static std::optional<boost::json::value> parseJson(std::span<const uint8_t> payload,
                                                       std::string& error,
                                                       const boost::json::storage_ptr& storage);

    static void writeVarint(Bytes& out, uint32_t value);
    // Reads an id varint of at most five bytes that fits 32 bits; advances `offset`.
    static std::optional<uint32_t> readVarint(std::span<const uint8_t> bytes, size_t& offset);

  private:
    struct RouteHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    // The frame of a request (`id` > 0) or notify on `route`, before its body.
    Frame outgoing(std::string_view route, uint32_t id) const;
    // Appends the frame header and the body of `msg` to `out`.
    void writeMessage(Bytes& out, const Frame& frame, std::string_view route,
                      const boost::json::value& msg) const;
    void remember(std::string_view route, uint32_t id);
    std::optional<Message> decodeMessage(std::span<const uint8_t> body, std::string& error,
                                         const boost::json::storage_ptr& storage);

    std::unordered_map<std::string, uint16_t, RouteHash, std::equal_to<>> dict;
    std::unordered_map<uint16_t, std::string> abbrs;
    std::unordered_map<uint32_t, std::string> reqMap;
    Protobuf protobuf;
};

}  // namespace tolvaro::pomelo
