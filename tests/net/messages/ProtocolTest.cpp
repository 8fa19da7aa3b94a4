#include "net/messages/Protocol.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/Log.h"
#include "net/messages/LoginMessages.h"
#include "net/messages/ReplyTable.h"

namespace tolvaro {
namespace {

json::value Doc(std::string_view text) {
    auto v = json::Parse(text, "ProtocolTest");
    EXPECT_TRUE(v);
    return v ? *v : json::value();
}

TEST(ReplyTableTest, HoldsExactlyTheKnownReplyTypesInOrder) {
    const auto& table = ReplyTypes();
    ASSERT_EQ(table.size(), 76u);
    std::set<std::string> unique;
    for (const auto& [name, factory] : table) {
        EXPECT_EQ(name.rfind("QKS2C", 0), 0u) << name;
        EXPECT_TRUE(unique.insert(name).second) << "duplicate " << name;
        ASSERT_TRUE(factory) << name;
        EXPECT_NE(factory(), nullptr) << name;
    }
    EXPECT_EQ(table.front().first, "QKS2CLogin");
    EXPECT_EQ(table[1].first, "QKS2CSpin");
    EXPECT_EQ(table.back().first, "QKS2CClaimPassBonusBank");
    // Reply classes that are never built from the wire stay out.
    EXPECT_EQ(unique.count("QKS2CRandomAttackTarget"), 0u);
}

TEST(ReplyTableTest, LoginBuildsItsOwnClassAndOthersKeepTheirDocument) {
    const auto& table = ReplyTypes();
    EXPECT_NE(std::dynamic_pointer_cast<QKS2CLogin>(table.front().second()), nullptr);

    ASSERT_EQ(table[5].first, "QKS2CGetIslandMessages");
    auto reply = table[5].second();
    auto* unparsed = dynamic_cast<QKS2CUnparsed*>(reply.get());
    ASSERT_NE(unparsed, nullptr);
    EXPECT_EQ(unparsed->typeName, "QKS2CGetIslandMessages");
    reply->Parse(Doc(R"({"type":"S2CGetIslandMessages","errorCode":100,"seq":3})"));
    EXPECT_EQ(reply->errorCode, 100);
    EXPECT_FALSE(reply->Succeed());
    EXPECT_EQ(unparsed->raw.at("seq").as_int64(), 3);
}

TEST(QKS2CTest, ReadsTheErrorCode) {
    struct Case {
        const char* doc;
        int code;
        int errorLines;
    };
    const Case cases[] = {
        {R"({"type":"S2CLogin"})", 0, 0},                   // absent: success
        {R"({"type":"S2CLogin","errorCode":null})", 0, 0},  // null: success
        {R"({"errorCode":310})", 310, 0},
        {R"({"errorCode":-200})", -200, 0},
        {R"({"errorCode":7.0})", 7, 0},         // whole double
        {R"({"errorCode":"5"})", 0, 1},         // wrong kind, logged
        {R"({"errorCode":4294967297})", 0, 1},  // beyond 32 bits, logged
        {R"([1,2])", 0, 0},                     // not an object: nothing to read
    };
    for (const Case& c : cases) {
        Log::ResetErrorCount();
        QKS2CUnparsed reply("QKS2CTest");
        reply.errorCode = 99;
        reply.Parse(Doc(c.doc));
        EXPECT_EQ(reply.errorCode, c.code) << c.doc;
        EXPECT_EQ(reply.Succeed(), c.code == 0) << c.doc;
        EXPECT_EQ(reply.getErrorCode(), c.code) << c.doc;
        EXPECT_EQ(Log::ErrorCount(), c.errorLines) << c.doc;
    }
}

TEST(QKS2CTest, RepliesHaveNoRouteAndAnEmptyBody) {
    QKS2CLogin reply;
    EXPECT_TRUE(reply.Route().empty());
    EXPECT_TRUE(reply.ToJson().empty());
}

}  // namespace
}  // namespace tolvaro
