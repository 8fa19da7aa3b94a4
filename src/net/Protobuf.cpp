/*
 * Converts JSON messages to a compact binary form and back, led by definition tables that are
 * parsed once at construction. Encoder and Decoder walk a route's definition and the message
 * together, recursing through their prop and message methods for nested types. Each is created for
 * a single call and borrows the table and the caller's error string; the step that fails writes
 * the reason there, and false or nullopt then travels up unchanged. The tables are not modified
 * after parsing, so calls share no changing state.
 */
#include "net/Protobuf.h"

#include <bit>
#include <boost/json.hpp>
#include <cstring>
#include <limits>

#include "engine/Json.h"
#include "engine/Log.h"

namespace tolvaro::pomelo {
namespace {

namespace bj = boost::json;
using MessageDef = Protobuf::MessageDef;
using Table = Protobuf::Table;

// Wire types of the framework's type table; anything else is a nested message (2).
int WireType(std::string_view type) {
    if (type == "uInt32" || type == "sInt32" || type == "int32")
        return 0;
    if (type == "double")
        return 1;
    if (type == "float")
        return 5;
    // Strings land here as well: like nested messages, they are written as a length followed by
    // that many bytes.
    return 2;
}

// Types the framework packs as count + elements when repeated.
bool IsSimpleType(std::string_view type) {
    return type == "uInt32" || type == "sInt32" || type == "int32" || type == "float" ||
           type == "double";
}

bool IsOption(std::string_view option) {
    return option == "required" || option == "optional" || option == "repeated";
}

// Cuts at every single space, so "required uInt32 id" gives three words, while a doubled or
// trailing space gives an empty word. The results are views into the text and must not outlive it.
std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

void AddField(MessageDef& def, Protobuf::Field field) {
    // Like the framework, the first field wins a tag or a name given twice.
    if (def.byTag.contains(field.tag) || def.byName.contains(field.name))
        return;
    // Both maps hold positions, not pointers, because the vector may move its elements when it
    // grows. The position is taken before the push, when the size equals the index of the new
    // field.
    def.byTag[field.tag] = def.fields.size();
    def.byName[field.name] = def.fields.size();
    def.fields.push_back(std::move(field));
}

std::optional<uint32_t> TagOf(const bj::value& v) {
    auto n = json::AsInt(v);
    // The upper limit is 536870911. Shifted left by three to make room for the wire type, a tag of
    // that size still fits in 32 bits.
    if (!n || *n < 1 || *n > (int64_t{1} << 29) - 1)
        return std::nullopt;
    return static_cast<uint32_t>(*n);
}

// Reads one level of definitions, accepting both forms even when mixed in one object. Entries that
// fit neither form are skipped without a log line.
std::shared_ptr<MessageDef> ParseDef(const bj::object& obj, int depth) {
    auto def = std::make_shared<MessageDef>();
    // Levels 0 to 32 are read and anything deeper comes back as an empty definition, which bounds
    // the recursion. Returning an empty object instead of null means the message maps never hold a
    // null pointer.
    if (depth > Protobuf::MaxDepth)
        return def;
    for (const auto& [key, value] : obj) {
        if (key == "__tags")
            continue;
        if (key == "__messages") {
            if (const auto* nested = value.if_object()) {
                for (const auto& [name, sub] : *nested) {
                    if (const auto* subObj = sub.if_object())
                        def->messages[std::string(name)] = ParseDef(*subObj, depth + 1);
                }
            }
            continue;
        }
        // An "option" key marks the parsed form. Once it is seen, an entry with a bad type, tag or
        // option is skipped here and not tried as the source form.
        if (const auto* fieldObj = value.if_object(); fieldObj && fieldObj->contains("option")) {
            const auto* option = fieldObj->if_contains("option");
            const auto* type = fieldObj->if_contains("type");
            const auto* tag = fieldObj->if_contains("tag");
            std::optional<uint32_t> tagValue = tag ? TagOf(*tag) : std::nullopt;
            if (!option->is_string() || !type || !type->is_string() || !tagValue ||
                !IsOption(option->get_string()))
                continue;
            AddField(*def, {std::string(key), std::string(option->get_string()),
                            std::string(type->get_string()), *tagValue});
            continue;
        }
        // In the source form the key itself carries the definition: "message Item" is stored under
        // "Item", and "required uInt32 id" with the value 1 becomes the required field id with tag
        // 1.
        auto words = SplitWords(key);
        if (words.size() == 2 && words[0] == "message") {
            if (const auto* subObj = value.if_object())
                def->messages[std::string(words[1])] = ParseDef(*subObj, depth + 1);
            continue;
        }
        if (words.size() == 3 && IsOption(words[0])) {
            if (auto tag = TagOf(value))
                AddField(*def, {std::string(words[2]), std::string(words[0]), std::string(words[1]),
                                *tag});
        }
    }
    return def;
}

Table ParseTable(const bj::object& protos) {
    Table table;
    for (const auto& [route, value] : protos) {
        if (const auto* obj = value.if_object())
            table[std::string(route)] = ParseDef(*obj, 0);
        else
            Log::Warning("Protobuf",
                         "definition of \"" + std::string(route) + "\" is not an object; ignored");
    }
    return table;
}

// Looks among the current message's own nested definitions first, then among the top-level ones.
// ParseTable keeps top-level keys whole, so the type "Item" is found there under "message Item".
// Definitions nested in an enclosing message are not searched. The table keeps ownership of the
// result.
const MessageDef* Resolve(const Table& root, const MessageDef& current, const std::string& type) {
    if (auto it = current.messages.find(type); it != current.messages.end())
        return it->second.get();
    if (auto it = root.find("message " + type); it != root.end())
        return it->second.get();
    return nullptr;
}

// Writes seven bits per byte, lowest group first, with the high bit set on every byte but the
// last. For 300 the first byte is 44 with the high bit set, 0xAC, and the second is 0x02. The loop
// tests at the end so that zero still produces one byte.
void WriteVarint(Bytes& out, uint64_t n) {
    do {
        uint8_t byte = n & 0x7F;
        n >>= 7;
        if (n != 0)
            byte |= 0x80;
        out.push_back(byte);
    } while (n != 0);
}

template <typename T>
void WriteLittleEndian(Bytes& out, T value) {
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    // The wire order is little-endian whatever the host: 1.0f goes out as 00 00 80 3F.
    if constexpr (std::endian::native == std::endian::big) {
        for (size_t i = sizeof(T); i-- > 0;)
            out.push_back(raw[i]);
    } else {
        out.insert(out.end(), raw, raw + sizeof(T));
    }
}

class Encoder {
  public:
    Encoder(const Table& root, std::string& error) : _root(root), _error(error) {}

