#include <gtest/gtest.h>
#include <boost/json.hpp>

#include "engine/Json.h"
#include "net/Hex.h"
#include "net/MessageProtocol.h"
#include "net/Protobuf.h"

namespace tolvaro::pomelo {
namespace {

using testing::FromHex;
using testing::ToHex;

constexpr const char* kRoute = "logic.testHandler.proto";

// Source form, as written in a proto file of the framework.
constexpr const char* kSourceProtos = R"({"logic.testHandler.proto":{
  "required string type":1,"required string text":2,"required uInt32 number":3,
  "required sInt32 negative":4,"optional double ratio":5,
  "message Item":{"required uInt32 itemType":1,"required uInt32 itemCount":2},
  "repeated Item items":6,"repeated uInt32 ids":7,"optional float f":8}})";

// The same definition in the parsed form servers send in their handshake.
constexpr const char* kParsedProtos = R"({"logic.testHandler.proto":{
  "type":{"option":"required","type":"string","tag":1},
  "text":{"option":"required","type":"string","tag":2},
  "number":{"option":"required","type":"uInt32","tag":3},
  "negative":{"option":"required","type":"sInt32","tag":4},
  "ratio":{"option":"optional","type":"double","tag":5},
  "items":{"option":"repeated","type":"Item","tag":6},
  "ids":{"option":"repeated","type":"uInt32","tag":7},
  "f":{"option":"optional","type":"float","tag":8},
  "__messages":{"Item":{"itemType":{"option":"required","type":"uInt32","tag":1},
    "itemCount":{"option":"required","type":"uInt32","tag":2},"__messages":{},
    "__tags":{"1":"itemType","2":"itemCount"}}},
  "__tags":{"1":"type","2":"text","3":"number","4":"negative","5":"ratio","6":"items","7":"ids","8":"f"}}})";

constexpr const char* kMessage =
    R"({"type":"S2CProtoTest","text":"h\u00e9llo","number":300,"negative":-300,"ratio":75.5,)"
    R"("items":[{"itemType":0,"itemCount":300},{"itemType":2,"itemCount":5}],"ids":[1,128,3],"f":1.5})";

// Produced by the framework's own encoder (npm pomelo-protobuf).
constexpr const char* kGolden =
    "0a0c53324350726f746f54657374120668c3a96c6c6f18ac0220d704290000000000e05240"
    "3205080010ac02320408021005380301800103450000c03f";

boost::json::object Object(const char* text) {
    return boost::json::parse(text).as_object();
}

class ProtobufForms : public ::testing::TestWithParam<const char*> {};

TEST_P(ProtobufForms, EncodesAndDecodesLikeTheFramework) {
    auto protos = Object(GetParam());
    Protobuf protobuf(protos, protos);
    std::string error;
    auto encoded = protobuf.encode(kRoute, boost::json::parse(kMessage), error);
    ASSERT_TRUE(encoded) << error;
    EXPECT_EQ(ToHex(*encoded), kGolden);

    auto decoded = protobuf.decode(kRoute, FromHex(kGolden), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(*decoded, boost::json::parse(kMessage));
}

INSTANTIATE_TEST_SUITE_P(BothForms, ProtobufForms, ::testing::Values(kSourceProtos, kParsedProtos));

TEST(Protobuf, RefusesMessagesThatDoNotFit) {
    auto protos = Object(kSourceProtos);
    Protobuf protobuf(protos, protos);
    const char* bad[] = {
        R"({"type":"t","text":"x"})",                                     // required missing
        R"({"type":"t","text":"x","number":-1,"negative":0})",            // negative unsigned
        R"({"type":"t","text":"x","number":"1","negative":0})",           // wrong kind
        R"({"type":"t","text":"x","number":1,"negative":0,"items":{}})",  // repeated not array
        R"({"type":"t","text":"x","number":1,"negative":0,"items":[{"itemType":1}]})",
        R"([1])",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(protobuf.encode(kRoute, boost::json::parse(text), error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(Protobuf, DecodingNeverReadsPastTheEnd) {
    auto protos = Object(kSourceProtos);
    Protobuf protobuf(protos, protos);
    Bytes golden = FromHex(kGolden);
    // Every truncation either fails cleanly or (at a field boundary) decodes a prefix.
    for (size_t n = 0; n < golden.size(); ++n) {
        std::string error;
        Bytes prefix(golden.begin(), golden.begin() + n);
        (void)protobuf.decode(kRoute, prefix, error);
    }
    const char* bad[] = {
        "0aff",                    // string longer than the bytes left
        "3a05",                    // five repeated numbers announced, none there
        "4a00",                    // unknown tag 9
        "32ff01",                  // nested message longer than the bytes left
        "ffffffffffffffffffffff",  // varint of eleven bytes
        "2d000080",                // float cut short (tag 5 as double needs 8 bytes)
    };
    for (const char* hex : bad) {
        std::string error;
        EXPECT_FALSE(protobuf.decode(kRoute, FromHex(hex), error)) << hex;
        EXPECT_FALSE(error.empty()) << hex;
    }
}

TEST(Protobuf, NestingIsLimited) {
    // A root-level message may refer to itself; only a depth limit stops wire data nesting it.
    auto protos =
        Object(R"({"message Node":{"optional Node child":1},"r":{"optional Node child":1}})");
    Protobuf protobuf(protos, protos);
    std::string error;
    Bytes deep;
    for (int i = 0; i < 40; ++i) {
        Bytes outer = {0x0a};
        MessageProtocol::writeVarint(outer, static_cast<uint32_t>(deep.size()));
        outer.insert(outer.end(), deep.begin(), deep.end());
        deep = outer;
    }
    EXPECT_FALSE(protobuf.decode("r", deep, error));
    EXPECT_NE(error.find("deeply"), std::string::npos) << error;
}

TEST(Protobuf, RoutesWithProtosUseThemThroughTheMessageProtocol) {
    auto protos = Object(kSourceProtos);
    boost::json::object dict{{kRoute, 5}};
    MessageProtocol protocol(dict, protos, protos);
    auto request = protocol.encode(kRoute, 2, boost::json::parse(kMessage));
    EXPECT_EQ(ToHex(request), std::string("01020005") + kGolden);

    std::string error;
    auto response = protocol.decode(FromHex(std::string("0402") + kGolden), error);
    ASSERT_TRUE(response) << error;
    EXPECT_EQ(response->data, boost::json::parse(kMessage));
    // A proto body that does not decode is a malformed package.
    protocol.encode(kRoute, 3, boost::json::parse(kMessage));
    EXPECT_FALSE(protocol.decode(FromHex("04034a00"), error));
}

}  // namespace
}  // namespace tolvaro::pomelo
