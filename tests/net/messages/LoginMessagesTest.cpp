/*
 * Pins the login request as exact text and checks how the login reply is read from JSON, from
 * plain numbers and lists to nested configs, bet ladders, live events and offers. The request
 * cases are copies of one guest request with a few fields changed, compared after serialization.
 * The reply tests pass their documents through ParseLogin, which uses the shared ParseAs helper,
 * and move from a full document to absent, null, wrong-kind and failed ones. Tests that count
 * logged errors reset the count before parsing.
 */
#include "net/messages/LoginMessages.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "net/messages/MessageTestSupport.h"

namespace tolvaro {
namespace {

QKS2CLogin ParseLogin(std::string_view text) {
    return testing::ParseAs<QKS2CLogin>(text);
}

TEST(QKC2SLoginTest, BodiesGoOutInTheirKeyOrder) {
    struct Case {
        const char* name;
        // Held by value, so each case keeps its own copy of the request.
        QKC2SLogin request;
        const char* golden;
    };
    QKC2SLogin guest;
    // Empty text is not the same as unset here: these go out as "", while the unset case below
    // sends null for the same keys.
    guest.udid = "dev-1";
    guest.fbToken = "";
    guest.fbId = "";
    guest.appleId = "";

    // A copy, so the changes below do not reach the guest case.
    QKC2SLogin social = guest;
    social.fbToken = "tok";
    social.fbId = "fb-9";
    social.fbName = "Ann";
    social.fbFullName = "Ann Lee";
    social.oldUid = "u-old";
    social.oldFbId = "fb-old";
    // Android goes out as the number 1; requests that leave the platform alone send 0.
    social.platform = static_cast<int>(PlatformType::Android);

    QKC2SLogin relogin = guest;
    relogin.appleId = "acct-7";
    relogin.reconnect = 1;
    relogin.fbName = "";  // empty names stay out, like absent ones
    relogin.oldUid = "";

    QKC2SLogin unset;  // absent account strings go out as null

    // The account keys stay in the body whatever their state, while the name and old-account keys
    // at its end appear only when they have text. Each golden string fixes that choice together
    // with the key order.
    const Case cases[] = {
        {"guest", guest,
         R"({"udid":"dev-1","fbToken":"","platform":0,"appleId":"","reconnect":0,"appVersion":50,"fbId":""})"},
        {"social", social,
         R"({"udid":"dev-1","fbToken":"tok","platform":1,"appleId":"","reconnect":0,"appVersion":50,"fbId":"fb-9","fbName":"Ann","fbFullName":"Ann Lee","oldUid":"u-old","oldFbId":"fb-old"})"},
        {"relogin", relogin,
         R"({"udid":"dev-1","fbToken":"","platform":0,"appleId":"acct-7","reconnect":1,"appVersion":50,"fbId":""})"},
        {"unset", unset,
         R"({"udid":null,"fbToken":null,"platform":0,"appleId":null,"reconnect":0,"appVersion":50,"fbId":null})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.Route(), "connector.entryHandler.login") << c.name;
        EXPECT_EQ(json::Serialize(c.request.ToJson()), c.golden) << c.name;
    }
}

TEST(QKC2SLoginTest, EveryCallBuildsAnIndependentBody) {
    QKC2SLogin request;
    request.udid = "d";
    json::object first = request.ToJson();
    // Editing a returned body must not reach the request or a later body, so "d" has to come back
    // on the second call.
    first["udid"] = "changed";
    json::object second = request.ToJson();
    EXPECT_EQ(second.at("udid").as_string(), "d");
    EXPECT_EQ(json::Serialize(request.ToJson()), json::Serialize(second));
}

TEST(QKS2CLoginTest, ReadsEveryScalarAndList) {
    // The guides and islands are ids sent as text, and the server time needs more than 32 bits.
    auto r = ParseLogin(R"({"type":"S2CLogin","errorCode":0,"minAppVersion":48,"reconnect":1,
        "newUser":1,"maxIslandId":40,"finishedGuides":["1","101"],"recoverSpinCount":12,
        "activityConfig":{"a":1},"activityItems":{"b":2},"serverTime":1767225600123,
        "projectVersionMD5":"abc","petLevelConfigMap":{"1":[]},"islandList":["1","2","3"],
        "badgeList":[3,4],"recoverSpinThreshold":50,"socialConfig":{"inviteReward":[]},
        "betList":{"spin_section":[10,50],"bet_section":[[1,2],[1,2,3]],"bet_craze_section":[[5]]}})");
    EXPECT_TRUE(r.Succeed());
    EXPECT_EQ(r.minAppVersion, 48);
    EXPECT_EQ(r.reconnect, 1);
    EXPECT_EQ(r.newUser, 1);
    EXPECT_EQ(r.maxIslandId, 40);
    EXPECT_EQ(r.finishedGuides, (std::vector<std::string>{"1", "101"}));
    EXPECT_EQ(r.recoverSpinCount, 12);
    EXPECT_EQ(r.serverTime, 1767225600123);
    EXPECT_EQ(r.projectVersionMD5, "abc");
    EXPECT_EQ(r.islandList, (std::vector<std::string>{"1", "2", "3"}));
    // The four configs can be absent, so they are tested before any is dereferenced.
    ASSERT_TRUE(r.activityConfig && r.activityItems && r.petLevelConfigMap && r.socialConfig);
    EXPECT_EQ(r.activityConfig->at("a").as_int64(), 1);
    EXPECT_TRUE(r.socialConfig->contains("inviteReward"));
    EXPECT_EQ(r.badgeList, (std::vector<int>{3, 4}));
    EXPECT_EQ(r.recoverSpinThreshold, 50);
    // The three ladders sit under "betList" in the document but directly on the reply. Comparing
    // with a plain vector also fails when the ladder is absent.
    EXPECT_EQ(r.spin_section, (std::vector<int>{10, 50}));
    EXPECT_EQ(r.bet_section, (std::vector<std::vector<int>>{{1, 2}, {1, 2, 3}}));
    EXPECT_EQ(r.bet_craze_section, (std::vector<std::vector<int>>{{5}}));
}

TEST(QKS2CLoginTest, AbsentAndNullKeysGiveTheDefaults) {
    // Each document lacks the optional keys in one way; all must read alike and quietly.
    const char* docs[] = {
        R"({"type":"S2CLogin"})",
        R"({"type":"S2CLogin","minAppVersion":null,"serverTime":null,"projectVersionMD5":null,
            "finishedGuides":null,"islandList":null,"activityConfig":null,"activityItems":null,
            "petLevelConfigMap":null,"socialConfig":null,"betList":null,"badgeList":null})",
        R"({"type":"S2CLogin","betList":{}})",
    };
    for (const char* doc : docs) {
        // The count is checked for each document, so each one starts from zero.
        Log::ResetErrorCount();
        auto r = ParseLogin(doc);
        EXPECT_TRUE(r.Succeed()) << doc;
        EXPECT_EQ(r.minAppVersion, 0) << doc;
        EXPECT_EQ(r.serverTime, 0) << doc;
        EXPECT_FALSE(r.projectVersionMD5) << doc;
        EXPECT_TRUE(r.finishedGuides.empty()) << doc;
        EXPECT_TRUE(r.islandList.empty()) << doc;
        EXPECT_FALSE(r.activityConfig || r.activityItems || r.petLevelConfigMap || r.socialConfig)
            << doc;
        // An empty "betList" object leaves the ladders absent, just as no object does.
        EXPECT_FALSE(r.spin_section || r.bet_section || r.bet_craze_section) << doc;
        EXPECT_FALSE(r.badgeList) << doc;
        // Missing and null keys are normal input and must log nothing, unlike the wrong kinds
        // tested further down.
        EXPECT_EQ(Log::ErrorCount(), 0) << doc;
    }
}