    bool message(Bytes& out, const MessageDef& def, const bj::value& msg, int depth) {
        const auto* obj = msg.if_object();
        if (!obj)
            return fail("a message must be a JSON object, found " + kind(msg));
        if (depth > Protobuf::MaxDepth)
            return fail("messages nested too deeply");
        // The loop that writes goes over the keys of the JSON object, so it would never notice a
        // field that is absent. That has to be checked from the definition's side, before anything
        // of this message is written.
        for (const auto& field : def.fields) {
            if (field.option == "required" && !obj->contains(field.name))
                return fail("required field \"" + field.name + "\" is missing");
        }
        for (const auto& [key, value] : *obj) {
            auto it = def.byName.find(std::string(key));
            // Keys the definition does not know are left out without an error.
            if (it == def.byName.end())
                continue;
            const auto& field = def.fields[it->second];
            if (field.option != "repeated") {
                writeTag(out, field);
                if (!prop(out, def, field, value, depth))
                    return false;
                continue;
            }
            const auto* items = value.if_array();
            if (!items)
                return fail("repeated field \"" + field.name + "\" must be an array");
            // An empty array writes nothing, not even a tag, so after decoding the key is absent
            // instead of holding an empty array.
            if (items->empty())
                continue;
            // Numbers share one tag: [1, 300] in a uInt32 field with tag 3 becomes 18 02 01 AC 02,
            // that is head, count and the two elements. Other types repeat the tag before each
            // element and carry no count.
            if (IsSimpleType(field.type)) {
                writeTag(out, field);
                WriteVarint(out, items->size());
                for (const auto& item : *items) {
                    if (!prop(out, def, field, item, depth))
                        return false;
                }
            } else {
                for (const auto& item : *items) {
                    writeTag(out, field);
                    if (!prop(out, def, field, item, depth))
                        return false;
                }
            }
        }
        return true;
    }

