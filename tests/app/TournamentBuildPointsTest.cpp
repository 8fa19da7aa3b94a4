/*
 * Checks that the points of a building upgrade reach a running tournament and its progress bar
 * from the build reply itself. SetUp opens the event at 820 points; the test ties a bar to it,
 * builds once, and compares the event's count and the bar's fill before and after.
 */
#include <gtest/gtest.h>

#include "app/TournamentWiring.h"
#include "events/ActivityFactory.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "events/EventTestSupport.h"
#include "island/PlayerIslandTestSupport.h"
#include "tournament/TournamentActivity.h"
#include "tournament/TournamentProgressController.h"

namespace tolvaro {
namespace {

// The player builds while a tournament runs whose sections need 100, 250, 500, 800, 1200 and
// 1500 points: the build reply's record counts at once, not at the next spin.
class TournamentBuildPointsTest : public testing::SmallIslandTest {
  protected:
    void SetUp() override {
        SmallIslandTest::SetUp();
        Start({0, 0, 0, 0, 0}, 1000);
        // The maker has to be registered before OpenEvent, which must yield a TournamentActivity
        // for the cast below.
        SetActivityMaker(ActivityType::TOURNAMENT, &MakeTournamentActivity);
        testing::WriteShippedEventBundle("tournament");
        boost::json::array sections;
        for (int need : {100, 250, 500, 800, 1200, 1500})
            sections.push_back(boost::json::object{{"collectCount", need},
                                                   {"item", {{"itemType", 0}, {"itemCount", 10}}}});
        ActivityData record = testing::EventRecord(9102, ActivityType::TOURNAMENT);
        record.collectRewardIndex = 4;
        record.collectCount = 820;
        record.collectMax = 1200;
        record.activityRank = 4;
        event = dynamic_cast<TournamentActivity*>(&testing::OpenEvent(
            9102, ActivityType::TOURNAMENT, "tournament",
            {{"collectReward", {{"rewardsData", sections}}}, {"stage", {3, 3}}}, record));
        // A fatal failure in SetUp makes the test framework skip the test body, so the body can
        // use the pointer unchecked.
        ASSERT_NE(event, nullptr);
    }
    void TearDown() override {
        ActivityManager::Release();
        ClearActivityMakers();
        SmallIslandTest::TearDown();
    }

    // Borrowed, not owned: it must not be used once TearDown has released the activities.
    TournamentActivity* event = nullptr;
};

TEST_F(TournamentBuildPointsTest, ABuildsPointsReachTheBarAtOnce) {
    auto* bar = dynamic_cast<TournamentProgressController*>(event->createTournamentProgress(false));
    ASSERT_NE(bar, nullptr);
    bar->setActivityId(9102, nullptr);
    // 820 lies in the section from 800 to 1200, so 20 of its 400 points are done: 0.3 + 0.05 * 0.4
    // = 0.32.
    EXPECT_NEAR(bar->progress->fillAmount, 0.3f + 20.0f / 400 * 0.4f, 1e-5);

    manager->OnFixOrShowShop(0);
    Step(0);
    Reply(Last(), R"(,"buildingLevel":1,"costCoins":100,"addedStars":1,"coins":900,
        "activityData":[{"activityId":9102,"activityType":3,"activityStatus":1,"endTime":-1,
                         "collectCount":1000,"collectMax":1200,"activityRewardIndex":4,
                         "activityRank":4}])");
    EXPECT_EQ(event->collectCount(), 1000) << "the build's points are the event's now";
    // The gain over the record before: 1000 - 820 = 180.
    EXPECT_EQ(event->getChangedValue(), 180);
    bar->resetProgressRewardList(false);
    // 200 of the section's 400 points are done: 0.3 + 0.5 * 0.4 = 0.5.
    EXPECT_NEAR(bar->progress->fillAmount, 0.5f, 1e-5);
}

}  // namespace
}  // namespace tolvaro