// Once one ladder is sent, the other two read as present but empty, so code that only tests for
// presence will find lists without entries. The sent ladder keeps its order 3, 1, 2 and is not
// sorted.
TEST(QKS2CLoginTest, BetListKeepsInnerOrderAndMissingLaddersReadEmpty) {
    auto r = ParseLogin(R"({"betList":{"spin_section":[3,1,2]}})");
    EXPECT_EQ(r.spin_section, (std::vector<int>{3, 1, 2}));
    ASSERT_TRUE(r.bet_section);
    EXPECT_TRUE(r.bet_section->empty());
    ASSERT_TRUE(r.bet_craze_section);
    EXPECT_TRUE(r.bet_craze_section->empty());
}

TEST(QKS2CLoginTest, WrongKindsAreLoggedAndDoNotStopTheRest) {
    Log::ResetErrorCount();
    auto r = ParseLogin(R"({"errorCode":0,"minAppVersion":"new","serverTime":1.5,
        "islandList":["1",2,"3"],"activityConfig":[1],"betList":{"bet_section":[[1,"x"],7]},
        "badgeList":"none","maxIslandId":9})");
    EXPECT_EQ(r.minAppVersion, 0);
    // A fraction is refused as a whole: 1.5 gives 0, not 1.
    EXPECT_EQ(r.serverTime, 0);
    // A bad element is dropped alone, and its neighbours close up around it.
    EXPECT_EQ(r.islandList, (std::vector<std::string>{"1", "3"}));
    EXPECT_FALSE(r.activityConfig);
    // The text "x" is dropped from the inner list and the bare 7 from the outer one, which leaves
    // a single ladder holding 1.
    EXPECT_EQ(r.bet_section, (std::vector<std::vector<int>>{{1}}));
    // A wrong kind gives a present, empty list, where null gives an absent one.
    ASSERT_TRUE(r.badgeList);
    EXPECT_TRUE(r.badgeList->empty());
    EXPECT_EQ(r.maxIslandId, 9);
    // The seven are minAppVersion, serverTime, one island, activityConfig, two bad ladder entries
    // and badgeList. The check is a lower bound, so further log entries do not break it.
    EXPECT_GE(Log::ErrorCount(), 7);
}

