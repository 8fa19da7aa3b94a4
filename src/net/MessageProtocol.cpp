#include "net/MessageProtocol.h"

#include <boost/json.hpp>
#include <stdexcept>

#include "engine/Json.h"
#include "engine/Log.h"

namespace tolvaro::pomelo {
namespace {

bool HasId(MessageType type) {
    return type == MessageType::MSG_REQUEST || type == MessageType::MSG_RESPONSE;
}

bool HasRoute(MessageType type) {
    return type == MessageType::MSG_REQUEST || type == MessageType::MSG_NOTIFY ||
           type == MessageType::MSG_PUSH;
}

}  // namespace

MessageProtocol::MessageProtocol(const boost::json::object& dictionary,
                                 const boost::json::object& serverProtos,
                                 const boost::json::object& clientProtos)
    : protobuf(clientProtos, serverProtos) {
    for (const auto& [route, code] : dictionary) {
        auto n = json::AsInt(code);
        if (!n || *n < 0 || *n > 0xFFFF || route.size() > MSG_Route_Limit) {
            Log::Warning("MessageProtocol", "dictionary entry \"" + std::string(route) +
                                                "\" has no 16-bit code; ignored");
            continue;
        }
        auto value = static_cast<uint16_t>(*n);
        dict[std::string(route)] = value;
        abbrs[value] = std::string(route);
    }
}

void MessageProtocol::writeVarint(Bytes& out, uint32_t value) {
    do {
        uint8_t byte = value & 0x7F;
        value >>= 7;
        if (value != 0)
            byte |= 0x80;
        out.push_back(byte);
    } while (value != 0);
}

std::optional<uint32_t> MessageProtocol::readVarint(std::span<const uint8_t> bytes,
                                                    size_t& offset) {
    uint32_t value = 0;
    for (int i = 0; i < MaxVarintBytes; ++i) {
        if (offset >= bytes.size())
            return std::nullopt;
        uint8_t byte = bytes[offset++];
        // The fifth group holds only the top four bits of a 32-bit value.
        if (i == MaxVarintBytes - 1 && (byte & 0xF0) != 0)
            return std::nullopt;
        value |= static_cast<uint32_t>(byte & 0x7F) << (7 * i);
        if (byte < 0x80)
            return value;
    }
    return std::nullopt;
}

Bytes MessageProtocol::encodeFrame(const Frame& frame) {
    if (!frame.compressRoute && frame.route.size() > MSG_Route_Limit)
        throw std::invalid_argument("Route is too long!");
    Bytes out;
    out.reserve(1 + MaxVarintBytes + 1 + frame.route.size() + frame.payload.size());
    out.push_back(static_cast<uint8_t>((static_cast<uint8_t>(frame.type) << 1) |
                                       (frame.compressRoute ? MSG_Route_Mask : 0)));
    if (HasId(frame.type))
        writeVarint(out, frame.id);
    if (HasRoute(frame.type)) {
        if (frame.compressRoute) {
            out.push_back(static_cast<uint8_t>(frame.routeCode >> 8));
            out.push_back(static_cast<uint8_t>(frame.routeCode & 0xFF));
        } else {
            out.push_back(static_cast<uint8_t>(frame.route.size()));
            out.insert(out.end(), frame.route.begin(), frame.route.end());
        }
    }
    out.insert(out.end(), frame.payload.begin(), frame.payload.end());
    return out;
}

std::optional<MessageProtocol::Frame> MessageProtocol::decodeFrame(std::span<const uint8_t> body,
                                                                   std::string& error) {
    if (body.empty()) {
        error = "empty message";
        return std::nullopt;
    }
    Frame frame;
    uint8_t flag = body[0];
    frame.type = static_cast<MessageType>((flag >> 1) & MSG_Type_Mask);
    frame.compressRoute = (flag & MSG_Route_Mask) != 0;
    size_t offset = 1;
    if (HasId(frame.type)) {
        auto id = readVarint(body, offset);
        if (!id) {
            error = "message id is not a varint of at most 5 bytes within 32 bits";
            return std::nullopt;
        }
        frame.id = *id;
    }
    if (HasRoute(frame.type)) {
        if (frame.compressRoute) {
            if (body.size() - offset < 2) {
                error = "route code runs past the end of the message";
                return std::nullopt;
            }
            frame.routeCode = static_cast<uint16_t>((body[offset] << 8) | body[offset + 1]);
            offset += 2;
        } else {
            if (offset >= body.size()) {
                error = "route length runs past the end of the message";
                return std::nullopt;
            }
            size_t length = body[offset++];
            if (length > body.size() - offset) {
                error = "route of " + std::to_string(length) + " bytes runs past the end of the " +
                        std::to_string(body.size()) + "-byte message";
                return std::nullopt;
            }
            frame.route.assign(reinterpret_cast<const char*>(body.data() + offset), length);
            offset += length;
        }
    }
    frame.payload = body.subspan(offset);
    return frame;
}

Bytes MessageProtocol::encode(std::string_view route, uint32_t id, const boost::json::value& msg) {
    if (route.size() > MSG_Route_Limit)
        throw std::invalid_argument("Route is too long!");
    Frame frame;
    frame.type = id > 0 ? MessageType::MSG_REQUEST : MessageType::MSG_NOTIFY;
    frame.id = id;
    if (auto it = dict.find(std::string(route)); it != dict.end()) {
        frame.compressRoute = true;
        frame.routeCode = it->second;
    } else {
        frame.route = std::string(route);
    }
    Bytes payload;
    std::string text;
    if (protobuf.canEncode(route)) {
        std::string error;
        auto encoded = protobuf.encode(route, msg, error);
        if (!encoded)
            throw std::runtime_error("proto body of \"" + std::string(route) + "\": " + error);
        payload = std::move(*encoded);
        frame.payload = payload;
    } else {
        text = json::Serialize(msg);
        frame.payload = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    Bytes out = encodeFrame(frame);
    if (id > 0)
        reqMap[id] = std::string(route);
    return out;
}

std::optional<Message> MessageProtocol::decode(std::span<const uint8_t> body, std::string& error) {
    auto frame = decodeFrame(body, error);
    if (!frame)
        return std::nullopt;
    Message message;
    message.type = frame->type;
    message.id = frame->id;
    // Only responses and pushes are meant for the client; the rest is dropped unread.
    if (frame->type != MessageType::MSG_RESPONSE && frame->type != MessageType::MSG_PUSH)
        return message;
    if (frame->type == MessageType::MSG_RESPONSE) {
        auto it = reqMap.find(frame->id);
        if (it == reqMap.end())
            return message;
        message.route = std::move(it->second);
        reqMap.erase(it);
    } else if (frame->compressRoute) {
        auto it = abbrs.find(frame->routeCode);
        if (it == abbrs.end()) {
            error = "route code " + std::to_string(frame->routeCode) + " is not in the dictionary";
            return std::nullopt;
        }
        message.route = it->second;
    } else {
        message.route = std::move(frame->route);
    }

    if (protobuf.canDecode(message.route)) {
        auto data = protobuf.decode(message.route, frame->payload, error);
        if (!data) {
            error = "proto body of \"" + message.route + "\": " + error;
            return std::nullopt;
        }
        message.data = std::move(*data);
        return message;
    }
    boost::system::error_code ec;
    std::string_view text(reinterpret_cast<const char*>(frame->payload.data()),
                          frame->payload.size());
    message.data = boost::json::parse(text, ec);
    if (ec) {
        error = "body of \"" + message.route + "\" is not JSON: " + ec.message();
        return std::nullopt;
    }
    return message;
}

}  // namespace tolvaro::pomelo
