/*
 * Turns outgoing requests and notifies into bytes, and received bytes back into messages. On the
 * way out the route is swapped for its dictionary code if it has one, the header is written, and
 * the body follows as proto or JSON. On the way in the frame is split first, then its route is
 * found, and the route decides how the body is read. Responses carry no route, so the two
 * directions share `reqMap`: a successful encode of a request adds its id and route, and the
 * response takes the entry out again.
 */
#include "net/MessageProtocol.h"

#include <boost/json.hpp>
#include <stdexcept>

#include "engine/Json.h"
#include "engine/Log.h"
#include "net/MessageMemory.h"
#include "net/PackageProtocol.h"

namespace tolvaro::pomelo {
namespace {

// Bodies above this are parsed with a parser of their own, so that the one the thread keeps
// never holds a working stack the size of a rare huge body.
constexpr size_t kReusedParserLimit = 256 * 1024;

bool HasId(MessageType type) {
    return type == MessageType::MSG_REQUEST || type == MessageType::MSG_RESPONSE;
}

// A response has an id but no route, so its route has to come from `reqMap`.
bool HasRoute(MessageType type) {
    return type == MessageType::MSG_REQUEST || type == MessageType::MSG_NOTIFY ||
           type == MessageType::MSG_PUSH;
}

// Flag, id and route: at most this many bytes come before the payload.
size_t HeaderBound(const MessageProtocol::Frame& frame) {
    return 1 + MessageProtocol::MaxVarintBytes + 1 + frame.route.size();
}

// Starts at one so that 0 counts as one digit; 1234 is divided three times and gives 4.
size_t Digits(uint64_t n) {
    size_t digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

// About the length of the JSON text of `v`, found without writing it, so that a large body is
// written into a buffer reserved once instead of one that grows and moves as it fills. Escapes
// in strings are not counted: the buffer then grows once at the end.
size_t JsonSizeHint(const boost::json::value& v, int depth = 0) {
    constexpr int kDeepest = 64;  // deeper parts are left to the buffer's own growth
    switch (v.kind()) {
        case boost::json::kind::null:
            return 4;
        case boost::json::kind::bool_:
            return 5;
        case boost::json::kind::int64: {
            const int64_t n = v.get_int64();
            // Negated as unsigned, because the lowest int64 has no positive counterpart and a
            // signed negation would overflow. For -42 this is 1 for the sign plus 2 digits.
            return n < 0 ? 1 + Digits(0 - static_cast<uint64_t>(n))
                         : Digits(static_cast<uint64_t>(n));
        }
        case boost::json::kind::uint64:
            return Digits(v.get_uint64());
        case boost::json::kind::double_:
            return 24;
        case boost::json::kind::string:
            return v.get_string().size() + 2;
        case boost::json::kind::array: {
            const auto& array = v.get_array();
            // Two brackets and a comma for each element, one comma more than is written: [1,2,3]
            // counts 2 + 3 + 3 = 8 for a text of 7.
            size_t size = 2 + array.size();
            if (depth < kDeepest)
                for (const auto& element : array)
                    size += JsonSizeHint(element, depth + 1);
            return size;
        }
        case boost::json::kind::object: {
            const auto& object = v.get_object();
            // Braces and commas as for an array; each key then adds its two quotes and the colon.
            // {"a":1} counts 3 + (1 + 3 + 1) = 8 for a text of 7.
            size_t size = 2 + object.size();
            if (depth < kDeepest)
                for (const auto& [key, element] : object)
                    size += key.size() + 3 + JsonSizeHint(element, depth + 1);
            return size;
        }
    }
    return 0;
}

// The serializer writes into a small buffer on the stack, which is then appended: `out` is
// never zero-filled ahead of the text.
void AppendJson(Bytes& out, const boost::json::value& v) {
    boost::json::serializer serializer;
    // The serializer keeps only a pointer to `v`, which must stay unchanged until the loop is
    // done.
    serializer.reset(&v);
    char chunk[16 * 1024];
    while (!serializer.done()) {
        // Each read fills at most one chunk and returns the part written, so a 40 KB text takes at
        // least three rounds. The view points into `chunk` and must be appended before the next
        // read overwrites it.
        std::string_view text = serializer.read(chunk, sizeof chunk);
        out.insert(out.end(), reinterpret_cast<const uint8_t*>(text.data()),
                   reinterpret_cast<const uint8_t*>(text.data()) + text.size());
    }
}

}  // namespace

// The proto sets are handed on in the reverse of this parameter order, client first and server
// second. Both are objects of the same type, so the compiler would not notice a swap.
MessageProtocol::MessageProtocol(const boost::json::object& dictionary,
                                 const boost::json::object& serverProtos,
                                 const boost::json::object& clientProtos)
    : protobuf(clientProtos, serverProtos) {
    for (const auto& [route, code] : dictionary) {
        auto n = json::AsInt(code);
        // A code must fit the two bytes `encodeFrame` writes: 65535 is kept, 65536 is skipped. A
        // bad entry costs only itself; the other routes still load.
        if (!n || *n < 0 || *n > 0xFFFF || route.size() > MSG_Route_Limit) {
            Log::Warning("MessageProtocol", "dictionary entry \"" + std::string(route) +
                                                "\" has no 16-bit code; ignored");
            continue;
        }
        auto value = static_cast<uint16_t>(*n);
        // The two maps are the two directions: `dict` gives the code when sending, `abbrs` the
        // route when receiving. If two routes share a code, `abbrs` keeps the later one.
        dict[std::string(route)] = value;
        abbrs[value] = std::string(route);
    }
}

// Writes seven bits at a time, lowest first, with the high bit set on each byte but the last. 300
// becomes 0xAC 0x02. The loop tests at its end so that 0 still writes one byte.
void MessageProtocol::writeVarint(Bytes& out, uint32_t value) {
    do {
        uint8_t byte = value & 0x7F;
        value >>= 7;
        if (value != 0)
            byte |= 0x80;
        out.push_back(byte);
    } while (value != 0);
}

// The reverse of `writeVarint`: 0xAC 0x02 gives 44 + (2 << 7) = 300. On failure `offset` may
// already have moved past the bytes read, so callers must give up on the message.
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
    // Not reached: a fifth byte either has a bit of 0xF0 set and fails above, or is below 0x80 and
    // ends the value.
    return std::nullopt;
}

// The length check comes before the first write, so a refused route leaves `out` as it was.
void MessageProtocol::encodeFrame(Bytes& out, const Frame& frame) {
    if (!frame.compressRoute && frame.route.size() > MSG_Route_Limit)
        throw std::invalid_argument("Route is too long!");
    // The lowest bit tells a coded route from a spelled-out one and the type sits above it: type 2
    // with a code gives (2 << 1) | 1 = 5.
    out.push_back(static_cast<uint8_t>((static_cast<uint8_t>(frame.type) << 1) |
                                       (frame.compressRoute ? MSG_Route_Mask : 0)));
    if (HasId(frame.type))
        writeVarint(out, frame.id);
    if (HasRoute(frame.type)) {
        if (frame.compressRoute) {
            // High byte first, as `decodeFrame` reads it: code 0x0102 is sent as 01 02.
            out.push_back(static_cast<uint8_t>(frame.routeCode >> 8));
            out.push_back(static_cast<uint8_t>(frame.routeCode & 0xFF));
        } else {
            // The length has a single byte, which is why routes stop at 255 bytes.
            out.push_back(static_cast<uint8_t>(frame.route.size()));
            out.insert(out.end(), frame.route.begin(), frame.route.end());
        }
    }
    out.insert(out.end(), frame.payload.begin(), frame.payload.end());
}

Bytes MessageProtocol::encodeFrame(const Frame& frame) {
    Bytes out;
    out.reserve(HeaderBound(frame) + frame.payload.size());
    encodeFrame(out, frame);
    return out;
}

Bytes MessageProtocol::encodePackage(const Frame& frame) {
    Bytes out;
    out.reserve(PackageProtocol::HEADER_LENGTH + HeaderBound(frame) + frame.payload.size());
    // `open` and `close` work as a pair: the position `open` returns goes to `close` after the
    // whole frame has been appended.
    const size_t start = PackageProtocol::open(out, PackageType::PKG_DATA);
    encodeFrame(out, frame);
    PackageProtocol::close(out, start);
    return out;
}

Bytes MessageProtocol::encodePackage(const Frame& frame, const boost::json::value& body) {
    Bytes out;
    out.reserve(PackageProtocol::HEADER_LENGTH + HeaderBound(frame) + JsonSizeHint(body));
    const size_t start = PackageProtocol::open(out, PackageType::PKG_DATA);
    // A copy with its payload emptied, so that `encodeFrame` writes the header alone; otherwise
    // the frame's payload would stand in front of the JSON.
    Frame header = frame;
    header.payload = {};
    encodeFrame(out, header);
    AppendJson(out, body);
    PackageProtocol::close(out, start);
    return out;
}

// Reads the fields in the order `encodeFrame` writes them. The route and payload of the result
// point into `body`, which must outlive the frame.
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
            // Cannot wrap below zero: `offset` starts at 1 in a non-empty body, and `readVarint`
            // never moves it past the end.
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
            // Compared with the bytes left: in a 10-byte body with `offset` at 3, a length of 7 is
            // accepted and 8 is refused.
            if (length > body.size() - offset) {
                error = "route of " + std::to_string(length) + " bytes runs past the end of the " +
                        std::to_string(body.size()) + "-byte message";
                return std::nullopt;
            }
            frame.route =
                std::string_view(reinterpret_cast<const char*>(body.data() + offset), length);
            offset += length;
        }
    }
    // Whatever remains is the payload; it is empty when the header ends the body.
    frame.payload = body.subspan(offset);
    return frame;
}

