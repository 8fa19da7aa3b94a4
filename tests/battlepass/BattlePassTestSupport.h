#pragma once

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "app/EventGameWiring.h"
#include "battlepass/BattlePassActivity.h"
#include "events/ActivityFactory.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "events/EventTestSupport.h"
#include "profile/ProfileTestSupport.h"

namespace tolvaro::testing {

// A battle pass over thresholds `counts` with one coin reward per stage in each track, a bank
// of `unit` badges per unit, 50 spins a unit and a cap of 120, and the quests: spend 1,000
// spins (id 1), attack 5 times (id 2), share (id 3).
inline boost::json::object PassConfig(const std::vector<int>& counts = {0, 10, 30}, int unit = 20) {
    boost::json::array thresholds, free, pass;
    for (size_t i = 0; i < counts.size(); ++i) {
        thresholds.push_back(counts[i]);
        free.push_back(boost::json::array{{{"itemType", 0}, {"itemCount", 100}}});
        pass.push_back(boost::json::array{{{"itemType", 0}, {"itemCount", 200}}});
    }
    return {{"collectCounts", thresholds},
            {"freeRewards", free},
            {"passRewards", pass},
            {"passQuests",
             {{{"passQuestId", 1},
               {"passQuestType", 4},
               {"passQuestTarget", 1000},
               {"rewardBadges", 5}},
              {{"passQuestId", 2}, {"passQuestType", 0}, {"maxCount", 5}, {"rewardBadges", 3}},
              {{"passQuestId", 3}, {"passQuestType", 6}, {"maxCount", 1}, {"rewardBadges", 2}}}},
            {"bonusBank",
             {{"unitBadgeCount", unit}, {"unitRewardSpins", 50}, {"maxRewardSpins", 120}}}};
}

inline ActivityData PassRecord(int32_t collectCount, int32_t passActive = 0, bool open = true) {
    ActivityData d = EventRecord(23, ActivityType::BATTLE_PASS, open);
    d.collectCount = collectCount;
    d.passActive = passActive;
    d.passQuestInfoMap = boost::json::object{};
    return d;
}

// The registry's battle pass (id 23, "battle_pass") with `record`.
inline BattlePassActivity& OpenPass(const ActivityData& record,
                                    const boost::json::object& config = PassConfig()) {
    return dynamic_cast<BattlePassActivity&>(
        OpenEvent(23, ActivityType::BATTLE_PASS, "battle_pass", config, record));
}

// A player on island 3 whose registry makes the large events as the client does.
class PassTest : public PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(3);
        RegisterEventGameMakers();
    }
    void TearDown() override {
        ClearActivityMakers();
        PlayerTest::TearDown();
    }
};

}  // namespace tolvaro::testing
