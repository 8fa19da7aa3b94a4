/*
 * Checks that a login profile in JSON becomes a flat HProfile, can be written out and read back
 * equal, and survives missing or malformed parts. kLoginProfile is the shared sample, and
 * ParseText turns a text into a profile for the tests. Log's error counter is global state, so
 * tests that compare it reset it before parsing. The last test covers HPlayer, both parsed by
 * itself and derived from a profile.
 */
#include "model/HProfile.h"

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include "engine/Log.h"

namespace tolvaro {
namespace {

// Many values here are asserted by the tests below, some after derivation, so change a number only
// together with its expectations. The coins and times exceed 32 bits on purpose of range:
// 12500000000 would not fit an int32_t.
constexpr const char* kLoginProfile = R"({
  "_id":"p-1001","udid":"dev-9","fbId":"","appleId":"","platform":1,"name":"Mira","avatarId":4,
  "coins":12500000000,"stars":340,"spins":62,"shields":2,"gems":15,
  "island":{"id":7,"name":"reef","badge":2,"buildings":[3,11,0,5,2]},
  "reachedMaxIsland":0,"spinsRecoverTime":1798000000000,"spinCount":5120,"iapCount":1,"iapTotal":5,
  "lastLoginTime":1797000000000,"lastLogoutTime":1796000000000,
  "cardData":{"cardPacks":[1,2],"cards":{"101":2,"305":1}},
  "geo":{"country":"NO","region":"03","eu":1},"flags":{"likeUs":1},
  "notificationData":{"token":"t-1"},
  "bagData":[{"guid":5,"itemId":5,"itemCount":2,"upgradeTime":-1}],
  "equipData":{"attackItem":3,"raidItem":102,"mergeSeq":17},
  "dailyWheel":{"runCDTime":1797100000000,"buyCountDay":1,"lastBuyTime":1797050000000},
  "bagItem":[{"itemType":400,"itemCount":1,"guid":99}],
  "activityItems":[{"itemType":18,"itemCount":3,"itemId":42,"guid":7}],
  "petData":{"pets":{"1":{"id":1,"level":3,"curExp":20,"activeExpireTime":1797000000000,"status":1}},
             "petExp":9,"petFoodComm":4,"petFoodFree":1,"petInBattle":1,"freeFeedCD":1797200000000},
  "cardsForChestsData":{"1":{"cd":1797300000000,"skipFlag":1,"skipCount":2,"skipCost":500}},
  "abtestData":{"3":"a","8":"b"}
})";

// A text that fails to parse is passed on as nullptr, for which HProfile::Parse gives no profile.
// The caller then gets a default HProfile and its checks go on after the reported failure.
HProfile ParseText(std::string_view text) {
    auto doc = json::Parse(text, "HProfileTest");
    EXPECT_TRUE(doc);
    auto p = HProfile::Parse(doc ? &*doc : nullptr);
    EXPECT_TRUE(p);
    return p ? *p : HProfile{};
}

TEST(HProfileTest, ReadsEveryGroupOfTheLoginProfile) {
    Log::ResetErrorCount();
    HProfile p = ParseText(kLoginProfile);
    // A complete, well-formed profile must parse without a single logged error; this would catch a
    // reader that expects another kind for one of the sample's keys.
    EXPECT_EQ(Log::ErrorCount(), 0);
    EXPECT_EQ(p._id, "p-1001");
    EXPECT_EQ(p.coins, 12500000000);
    EXPECT_EQ(p.spins, 62);
    ASSERT_TRUE(p.island);
    EXPECT_EQ(p.island->id, 7);
    EXPECT_EQ(p.island->buildings, (std::vector<int32_t>{3, 11, 0, 5, 2}));
    ASSERT_TRUE(p.cardData);
    EXPECT_EQ(p.cardData->GetCardCount(101), 2);
    // Card 101 is owned twice and so has a spare, while card 305 is owned once and is not listed.
    EXPECT_EQ(p.cardData->getSpareCardIdList(), std::vector<int32_t>{101});
    // The nested groups geo, flags and notificationData are flattened into fields of the profile
    // itself, with token stored as fcmToken.
    EXPECT_EQ(p.country, "NO");
    EXPECT_EQ(p.eu, 1);
    EXPECT_EQ(p.likeUs, 1);
    EXPECT_EQ(p.fcmToken, "t-1");
    ASSERT_TRUE(p.bagData);
    EXPECT_EQ(p.bagData->at(0), EquipInfo(5, 5, 2, -1));
    EXPECT_EQ(p.raidWeapon, 102);
    EXPECT_EQ(p.mergeSeq, 17);
    EXPECT_EQ(p.dailyWheelBuyCount, 1);
    ASSERT_TRUE(p.bagItem);
    EXPECT_EQ(p.bagItem->at(0).itemType, ItemType::RandomBuilding);
    ASSERT_TRUE(p.activityItems);
    EXPECT_EQ(p.activityItems->at(0).guid, 7);
    // The count is asserted first because operator[] on the next line would insert a default pet
    // if the key were missing.
    ASSERT_EQ(p.pets.count(1), 1u);
    EXPECT_EQ(p.pets[1].level, 3);
    EXPECT_EQ(p.petInBattle, 1);
    EXPECT_EQ(p.freeFeedCD, 1797200000000);
    EXPECT_EQ(p.cardsForChestInfoDic[1].skipCost, 500);
    ASSERT_TRUE(p.abtestData);
    EXPECT_EQ(p.abtestData->at(8), "b");
}