// The length is checked before the dictionary is searched. Without a code the frame only views
// `route`, so the caller's text must live until the frame is written.
MessageProtocol::Frame MessageProtocol::outgoing(std::string_view route, uint32_t id) const {
    if (route.size() > MSG_Route_Limit)
        throw std::invalid_argument("Route is too long!");
    Frame frame;
    frame.type = id > 0 ? MessageType::MSG_REQUEST : MessageType::MSG_NOTIFY;
    frame.id = id;
    if (auto it = dict.find(route); it != dict.end()) {
        frame.compressRoute = true;
        frame.routeCode = it->second;
    } else {
        frame.route = route;
    }
    return frame;
}

// The route alone chooses the body format. When the proto encoder fails, the header is already in
// `out`, so a caller that catches the exception must discard the buffer.
void MessageProtocol::writeMessage(Bytes& out, const Frame& frame, std::string_view route,
                                   const boost::json::value& msg) const {
    encodeFrame(out, frame);
    if (!protobuf.canEncode(route)) {
        AppendJson(out, msg);
        return;
    }
    std::string error;
    if (!protobuf.encode(out, route, msg, error))
        throw std::runtime_error("proto body of \"" + std::string(route) + "\": " + error);
}

// Id 0 is a notify, which gets no response. Reusing an id that is still awaited replaces its
// route.
void MessageProtocol::remember(std::string_view route, uint32_t id) {
    if (id > 0)
        reqMap[id] = std::string(route);
}