  private:
    static std::string kind(const bj::value& v) { return std::string(json::KindName(v)); }

    bool fail(std::string message) {
        _error = std::move(message);
        return false;
    }

    static void writeTag(Bytes& out, const Protobuf::Field& field) {
        // The low three bits hold the wire type, so tag 2 of type string gives 2 * 8 + 2 = 18, the
        // single byte 0x12. From tag 16 on the head takes two bytes.
        WriteVarint(out, (uint64_t{field.tag} << 3) | WireType(field.type));
    }

    // Writes one value without its tag; the caller decides how often the tag appears. Nested types
    // go back into message() one level deeper.
    bool prop(Bytes& out, const MessageDef& def, const Protobuf::Field& field,
              const bj::value& value, int depth) {
        const std::string& type = field.type;
        if (type == "uInt32" || type == "sInt32" || type == "int32") {
            auto n = json::AsInt(value);
            if (!n)
                return fail("field \"" + field.name + "\" must be an integer, found " +
                            kind(value));
            if (type == "uInt32") {
                if (*n < 0)
                    return fail("field \"" + field.name + "\" must not be negative");
                WriteVarint(out, static_cast<uint64_t>(*n));
            } else {
                // Zigzag keeps small negative numbers short: 0, -1, 1, -2 become 0, 1, 2, 3. It
                // applies to int32 as well as sInt32. The shift is done on the unsigned value so
                // that large numbers cannot overflow a signed type.
                uint64_t zigzag =
                    (static_cast<uint64_t>(*n) << 1) ^ static_cast<uint64_t>(*n >> 63);
                WriteVarint(out, zigzag);
            }
            return true;
        }
        if (type == "float" || type == "double") {
            auto d = json::AsDouble(value);
            if (!d)
                return fail("field \"" + field.name + "\" must be a number, found " + kind(value));
            if (type == "float")
                WriteLittleEndian(out, static_cast<float>(*d));
            else
                WriteLittleEndian(out, *d);
            return true;
        }
        if (type == "string") {
            const auto* s = value.if_string();
            if (!s)
                return fail("field \"" + field.name + "\" must be a string, found " + kind(value));
            WriteVarint(out, s->size());
            out.insert(out.end(), s->begin(), s->end());
            return true;
        }
        const MessageDef* nested = Resolve(_root, def, type);
        if (!nested)
            return fail("field \"" + field.name + "\" has the unknown type \"" + type + "\"");
        // The length goes before the content and its own size varies, so the nested message is
        // built in a separate buffer and copied in once its size is known.
        Bytes inner;
        if (!message(inner, *nested, value, depth + 1))
            return false;
        WriteVarint(out, inner.size());
        out.insert(out.end(), inner.begin(), inner.end());
        return true;
    }

    const Table& _root;
    std::string& _error;
};

class Decoder {
  public:
    Decoder(const Table& root, std::span<const uint8_t> bytes, std::string& error)
        : _root(root), _bytes(bytes), _error(error) {}

