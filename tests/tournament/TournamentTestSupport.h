#pragma once

#include <boost/json.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "events/ActivityFactory.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "events/EventTestSupport.h"
#include "profile/ProfileTestSupport.h"
#include "tournament/TournamentActivity.h"
#include "ui/UIManager.h"

namespace tolvaro::testing {

// A running tournament (event 9102, "tournament", its shipped bundle in the download cache) of
// the logged-in player "p1": sections at 100, 250, 500, 800, 1200 and 1500 points in stages of
// three, ten rank rows (place 1, places 2-3, places 4-10) and the normal reward past them, the
// ranking from 5 points.
class TournamentTest : public PlayerTest {
  protected:
    static constexpr int32_t kId = 9102;
    static constexpr const char* kClaim = "logic.activityHandler.claimActivityReward";
    static constexpr const char* kRank = "logic.activityHandler.getActivityRank";
    static constexpr const char* kRankClaim = "logic.activityHandler.claimActivityRankReward";
    static constexpr const char* kQuery = "logic.activityHandler.queryActivityInfo";

    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(1);
        _previousMaker = SetActivityMaker(ActivityType::TOURNAMENT,
                                          [] { return std::make_shared<TournamentActivity>(); });
        WriteShippedEventBundle("tournament");
    }
    void TearDown() override {
        PlayerTest::TearDown();
        SetActivityMaker(ActivityType::TOURNAMENT, std::move(_previousMaker));
    }

    static boost::json::object Coins(int64_t n) { return {{"itemType", 0}, {"itemCount", n}}; }
    static boost::json::object Tier(int begin, int end, boost::json::array reward) {
        return {{"rankBegin", begin}, {"rankEnd", end}, {"reward", std::move(reward)}};
    }
    static boost::json::object Config() {
        boost::json::array sections;
        int64_t coins = 1000;
        for (int need : {100, 250, 500, 800, 1200, 1500}) {
            sections.push_back(boost::json::object{{"collectCount", need}, {"item", Coins(coins)}});
            coins += 1000;
        }
        boost::json::array tiers{
            Tier(1, 1, {Coins(1), Coins(2), Coins(3)}), Tier(2, 3, {Coins(20)}),
            Tier(4, 10, {Coins(40), Coins(41), Coins(42), Coins(43)}), Tier(11, -1, {Coins(7)})};
        return {{"collectSymbolId", 200},
                {"collectReward", {{"rewardsData", sections}}},
                {"rankMinCollect", 5},
                {"tournamentRewards", {{"tournamentRewards", tiers}}},
                {"stage", {3, 3}},
                {"collectPayout",
                 {{"attackBet", 3}, {"attackBlockBet", 1}, {"raidBet", 0}, {"slot3Symbol", 0}}}};
    }
    static ActivityData Record(int32_t r, int32_t count, int32_t rank = -1) {
        static const int32_t needs[] = {100, 250, 500, 800, 1200, 1500};
        ActivityData d = EventRecord(kId, ActivityType::TOURNAMENT);
        d.collectRewardIndex = r;
        d.collectCount = count;
        d.collectMax = r < 6 ? needs[r] : 1500;
        d.activityRank = rank;
        return d;
    }
    static std::string RecordJson(int32_t r, int32_t count, int32_t rank = -1) {
        static const int32_t needs[] = {100, 250, 500, 800, 1200, 1500};
        return R"({"activityId":9102,"activityType":3,"activityStatus":1,"endTime":-1,)"
               R"("collectCount":)" +
               std::to_string(count) + R"(,"collectMax":)" +
               std::to_string(r < 6 ? needs[r] : 1500) + R"(,"activityRewardIndex":)" +
               std::to_string(r) + R"(,"activityRank":)" + std::to_string(rank) + "}";
    }
    TournamentActivity& Event(const ActivityData& record,
                              const boost::json::object& config = Config()) {
        return dynamic_cast<TournamentActivity&>(
            OpenEvent(kId, ActivityType::TOURNAMENT, "tournament", config, record));
    }
    // A standings entry; "p1" is the player.
    static std::string Entry(int rank, const std::string& id, int points) {
        return R"({"rank":)" + std::to_string(rank) + R"(,"player":{"_id":")" + id +
               R"(","name":")" + id + R"("},"collectCount":)" + std::to_string(points) + "}";
    }
    static UIManager& UI() { return UIManager::Instance(); }

  private:
    ActivityMaker _previousMaker;
};

}  // namespace tolvaro::testing
