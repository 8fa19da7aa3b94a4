/*
 * Pins the wire format of the activity, quest and voyage messages in both directions. Requests are
 * filled in and compared with their route and exact body text, so a renamed or reordered key
 * fails. Replies are parsed from JSON text, and the checks then cover what each class keeps when
 * fields are empty, null, absent or of another kind, or when the reply carries an error code. The
 * reply classes differ in what they still read on a failure, so one class's behaviour is no guide
 * to another's.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "net/messages/ActivityMessages.h"
#include "net/messages/MessageTestSupport.h"
#include "net/messages/QuestVoyageMessages.h"

namespace tolvaro {
namespace {

using testing::ExpectGolden;
using testing::GoldenRequest;
using testing::ParseAs;

// Builds an item that opens the given event. The guid tells one such item from another and is what
// the join request sends; with 0 the item is left out of the map.
Item EventItem(int32_t activityId, int64_t guid) {
    Item item(ItemType::ItemToActivity, 1, activityId);
    item.guid = guid;
    return item;
}

TEST(ActivityRequestsTest, GoldenBodiesInKeyOrder) {
    QKC2SJoinActivity joinPlain;
    joinPlain.activityIds = {3, 9};
    // Copies the plain request, so the three joins differ just in their item list: none set, one
    // with nothing to map, and one with event items.
    QKC2SJoinActivity joinNone = joinPlain;
    joinNone.activityItemList = std::vector<Item>{Item(ItemType::Coin, 5), EventItem(9, 0)};
    QKC2SJoinActivity joinItems = joinPlain;
    // The items are grouped by event: guids 7 and 9 fall under event 9 and 11 under event 3. The
    // expected body has "9" before "3", the order in which the events first appear in the list,
    // not number order.
    joinItems.activityItemList =
        std::vector<Item>{EventItem(9, 7), EventItem(3, 11), EventItem(9, 9)};
    QKC2SQueryActivityInfo query;
    query.activityId = 9;
    QKC2SGetFutureOpenActivity future;
    future.islandId = 4;
    QKC2SRefreshPassQuests refresh;
    refresh.activityId = 23;
    QKC2SClaimActivityReward claim;
    claim.activityId = 9;
    QKC2SClaimCollectActivityReward collect;
    collect.activityId = 1;
    QKC2SClaimIslandRushReward rush;
    rush.activityId = 4;
    QKC2SClaimActivityRankReward rank;
    rank.activityId = 3;
    QKC2SClaimBubbles bubbles;
    Item gift;
    gift.itemType = ItemType::Coin;
    // Above 2147483647, so a count cut to 32 bits would change the body. The bet of 5000000000
    // below does the same for spins.
    gift.itemCount = 3000000000;
    gift.guid = 41;  // the server's mark of the bubble is not part of an item's form
    bubbles.bubbles = {gift};
    QKC2SClaimPassReward pass;
    pass.rewardIndex = 4;
    pass.passActive = 1;
    QKC2SClaimPassBonusBank bank;
    bank.activityId = 23;
    QKC2SGetActivityRank ranking;
    ranking.activityId = 3;
    QKC2SQuestSpin spin;
    spin.bet = 5000000000;
    spin.questIndex = 2;
    spin.seq = 17;
    QKC2SClaimQuestReward questReward;
    questReward.questIndex = 2;
    QKC2SOpenDiceCup cup;
    cup.stage = 3;
    QKC2SReviveVoyage revive;
    revive.stage = 3;
    QKC2SQuitVoyage quit;
    quit.reason = 2;
    quit.stage = 8;

    // Each row holds a request, its route and its exact body. The bodies are compared as text, so
    // the keys must stand in the order in which the class writes them.
    const GoldenRequest cases[] = {
        {joinPlain, "logic.activityHandler.joinActivity", R"({"activityIds":[3,9]})"},
        // Items that open no event leave an empty map rather than none.
        {joinNone, "logic.activityHandler.joinActivity",
         R"({"activityIds":[3,9],"activityItemGuidMap":{}})"},
        {joinItems, "logic.activityHandler.joinActivity",
         R"({"activityIds":[3,9],"activityItemGuidMap":{"9":[7,9],"3":[11]}})"},
        {query, "logic.activityHandler.queryActivityInfo", R"({"activityId":9})"},
        {future, "logic.activityHandler.getFutureOpenActivity", R"({"islandId":4})"},
        {refresh, "logic.activityHandler.refreshPassQuests", R"({"activityId":23})"},
        {claim, "logic.activityHandler.claimActivityReward", R"({"activityId":9})"},
        {collect, "logic.activityHandler.claimCollectActivityReward", R"({"activityId":1})"},
        {rush, "logic.activityHandler.claimIslandRushReward", R"({"activityId":4})"},
        {rank, "logic.activityHandler.claimActivityRankReward", R"({"activityId":3})"},
        {bubbles, "logic.activityHandler.claimBubbles",
         R"({"bubbles":[{"itemType":0,"itemCount":3000000000,"itemId":0}]})"},
        {pass, "logic.activityHandler.claimPassReward", R"({"rewardIndex":4,"passActive":1})"},
        {bank, "logic.activityHandler.claimPassBonusBank", R"({"activityId":23})"},
        {ranking, "logic.activityHandler.getActivityRank", R"({"activityId":3})"},
        {spin, "logic.activityHandler.questSpin", R"({"bet":5000000000,"questIndex":2,"seq":17})"},
        {questReward, "logic.activityHandler.claimQuestReward", R"({"questIndex":2})"},
        {QKC2SClaimQuestFreeItems{}, "logic.activityHandler.claimQuestFreeItems", "{}"},
        {cup, "logic.activityHandler.openDiceCup", R"({"stage":3})"},
        {revive, "logic.activityHandler.reviveVoyage", R"({"stage":3})"},
        {quit, "logic.activityHandler.quitVoyage", R"({"reason":2,"stage":8})"},
    };
    for (const GoldenRequest& c : cases)
        ExpectGolden(c);
}

TEST(ActivityRepliesTest, StateAndGrantsOfTheClaimReplies) {
    // The coins come as a string and the item count as a number, both beyond 32 bits, and both
    // must read to their full value.
    auto claim = ParseAs<QKS2CClaimActivityReward>(R"({"errorCode":0,
        "activityInfo":{"activityId":9,"activityType":1,"collectRewardIndex":2},
        "items":[{"itemType":0,"itemCount":5000000000}],"cardPackRewards":[{"reason":6}],
        "boomItems":[{"itemType":2,"itemCount":10}],"coins":"7000000000","spins":30})");
    ASSERT_TRUE(claim.activityData);
    EXPECT_EQ(claim.activityData->activityId, 9);
    ASSERT_TRUE(claim.items);
    EXPECT_EQ(claim.items->at(0).itemCount, 5000000000);
    ASSERT_TRUE(claim.cardPackRewards);
    ASSERT_TRUE(claim.boomItems);
    EXPECT_EQ(claim.coins, 7000000000);
    EXPECT_EQ(claim.spins, 30);

    // Empty, null and absent grant lists all mean nothing granted; a failure still reads.
    for (const char* doc : {R"({"errorCode":5,"items":[],"cardPackRewards":[],"coins":9})",
                            R"({"errorCode":5,"items":null,"boomItems":null,"coins":9})",
                            R"({"errorCode":5,"items":{},"coins":9})"}) {
        // The third text has an object where the list belongs, which also reads as no grant. The
        // coins are kept in all three although the error code is 5.
        auto reply = ParseAs<QKS2CClaimActivityReward>(doc);
        EXPECT_FALSE(reply.items) << doc;
        EXPECT_FALSE(reply.cardPackRewards) << doc;
        EXPECT_FALSE(reply.boomItems) << doc;
        EXPECT_FALSE(reply.activityData) << doc;
        EXPECT_EQ(reply.coins, 9) << doc;
    }

    // With error code 2 this reply still keeps its config, items and spins, so callers have to ask
    // Succeed() and not judge by the presence of a grant.
    auto rush = ParseAs<QKS2CClaimIslandRushReward>(R"({"errorCode":2,"activityConfig":{"4":{}},
        "items":[{"itemType":0,"itemCount":1}],"spins":4})");
    EXPECT_FALSE(rush.Succeed());
    ASSERT_TRUE(rush.activityConfig);
    ASSERT_TRUE(rush.items);
    EXPECT_EQ(rush.spins, 4);
    // Without an error code the reply is read as usual, and the grant list that was left out stays
    // unset.
    auto collect = ParseAs<QKS2CClaimCollectActivityReward>(
        R"({"activityInfo":{"activityId":1},"cardPackRewards":[{"reason":6}],"coins":2})");
    EXPECT_TRUE(collect.activityData);
    EXPECT_TRUE(collect.cardPackRewards);
    EXPECT_FALSE(collect.items);

    auto rank = ParseAs<QKS2CClaimActivityRankReward>(
        R"({"errorCode":3,"items":[],"cardPackRewards":null})");
    ASSERT_TRUE(rank.items);  // not null: read, even empty and even on a failure
    EXPECT_TRUE(rank.items->empty());
    EXPECT_FALSE(rank.cardPackRewards);

    // The reward index and the pass flag are kept on a failure, while an empty item list reads as
    // unset, unlike in the rank reply above.
    auto pass = ParseAs<QKS2CClaimPassReward>(
        R"({"errorCode":4,"rewardIndex":5,"passActive":1,"coins":1,"items":[]})");
    EXPECT_EQ(pass.rewardIndex, 5);
    EXPECT_EQ(pass.passActive, 1);
    EXPECT_FALSE(pass.items);
    auto bank = ParseAs<QKS2CClaimPassBonusBank>(R"({"items":[{"itemType":2,"itemCount":50}],
        "coins":3,"spins":50})");
    // The items here are a plain list rather than an optional one, so nothing granted shows as an
    // empty list.
    EXPECT_EQ(bank.items.size(), 1u);
    EXPECT_EQ(bank.spins, 50);
    // The list in the text has one entry, so an empty result shows that a failed reply drops its
    // items.
    EXPECT_TRUE(ParseAs<QKS2CClaimPassBonusBank>(R"({"errorCode":1,"items":[{}]})").items.empty());
}

TEST(ActivityRepliesTest, JoinQueryFutureAndRank) {
    auto join = ParseAs<QKS2CJoinActivity>(R"({"activityConfig":{"9":{"k":1}},
        "activityData":[{"activityId":9},{"activityId":3}]})");
    ASSERT_TRUE(join.activityConfig);
    ASSERT_EQ(join.activityData.size(), 2u);
    EXPECT_EQ(join.activityData[1].activityId, 3);
    // The text does carry one activity entry; it is the error code that keeps the list empty.
    auto joinFailed = ParseAs<QKS2CJoinActivity>(R"({"errorCode":1,"activityData":[{}]})");
    EXPECT_TRUE(joinFailed.activityData.empty());
    EXPECT_FALSE(joinFailed.activityConfig);

    // Three ways to end up without activity data: a null, a missing field, and a failed reply
    // whose data is otherwise well formed.
    for (const char* doc : {R"({"activityInfo":null})", R"({})",
                            R"({"errorCode":2,"activityInfo":{"activityId":9}})"})
        EXPECT_FALSE(ParseAs<QKS2CQueryActivityInfo>(doc).activityData) << doc;
    auto query = ParseAs<QKS2CQueryActivityInfo>(R"({"activityInfo":{"activityId":9}})");
    ASSERT_TRUE(query.activityData);
    EXPECT_EQ(query.activityData->activityId, 9);
    EXPECT_TRUE(
        ParseAs<QKS2CRefreshPassQuests>(R"({"activityInfo":{"activityId":23}})").activityData);

    // Products take their type from the store that holds them. Sub-store type 7 marks both super
    // sale products as SuperSale, and the second store names no type, so its product gets None.
    auto future = ParseAs<QKS2CGetFutureOpenActivity>(R"({"activityConfig":{"12":{}},
        "superSaleStore":{"subStoreType":7,"products":[{"id":"a"},{"id":"b"}]},
        "multiTiersStore":{"products":[{"id":"c"}]}})");
    ASSERT_TRUE(future.futureActivityConfig);
    ASSERT_TRUE(future.superSaleStore);
    ASSERT_EQ(future.superSaleStore->size(), 2u);
    EXPECT_EQ(future.superSaleStore->at(1)->productType, Product::SubStoreType::SuperSale);
    ASSERT_TRUE(future.multiTiersStore);
    EXPECT_EQ(future.multiTiersStore->at(0)->productType, Product::SubStoreType::None);
    // A null store and a missing one both leave the field unset rather than holding an empty list.
    auto futureBare = ParseAs<QKS2CGetFutureOpenActivity>(R"({"superSaleStore":null})");
    EXPECT_FALSE(futureBare.superSaleStore);
    EXPECT_FALSE(futureBare.multiTiersStore);
    EXPECT_FALSE(futureBare.futureActivityConfig);

    // The null and the 7 in the list are skipped, so two of the four entries remain. The count
    // reads from a string as well as from a number, and an entry without a player is still kept.
    auto ranking = ParseAs<QKS2CGetActivityRank>(R"({"rankInfoList":[
        {"rank":1,"player":{"_id":"a","name":"Ann"},"collectCount":"300"},null,7,
        {"rank":2,"collectCount":120}]})");
    ASSERT_EQ(ranking.rankInfoList.size(), 2u);
    ASSERT_TRUE(ranking.rankInfoList[0].player);
    EXPECT_EQ(ranking.rankInfoList[0].player->name, "Ann");
    EXPECT_EQ(ranking.rankInfoList[0].collectCount, 300);
    EXPECT_FALSE(ranking.rankInfoList[1].player);

    auto bubbles = ParseAs<QKS2CClaimBubbles>(R"({"bubbles":[{"itemType":0,"itemCount":9}]})");
    EXPECT_EQ(bubbles.bubbles.size(), 1u);
}

TEST(QuestVoyageRepliesTest, SpinsStagesAndRevivals) {
    // The reply has error code 7, yet its result and activity data are read too. The last symbol
    // id and the win rate come as strings and must turn into numbers.
    auto spin = ParseAs<QKS2CQuestSpin>(R"({"errorCode":7,"coins":9000000000,"seq":17,
        "spinResult":{"item":{"itemType":300,"itemCount":2},"bet":5000000000,
                      "targetIndices":[1,2,3],"symbolIds":[4,4,"4"],"reelsId":2,
                      "bonus":{"gridIndex":5,"winRate":"20"}},
        "activityInfo":{"activityId":30}})");
    EXPECT_EQ(spin.coins, 9000000000);  // read also on a failure, to drop stale replies
    EXPECT_EQ(spin.seq, 17);
    ASSERT_TRUE(spin.spinResult);
    EXPECT_EQ(spin.spinResult->bet, 5000000000);
    EXPECT_EQ(spin.spinResult->symbolIds, (std::vector<int32_t>{4, 4, 4}));
    EXPECT_TRUE(spin.spinResult->hasBonus);
    EXPECT_EQ(spin.spinResult->gridIndex, 5);
    EXPECT_EQ(spin.spinResult->winRate, 20);
    ASSERT_TRUE(spin.activityData);
    // hasBonus tells whether the result had a "bonus" object, so a result without one is still a
    // valid result.
    auto plain = ParseAs<QKS2CQuestSpin>(R"({"spinResult":{"reelsId":1}})");
    ASSERT_TRUE(plain.spinResult);
    EXPECT_FALSE(plain.spinResult->hasBonus);
    // A null and a value that is not an object both leave the result unset.
    EXPECT_FALSE(ParseAs<QKS2CQuestSpin>(R"({"spinResult":null})").spinResult);
    EXPECT_FALSE(ParseAs<QKS2CQuestSpin>(R"({"spinResult":"x"})").spinResult);

    // A failed quest reward keeps its spins, coins and items, while the empty card pack list reads
    // as unset.
    auto reward = ParseAs<QKS2CClaimQuestReward>(R"({"errorCode":1,"spins":3,"coins":4,
        "items":[{"itemType":0,"itemCount":4}],"cardPackRewards":[]})");
    EXPECT_EQ(reward.spins, 3);
    EXPECT_EQ(reward.items.size(), 1u);
    EXPECT_FALSE(reward.cardPackRewards);
    auto free = ParseAs<QKS2CClaimQuestFreeItems>(R"({"items":[{"itemType":2,"itemCount":5}],
        "activityInfo":{"activityId":30}})");
    EXPECT_EQ(free.items.size(), 1u);
    EXPECT_TRUE(free.activityData);

    // One text serves the dice cup, revive and quit replies, so any difference in what they keep
    // comes from the class and the error code, not from the input.
    const char* stage = R"({"errorCode":%s,"coins":1200,"stage":4,"item":{"itemType":0,
        "itemCount":50},"items":[{"itemType":0,"itemCount":50}],"reviveCoins":8000000000,
        "bestRewardIndex":2})";
    // Puts the code in place of the two characters "%s" in a fresh copy. It goes in as raw JSON,
    // so a caller can pass a number or a quoted string.
    auto withCode = [&](const char* code) {
        std::string doc(stage);
        doc.replace(doc.find("%s"), 2, code);
        return doc;
    };
    auto cup = ParseAs<QKS2COpenDiceCup>(withCode("0"));
    EXPECT_EQ(cup.stage, 4);
    ASSERT_TRUE(cup.item);
    EXPECT_EQ(cup.reviveCoins, 8000000000);
    EXPECT_EQ(cup.bestRewardIndex, 2);
    // The same text with code 8 gives zeros, an unset item and an empty list: on a failure the
    // dice cup reply reads none of these fields.
    auto cupFailed = ParseAs<QKS2COpenDiceCup>(withCode("8"));
    EXPECT_EQ(cupFailed.stage, 0);
    EXPECT_FALSE(cupFailed.item);
    EXPECT_TRUE(cupFailed.items.empty());
    EXPECT_EQ(cupFailed.reviveCoins, 0);
    EXPECT_EQ(cupFailed.bestRewardIndex, 0);

    auto revived = ParseAs<QKS2CReviveVoyage>(withCode("0"));
    EXPECT_EQ(revived.coins, 1200);
    EXPECT_EQ(revived.stage, 4);
    // The quoted code checks that an error sent as a string still counts as a failure.
    auto reviveFailed = ParseAs<QKS2CReviveVoyage>(withCode("\"8\""));
    EXPECT_FALSE(reviveFailed.Succeed());
    EXPECT_EQ(reviveFailed.coins, 1200);  // a refusal still carries the coins
    EXPECT_EQ(reviveFailed.stage, 0);
    EXPECT_FALSE(reviveFailed.item);

    // The same single item is kept with code 0 and dropped with code 8.
    EXPECT_EQ(ParseAs<QKS2CQuitVoyage>(withCode("0")).items.size(), 1u);
    EXPECT_TRUE(ParseAs<QKS2CQuitVoyage>(withCode("8")).items.empty());
}

}  // namespace
}  // namespace tolvaro
