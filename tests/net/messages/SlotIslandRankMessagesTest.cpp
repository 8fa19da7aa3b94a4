/*
 * Checks the slot, island and rank messages in both directions, without a server. Requests are
 * filled in by hand and compared with a fixed route and JSON body, while replies are parsed from
 * inline JSON documents and then inspected field by field. Many of the reply documents leave keys
 * out, send null or carry a failing error code, because what a reply leaves unset matters as much
 * as what it reads. The last test ties these replies to the factory table that builds them by
 * name. The error count in Log is shared state, so the test that reads it resets it first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/Log.h"
#include "net/messages/IslandMessages.h"
#include "net/messages/MessageTestSupport.h"
#include "net/messages/RankMessages.h"
#include "net/messages/ReplyTable.h"
#include "net/messages/SlotMessages.h"

namespace tolvaro {
namespace {

using testing::ExpectGolden;
using testing::GoldenRequest;
using testing::ParseAs;

// Fields that are never set still appear in the body: the raid goes out with "raidTarget":null,
// the rank request with "country":null, and an untouched exclude list as []. A writer that dropped
// such keys would fail here.
TEST(SlotIslandRankRequestsTest, GoldenBodiesInKeyOrder) {
    QKC2SSpin spin;
    spin.bet = 5;
    spin.seq = 3;
    // The enum is expected on the wire as its number, so BetUnlockGuide must stay 1; renumbering
    // SpinHint would change the body.
    spin.hint = QKC2SSpin::SpinHint::BetUnlockGuide;

    QKC2SBuildOrFix build;
    build.islandId = 2;
    build.buildingType = 4;
    build.buildingLevel = 1;
    build.fixFlag = 1;
    build.extraInfo = "island_1_0_0_0_0";

    QKC2SAttack attack;
    attack.targetId = "p9";
    attack.buildingType = 3;
    attack.islandId = 7;
    attack.bet = 2;
    attack.seq = 1;
    attack.revenge = 1;

    QKC2SRaid raid;
    raid.bet = 3;
    raid.seq = 4;

    QKC2SRandomAttackTargetInfo random;
    random.excludeIds = {"a", "b"};

    QKC2SGetRank rank;
    rank.rankType = "world";

    QKC2SVisitPlayerIsland visit;
    visit.uid = "u1";

    const GoldenRequest cases[] = {
        {spin, "logic.slotsHandler.spin", R"({"bet":5,"seq":3,"hint":1})"},
        {QKC2SRefreshSpins{}, "logic.slotsHandler.refreshSpins", "{}"},
        {build, "logic.islandHandler.buildOrFix",
         R"({"islandId":2,"buildingType":4,"buildingLevel":1,"fixFlag":1,"extraInfo":"island_1_0_0_0_0"})"},
        {attack, "logic.islandHandler.attack",
         R"({"targetId":"p9","buildingType":3,"islandId":7,"bet":2,"seq":1,"revenge":1})"},
        {raid, "logic.islandHandler.raid", R"({"raidTarget":null,"bet":3,"seq":4})"},
        {random, "logic.islandHandler.randomAttackTargetInfo", R"({"excludeIds":["a","b"]})"},
        {QKC2SRandomAttackTarget{}, "logic.islandHandler.randomAttackTarget",
         R"({"excludeIds":[]})"},
        {rank, "logic.rankHandler.getRank", R"({"rankType":"world","country":null})"},
        {visit, "logic.rankHandler.visitPlayerIsland", R"({"uid":"u1"})"},
    };
    for (const GoldenRequest& c : cases)
        ExpectGolden(c);
}

// The nested target is compared with what TargetInfo::ToJson gives for the same object, so this
// test holds when the target's own format changes and fails only when the raid writes it in some
// other way.
TEST(SlotIslandRankRequestsTest, RaidWritesItsTargetWithTheTargetsOwnWriter) {
    QKC2SRaid raid;
    raid.raidTarget = TargetInfo{};
    raid.raidTarget->raidCoins = 900;
    const json::object body = raid.ToJson();
    // The kind is asserted first, since a raid that still wrote null for a target that is set
    // should stop the test here.
    ASSERT_TRUE(body.at("raidTarget").is_object());
    EXPECT_EQ(json::Serialize(body.at("raidTarget")), json::Serialize(raid.raidTarget->ToJson()));
}

// One document fills nearly every part of a spin reply, so a key read into the wrong field shows
// up as a wrong number. The activities arrive under "activityData" but are kept in activityList.
TEST(QKS2CSpinTest, ParsesTheWholeReply) {
    auto reply = ParseAs<QKS2CSpin>(R"({"type":"S2CSpin","errorCode":0,"seq":4,
        "recoverSpinCount":2,
        "spinResult":{"item":{"itemType":0,"itemCount":30},"bet":3,"targetIndices":[1,2,3],
            "symbolIds":[7,7,4],"spins":40,"spinsRecoverTime":1767225600000,"reelsId":2},
        "raidTarget":{"target":{"_id":"rich"},"raidCoins":5000},
        "activityData":[{"activityId":9,"activityType":1,"collectionSymbolId":201}],
        "boomReward":{"itemType":0,"itemCount":10},
        "triggerStore":{"subStoreType":3,"products":[{"productId":"t1","packName":"p"}]}})");
    EXPECT_TRUE(reply.Succeed());
    EXPECT_EQ(reply.seq, 4);
    EXPECT_EQ(reply.recoverSpinCount, 2);
    ASSERT_TRUE(reply.spinResult);
    // This reference is taken only after the assertion above has shown that the optional holds a
    // value.
    const HSpinResult& r = *reply.spinResult;
    EXPECT_EQ(r.item.itemType, ItemType::Coin);
    EXPECT_EQ(r.item.itemCount, 30);
    EXPECT_EQ(r.bet, 3);
    // The amount is the item count times the bet: 30 * 3 = 90. The item itself keeps the
    // unmultiplied 30.
    EXPECT_EQ(r.Amount(), 90);
    EXPECT_EQ(r.targetIndices, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(r.symbolIds, (std::vector<int32_t>{7, 7, 4}));
    EXPECT_TRUE(r.classicIndices.empty());
    EXPECT_EQ(r.spins, 40);
    // The value needs more than 32 bits, so a field or a read narrowed to int32_t would fail here.
    EXPECT_EQ(r.spinsRecoverTime, 1767225600000);
    EXPECT_EQ(r.reelsId(), 2);
    // The document sends no target inside spinResult. The raidTarget next to it belongs to the
    // reply and must not be taken for it.
    EXPECT_FALSE(r.targetInfo());
    ASSERT_TRUE(reply.raidTarget);
    EXPECT_EQ(reply.raidTarget->raidCoins, 5000);
    ASSERT_EQ(reply.activityList.size(), 1u);
    EXPECT_EQ(reply.activityList[0].collectionSymbolId, 201);
    ASSERT_TRUE(reply.boomReward);
    EXPECT_EQ(reply.boomReward->itemCount, 10);
    ASSERT_TRUE(reply.triggerStore);
    // The size is that of the "products" list inside the trigger store object, which has one entry
    // here.
    ASSERT_EQ(reply.triggerStore->size(), 1u);
}

// Absent and null mean the same for the result and for the activity list. An empty object differs:
// it still counts as a result that was sent, with each checked field inside at its default.
TEST(QKS2CSpinTest, AbsentAndNullKeysReadAsTheirDefaults) {
    struct Case {
        const char* doc;
        bool hasResult;
    };
    const Case cases[] = {
        {R"({"type":"S2CSpin"})", false},
        {R"({"type":"S2CSpin","spinResult":null,"activityData":null})", false},
        {R"({"type":"S2CSpin","spinResult":{},"activityData":[]})", true},
    };
    for (const Case& c : cases) {
        auto reply = ParseAs<QKS2CSpin>(c.doc);
        EXPECT_EQ(reply.spinResult.has_value(), c.hasResult) << c.doc;
        EXPECT_TRUE(reply.activityList.empty()) << c.doc;
        EXPECT_FALSE(reply.boomReward) << c.doc;
        EXPECT_FALSE(reply.triggerStore) << c.doc;
        EXPECT_FALSE(reply.raidTarget) << c.doc;
        // Only the third case gets here, as it is the one whose spinResult is an object.
        if (reply.spinResult) {
            // An empty result pays nothing rather than a coin win of zero.
            EXPECT_EQ(reply.spinResult->item.itemType, ItemType::None);
            // Spins stays unset instead of becoming 0, so a caller can tell "not sent" from "no
            // spins left".
            EXPECT_FALSE(reply.spinResult->spins) << "no count sent";
            EXPECT_TRUE(reply.spinResult->targetIndices.empty());
        }
    }
}

// Each bad value costs only itself: the rest of the reply is still read. An exception out of the
// parse would fail the test, so reaching the checks is part of the proof.
TEST(QKS2CSpinTest, WrongKindsAreLoggedAndNeverThrow) {
    // The count is global and may hold errors from earlier tests, so it has to be cleared before
    // the parse for the check further down to mean anything.
    Log::ResetErrorCount();
    auto reply = ParseAs<QKS2CSpin>(R"({"type":"S2CSpin","seq":"x","spinResult":
        {"targetIndices":[1,"two",3],"spins":{},"item":7},"activityData":{"a":1}})");
    EXPECT_EQ(reply.seq, 0);
    ASSERT_TRUE(reply.spinResult);
    // A bad element is dropped, not replaced by 0, so later ones move up: [1,"two",3] becomes
    // {1,3} and the 3 goes from index 2 to index 1.
    EXPECT_EQ(reply.spinResult->targetIndices, (std::vector<int32_t>{1, 3}));
    EXPECT_FALSE(reply.spinResult->spins);
    // Only the presence of errors is checked, not their number, so the readers may log once or
    // several times for this document.
    EXPECT_GT(Log::ErrorCount(), 0);
    // An array where an object is expected gives no result at all, unlike {} above, which gives an
    // empty one.
    auto notObject = ParseAs<QKS2CSpin>(R"({"spinResult":[1,2]})");
    EXPECT_FALSE(notObject.spinResult);
}

// A document without an error code counts as a success, so the first one is read in full. The
// second fails with code 7, and its 25 spins must be ignored although they are present.
TEST(QKS2CRefreshSpinsTest, ReadsOnlyOnSuccess) {
    auto ok = ParseAs<QKS2CRefreshSpins>(
        R"({"spins":25,"spinsRecoverTime":1767225600000,"recoverSpinCount":5})");
    EXPECT_EQ(ok.spins, 25);
    EXPECT_EQ(ok.spinsRecoverTime, 1767225600000);
    EXPECT_EQ(ok.recoverSpinCount, 5);
    auto failed = ParseAs<QKS2CRefreshSpins>(R"({"errorCode":7,"spins":25})");
    EXPECT_FALSE(failed.Succeed());
    EXPECT_FALSE(failed.spins);
}

// The first document carries most of the optional parts, the second almost none. Together they
// show which fields are unset when absent and which fall back to a plain value.
TEST(QKS2CBuildOrFixTest, ParsesNextIslandAndOptionalParts) {
    auto reply = ParseAs<QKS2CBuildOrFix>(R"({"islandId":1,"buildingType":2,"buildingLevel":3,
        "fixFlag":0,"costCoins":12000000000,"addedStars":4,"nextIslandId":2,
        "nextIslandConfig":{"id":2,"name":"isle2","resVersion":17},
        "newIslandReward":{"reason":1,"items":[{"itemType":2,"itemCount":10}]},
        "reachedMaxIsland":0,"extraInfo":"x","coins":99,"stars":12,
        "cardPackRewards":[{"reason":2}],"activityConfig":{"k":1},
        "equipChest":{"itemType":200,"itemCount":1},"lastIslandCosttime":3600,
        "betList":{"spin_section":[10,50],"bet_section":[[1,2],[1,2,3]],"bet_craze_section":[[5]]},
        "recoverSpinThreshold":30})");
    // Twelve billion is beyond 32 bits, so costs must be held and read as 64-bit numbers.
    EXPECT_EQ(reply.costCoins, 12000000000);
    ASSERT_TRUE(reply.nextIslandConfig);
    // There is no such key at the top level: the 17 comes from "resVersion" inside
    // nextIslandConfig. With a null config it falls back to 0, as the bare reply below shows.
    EXPECT_EQ(reply.newIslandResVersion, 17);
    ASSERT_TRUE(reply.newIslandReward);
    ASSERT_TRUE(reply.cardPackRewards);
    EXPECT_EQ(reply.cardPackRewards->size(), 1u);
    ASSERT_TRUE(reply.activityConfig);
    EXPECT_FALSE(reply.futureActivityConfig);
    EXPECT_FALSE(reply.islandMasterReward);
    // The bet sections sit inside "betList" on the wire but are fields of the reply itself. An
    // empty betList leaves spin_section unset.
    ASSERT_TRUE(reply.spin_section);
    EXPECT_EQ(*reply.spin_section, (std::vector<int>{10, 50}));
    EXPECT_EQ(reply.bet_section->size(), 2u);
    EXPECT_EQ(reply.recoverSpinThreshold, 30);

    // A null config and an empty bet list are both valid input and must parse like missing data.
    auto bare = ParseAs<QKS2CBuildOrFix>(R"({"nextIslandConfig":null,"betList":{}})");
    EXPECT_FALSE(bare.nextIslandConfig);
    EXPECT_EQ(bare.newIslandResVersion, 0);
    EXPECT_FALSE(bare.cardPackRewards);
    EXPECT_FALSE(bare.spin_section);
    EXPECT_TRUE(bare.activityList.empty());
}

// petAttackReward depends on petSkillRet. The first document sends a pet reward of 5 without a
// skill and it is dropped, while the ordinary attack reward beside it is kept.
TEST(QKS2CAttackTest, PetRewardIsReadOnlyWithAPetSkill) {
    auto without = ParseAs<QKS2CAttack>(R"({"targetId":"p","attackResult":1,"seq":2,
        "attackReward":{"itemType":0,"itemCount":100},"petAttackReward":{"itemType":0,"itemCount":5}})");
    EXPECT_EQ(without.targetId, "p");
    EXPECT_EQ(without.attackResult, 1);
    ASSERT_TRUE(without.attackReward);
    EXPECT_FALSE(without.petSkillRet);
    EXPECT_FALSE(without.petAttackReward);

    // The same pet reward is read once petSkillRet is present.
    auto with = ParseAs<QKS2CAttack>(R"({"petSkillRet":{"skillUsed":1,"starsAdd":2,
        "petLevelConfigList":[1]},"petAttackReward":{"itemType":0,"itemCount":5},"shieldByPet":1})");
    ASSERT_TRUE(with.petSkillRet);
    EXPECT_EQ(with.petSkillRet->skillUsed, 1);
    EXPECT_EQ(with.petSkillRet->starsAdd, 2);
    EXPECT_TRUE(with.petSkillRet->petLevelConfigList);
    ASSERT_TRUE(with.petAttackReward);
    EXPECT_EQ(with.petAttackReward->itemCount, 5);
    EXPECT_EQ(with.shieldByPet, 1);
}

// Rewards keep the order in which they were sent, so the item with id 44 must be at index 1. A
// missing extra list reads as an empty list, while missing single rewards stay unset.
TEST(QKS2CRaidTest, ListsKeepWireOrderAndOptionalsStayAbsent) {
    auto reply = ParseAs<QKS2CRaid>(R"({"raidRewards":[{"itemType":0,"itemCount":3},
        {"itemType":6,"itemCount":1,"itemId":44}],"nextRaidTarget":{"raidCoins":8},
        "bet":2,"seq":5,"stars":3})");
    ASSERT_EQ(reply.raidRewards.size(), 2u);
    EXPECT_EQ(reply.raidRewards[1].itemId, 44);
    EXPECT_TRUE(reply.raidRewardsExtra.empty());
    ASSERT_TRUE(reply.nextRaidTarget);
    EXPECT_EQ(reply.nextRaidTarget->raidCoins, 8);
    EXPECT_FALSE(reply.petRaidReward);
    EXPECT_FALSE(reply.cardPackRewards);
    EXPECT_FALSE(reply.boomReward);
    EXPECT_EQ(reply.seq, 5);
}

// Each push wraps one record. A record that is null or absent leaves the optional empty, so a
// handler has to test it before use.
TEST(IslandPushesTest, MessagesAndTheirAbsentRecords) {
    auto island = ParseAs<QKS2CPushIslandMessage>(R"({"islandMessage":{"player":{"_id":"x"},
        "type":1,"raidCoins":700,"time":1767225600000}})");
    ASSERT_TRUE(island.islandMessage);
    EXPECT_EQ(island.islandMessage->type, 1);
    EXPECT_EQ(island.islandMessage->raidCoins, 700);
    EXPECT_FALSE(island.islandMessage->petSkillRet);

    auto game = ParseAs<QKS2CPushGameMessage>(R"({"gameMessage":{"type":0,"time":5}})");
    ASSERT_TRUE(game.gameMessage);
    EXPECT_EQ(game.gameMessage->time, 5);
    EXPECT_FALSE(ParseAs<QKS2CPushGameMessage>(R"({"gameMessage":null})").gameMessage);
    EXPECT_FALSE(ParseAs<QKS2CPushIslandMessage>(R"({})").islandMessage);
}

// Null entries in the list are skipped: three are sent, two are kept, and rank 2 ends up at index
// 1.
TEST(RankRepliesTest, RankListOnlyOnSuccessAndVisitTarget) {
    auto rank = ParseAs<QKS2CGetRank>(R"({"rankType":"world","rankInfoList":[
        {"rank":1,"player":{"_id":"a"}},null,{"rank":2}]})");
    EXPECT_EQ(rank.rankType, "world");
    ASSERT_EQ(rank.rankInfoList.size(), 2u);
    EXPECT_EQ(rank.rankInfoList[1].rank, 2);
    // This document does send a rank entry, so the empty list proves that a failed reply is not
    // read.
    auto failed = ParseAs<QKS2CGetRank>(R"({"errorCode":3,"rankInfoList":[{"rank":1}]})");
    EXPECT_TRUE(failed.rankInfoList.empty());
    EXPECT_FALSE(failed.rankType);

    auto visit = ParseAs<QKS2CVisitPlayerIsland>(R"({"visitTarget":{"coins":12}})");
    ASSERT_TRUE(visit.visitTarget);
    EXPECT_EQ(visit.visitTarget->coins, 12);
}

// Looks up each reply by name and checks the class of the object its factory builds, so a name
// paired with the wrong factory is caught.
TEST(SlotIslandRankRepliesTest, FactoryTableBuildsTheirOwnClasses) {
    std::unordered_map<std::string, S2CFactory> table;
    for (const auto& [name, factory] : ReplyTypes())
        table.emplace(name, factory);
    struct Case {
        const char* name;
        std::function<bool(const std::shared_ptr<QKS2C>&)> isOwn;
    };
    // The argument is a null pointer that only carries a type: it is never dereferenced. The
    // returned check uses dynamic_cast, which gives null when the reply is of an unrelated class.
    auto is = [](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        return [](const std::shared_ptr<QKS2C>& r) { return dynamic_cast<T*>(r.get()) != nullptr; };
    };
    const Case cases[] = {
        {"QKS2CSpin", is((QKS2CSpin*)nullptr)},
        {"QKS2CRefreshSpins", is((QKS2CRefreshSpins*)nullptr)},
        {"QKS2CBuildOrFix", is((QKS2CBuildOrFix*)nullptr)},
        {"QKS2CAttack", is((QKS2CAttack*)nullptr)},
        {"QKS2CRaid", is((QKS2CRaid*)nullptr)},
        {"QKS2CRandomAttackTargetInfo", is((QKS2CRandomAttackTargetInfo*)nullptr)},
        {"QKS2CPushIslandMessage", is((QKS2CPushIslandMessage*)nullptr)},
        {"QKS2CPushGameMessage", is((QKS2CPushGameMessage*)nullptr)},
        {"QKS2CGetRank", is((QKS2CGetRank*)nullptr)},
        {"QKS2CVisitPlayerIsland", is((QKS2CVisitPlayerIsland*)nullptr)},
    };
    for (const Case& c : cases) {
        // The name is asserted first because at() throws for a missing key, which would hide which
        // name was missing.
        ASSERT_TRUE(table.count(c.name)) << c.name;
        EXPECT_TRUE(c.isOwn(table.at(c.name)())) << c.name;
    }
    // This class must have no entry, although the request of the matching name is sent above; only
    // the Info reply can be built by name.
    EXPECT_EQ(table.count("QKS2CRandomAttackTarget"), 0u);
}

}  // namespace
}  // namespace tolvaro
