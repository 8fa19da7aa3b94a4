/*
 * Checks how JSON activity records turn into ActivityData, where activityType decides which keys
 * are read and how isOpen is worked out. ParseOne carries a text through json::Parse and
 * ActivityData::Parse, and the tests then look at the resulting fields. Keys that belong to
 * another type must leave their fields at zero or unset. Lists go through ParseActivityList, which
 * has to cope with null input and bad elements.
 */
#include "model/ActivityData.h"

#include <gtest/gtest.h>

namespace tolvaro {
namespace {

// Failures here are non-fatal: a text that doesn't parse is reported with its content, then a null
// value and finally a default ActivityData stand in, so the caller's own checks still run without
// dereferencing an empty optional.
ActivityData ParseOne(std::string_view text) {
    auto v = json::Parse(text, "ActivityDataTest");
    EXPECT_TRUE(v) << text;
    auto d = ActivityData::Parse(v ? *v : json::value());
    EXPECT_TRUE(d) << text;
    return d.value_or(ActivityData{});
}

// Status 0 is read differently by type: type 1 is open at 50 of 50 collected, type 2 is closed at
// 49 of 50 and type 3 is closed at 50 of 50. Type 12 has no counters here and follows the status,
// open at 1 and closed at 2.
TEST(ActivityDataTest, OpenStateByType) {
    struct Case {
        const char* doc;
        bool open;
    };
    const Case cases[] = {
        {R"({"activityType":1,"activityStatus":0,"collectCount":50,"collectMax":50})", true},
        {R"({"activityType":2,"activityStatus":0,"collectCount":49,"collectMax":50})", false},
        {R"({"activityType":3,"activityStatus":0,"collectCount":50,"collectMax":50})", false},
        {R"({"activityType":12,"activityStatus":1})", true},
        {R"({"activityType":12,"activityStatus":2})", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseOne(c.doc).isOpen, c.open) << c.doc;
}

TEST(ActivityDataTest, ReadsOnlyTheKeysOfItsType) {
    auto common = ParseOne(R"({"activityId":9,"activityType":12,"islandId":3,"startTime":
        1767225600000,"endTime":1767312000000,"collectCount":5,"tierIndex":2,"stage":4})");
    EXPECT_EQ(common.activityId, 9);
    EXPECT_EQ(common.islandId, 3);
    // The end time is far beyond 32 bits, so this also fails if the field or its reader is
    // narrowed.
    EXPECT_EQ(common.endTime, 1767312000000);
    // The text does send collectCount 5, tierIndex 2 and stage 4. They read as 0 because type 12
    // doesn't use those keys.
    EXPECT_EQ(common.collectCount, 0);
    EXPECT_EQ(common.tierIndex, 0);
    EXPECT_EQ(common.stage, 0);

    auto boomless = ParseOne(R"({"activityType":2,"collectMax":5})");
    EXPECT_FALSE(boomless.boomSchedule);
    EXPECT_EQ(boomless.boomClaimCount, 0);
    auto boom = ParseOne(R"({"activityType":1,"collectMax":5,"boomSchedule":{"s":1},
        "boomClaimCount":2,"activityRewardIndex":3})");
    EXPECT_TRUE(boom.boomSchedule);
    EXPECT_EQ(boom.boomClaimCount, 2);
    // The JSON key is activityRewardIndex while the field is collectRewardIndex, so a rename on
    // one side must keep this mapping.
    EXPECT_EQ(boom.collectRewardIndex, 3);

    auto pass =
        ParseOne(R"({"activityType":23,"collectCount":7,"claimedFreeRewardIndexes":[0,1]})");
    // For type 23 an absent passQuestInfoMap still gives an empty map, whereas the absent
    // claimedPassRewardIndexes stays unset. Callers can therefore tell the two apart.
    ASSERT_TRUE(pass.passQuestInfoMap);
    EXPECT_TRUE(pass.passQuestInfoMap->empty());
    EXPECT_EQ(pass.collectCount, 7);
    EXPECT_EQ(pass.claimedFreeRewardIndexes, (std::vector<int32_t>{0, 1}));
    EXPECT_FALSE(pass.claimedPassRewardIndexes);

    auto voyage = ParseOne(R"({"activityType":18,"items":[{"itemType":0,"itemCount":9}],
        "reviveCoins":5000000000,"guid":12})");
    ASSERT_TRUE(voyage.items);
    EXPECT_EQ(voyage.items->at(0).itemCount, 9);
    EXPECT_EQ(voyage.reviveCoins, 5000000000);
    EXPECT_FALSE(voyage.rewardItems);
}