    // Decodes fields up to `end` into `msg`.
    bool message(bj::object& msg, const MessageDef& def, size_t end, int depth) {
        if (depth > Protobuf::MaxDepth)
            return fail("messages nested too deeply");
        // Nested calls share _offset and differ only in their end. Every read is checked against
        // that end first, so _offset never passes it, and the subtractions of the form end -
        // _offset below cannot wrap.
        while (_offset < end) {
            auto head = varint(end);
            if (!head)
                return false;
            uint64_t tag = *head >> 3;
            // The head can hold a tag wider than 32 bits. Without this range test the cast would
            // turn 2^32 + 1 into 1 and pick the wrong field.
            auto it = tag <= std::numeric_limits<uint32_t>::max()
                          ? def.byTag.find(static_cast<uint32_t>(tag))
                          : def.byTag.end();
            // Values are read by the type in the definition and the wire type in the head is
            // ignored, so a field without a definition has no known length to skip and ends the
            // decoding.
            if (it == def.byTag.end())
                return fail("unknown field tag " + std::to_string(tag));
            const auto& field = def.fields[it->second];
            if (field.option != "repeated") {
                auto value = prop(def, field, end, depth);
                if (!value)
                    return false;
                // If a field that is not repeated occurs twice, the later value replaces the
                // earlier one.
                msg[field.name] = std::move(*value);
                continue;
            }
            // Elements of strings and messages arrive as separate fields, so the array is created
            // on the first one and extended by the next. The reference stays valid meanwhile
            // because prop() fills its own objects and does not touch msg.
            auto& slot = msg[field.name];
            if (!slot.is_array())
                slot = bj::array();
            auto& items = slot.get_array();
            if (IsSimpleType(field.type)) {
                auto count = varint(end);
                if (!count)
                    return false;
                // Every element takes at least one byte: a count above the bytes left is a lie.
                if (*count > end - _offset)
                    return fail("repeated field \"" + field.name +
                                "\" counts more elements than bytes");
                for (uint64_t i = 0; i < *count; ++i) {
                    auto value = prop(def, field, end, depth);
                    if (!value)
                        return false;
                    items.push_back(std::move(*value));
                }
            } else {
                auto value = prop(def, field, end, depth);
                if (!value)
                    return false;
                items.push_back(std::move(*value));
            }
        }
        // Fields that did not occur, required ones included, are simply missing from the result;
        // only the encoder checks for them.
        return true;
    }

    size_t size() const { return _bytes.size(); }

  private:
    bool fail(std::string message) {
        _error = std::move(message);
        return false;
    }

    std::optional<uint64_t> varint(size_t end) {
        uint64_t n = 0;
        // Nine bytes carry 63 bits, so a 64-bit value can need ten. For AC 02 the groups are 44
        // and 2, which gives 44 + 2 * 128 = 300.
        for (int i = 0; i < 10; ++i) {
            if (_offset >= end) {
                fail("varint runs past the end of the message");
                return std::nullopt;
            }
            uint8_t byte = _bytes[_offset++];
            n |= static_cast<uint64_t>(byte & 0x7F) << (7 * i);
            if (byte < 0x80)
                return n;
        }
        fail("varint longer than 10 bytes");
        return std::nullopt;
    }

    template <typename T>
    std::optional<T> fixed(size_t end) {
        if (end - _offset < sizeof(T)) {
            fail("fixed-size field runs past the end of the message");
            return std::nullopt;
        }
        uint8_t raw[sizeof(T)];
        for (size_t i = 0; i < sizeof(T); ++i) {
            // The bytes are put into host order in a local buffer and then copied into the value,
            // which avoids an unaligned read from the message.
            raw[std::endian::native == std::endian::big ? sizeof(T) - 1 - i : i] =
                _bytes[_offset + i];
        }
        _offset += sizeof(T);
        T value;
        std::memcpy(&value, raw, sizeof(T));
        return value;
    }

