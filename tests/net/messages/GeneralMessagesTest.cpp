/*
 * Checks the general request messages against exact route and body text, and feeds JSON replies
 * through ParseAs to see which fields each reply type fills. Requests get their values first, then
 * go into GoldenRequest rows that are compared as serialized text, so key order counts as much as
 * content. The reply tests cover failed replies, absent, null and wrong-kind keys, and numbers
 * sent as text. The error count in Log outlives a single parse, so tests that read it reset it
 * first. The last test sends a message through the network manager and looks at what reached the
 * fake connection.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "net/messages/DailyMessages.h"
#include "net/messages/GeneralMessages.h"
#include "net/messages/IslandMessages.h"
#include "net/messages/MessageTestSupport.h"
#include "net/messages/StoreMessages.h"
#include "support/NetTestSupport.h"

namespace tolvaro {
namespace {

using testing::ExpectGolden;
using testing::GoldenRequest;
using testing::ParseAs;

// Keys that a test leaves unset still matter here: claimDailyBonus sends accumulativeDayFlag 1
// from a default-built request. A changed default or a reordered key therefore fails this test
// even when all the set values are right.
TEST(GeneralRequestsTest, GoldenBodiesInKeyOrder) {
    QKC2SClaimRewards claim;
    claim.rewardIds = {7};
    QKC2SGetDailyBonus bonus;
    bonus.islandId = 3;
    QKC2SClaimAccumulativeBonus accumulative;
    accumulative.bonusDay = 7;
    QKC2SGetDailyWheelConfig wheelConfig;
    wheelConfig.islandId = 3;
    QKC2SRunWheel wheel;
    // The enum goes out as its number, so Video must appear as 3 in the golden body. Renumbering
    // the enum would change what is sent.
    wheel.wheelType = QKC2SRunWheel::Video;
    QKC2SGetAdConfigNew adConfigNew;
    adConfigNew.islandId = 2;
    QKC2SGetAdConfig adConfig;
    adConfig.islandId = 2;
    // adType is not set, yet the golden body opens with "rewardAd": the message supplies that key
    // itself.
    QKC2SClaimAdReward ad;
    ad.islandId = 2;
    ad.adId = 5;
    ad.count = 3;
    ad.impressionId = "u2-imp-4";
    QKC2SGetStore store;
    store.islandId = 4;
    store.platform = 1;
    QKC2SQueryTargetInfo target;
    target.targetId = "p7";
    QKC2SExchangeRandomBuilding exchange;
    // The value is 2^53 + 1, the first whole number a double cannot hold. A detour through double
    // would print 9007199254740992 and fail the comparison.
    exchange.guid = 9007199254740993;  // 64-bit guids survive whole
    QKC2SSetGuideFinish guide;
    guide.guideKeys = {"guide_Spin", "guide_Build"};
    // Only the token is set; the playerFlag of 1 in the golden body comes from the message.
    QKC2SUploadNotification token;
    token.token = "tk";
    // productId stays unset on purpose: it must go out as null, not vanish from the body.
    QKC2SGiveFeedback feedback;
    feedback.content = "hi";
    feedback.email = "ann@example.com";
    feedback.reason = "store";
    QKC2SGetBoxConfig box;
    box.islandId = 6;

    // The rows hold references to the requests. The named ones live until the end of the test, and
    // temporaries such as QKC2SGetRewards{} live as long as the array because brace initialization
    // of an aggregate extends their lifetime. Giving GoldenRequest a constructor would end that
    // and leave those references dangling.
    const GoldenRequest cases[] = {
        {QKC2SGetRewards{}, "logic.logicHandler.getRewards", "{}"},
        {claim, "logic.logicHandler.claimRewards", R"({"rewardIds":[7]})"},
        {QKC2SGetItemChange{}, "logic.logicHandler.getItemChange", "{}"},
        {bonus, "logic.logicHandler.getDailyBonus", R"({"islandId":3})"},
        {QKC2SClaimDailyBonus{}, "logic.logicHandler.claimDailyBonus",
         R"({"accumulativeDayFlag":1})"},
        {accumulative, "logic.logicHandler.claimAccumulativeBonus", R"({"bonusDay":7})"},
        {wheelConfig, "logic.logicHandler.getDailyWheelConfig", R"({"islandId":3})"},
        {wheel, "logic.logicHandler.runWheel", R"({"wheelType":3})"},
        {adConfigNew, "logic.logicHandler.getAdConfigNew", R"({"islandId":2})"},
        {adConfig, "logic.logicHandler.getAdConfig", R"({"islandId":2})"},
        {ad, "logic.logicHandler.claimAdReward",
         R"({"adType":"rewardAd","islandId":2,"adId":5,"count":3,"impressionId":"u2-imp-4"})"},
        {store, "logic.logicHandler.getStore", R"({"islandId":4,"platform":1})"},
        {QKC2SGetEnemies{}, "logic.logicHandler.getEnemies", "{}"},
        {target, "logic.logicHandler.queryTargetInfo", R"({"targetId":"p7"})"},
        {QKC2SGetIslandMessages{}, "logic.logicHandler.getIslandMessages", "{}"},
        {exchange, "logic.logicHandler.exchangeRandomBuilding", R"({"guid":9007199254740993})"},
        {guide, "logic.logicHandler.setGuideFinish",
         R"({"guideKeys":["guide_Spin","guide_Build"]})"},
        {token, "logic.logicHandler.uploadNotification", R"({"token":"tk","playerFlag":1})"},
        {feedback, "logic.logicHandler.giveFeedback",
         R"({"content":"hi","email":"ann@example.com","reason":"store","productId":null})"},
        {box, "logic.logicHandler.getBoxConfig", R"({"islandId":6})"},
    };
    // The route is printed with a body mismatch, which tells the rows apart when one of them
    // fails.
    for (const GoldenRequest& c : cases)
        ExpectGolden(c);
}

// One failed document carries data for many reply types at once. A field such as dayCount, sent as
// 3 and read as 0, shows that the reply skipped its keys because of errorCode 12 and not because
// the key was missing.
TEST(GeneralRepliesTest, FailuresKeepTheirDefaultsUnlessTheyReadEveryCase) {
    constexpr const char* kFailed = R"({"errorCode":12,"rewards":[{"id":1}],"rewardIds":[1],
        "itemsList":[[{"itemType":0,"itemCount":5}]],"todayClaimed":1,"dayCount":3,
        "items":[{"itemType":2,"itemCount":4}],"accumulativeDayCount":5,"accumulativeClaimed":3,
        "common":{},"coins":9,"gridIndex":4,"clientConfig":{},"coinsStore":{},
        "buildingType":2,"attackProtectionTime":5,"boxConfig":{},"itemChangeList":[],
        "enemies":[{"_id":"e1"}],"targetInfo":{"target":{"_id":"t"}},
        "islandMessages":[{"type":1}],"chest":{"itemType":100},"stars":4})";
    EXPECT_TRUE(ParseAs<QKS2CGetRewards>(kFailed).rewards.empty());
    auto claim = ParseAs<QKS2CClaimRewards>(kFailed);
    // Both lists must stay empty together, since ItemsOf pairs them by position.
    EXPECT_TRUE(claim.rewardIds.empty());
    EXPECT_TRUE(claim.itemsList.empty());
    EXPECT_FALSE(ParseAs<QKS2CGetItemChange>(kFailed).itemChangeList);
    auto bonus = ParseAs<QKS2CGetDailyBonus>(kFailed);
    EXPECT_EQ(bonus.dayCount, 0);
    EXPECT_EQ(bonus.todayClaimed, 0);
    auto daily = ParseAs<QKS2CClaimDailyBonus>(kFailed);
    EXPECT_TRUE(daily.items.empty());
    EXPECT_EQ(daily.accumulativeDayCount, 0);
    EXPECT_FALSE(ParseAs<QKS2CGetDailyWheelConfig>(kFailed).common);
    auto run = ParseAs<QKS2CRunWheel>(kFailed);
    EXPECT_EQ(run.gridIndex, 0);
    EXPECT_EQ(run.coins, 0);
    EXPECT_FALSE(ParseAs<QKS2CGetAdConfigNew>(kFailed).clientConfig);
    EXPECT_TRUE(ParseAs<QKS2CClaimAdReward>(kFailed).items.empty());
    EXPECT_TRUE(ParseAs<QKS2CGetStore>(kFailed).coinsStore.empty());
    EXPECT_EQ(ParseAs<QKS2CExchangeRandomBuilding>(kFailed).attackProtectionTime, 0);
    EXPECT_FALSE(ParseAs<QKS2CGetBoxConfig>(kFailed).boxConfig);
    // These two replies are checked for their result alone: a nonzero errorCode is enough to make
    // Succeed false.
    EXPECT_FALSE(ParseAs<QKS2CUploadNotification>(kFailed).Succeed());
    EXPECT_FALSE(ParseAs<QKS2CGiveFeedback>(kFailed).Succeed());

    // These read their keys whatever the code.
    auto accumulative = ParseAs<QKS2CClaimAccumulativeBonus>(kFailed);
    EXPECT_EQ(accumulative.accumulativeDayCount, 5);
    // In this reply items can be absent, unlike the plain list in QKS2CClaimDailyBonus, so it is
    // tested before it is dereferenced. A failing ASSERT leaves the test at once.
    ASSERT_TRUE(accumulative.items);
    EXPECT_EQ(accumulative.items->size(), 1u);
    EXPECT_EQ(ParseAs<QKS2CGetEnemies>(kFailed).enemies.size(), 1u);
    EXPECT_TRUE(ParseAs<QKS2CQueryTargetInfo>(kFailed).targetInfo);
    EXPECT_EQ(ParseAs<QKS2CGetIslandMessages>(kFailed).islandMessages.size(), 1u);
    // A failed list reply without its list holds an empty list.
    EXPECT_TRUE(ParseAs<QKS2CGetEnemies>(R"({"errorCode":3})").enemies.empty());
    EXPECT_TRUE(ParseAs<QKS2CGetIslandMessages>(R"({"errorCode":3})").islandMessages.empty());
}

// The section's subStoreType number decides the productType of each product in it: 1 gives Coins,
// 0 Spins, 6 Gems, 3 Special, 15 BattlePass, 11 Pet and 9 DailyWheel. The products themselves
// carry no type in this document.
TEST(QKS2CGetStoreTest, ReadsEverySubStoreWithItsType) {
    auto reply = ParseAs<QKS2CGetStore>(R"({
        "coinsStore":{"itemCountPerDollar":"120000","subStoreType":1,
                      "coins":[{"id":"com.t.coins1","price":499},{"id":"com.t.coins2"}]},
        "spinsStore":{"itemCountPerDollar":2.5,"subStoreType":0,"spins":[{"id":"s1"}]},
        "gemsStore":{"subStoreType":6,"gems":[{"id":"g1"}]},
        "specialStore":{"subStoreType":3,"special":[{"id":"sp1"}],"islandRange":[2,9]},
        "passStore":{"subStoreType":15,"products":[{"id":"bp"}]},
        "chestStore":{"chests":[{"id":"store.chest2","item":{"itemType":101,"itemCount":1},
                                 "price":{"itemType":0,"itemCount":250000}}]},
        "equipChestStore":{"equipChests":[{"id":"store.equipchest1","price":{"itemCount":"30"}}]},
        "petStore":{"subStoreType":11,"products":[{"id":"pet1"}]},
        "boomStore":{"special":[{"id":"boom1"}]},
        "dailyWheelStore":{"subStoreType":9,"wheel":[{"id":"w1"}]},
        "achievementStore":{"id":"ach.pack","islandId":5,"openIslandIds":[5,6],"maxPopup":3}})");
    ASSERT_TRUE(reply.Succeed());
    // The rate is sent as the text "120000" here and as the number 2.5 in spinsStore; both forms
    // must read.
    EXPECT_EQ(reply.coinPerDollar, 120000);
    EXPECT_FLOAT_EQ(reply.spinPerDollar, 2.5f);
    struct Case {
        // Refers to a list inside the reply, so the reply must outlive the table.
        const QKS2CGetStore::Products& list;
        size_t size;
        Product::SubStoreType type;
    };
    const Case cases[] = {
        {reply.coinsStore, 2, Product::SubStoreType::Coins},
        {reply.spinsStore, 1, Product::SubStoreType::Spins},
        {reply.gemsStore, 1, Product::SubStoreType::Gems},
        {reply.specialStore, 1, Product::SubStoreType::Special},
        {reply.passStore, 1, Product::SubStoreType::BattlePass},
        {reply.petStore, 1, Product::SubStoreType::Pet},
        // Without "subStoreType" a section's products get type 0.
        {reply.boomStore, 1, Product::SubStoreType::Spins},
        {reply.dailyWheelStore, 1, Product::SubStoreType::DailyWheel},
    };
    for (const Case& c : cases) {
        // The size is checked before the loop, because looping over an empty list would check no
        // product and pass.
        ASSERT_EQ(c.list.size(), c.size);
        for (const auto& product : c.list)
            EXPECT_EQ(product->productType, c.type) << product->id;
    }
    ASSERT_EQ(reply.chestStore.size(), 1u);
    // The price is an object in the document, and its itemCount of 250000 becomes the plain number
    // in the reply.
    EXPECT_EQ(reply.chestStore[0].price, 250000);
    // The key is the id without its leading "store.": "store.chest2" gives "chest2".
    EXPECT_EQ(reply.chestStore[0].productKey, "chest2");
    ASSERT_TRUE(reply.chestStore[0].item);
    EXPECT_EQ(reply.chestStore[0].item->itemType, ItemType::GoldenChest);
    ASSERT_EQ(reply.equipChestStore.size(), 1u);
    // This price object has no itemType and sends its count as the text "30"; the number must
    // still come through.
    EXPECT_EQ(reply.equipChestStore[0].price, 30);
    // Ranges are kept under the name of the section they came from, here with the two numbers in
    // the order sent.
    EXPECT_EQ(reply.storeIslandRangeDic.at("specialStore"), (std::vector<int32_t>{2, 9}));
    // This section is a single product and not a list, so it can be absent. It sends no
    // subStoreType either, and still gets the Achievement type where boomStore falls back to type
    // 0.
    ASSERT_TRUE(reply.achievementStore);
    EXPECT_EQ(reply.achievementStore->productType, Product::SubStoreType::Achievement);
    EXPECT_EQ(reply.achievementStore->openIslandIds, (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(reply.achievementStore->maxPopup, 3);
}

// Three ways of sending nothing usable must end in the same empty reply: no keys at all, null or
// empty sections, and sections of the wrong JSON kind. None of the documents has an errorCode,
// which reads as success.
TEST(QKS2CGetStoreTest, AbsentNullAndWrongKindSectionsReadEmpty) {
    for (const char* doc : {R"({})",
                            R"({"chestStore":null,"petStore":null,"achievementStore":null,
                                "specialStore":{"special":[]}})",
                            R"({"chestStore":[1],"petStore":"x","achievementStore":5,
                                "specialStore":{"islandRange":"2-9"},"coinsStore":{"coins":{}}})"}) {
        // Without the reset, errors logged for an earlier document would satisfy the count check
        // of a later one.
        Log::ResetErrorCount();
        auto reply = ParseAs<QKS2CGetStore>(doc);
        EXPECT_TRUE(reply.Succeed()) << doc;
        // In the last document coinsStore is an object as expected but its "coins" is an object
        // instead of a list, so the wrong kind sits one level deeper than in petStore.
        EXPECT_TRUE(reply.coinsStore.empty()) << doc;
        EXPECT_TRUE(reply.chestStore.empty()) << doc;
        EXPECT_TRUE(reply.equipChestStore.empty()) << doc;
        EXPECT_TRUE(reply.petStore.empty()) << doc;
        EXPECT_TRUE(reply.boomStore.empty()) << doc;
        EXPECT_TRUE(reply.dailyWheelStore.empty()) << doc;
        EXPECT_FALSE(reply.achievementStore) << doc;
        EXPECT_EQ(reply.coinPerDollar, 0) << doc;
        // Only a sent island range fills the map; a wrong kind fills it empty and is logged.
        if (std::string_view(doc).find("islandRange") == std::string_view::npos)
            EXPECT_TRUE(reply.storeIslandRangeDic.empty()) << doc;
        else
            EXPECT_GT(Log::ErrorCount(), 0) << doc;
    }
}

// The accumulative list turns into a map keyed by dayCount. Its four entries give two keys: 3
// appears twice and the text "junk" is not an object, so it adds nothing.
TEST(QKS2CGetDailyBonusTest, ListsAndTheAccumulativeMap) {
    auto reply = ParseAs<QKS2CGetDailyBonus>(R"({"todayClaimed":1,"dayCount":3,
        "expireTime":"86400000","accumulativeDayCount":6,"accumulativeClaimed":3,
        "dailyBonusList":[[{"itemType":0,"itemCount":100}],[],[{"itemType":2,"itemCount":5},
                          {"itemType":1,"itemCount":1}]],
        "accumulativeBonusList":[{"dayCount":3,"rewards":[{"itemType":0,"itemCount":1}]},
                                 {"dayCount":7,"rewards":[{"itemType":8,"itemCount":2}]},
                                 {"dayCount":3,"rewards":[{"itemType":2,"itemCount":9}]},
                                 "junk"]})");
    EXPECT_EQ(reply.todayClaimed, 1);
    EXPECT_EQ(reply.dayCount, 3);
    // Sent as text, read as a number.
    EXPECT_EQ(reply.expireTime, 86400000);
    ASSERT_EQ(reply.dailyBonusList.size(), 3u);
    // An empty day keeps its place in the list. Dropping it would shift the third day's items to
    // index 1.
    EXPECT_TRUE(reply.dailyBonusList[1].empty());
    EXPECT_EQ(reply.dailyBonusList[2][1].itemType, ItemType::Shield);
    ASSERT_EQ(reply.accumulativeBonusDic.size(), 2u);
    EXPECT_EQ(reply.accumulativeBonusDic.at(3).at(0).itemCount, 9);  // the later one stays
    EXPECT_EQ(reply.accumulativeBonusDic.at(7).at(0).itemType, ItemType::Gem);

    // A null list and a list that is not sent at all both leave their containers empty.
    auto bare = ParseAs<QKS2CGetDailyBonus>(R"({"accumulativeBonusList":null})");
    EXPECT_TRUE(bare.accumulativeBonusDic.empty());
    EXPECT_TRUE(bare.dailyBonusList.empty());
}

// ItemsOf finds the position of an id in rewardIds and returns the entry of itemsList at that
// position, or null when there is none. Callers must test the pointer before using it.
TEST(QKS2CClaimRewardsTest, ItemsFollowTheirRewardIdByPosition) {
    // The second id is sent as the text "9" and must still be found under the number 9.
    auto reply = ParseAs<QKS2CClaimRewards>(R"({"rewardIds":[7,"9"],
        "itemsList":[[{"itemType":0,"itemCount":50}],[{"itemType":2,"itemCount":3}]]})");
    EXPECT_EQ(reply.rewardIds, (std::vector<int64_t>{7, 9}));
    ASSERT_NE(reply.ItemsOf(7), nullptr);
    EXPECT_EQ(reply.ItemsOf(7)->at(0).itemCount, 50);
    ASSERT_NE(reply.ItemsOf(9), nullptr);
    EXPECT_EQ(reply.ItemsOf(9)->at(0).itemType, ItemType::Spins);
    EXPECT_EQ(reply.ItemsOf(8), nullptr);
    // Id 9 is at position 1, but itemsList has only one entry. The lookup must answer null instead
    // of reading past the end.
    auto shortList = ParseAs<QKS2CClaimRewards>(R"({"rewardIds":[7,9],"itemsList":[[]]})");
    EXPECT_EQ(shortList.ItemsOf(9), nullptr);
}

TEST(GeneralRepliesTest, OptionalPartsAndWrongKinds) {
    // The coins exceed 2147483647, the largest signed 32-bit value, so a narrower field would not
    // keep them.
    auto run = ParseAs<QKS2CRunWheel>(R"({"gridIndex":5,"coins":3000000000})");
    EXPECT_EQ(run.gridIndex, 5);
    EXPECT_EQ(run.coins, 3000000000);
    // These three come from the nested "dailyWheel" object; without it they stay 0.
    EXPECT_EQ(run.runCDTime, 0);
    EXPECT_EQ(run.buyCountDay, 0);
    EXPECT_EQ(run.lastBuyTime, 0);
    auto wheel = ParseAs<QKS2CRunWheel>(
        R"({"dailyWheel":{"runCDTime":1767225600000,"buyCountDay":2,"lastBuyTime":"5"}})");
    EXPECT_EQ(wheel.runCDTime, 1767225600000);
    EXPECT_EQ(wheel.buyCountDay, 2);
    EXPECT_EQ(wheel.lastBuyTime, 5);

    auto daily = ParseAs<QKS2CClaimDailyBonus>(R"({"items":[{"itemType":0,"itemCount":1}]})");
    // Absent card packs are told apart from an empty list, so the field must be tested before use.
    EXPECT_FALSE(daily.cardPackRewards);
    auto withPacks = ParseAs<QKS2CClaimDailyBonus>(R"({"cardPackRewards":[{"reason":6}]})");
    ASSERT_TRUE(withPacks.cardPackRewards);
    EXPECT_EQ(withPacks.cardPackRewards->size(), 1u);

    auto exchange = ParseAs<QKS2CExchangeRandomBuilding>(R"({"buildingType":3,"buildingLevel":2,
        "addedStars":4,"attackProtectionTime":1767225600000})");
    // A time of this size needs 64 bits as well.
    EXPECT_EQ(exchange.attackProtectionTime, 1767225600000);
    EXPECT_EQ(exchange.addedStars, 4);

    Log::ResetErrorCount();
    auto wrong = ParseAs<QKS2CGetDailyBonus>(
        R"({"dayCount":"x","expireTime":{},"dailyBonusList":{},"accumulativeBonusList":7})");
    EXPECT_EQ(wrong.dayCount, 0);
    EXPECT_EQ(wrong.expireTime, 0);
    EXPECT_TRUE(wrong.dailyBonusList.empty());
    EXPECT_TRUE(wrong.accumulativeBonusDic.empty());
    // Each of the four keys logs one error and falls back to its default; a wrong kind neither
    // ends the parse nor logs twice.
    EXPECT_EQ(Log::ErrorCount(), 4);
    // The array under "common" reads as absent, while "coins" beside it is still read and kept as
    // JSON with its own keys.
    auto config = ParseAs<QKS2CGetDailyWheelConfig>(R"({"common":[1],"coins":{"coins_1":100}})");
    EXPECT_FALSE(config.common);
    ASSERT_TRUE(config.coins);
    EXPECT_EQ(config.coins->at("coins_1").as_int64(), 100);
    // A single object is not taken as a list of one.
    EXPECT_TRUE(ParseAs<QKS2CGetRewards>(R"({"rewards":{"id":1}})").rewards.empty());
}

// Finished tutorial steps go out as a notification: nothing waits for an answer.
class GuideNotificationTest : public testing::NetTest {};

TEST_F(GuideNotificationTest, TutorialProgressIsNeverAnswered) {
    testing::FakeNetConnection& c = LoginGuest();
    // Both counts are taken after the login, so whatever the login itself sent or left waiting
    // does not disturb the comparison.
    const size_t requestsBefore = c.requests.size();
    const size_t waitingBefore = Net().PendingTimeoutCount();
    QKC2SSetGuideFinish guide;
    guide.guideKeys = {"guide_Spin"};
    Net().Notify(guide);
    // Asserted before notifies[0] is read, since indexing an empty list would be undefined.
    ASSERT_EQ(c.notifies.size(), 1u);
    EXPECT_EQ(c.notifies[0].route, "logic.logicHandler.setGuideFinish");
    EXPECT_EQ(json::Serialize(c.notifies[0].body), R"({"guideKeys":["guide_Spin"]})");
    EXPECT_EQ(c.requests.size(), requestsBefore);
    // A message that expected an answer would leave one more timeout pending; a notification must
    // add none.
    EXPECT_EQ(Net().PendingTimeoutCount(), waitingBefore);
}

}  // namespace
}  // namespace tolvaro