TEST(ActivityDataTest, ListsSkipBadElementsAndReadAbsentAsEmpty) {
    // Four elements go in and two records come out: null and 7 are dropped without ending the
    // list, so the record with id 2 moves up to index 1.
    auto v = json::Parse(R"([{"activityId":1},null,7,{"activityId":2}])", "ActivityDataTest");
    auto list = ParseActivityList(&*v);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].activityId, 2);
    json::value null;
    EXPECT_TRUE(ParseActivityList(nullptr).empty());
    EXPECT_TRUE(ParseActivityList(&null).empty());
}

// One record holding every type's keys, read as each type: a type reads its own keys only.
TEST(ActivityDataTest, EveryTypeReadsItsOwnKeys) {
    // The key list carries no braces and no activityType, because the lambda below wraps it and
    // puts the type in front.
    const std::string keys = R"("collectionSymbolId":7,"collectCount":3,"collectMax":9,
        "activityRewardIndex":2,"awardClaimStatus":1,"activityRank":4,"rankGroupName":"g",
        "rankIndexOfGroup":5,"boomClaimCount":6,"tierIndex":2,"productIndex":3,"buyCounts":[1,2],
        "bubbles":[{"itemType":0,"itemCount":5}],"buyCount":8,"stage":4,
        "items":[{"itemType":2,"itemCount":1}],"bestRewardIndex":1,"rewardItems":[],
        "lastItemIndex":2,"reviveCoins":7000000000,"guid":99,"questIndex":3,"questParam":
        8000000000,"lastSpinTime":5,"questSpinCount":6,"questsName":"q","freeItemsClaimed":1,
        "rewardIslandId":12,"passActive":1,"claimedFreeRewardIndexes":[0],
        "claimedPassRewardIndexes":[1],"passQuestInfoMap":{"a":1},"refreshTime":77,
        "bonusBankSpins":40)";
    auto as = [&](int type) {
        return ParseOne("{\"activityType\":" + std::to_string(type) + "," + keys + "}");
    };
    for (int type : {1, 2, 3}) {
        auto d = as(type);
        EXPECT_EQ(d.collectionSymbolId, 7) << type;
        EXPECT_EQ(d.collectRewardIndex, 2) << type;
        EXPECT_EQ(d.rankGroupName, "g") << type;
        // Types 1 and 2 take boomClaimCount 6 from the text, while type 3 shares the other
        // collection keys but must leave this one at 0.
        EXPECT_EQ(d.boomClaimCount, type == 3 ? 0 : 6) << type;
        EXPECT_FALSE(d.buyCounts) << type;
    }
    // Types 4 and 5 are near twins that differ in their index: 4 reads tierIndex and leaves
    // productIndex at 0, 5 does the reverse.
    EXPECT_EQ(as(4).tierIndex, 2);
    EXPECT_EQ(as(4).buyCounts, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(as(4).productIndex, 0);
    EXPECT_EQ(as(5).productIndex, 3);
    EXPECT_EQ(as(5).tierIndex, 0);
    ASSERT_TRUE(as(16).bubbles);
    EXPECT_EQ(as(16).bubbles->at(0).itemCount, 5);
    EXPECT_EQ(as(17).buyCount, 8);
    EXPECT_EQ(as(18).stage, 4);
    EXPECT_EQ(as(18).guid, 99);
    EXPECT_EQ(as(18).questIndex, 0);
    auto quest = as(21);
    EXPECT_EQ(quest.questParam, 8000000000);
    EXPECT_EQ(quest.questsName, "q");
    // guid is shared by types 18 and 21, but stage belongs to 18 and not to 21, so the two key
    // sets overlap without being equal.
    EXPECT_EQ(quest.guid, 99);
    EXPECT_EQ(quest.stage, 0);
    EXPECT_EQ(as(22).rewardIslandId, 12);
    EXPECT_EQ(as(22).collectCount, 0);
    auto pass = as(23);
    EXPECT_EQ(pass.bonusBankSpins, 40);
    EXPECT_EQ(pass.refreshTime, 77);
    ASSERT_TRUE(pass.passQuestInfoMap);
    EXPECT_EQ(pass.passQuestInfoMap->size(), 1u);
    // These types use none of the sampled type-specific keys, so counters stay 0 and the quest map
    // stays unset even though the text holds values for them.
    for (int type : {12, 13, 19, 20}) {
        auto d = as(type);
        EXPECT_EQ(d.collectCount, 0) << type;
        EXPECT_EQ(d.buyCount, 0) << type;
        EXPECT_EQ(d.rewardIslandId, 0) << type;
        EXPECT_FALSE(d.passQuestInfoMap) << type;
    }
}

}  // namespace
}  // namespace tolvaro