    std::optional<bj::value> prop(const MessageDef& def, const Protobuf::Field& field, size_t end,
                                  int depth) {
        const std::string& type = field.type;
        if (type == "uInt32") {
            auto n = varint(end);
            if (!n)
                return std::nullopt;
            // Values within the signed range are stored as int64 and larger ones stay unsigned, so
            // that none turns negative.
            if (*n <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return bj::value(static_cast<int64_t>(*n));
            return bj::value(*n);
        }
        if (type == "sInt32" || type == "int32") {
            auto n = varint(end);
            if (!n)
                return std::nullopt;
            // Undoes the encoder's zigzag: for 3 the half is 1 and the low bit is set, so 1 ^ -1
            // gives -2; for 4 it is 2 ^ 0 = 2.
            int64_t value = static_cast<int64_t>(*n >> 1) ^ -static_cast<int64_t>(*n & 1);
            return bj::value(value);
        }
        if (type == "float") {
            auto f = fixed<float>(end);
            return f ? std::optional<bj::value>(bj::value(static_cast<double>(*f))) : std::nullopt;
        }
        if (type == "double") {
            auto d = fixed<double>(end);
            return d ? std::optional<bj::value>(bj::value(*d)) : std::nullopt;
        }
        if (type == "string") {
            auto length = varint(end);
            if (!length)
                return std::nullopt;
            // The length is compared with the bytes left and not added to _offset, because a huge
            // length from the wire could wrap the sum.
            if (*length > end - _offset) {
                fail("string field \"" + field.name + "\" runs past the end of the message");
                return std::nullopt;
            }
            bj::string s(reinterpret_cast<const char*>(_bytes.data() + _offset),
                         static_cast<size_t>(*length));
            _offset += static_cast<size_t>(*length);
            return bj::value(std::move(s));
        }
        const MessageDef* nested = Resolve(_root, def, type);
        if (!nested) {
            fail("field \"" + field.name + "\" has the unknown type \"" + type + "\"");
            return std::nullopt;
        }
        auto length = varint(end);
        if (!length)
            return std::nullopt;
        if (*length > end - _offset) {
            fail("message field \"" + field.name + "\" runs past the end of the message");
            return std::nullopt;
        }
        bj::object inner;
        // The nested end lies within the outer one, so an inner field cannot reach into the bytes
        // of its siblings. On success _offset stands exactly at the nested end, where the outer
        // message continues. A length of 0 gives an empty object.
        if (!message(inner, *nested, _offset + static_cast<size_t>(*length), depth + 1))
            return std::nullopt;
        return bj::value(std::move(inner));
    }

    const Table& _root;
    std::span<const uint8_t> _bytes;
    size_t _offset = 0;
    std::string& _error;
};

}  // namespace

Protobuf::Protobuf(const bj::object& encodeProtos, const bj::object& decodeProtos)
    : _encode(ParseTable(encodeProtos)), _decode(ParseTable(decodeProtos)) {}

bool Protobuf::canEncode(std::string_view route) const {
    return _encode.contains(route);
}

bool Protobuf::canDecode(std::string_view route) const {
    return _decode.contains(route);
}

std::optional<Bytes> Protobuf::encode(std::string_view route, const bj::value& msg,
                                      std::string& error) const {
    Bytes out;
    if (!encode(out, route, msg, error))
        return std::nullopt;
    return out;
}

bool Protobuf::encode(Bytes& out, std::string_view route, const bj::value& msg,
                      std::string& error) const {
    auto it = _encode.find(route);
    if (it == _encode.end()) {
        error = "no definition for route \"" + std::string(route) + "\"";
        return false;
    }
    // The encoder appends as it goes and may fail halfway through a message. Cutting back to this
    // length removes the partial bytes and keeps whatever the caller had in the buffer before.
    const size_t start = out.size();
    Encoder encoder(_encode, error);
    if (encoder.message(out, *it->second, msg, 0))
        return true;
    out.resize(start);
    return false;
}

std::optional<bj::value> Protobuf::decode(std::string_view route, std::span<const uint8_t> bytes,
                                          std::string& error) const {
    auto it = _decode.find(route);
    if (it == _decode.end()) {
        error = "no definition for route \"" + std::string(route) + "\"";
        return std::nullopt;
    }
    bj::object msg;
    Decoder decoder(_decode, bytes, error);
    // The outermost message has no length prefix and runs to the end of the span, so an empty span
    // decodes to an empty object.
    if (!decoder.message(msg, *it->second, decoder.size(), 0))
        return std::nullopt;
    return bj::value(std::move(msg));
}

}  // namespace tolvaro::pomelo
