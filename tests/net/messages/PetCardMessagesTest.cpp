/*
 * Pins the pet, equipment merge, chest and card requests as exact text, and checks which keys
 * their replies read on success and on refusal. The merge requests are also rebuilt from their own
 * serialized bodies. Many replies leave their fields at the defaults when errorCode is set, but
 * some read certain keys in either case or fill other fields on refusal, and the tests are grouped
 * around those differences. Parsing a refused merge confirmation also changes the clock in
 * LoginManager, so that test runs on the network fixture.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Time.h"
#include "net/LoginManager.h"
#include "net/messages/CardMessages.h"
#include "net/messages/GeneralMessages.h"
#include "net/messages/MergeMessages.h"
#include "net/messages/MessageTestSupport.h"
#include "net/messages/PetMessages.h"
#include "net/messages/StoreMessages.h"
#include "support/NetTestSupport.h"

namespace tolvaro {
namespace {

using testing::Doc;
using testing::ExpectGolden;
using testing::GoldenRequest;
using testing::ParseAs;

TEST(PetCardRequestsTest, GoldenBodiesInKeyOrder) {
    QKC2SHatchPet hatch;
    hatch.petId = 2;
    QKC2SFeedPet feed;
    feed.petId = 2;
    // The food type is an item type sent as its number, 15 in the golden body.
    feed.foodType = static_cast<int32_t>(ItemType::PetFoodComm);
    QKC2SSetPetInBattle battle;
    battle.petId = 3;
    QKC2SUseEquip use;
    use.itemId = 1005;
    use.equipType = "raid";
    use.index = 12;
    QKC2SEquipMerge merge;
    merge.itemId = 1001;
    merge.count = 3;
    merge.seq = 8;
    // The arguments are guid, itemId, itemCount and upgradeTime, in the order of the keys in the
    // body. The guid is 2^53 + 1, which would change if it passed through a double.
    merge.equipList = {EquipInfo(9007199254740993, 1002, 1, 1767225600000)};
    QKC2SEquipMergeCd cd;
    cd.guid = 44;
    cd.opType = 2;
    cd.seq = 9;
    cd.cdTime = 600;
    QKC2SEquipMergeConfirm confirm;
    confirm.guidList = {44, 45};
    confirm.seq = 10;
    QKC2SBuyChest chest;
    chest.chestProductId = "store.chest1";
    QKC2SBuyEquipChest equipChest;
    // This request names its key "productId", while QKC2SBuyChest uses "chestProductId"; the two
    // are not interchangeable.
    equipChest.productId = "store.equipchest2";
    QKC2SGetBoxConfig box;
    box.islandId = 4;
    QKC2SSkipCdForChest skip;
    skip.boxId = 2;
    QKC2SRecycleCards recycle;
    recycle.boxId = 1;
    // The ids go out as text keys in numeric order: 12 comes before 105, although text sorting
    // would put "105" first. Card 33 has a count of 0 and is left out.
    recycle.cardMap = {{105, 2}, {12, 1}, {33, 0}};
    QKC2SExchangeWildCard wild;
    wild.guid = 77;
    wild.normalCardId = 109;

    // The second buyChest row leaves the product unset, which must send null and not drop the key.
    const GoldenRequest cases[] = {
        {hatch, "logic.logicHandler.hatchPet", R"({"petId":2})"},
        {feed, "logic.logicHandler.feedPet", R"({"petId":2,"foodType":15})"},
        {battle, "logic.logicHandler.setPetInBattle", R"({"petId":3})"},
        {use, "logic.logicHandler.useEquip", R"({"itemId":1005,"equipType":"raid","index":12})"},
        {merge, "logic.logicHandler.equipMerge",
         R"({"itemId":1001,"count":3,"seq":8,"equipList":[{"guid":9007199254740993,"itemId":1002,"itemCount":1,"upgradeTime":1767225600000}]})"},
        {cd, "logic.logicHandler.equipMergeCD", R"({"guid":44,"opType":2,"seq":9,"cdTime":600})"},
        {confirm, "logic.logicHandler.equipMergeConfirm", R"({"guidList":[44,45],"seq":10})"},
        {chest, "logic.logicHandler.buyChest", R"({"chestProductId":"store.chest1"})"},
        {QKC2SBuyChest{}, "logic.logicHandler.buyChest", R"({"chestProductId":null})"},
        {equipChest, "logic.logicHandler.buyEquipChest", R"({"productId":"store.equipchest2"})"},
        {box, "logic.logicHandler.getBoxConfig", R"({"islandId":4})"},
        {skip, "logic.logicHandler.skipCDForChest", R"({"boxId":2})"},
        // Only cards with a copy selected are sent.
        {recycle, "logic.logicHandler.recycleCards", R"({"boxId":1,"cardMap":{"12":1,"105":2}})"},
        {wild, "logic.logicHandler.exchangeWildCard", R"({"guid":77,"normalCardId":109})"},
    };
    for (const GoldenRequest& c : cases)
        ExpectGolden(c);
}

// Each merge request is written to text, parsed again and rebuilt, and must then serialize to the
// same text as the original. A key that ToJson writes but parse does not read would come back as
// its default and show up here.
TEST(MergeRequestsTest, StoredBodiesRebuildTheSameRequests) {
    QKC2SEquipMerge merge;
    merge.itemId = 1001;
    merge.count = 3;
    merge.seq = 8;
    // The -1 makes sure a negative upgradeTime comes back unchanged.
    merge.equipList = {EquipInfo(1, 1002, 1, 50), EquipInfo(2, 1002, 1, -1)};
    QKC2SEquipMergeCd cd;
    // A guid beyond 2^53 must survive the text form too, or the rebuilt request would name another
    // item.
    cd.guid = 9007199254740993;
    cd.opType = 1;
    cd.seq = 9;
    QKC2SEquipMergeConfirm confirm;
    confirm.guidList = {1, 2};
    confirm.seq = 10;
    // Through text, as the key-value store keeps them.
    auto stored = [](const QKC2S& r) { return Doc(json::Serialize(r.ToJson())).get_object(); };
    EXPECT_EQ(json::Serialize(QKC2SEquipMerge::parse(stored(merge)).ToJson()),
              json::Serialize(merge.ToJson()));
    // Equal text alone would also pass if the list were missing on both sides, so its size is
    // checked as well.
    EXPECT_EQ(QKC2SEquipMerge::parse(stored(merge)).equipList.size(), 2u);
    EXPECT_EQ(json::Serialize(QKC2SEquipMergeCd::parse(stored(cd)).ToJson()),
              json::Serialize(cd.ToJson()));
    EXPECT_EQ(json::Serialize(QKC2SEquipMergeConfirm::parse(stored(confirm)).ToJson()),
              json::Serialize(confirm.ToJson()));
    // A damaged stored body rebuilds with defaults instead of failing.
    const auto broken = QKC2SEquipMerge::parse(Doc(R"({"seq":"x","equipList":{}})").get_object());
    // Text in place of the number gives 0, and an object in place of the list gives no entries.
    EXPECT_EQ(broken.seq, 0);
    EXPECT_TRUE(broken.equipList.empty());
}

TEST(PetRepliesTest, ReadOnlyOnSuccess) {
    // petExp is sent as text and must read as 900.
    auto hatch = ParseAs<QKS2CHatchPet>(R"({"petInBattle":2,"petFoodComm":40,"petExp":"900",
        "petLevelConfigList":[{"level":1}]})");
    EXPECT_EQ(hatch.petInBattle, 2);
    EXPECT_EQ(hatch.petFoodComm, 40);
    EXPECT_EQ(hatch.petExp, 900);
    // The level config is kept as raw JSON, so its kind is still for the reader to check. Null
    // counts as absent.
    ASSERT_TRUE(hatch.petLevelConfigList);
    EXPECT_TRUE(hatch.petLevelConfigList->is_array());
    EXPECT_FALSE(ParseAs<QKS2CHatchPet>(R"({"petLevelConfigList":null})").petLevelConfigList);

    auto feed = ParseAs<QKS2CFeedPet>(R"({"petInfo":{"id":2,"level":3,"curExp":10,
        "activeExpireTime":1767225600000,"status":1},"stars":70,"freeFeedCD":3600000})");
    EXPECT_EQ(feed.petInfo.level, 3);
    EXPECT_EQ(feed.petInfo.activeExpireTime, 1767225600000);
    EXPECT_EQ(feed.stars, 70);
    EXPECT_EQ(feed.freeFeedCD, 3600000);
    // An absent or unusable pet reads with every field 0.
    for (const char* doc : {R"({})", R"({"petInfo":null})", R"({"petInfo":[1]})"})
        EXPECT_EQ(ParseAs<QKS2CFeedPet>(doc).petInfo, PetInfo{}) << doc;

    // One failed document holds keys for all three pet replies, so a default in any of them comes
    // from the error code.
    const char* failed = R"({"errorCode":4,"petInBattle":2,"petInfo":{"id":2},"petId":3})";
    EXPECT_EQ(ParseAs<QKS2CHatchPet>(failed).petInBattle, 0);
    EXPECT_EQ(ParseAs<QKS2CFeedPet>(failed).petInfo, PetInfo{});
    EXPECT_EQ(ParseAs<QKS2CSetPetInBattle>(failed).petId, 0);
    // The same key and value read as 3 without the error, which shows that the 0 above is not due
    // to a wrong key.
    EXPECT_EQ(ParseAs<QKS2CSetPetInBattle>(R"({"petId":3})").petId, 3);
}

// The merge replies read the keys that echo the request whatever the result. A success then fills
// the new equipment and a refusal fills the bag. The documents send both parts at once, so a reply
// that took the wrong branch would be noticed.
TEST(MergeRepliesTest, EchoKeysAlwaysThenTheBranchOfTheResult) {
    const char* equip = R"({"guid":5,"itemId":1002,"itemCount":1,"upgradeTime":99})";
    const std::string ok = std::string(R"({"itemId":1001,"count":3,"seq":8,"newEquipList":[)") +
                           equip + R"(],"bagData":[)" + equip + "]}";
    auto merged = ParseAs<QKS2CEquipMerge>(ok);
    // The key "seq" is stored as sequenceId in this reply; the confirmation reply calls it seq.
    EXPECT_EQ(merged.sequenceId, 8);
    ASSERT_EQ(merged.newEquipList.size(), 1u);
    EXPECT_EQ(merged.newEquipList[0].upgradeTime, 99);
    EXPECT_FALSE(merged.bagData);  // a success ignores the bag

    auto refused =
        ParseAs<QKS2CEquipMerge>(std::string(R"({"errorCode":3,"seq":8,"newEquipList":[)") + equip +
                                 R"(],"bagData":[)" + equip + "]}");
    EXPECT_EQ(refused.sequenceId, 8);
    EXPECT_TRUE(refused.newEquipList.empty());
    ASSERT_TRUE(refused.bagData);
    EXPECT_EQ(refused.bagData->size(), 1u);
    // A refusal without a usable bag leaves bagData absent, so it must be tested even when the
    // reply has failed.
    for (const char* doc : {R"({"errorCode":3})", R"({"errorCode":3,"bagData":null})"})
        EXPECT_FALSE(ParseAs<QKS2CEquipMerge>(doc).bagData) << doc;

    auto cd = ParseAs<QKS2CEquipMergeCd>(
        std::string(R"({"guid":5,"gems":"12","seq":9,"equipInfo":)") + equip + "}");
    EXPECT_EQ(cd.gems, 12);
    ASSERT_TRUE(cd.equipInfo);
    EXPECT_EQ(cd.equipInfo->guid, 5);
    auto cdRefused =
        ParseAs<QKS2CEquipMergeCd>(std::string(R"({"errorCode":2,"guid":5,"seq":9,"equipInfo":)") +
                                   equip + R"(,"bagData":[]})");
    EXPECT_EQ(cdRefused.guid, 5);
    EXPECT_FALSE(cdRefused.equipInfo);
    ASSERT_TRUE(cdRefused.bagData);
    // An empty bag that was sent stays distinct from no bag: the list is present and has no
    // entries.
    EXPECT_TRUE(cdRefused.bagData->empty());

    // This reply has no separate branches: with error 9 its echo keys and the star count are read
    // all the same.
    auto use = ParseAs<QKS2CUseEquip>(R"({"errorCode":9,"itemId":1005,"equipType":"attack",
        "index":4,"stars":33})");
    EXPECT_EQ(use.itemId, 1005);
    EXPECT_EQ(use.equipType, "attack");
    EXPECT_EQ(use.stars, 33);
}

// The server clock lives in the login service, which needs the network manager.
class MergeConfirmClockTest : public testing::NetTest {};

TEST_F(MergeConfirmClockTest, ARefusedConfirmationResetsTheServerClock) {
    // Gives the clock a known start. LoginManager is a single shared instance, so each parse below
    // acts on the state the previous one left.
    LoginManager::Instance().updateServerTime(1767225600000);
    // The success sends a serverTime of 1 as bait; had it been used, the clock would no longer
    // show the starting value.
    auto ok = ParseAs<QKS2CEquipMergeConfirm>(
        R"({"guidList":[1,2],"newEquipList":[{"guid":3},{"guid":4}],"seq":5,"serverTime":1})");
    EXPECT_EQ(ok.guidList, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(ok.newEquipList.size(), 2u);
    EXPECT_EQ(ok.serverTime, 0);  // a success reads no clock
    EXPECT_EQ(LoginManager::Instance().getServerTime(), 1767225600000);

    // A serverTime of 0 on a refusal means no time was given and must leave the clock alone.
    auto zero = ParseAs<QKS2CEquipMergeConfirm>(R"({"errorCode":1,"serverTime":0})");
    EXPECT_FALSE(zero.bagData);
    EXPECT_EQ(LoginManager::Instance().getServerTime(), 1767225600000);

    // The new time is 86400000 above the starting value, so an unchanged clock cannot pass the
    // last check. Parse itself sets the clock; no handler is called here.
    auto reset = ParseAs<QKS2CEquipMergeConfirm>(
        R"({"errorCode":1,"seq":5,"bagData":[{"guid":8}],"serverTime":1767312000000})");
    EXPECT_EQ(reset.seq, 5);
    ASSERT_TRUE(reset.bagData);
    EXPECT_EQ(reset.serverTime, 1767312000000);
    EXPECT_EQ(LoginManager::Instance().getServerTime(), 1767312000000);
}

// The coin balance is read on success and on refusal, while the chest, the cost and the card packs
// belong to a success only.
TEST(ChestRepliesTest, ARefusedPurchaseStillReportsTheCoins) {
    auto bought = ParseAs<QKS2CBuyChest>(R"({"coins":12000000000,"chest":{"itemType":101,
        "itemCount":1,"items":[{"itemType":6,"itemId":105,"itemCount":1}]},"costCoins":250000,
        "completedCardPacks":[3],"cardPackRewards":[{"reason":6}],"stars":12})");
    // Twelve billion does not fit in 32 bits, so the balance needs a 64-bit field.
    EXPECT_EQ(bought.coins, 12000000000);
    ASSERT_TRUE(bought.chest);
    EXPECT_EQ(bought.chest->itemType, ItemType::GoldenChest);
    EXPECT_EQ(bought.costCoins, 250000);
    EXPECT_EQ(bought.completedCardPacks, (std::vector<int>{3}));
    ASSERT_TRUE(bought.cardPackRewards);
    EXPECT_EQ(bought.stars, 12);
    EXPECT_FALSE(ParseAs<QKS2CBuyChest>(R"({"cardPackRewards":null})").cardPackRewards);

    auto refused = ParseAs<QKS2CBuyChest>(R"({"errorCode":21,"coins":5000,"chest":{"itemType":101},
        "costCoins":1,"completedCardPacks":[3],"cardPackRewards":[],"stars":2})");
    EXPECT_EQ(refused.coins, 5000);
    EXPECT_FALSE(refused.chest);
    // The cost was sent as 1 and must read 0, or a refused purchase would look as if it had been
    // paid for.
    EXPECT_EQ(refused.costCoins, 0);
    EXPECT_TRUE(refused.completedCardPacks.empty());
    // Even an empty list that was sent stays absent here, because a refusal does not read the key.
    EXPECT_FALSE(refused.cardPackRewards);
    EXPECT_FALSE(refused.stars);

    auto equip = ParseAs<QKS2CBuyEquipChest>(
        R"({"equipChest":{"itemType":200,"itemCount":1},"costGems":30})");
    ASSERT_TRUE(equip.equipChest);
    EXPECT_EQ(equip.costGems, 30);
    EXPECT_FALSE(ParseAs<QKS2CBuyEquipChest>(R"({"errorCode":1,"costGems":30})").equipChest);

    auto box = ParseAs<QKS2CGetBoxConfig>(R"({"boxConfig":{"1":{"items":[]}}})");
    ASSERT_TRUE(box.boxConfig);
    // The box config stays raw JSON, with the box ids as text keys.
    EXPECT_TRUE(box.boxConfig->contains("1"));
}

// The state is sent under "cardsForChestsInfo" but stored in a property without the second plural.
// Reading the key by the property's name would quietly give a state with only defaults.
TEST(CardRepliesTest, ChestStateComesOnlyUnderThePluralKey) {
    auto skip = ParseAs<QKS2CSkipCdForChest>(R"({"boxId":2,
        "cardsForChestsInfo":{"cd":1767225600000,"skipFlag":1,"skipCount":2,"skipCost":30}})");
    EXPECT_EQ(skip.boxId, 2);
    EXPECT_EQ(skip.cardsForChestInfo.cd, 1767225600000);
    EXPECT_EQ(skip.cardsForChestInfo.skipCost, 30);
    // The key spelled like the property name is not the chest state.
    auto misspelled = ParseAs<QKS2CRecycleCards>(R"({"boxId":2,"cardsForChestInfo":{"cd":5}})");
    // The cd of 5 must not come through; the comparison covers the whole state.
    EXPECT_EQ(misspelled.cardsForChestInfo, CardsForChestInfo{});

    auto recycle = ParseAs<QKS2CRecycleCards>(R"({"items":[{"itemType":100,"itemCount":1}],
        "boxId":1,"cardsForChestsInfo":{"cd":9},"cardPackRewards":[{"reason":6}]})");
    EXPECT_EQ(recycle.items.size(), 1u);
    EXPECT_EQ(recycle.cardsForChestInfo.cd, 9);
    ASSERT_TRUE(recycle.cardPackRewards);
    // Without the key the card packs are absent, not an empty list.
    EXPECT_FALSE(ParseAs<QKS2CRecycleCards>(R"({"items":[]})").cardPackRewards);

    auto wild = ParseAs<QKS2CExchangeWildCard>(
        R"({"normalCard":{"itemType":6,"itemId":109,"itemCount":1}})");
    ASSERT_TRUE(wild.normalCard);
    EXPECT_EQ(wild.normalCard->itemId, 109);
    EXPECT_FALSE(wild.cardPackRewards);

    // Valid data under each key shows that the three replies skip their contents on error 5.
    const char* failed = R"({"errorCode":5,"boxId":2,"cardsForChestsInfo":{"cd":1},
        "items":[{"itemType":0}],"normalCard":{"itemType":6}})";
    EXPECT_EQ(ParseAs<QKS2CSkipCdForChest>(failed).boxId, 0);
    EXPECT_EQ(ParseAs<QKS2CSkipCdForChest>(failed).cardsForChestInfo, CardsForChestInfo{});
    EXPECT_TRUE(ParseAs<QKS2CRecycleCards>(failed).items.empty());
    EXPECT_FALSE(ParseAs<QKS2CExchangeWildCard>(failed).normalCard);

    Log::ResetErrorCount();
    auto wrong = ParseAs<QKS2CSkipCdForChest>(R"({"boxId":"two","cardsForChestsInfo":"x"})");
    // Each key falls back by itself: the text "two" gives box 0 and the text "x" gives a default
    // state.
    EXPECT_EQ(wrong.boxId, 0);
    EXPECT_EQ(wrong.cardsForChestInfo, CardsForChestInfo{});
    // Only the presence of an error is checked, not one entry per wrong key.
    EXPECT_GT(Log::ErrorCount(), 0);
}

}  // namespace
}  // namespace tolvaro
