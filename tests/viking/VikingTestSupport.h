/*
 * Gives the viking tests a ready world: a player with coins, the event's makers and templates
 * installed, and builders for the quest configuration and the player's record, as objects and as
 * reply text. A test on the VikingTest fixture calls Viking, which opens the event and returns it;
 * the builders' arguments vary what it opens with. The registries, tables and spin numbering are
 * shared between tests, so setup and teardown must stay paired.
 */
#pragma once

#include <boost/json.hpp>
#include <cstdint>
#include <string>

#include "app/EventGameWiring.h"
#include "data/TableManager.h"
#include "events/ActivityFactory.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "events/EventTestSupport.h"
#include "net/ProtocolSequencer.h"
#include "profile/ProfileTestSupport.h"
#include "ui/NoticeController.h"
#include "viking/VikingQuestActivity.h"
#include "viking/VikingTemplates.h"

namespace tolvaro::testing {

// VikingRecordJson spells this id out in its text, so the two must change together.
constexpr int32_t kVikingId = 9103;
// The viking slot's reel strips: three reels of ten symbols.
constexpr const char* kQuestReels =
    R"({"id":3,"reels":[[2100,2101,2104,2105,2101,2106,2104,2105,2106,2104],
    [2104,2101,2102,2105,2106,2101,2104,2105,2106,2105],
    [2105,2101,2106,2103,2104,2101,2105,2106,2104,2106]]})";

// A viking quest's configuration: `quests` spin quests of target 2 with the ladder 1,000 /
// 5,000 / 10,000 and 20,000 coins each (a random card in quest 3), and `products` coin offers.
inline json::object VikingConfig(int quests = 10, int products = 3) {
    json::array list;
    for (int i = 0; i < quests; ++i) {
        json::array reward{json::object{{"itemType", 0}, {"itemCount", 20000}}};
        // Counted from 0, so this is the fourth quest; a configuration with three quests or fewer
        // has no card.
        if (i == 3)
            reward.push_back(json::object{{"itemType", 10}, {"itemCount", 1}, {"itemId", 2}});
        list.push_back(json::object{{"index", i},
                                    {"questType", 0},
                                    {"questParam", 2},
                                    {"betList", json::array{1000, 5000, 10000}},
                                    {"reward", reward}});
    }
    json::array offers;
    // With the default of three, the prices are 199, 299 and 399 and the coins 100,000, 200,000
    // and 300,000.
    for (int i = 0; i < products; ++i)
        offers.push_back(json::object{
            {"id", "com.quillory.velmorastin.viking" + std::to_string(i + 1)},
            {"price", 199 + 100 * i},
            {"items",
             json::array{json::object{{"itemType", 0}, {"itemCount", 100000 * (i + 1)}}}}});
    // These keys hold only the quest's own content; the event's id and times have to come from the
    // caller's side.
    return {{"quests", list},
            {"questStore", {{"subStoreType", 14}, {"products", offers}}},
            {"freeItems", json::array{json::object{{"itemType", 0}, {"itemCount", 10000}}}},
            {"raidProtectDuration", 60000}};
}

// The default record stands at the start of the first quest. A progress of 2 gives a quest that is
// ready to be claimed.
inline ActivityData VikingRecord(int32_t questIndex = 0, int64_t questParam = 0,
                                 int32_t freeItemsClaimed = 1) {
    ActivityData d = EventRecord(kVikingId, ActivityType::VikingQuest);
    d.questIndex = questIndex;
    d.questParam = questParam;
    d.questsName = "chain_a";
    d.freeItemsClaimed = freeItemsClaimed;
    return d;
}

// The record as a reply's "activityInfo" carries it.
inline std::string VikingRecordJson(int32_t questIndex, int64_t questParam) {
    // The chain name and freeItemsClaimed match VikingRecord's defaults, so a reply with this text
    // moves only the quest's index and progress in such a record.
    return R"({"activityId":9103,"activityType":21,"activityStatus":1,"startTime":0,"endTime":-1,)"
           R"("questIndex":)" +
           std::to_string(questIndex) + R"(,"questParam":)" + std::to_string(questParam) +
           R"(,"questsName":"chain_a","freeItemsClaimed":1})";
}

// A player on island 5 with 1,000,000 coins, the viking quest's bundle in the cache and its
// registry wiring installed.
class VikingTest : public PlayerTest {
  protected:
    static constexpr int64_t kCoins = 1000000;

    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(5);
        HProfileManager::Instance().SetCoins(kCoins);
        RegisterEventGameMakers();
        RegisterVikingTemplates();
        WriteShippedEventBundle("viking_quest");
        // Spin numbers start again at 1, which the replies written by the tests rely on.
        ProtocolSequencer::Reset();
    }
    void TearDown() override {
        ClearActivityMakers();
        ProtocolSequencer::Reset();
        TableManager::ReleaseForTests();
        PlayerTest::TearDown();
    }
    VikingQuestActivity& Viking(ActivityData record = VikingRecord(),
                                json::object config = VikingConfig()) {
        // Casting to a reference throws std::bad_cast when the opened activity is of another type,
        // so wrong wiring shows up here at once.
        return dynamic_cast<VikingQuestActivity&>(
            OpenEvent(kVikingId, ActivityType::VikingQuest, "viking_quest", config, record));
    }
    static int64_t Coins() { return HProfileManager::Instance().Coins(); }
    // Confirms the newest notice dialog; false when none is open.
    static bool ConfirmNotice() {
        auto* notice = UIManager::Instance().FindUI<NoticeController>(true);
        if (!notice)
            return false;
        notice->onClickYes();
        return true;
    }
};

}  // namespace tolvaro::testing