TEST(HProfileTest, WrittenProfileParsesBackEqual) {
    HProfile p = ParseText(kLoginProfile);
    json::value written = p.ToJson();
    auto back = HProfile::Parse(&written);
    ASSERT_TRUE(back);
    // Comparing the texts shows that a second write gives the same keys in the same order; the
    // operator== check below then compares the parsed profiles themselves.
    EXPECT_EQ(json::Serialize(back->ToJson()), json::Serialize(written));
    EXPECT_TRUE(*back == p);
}

TEST(HProfileTest, AbsentGroupsAndOptionalMaps) {
    HProfile p = ParseText(R"({"_id":"p-2","geo":{},"flags":{},"bagItem":null})");
    // An absent abtestData is an unset optional, but absent pets and chest cards read as empty
    // maps, so those two can be walked without a check.
    EXPECT_FALSE(p.abtestData.has_value());
    EXPECT_TRUE(p.pets.empty());
    EXPECT_TRUE(p.cardsForChestInfoDic.empty());
    EXPECT_FALSE(p.island);
    EXPECT_FALSE(p.cardData);
    EXPECT_FALSE(p.bagData);
    EXPECT_FALSE(p.bagItem);  // present but null
    EXPECT_FALSE(p.activityItems);
    // An empty geo object leaves country as an empty string, and that is not an error for the
    // profile as a whole.
    EXPECT_EQ(p.country, "");
    EXPECT_FALSE(HProfile::Parse(nullptr));
    json::value null;
    EXPECT_FALSE(HProfile::Parse(&null));
}

TEST(HProfileTest, BadFieldsAreLoggedAndDefaulted) {
    Log::ResetErrorCount();
    // One bad field must not cost the rest of the profile: the field falls back to its default, a
    // bad entry is left out of its map or list, and parsing goes on.
    HProfile p = ParseText(R"({"_id":"p-3","coins":"lots","spins":1e12,"island":[1],
        "petData":{"pets":{"x":{"id":1},"2":{"id":2,"level":"high"}}},
        "cardsForChestsData":{"1":{"cd":5},"-":{}},"abtestData":{"4":7},
        "bagData":[1,{"guid":1,"itemId":1}],"cardData":{"cards":{"7":"two","8":1}}})");
    EXPECT_EQ(p.coins, 0);
    EXPECT_EQ(p.spins, 0);
    EXPECT_FALSE(p.island);
    // Pet "x" is dropped for its non-numeric key. Pet 2 is kept although its level is a string,
    // and that level reads as 0.
    ASSERT_EQ(p.pets.size(), 1u);
    EXPECT_EQ(p.pets[2].level, 0);
    ASSERT_EQ(p.cardsForChestInfoDic.size(), 1u);
    ASSERT_TRUE(p.abtestData);
    // The map itself was sent, so the optional is set; its one entry has a number where a string
    // is needed and is dropped.
    EXPECT_TRUE(p.abtestData->empty());
    ASSERT_TRUE(p.bagData);
    EXPECT_EQ(p.bagData->size(), 1u);
    EXPECT_EQ(p.cardData->GetCardCount(8), 1);
    EXPECT_EQ(p.cardData->GetCardCount(7), 0);
    // One error for each bad spot: coins, spins, island, pet key "x", the level of pet 2, chest
    // key "-", abtest entry 4, the first bag element and card 7.
    EXPECT_EQ(Log::ErrorCount(), 9);
}

TEST(HPlayerTest, EmptySocialIdAndProfileConversion) {
    auto doc = json::Parse(R"({"_id":"u9","fbId":"","name":"Ola","avatarId":2,"platform":1,
                               "islandId":12,"stars":80})",
                           "HPlayerTest");
    auto player = HPlayer::Parse(&*doc);
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->fbId.empty());
    auto out = player->ToJson();
    // Seven keys go in and eight come out, because socialType is written even though the input has
    // none. With an empty fbId it is 0.
    EXPECT_EQ(out.size(), 8u);
    EXPECT_EQ(out.at("fbId").as_string(), "");
    EXPECT_EQ(out.at("socialType").as_int64(), 0);

    HProfile p = ParseText(kLoginProfile);
    HPlayer self = p.profileToPlayer();
    EXPECT_EQ(self._id, "p-1001");
    // islandId comes from the nested island's id, which HPlayer holds as a plain number.
    EXPECT_EQ(self.islandId, 7);
    EXPECT_EQ(self.stars, 340);
    EXPECT_EQ(self.socialType, 0);
}

}  // namespace
}  // namespace tolvaro