Bytes MessageProtocol::encode(std::string_view route, uint32_t id, const boost::json::value& msg) {
    const Frame frame = outgoing(route, id);
    Bytes out;
    out.reserve(HeaderBound(frame) + JsonSizeHint(msg));
    writeMessage(out, frame, route, msg);
    // Last, so that a message that failed to encode leaves no entry waiting for a response.
    remember(route, id);
    return out;
}

Bytes MessageProtocol::encodePackage(std::string_view route, uint32_t id,
                                     const boost::json::value& msg) {
    const Frame frame = outgoing(route, id);
    Bytes out;
    out.reserve(PackageProtocol::HEADER_LENGTH + HeaderBound(frame) + JsonSizeHint(msg));
    const size_t start = PackageProtocol::open(out, PackageType::PKG_DATA);
    writeMessage(out, frame, route, msg);
    PackageProtocol::close(out, start);
    remember(route, id);
    return out;
}

// The empty storage pointer stands for Boost.JSON's default memory resource, so this result does
// not depend on the thread's arena and can be kept.
std::optional<Message> MessageProtocol::decode(std::span<const uint8_t> body, std::string& error) {
    return decodeMessage(body, error, {});
}

// `handle` also runs for messages that were dropped unread, with an empty route and a null body.
bool MessageProtocol::decode(std::span<const uint8_t> body, std::string& error,
                             const std::function<void(const Message&)>& handle) {
    // Locals are destroyed in reverse order, which this function relies on: `released` lets go of
    // the tree, then `message` ends with null data, and only then does the hold end and allow the
    // rewind.
    MessageMemory::Hold hold;
    std::optional<Message> message;
    // The tree lies in the arena: it is let go of before the hold ends, whatever `handle` does.
    struct Released {
        std::optional<Message>& message;
        ~Released() {
            if (message)
                MessageMemory::LetGo(message->data);
        }
    } released{message};
    {
        // The block ends the parse before `handle` runs, so that what the handler copies is taken
        // from the heap and outlives the arena's rewind.
        MessageMemory::Parse parse;
        message = decodeMessage(body, error, MessageMemory::Storage());
    }
    if (!message)
        return false;
    handle(*message);
    return true;
}

