#include "net/messages/Protocol.h"

#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

#include "engine/Log.h"
#include "net/messages/GeneralMessages.h"
#include "net/messages/LoginMessages.h"
#include "net/messages/MessageTestSupport.h"
#include "net/messages/ReplyTable.h"

namespace tolvaro {
namespace {

using testing::Doc;

TEST(ReplyTableTest, HoldsExactlyTheKnownReplyTypesInOrder) {
    const auto& table = ReplyTypes();
    ASSERT_EQ(table.size(), 78u);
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

TEST(ReplyTableTest, EveryTypeBuildsItsOwnClass) {
    for (const auto& [name, factory] : ReplyTypes()) {
        auto reply = factory();
        ASSERT_NE(reply, nullptr) << name;
        // The mangled name of the dynamic type spells the class name with its length.
        const std::string mangled = typeid(*reply).name();
        EXPECT_NE(mangled.find(std::to_string(name.size()) + name), std::string::npos)
            << name << " builds " << mangled;
    }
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
        {R"({"errorCode":7.0})", 7, 0},      // whole double
        {R"({"errorCode":"310"})", 310, 0},  // a number sent as text
        {R"({"errorCode":"-2"})", -2, 0},
        // Unreadable codes are logged and read as a failure, never as success.
        {R"({"errorCode":"busy"})", QKS2C::kUnreadableErrorCode, 1},
        {R"({"errorCode":"3 "})", QKS2C::kUnreadableErrorCode, 1},
        {R"({"errorCode":true})", QKS2C::kUnreadableErrorCode, 1},
        {R"({"errorCode":4294967297})", QKS2C::kUnreadableErrorCode, 1},  // beyond 32 bits
        {R"([1,2])", 0, 0},  // not an object: nothing to read
    };
    for (const Case& c : cases) {
        Log::ResetErrorCount();
        QKS2CUploadNotification reply;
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