// The login reply reads its keys even on failure: reconnect is still 1 beside error 310.
TEST(QKS2CLoginTest, AFailedReplyKeepsItsCode) {
    auto r = ParseLogin(R"({"type":"S2CLogin","errorCode":310,"reconnect":1})");
    EXPECT_FALSE(r.Succeed());
    EXPECT_EQ(r.errorCode, 310);
    EXPECT_EQ(r.reconnect, 1);
}

}  // namespace
}  // namespace tolvaro

namespace tolvaro {
namespace {

TEST(QKS2CLoginTest, LiveEventsAndOffers) {
    auto none = ParseLogin(R"({"type":"S2CLogin"})");
    EXPECT_TRUE(none.activityList.empty());
    EXPECT_FALSE(none.superSaleStore || none.multiTiersStore || none.triggerStore);
    // Null and an empty list both give no events, like the absent key above.
    for (const char* doc : {R"({"activityData":null})", R"({"activityData":[]})"})
        EXPECT_TRUE(ParseLogin(doc).activityList.empty()) << doc;

    auto r = ParseLogin(R"({"activityData":[{"activityId":4,"activityType":12,"activityStatus":1}],
        "superSaleStore":{"subStoreType":7,"products":[{"id":"x.s1"}]},
        "multiTiersStore":{"subStoreType":12,"products":[]},
        "triggerStore":{"subStoreType":3,"products":[{"id":"x.t1","packName":"pk"},{"id":"x.t2"}]}})");
    ASSERT_EQ(r.activityList.size(), 1u);
    EXPECT_EQ(r.activityList[0].activityId, 4);
    // The document has no isOpen key; an activityStatus of 1 makes the event open.
    EXPECT_TRUE(r.activityList[0].isOpen);
    ASSERT_TRUE(r.superSaleStore && r.multiTiersStore && r.triggerStore);
    EXPECT_EQ(r.superSaleStore->at(0)->productType, Product::SubStoreType::SuperSale);
    // A store sent with no products is present and empty, which differs from a store that was not
    // sent.
    EXPECT_TRUE(r.multiTiersStore->empty());
    ASSERT_EQ(r.triggerStore->size(), 2u);
    // Both products take the type 3 of their section, though neither states one.
    for (const auto& t : *r.triggerStore)
        EXPECT_EQ(static_cast<int>(t->productType), 3);
    EXPECT_EQ(r.triggerStore->at(0)->packName, "pk");
}

}  // namespace
}  // namespace tolvaro