std::optional<Message> MessageProtocol::decodeMessage(std::span<const uint8_t> body,
                                                      std::string& error,
                                                      const boost::json::storage_ptr& storage) {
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
        // The entry is taken out before the body is read, so a response with a malformed body also
        // ends the wait, and a second response with the same id comes back empty.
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
        message.route = std::string(frame->route);
    }

    // Proto bodies are decoded without `storage`; only the JSON path below uses it.
    if (protobuf.canDecode(message.route)) {
        auto data = protobuf.decode(message.route, frame->payload, error);
        if (!data) {
            error = "proto body of \"" + message.route + "\": " + error;
            return std::nullopt;
        }
        message.data = std::move(*data);
        return message;
    }
    auto data = parseJson(frame->payload, error, storage);
    if (!data) {
        error = "body of \"" + message.route + "\" is not JSON: " + error;
        return std::nullopt;
    }
    // Built around the tree, which keeps its memory resource only when moved into place.
    return Message{message.type, std::move(message.route), message.id, std::move(*data)};
}

std::optional<boost::json::value> MessageProtocol::parseJson(
    std::span<const uint8_t> payload, std::string& error, const boost::json::storage_ptr& storage) {
    boost::system::error_code ec;
    std::string_view text(reinterpret_cast<const char*>(payload.data()), payload.size());
    if (text.size() > kReusedParserLimit) {
        auto value = boost::json::parse(text, ec, storage);
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
        return value;
    }
    // The same parse as boost::json::parse, with a parser the thread keeps: its working stack
    // is grown once instead of for every message.
    thread_local boost::json::parser parser;
    // Must come before the write: it clears what the last message left and sets the memory the new
    // tree is built in.
    parser.reset(storage);
    // Expects one whole JSON text; an empty or cut-off payload fails here, as do stray characters
    // after the value.
    parser.write(text, ec);
    if (ec) {
        error = ec.message();
        // The parser outlives this call, so the half-built tree and its hold on `storage` are
        // dropped now rather than at the next message.
        parser.reset();
        return std::nullopt;
    }
    return parser.release();
}

}  // namespace tolvaro::pomelo
