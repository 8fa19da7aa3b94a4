/*
 * Checks the client's wire format in both directions, by comparing encoded bytes with fixed hex
 * and decoding hand-written hex. There are two layers: MessageProtocol builds a body from flag,
 * request id, route and payload, and PackageProtocol puts a four-byte header in front of it.
 * MessageProtocol keeps state, because encoding a request records its id and route, and decoding
 * the matching response uses that record up. Tests therefore build their own protocol objects, and
 * those that decode an awaited response encode its request first.
 */
#include <gtest/gtest.h>
#include <boost/json.hpp>

#include <stdexcept>

#include "net/HandShakeService.h"
#include "net/Hex.h"
#include "net/MessageProtocol.h"
#include "net/PackageProtocol.h"

namespace tolvaro::pomelo {
namespace {

using testing::BytesOf;
using testing::FromHex;
using testing::ToHex;

// Builds the route-to-code dictionary that a MessageProtocol takes as its first argument. A route
// given twice keeps its last code, since each entry is assigned by key.
boost::json::object Dict(std::initializer_list<std::pair<std::string, int>> entries) {
    boost::json::object dict;
    for (const auto& [route, code] : entries)
        dict[route] = code;
    return dict;
}

// Expected bytes were produced by the framework's own codec (npm pomelo-protocol 0.1.6).
TEST(PomeloCodec, EncodesRequestsAndNotifies) {
    boost::json::object bet{{"bet", 1}};
    {
        MessageProtocol plain;
        // Byte by byte: flag 00 is a request with its route as text, 01 is the id, 17 is the route
        // length (23 characters), then come the route and the JSON text.
        EXPECT_EQ(ToHex(plain.encode("logic.slotsHandler.spin", 1, bet)),
                  "0001176c6f6769632e736c6f747348616e646c65722e7370696e7b22626574223a317d");
        EXPECT_TRUE(plain.awaits(1));
        // A notify: type 1, no id.
        EXPECT_EQ(ToHex(plain.encode("a.b.c", 0, bet)), "0205612e622e637b22626574223a317d");
        EXPECT_FALSE(plain.awaits(0));
    }
    // With the route in the dictionary, the lowest flag bit is set and a two-byte code, high byte
    // first, replaces the length and text. The request thus starts 01 (flag), 01 (id), 0102
    // (code), and the notify 03, 0102 with no id.
    MessageProtocol compressed(Dict({{"logic.slotsHandler.spin", 0x0102}}), {}, {});
    EXPECT_EQ(ToHex(compressed.encode("logic.slotsHandler.spin", 1, bet)),
              "010101027b22626574223a317d");
    EXPECT_EQ(ToHex(compressed.encode("logic.slotsHandler.spin", 0, bet)),
              "030102" + ToHex(BytesOf("{\"bet\":1}")));
}

// The package the client sends is the framed body behind a package header, whatever the
// body: the text is written in place, and the buffer's size guess misses for escapes and for
// parts nested too deep to be counted.
TEST(PomeloCodec, PackagesCarryExactlyTheEncodedBody) {
    // Ends up 101 arrays deep: the innermost one and 100 wrapped around it.
    boost::json::value deep = boost::json::array{1};
    for (int i = 0; i < 100; ++i)
        deep = boost::json::array{deep, "x"};
    const boost::json::value bodies[] = {
        boost::json::object(),
        boost::json::object{{"bet", 1}, {"seq", -7}, {"big", UINT64_MAX}, {"ratio", 0.1}},
        boost::json::object{{"text", "quote\" back\\ nl\n tab\t \x01 h\u00e9llo"}},
        boost::json::object{{"fill", std::string(40000, '"')}},
        boost::json::object{{"deep", deep}, {"null", nullptr}, {"yes", true}},
    };
    for (const auto& body : bodies) {
        // Id 0 makes a notify, while 1 and MaxRequestId are the smallest and largest request ids,
        // so the id field is absent, one byte and five bytes long.
        for (uint32_t id : {0u, 1u, MessageProtocol::MaxRequestId}) {
            for (const char* route : {"logic.slotsHandler.spin", "a.b.c"}) {
                // Two protocols with equal dictionaries, because encoding records the id. The
                // awaits check on the second then proves that encodePackage records it by itself.
                // One route goes out as text and the other as code 9.
                MessageProtocol plain(Dict({{"a.b.c", 9}}), {}, {});
                MessageProtocol packaged(Dict({{"a.b.c", 9}}), {}, {});
                auto expected =
                    PackageProtocol::encode(PackageType::PKG_DATA, plain.encode(route, id, body));
                EXPECT_EQ(packaged.encodePackage(route, id, body), expected) << route << id;
                EXPECT_EQ(packaged.awaits(id), id > 0);
                std::string error;
                // decodeFrame expects the message body alone, so the package header is skipped
                // first.
                auto frame = MessageProtocol::decodeFrame(
                    std::span(expected).subspan(PackageProtocol::HEADER_LENGTH), error);
                ASSERT_TRUE(frame) << error;
                EXPECT_EQ(std::string(frame->payload.begin(), frame->payload.end()),
                          boost::json::serialize(body));
            }
        }
    }

    MessageProtocol::Frame response;
    response.type = MessageType::MSG_RESPONSE;
    response.id = 42;
    const std::string text = R"({"code":0})";
    const auto payload = BytesOf(text);
    response.payload = payload;
    const auto framed =
        PackageProtocol::encode(PackageType::PKG_DATA, MessageProtocol::encodeFrame(response));
    // 04 is a data package and 00000c its body length, 12: flag 04 (a response), id 2a (42) and
    // the ten characters of the text. A response carries no route.
    EXPECT_EQ(ToHex(framed), "0400000c042a" + ToHex(BytesOf(text)));
    // Both overloads must give the bytes of the two-step encoding, whether the body comes from the
    // frame's payload or from a JSON value.
    EXPECT_EQ(MessageProtocol::encodePackage(response), framed);
    EXPECT_EQ(MessageProtocol::encodePackage(response, boost::json::parse(text)), framed);
}

TEST(PomeloCodec, BodiesTooLongForAPackageAreRefusedWholly) {
    MessageProtocol protocol;
    // The fill alone is as long as the largest body, so the JSON around it and the message head
    // push it over the limit.
    boost::json::object body{{"fill", std::string(PackageProtocol::MaxBodyLength, 'x')}};
    EXPECT_THROW(protocol.encodePackage("r", 5, body), std::length_error);
    EXPECT_FALSE(protocol.awaits(5)) << "a request that was not sent awaits nothing";

    // The leading aa stands for data already in the buffer, which a failed close must leave
    // untouched. The heartbeat appended afterwards shows that the buffer can still be used.
    Bytes out = FromHex("aa");
    const size_t start = PackageProtocol::open(out, PackageType::PKG_DATA);
    out.resize(out.size() + PackageProtocol::MaxBodyLength + 1);
    EXPECT_THROW(PackageProtocol::close(out, start), std::length_error);
    EXPECT_EQ(ToHex(out), "aa") << "the half-built package is taken back out";
    PackageProtocol::encode(out, PackageType::PKG_HEARTBEAT);
    EXPECT_EQ(ToHex(out), "aa03000000");
}

TEST(PomeloCodec, RouteLengthLimit) {
    MessageProtocol protocol;
    std::string longest(255, 'r');
    auto encoded = protocol.encode(longest, 7, boost::json::object());
    // The length sits at index 2, after the flag and the one-byte id 7. It is a single byte, which
    // is why 255 is the longest route.
    EXPECT_EQ(encoded[2], 255);
    EXPECT_THROW(protocol.encode(std::string(256, 'r'), 8, boost::json::object()),
                 std::invalid_argument);
    EXPECT_FALSE(protocol.awaits(8)) << "a request that failed to encode awaits nothing";
}

TEST(PomeloCodec, VarintsAtTheBoundaries) {
    struct Case {
        uint32_t value;
        const char* hex;
    };
    // Each byte holds seven bits, lowest group first, with the top bit set when more follow. For
    // 300 the low seven bits are 2c, sent as ac, and the rest is 02. The values sit on both sides
    // of each change in length.
    const Case cases[] = {
        {0, "00"},
        {1, "01"},
        {127, "7f"},
        {128, "8001"},
        {300, "ac02"},
        {16383, "ff7f"},
        {16384, "808001"},
        {2097151, "ffff7f"},
        {2097152, "80808001"},
        {268435455, "ffffff7f"},
        {268435456, "8080808001"},
        {0x7FFFFFFF, "ffffffff07"},
        {0xFFFFFFFF, "ffffffff0f"},
    };
    for (const auto& c : cases) {
        Bytes out;
        MessageProtocol::writeVarint(out, c.value);
        EXPECT_EQ(ToHex(out), c.hex) << c.value;
        // readVarint moves the offset past what it read, so it must end at the buffer's size.
        size_t offset = 0;
        auto back = MessageProtocol::readVarint(out, offset);
        ASSERT_TRUE(back) << c.hex;
        EXPECT_EQ(*back, c.value);
        EXPECT_EQ(offset, out.size());
    }
    // Longer than five bytes, above 32 bits, or cut short.
    for (const char* bad : {"8080808080", "808080808001", "ffffffff10", "ff", "8080", ""}) {
        // In ffffffff10 the fifth byte adds 10 hex shifted left by 28, which is 2 to the 32nd and
        // no longer fits.
        auto bytes = FromHex(bad);
        size_t offset = 0;
        EXPECT_FALSE(MessageProtocol::readVarint(bytes, offset)) << bad;
    }
}

TEST(PomeloCodec, EncodesTheHighestRequestId) {
    MessageProtocol protocol;
    EXPECT_EQ(ToHex(protocol.encode("r", MessageProtocol::MaxRequestId, boost::json::object())),
              "00ffffffff0701727b7d");
}

TEST(PomeloCodec, DecodesResponsesAndPushes) {
    MessageProtocol protocol(Dict({{"onProtocol", 0x0102}}), {}, {});
    // Encoded only to record id 300 with its route; the bytes are dropped. The response below
    // holds just the id (ac02), so decode can name the route only from this record.
    protocol.encode("logic.slotsHandler.spin", 300, boost::json::object());
    std::string error;

    auto response = protocol.decode(FromHex("04ac027b22636f6465223a307d"), error);
    ASSERT_TRUE(response) << error;
    EXPECT_EQ(response->type, MessageType::MSG_RESPONSE);
    EXPECT_EQ(response->id, 300u);
    EXPECT_EQ(response->route, "logic.slotsHandler.spin");
    EXPECT_EQ(boost::json::serialize(response->data), R"({"code":0})");
    EXPECT_FALSE(protocol.awaits(300)) << "a response ends its request";

    // Flag 07 is a push with a route code, and 0102 is turned back into the name through the
    // dictionary. A push has no id.
    auto compressed = protocol.decode(FromHex("0701027b2261223a317d"), error);
    ASSERT_TRUE(compressed) << error;
    EXPECT_EQ(compressed->type, MessageType::MSG_PUSH);
    EXPECT_EQ(compressed->route, "onProtocol");
    EXPECT_EQ(boost::json::serialize(compressed->data), R"({"a":1})");

    // A route sent as text, here 0a (10) characters long, is accepted even though the dictionary
    // has a code for it.
    auto plain = protocol.decode(FromHex("060a6f6e50726f746f636f6c7b2261223a317d"), error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->route, "onProtocol");
    EXPECT_EQ(boost::json::serialize(plain->data), R"({"a":1})");
}

TEST(PomeloCodec, ResponseNobodyAwaitsIsNotRead) {
    MessageProtocol protocol;
    std::string error;
    // The body ffff is not JSON, yet decoding succeeds: with id 5 not awaited, the body is skipped
    // and the caller gets an empty route and null data.
    auto message = protocol.decode(FromHex("0405ffff"), error);
    ASSERT_TRUE(message) << error;
    EXPECT_EQ(message->id, 5u);
    EXPECT_TRUE(message->route.empty());
    EXPECT_TRUE(message->data.is_null());
}

TEST(PomeloCodec, MalformedBodiesAreRejected) {
    struct Case {
        const char* name;
        const char* hex;
    };
    // Most cases break one field. For example, 0605616263 announces five route characters and has
    // three, and 0700097b7d uses code 9 where the dictionary knows only 1.
    const Case cases[] = {
        {"empty", ""},
        {"id varint of six bytes", "04808080808001"},
        {"id above 32 bits", "04ffffffff1f"},
        {"id cut short", "0480"},
        {"route length past the end", "0605616263"},
        {"route length byte missing", "06"},
        {"route code cut short", "0701"},
        {"route code not in the dictionary", "0700097b7d"},
        {"body not JSON", "0601617b"},
        {"push without a body", "060161"},
    };
    for (const auto& c : cases) {
        MessageProtocol protocol(Dict({{"onProtocol", 1}}), {}, {});
        protocol.encode("r", 1, boost::json::object());
        std::string error;
        EXPECT_FALSE(protocol.decode(FromHex(c.hex), error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(PomeloCodec, ServerSentRequestsAndNotifiesAreLeftUnread) {
    MessageProtocol protocol;
    std::string error;
    // A request with id 1 and route "a" whose body is a lone brace. It would fail as JSON, so
    // success with null data shows the body was not parsed.
    auto request = protocol.decode(FromHex("000101617b"), error);
    ASSERT_TRUE(request) << error;
    EXPECT_EQ(request->type, MessageType::MSG_REQUEST);
    EXPECT_TRUE(request->data.is_null());
}

TEST(PomeloCodec, Packages) {
    EXPECT_EQ(ToHex(PackageProtocol::encode(PackageType::PKG_HEARTBEAT)), "03000000");
    EXPECT_EQ(ToHex(PackageProtocol::encode(PackageType::PKG_HANDSHAKE_ACK)), "02000000");
    // The length has three different bytes, so a wrong byte order in the header would show.
    Bytes body(0x010203, 'x');
    auto big = PackageProtocol::encode(PackageType::PKG_DATA, body);
    EXPECT_EQ(ToHex(Bytes(big.begin(), big.begin() + 4)), "04010203");
    Bytes tooLong(PackageProtocol::MaxBodyLength + 1);
    EXPECT_THROW(PackageProtocol::encode(PackageType::PKG_DATA, tooLong), std::length_error);

    auto decoded = PackageProtocol::decode(FromHex("0400000261 62"));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->type, PackageType::PKG_DATA);
    EXPECT_EQ(decoded->length, 2);
    EXPECT_EQ(ToHex(decoded->body), "6162");
    // Decoding needs a whole package: here the header announces two bytes and one is there, and
    // below the header itself is a byte short.
    EXPECT_FALSE(PackageProtocol::decode(FromHex("04000002 61")));
    EXPECT_FALSE(PackageProtocol::decode(FromHex("040000")));
}

TEST(PomeloCodec, HandshakeRequestBody) {
    // The body is compared as text, so the order of the keys counts as well as their values.
    auto body = HandShakeService::buildMsg({});
    EXPECT_EQ(std::string(body.begin(), body.end()),
              R"({"sys":{"version":"0.3.0","type":"unity-socket"},"user":{}})");
}

}  // namespace
}  // namespace tolvaro::pomelo
