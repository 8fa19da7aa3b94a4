/*
 * Tests the reels in two halves: SlotReels, which holds the symbol strips and works out stops,
 * wins and random panels, and the motion stages that SpinningEffect strings together. The halves
 * meet in the row count. A strip position wraps round the strip, and a plan must travel a number
 * of rows whose remainder by the strip length equals the gap between the current and the target
 * position. The motion tests use fixed frame times and no nodes, so distances can be worked out by
 * hand.
 */
#include <gtest/gtest.h>
#include <boost/json.hpp>

#include <memory>

#include "engine/Log.h"
#include "engine/Node.h"
#include "slot/SlotContent.h"
#include "slot/reels/SlotReels.h"
#include "slot/reels/SpinningEffect.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

using testing::EngineTest;

// Position i holds symbol i + 10, so an expected id gives away the position it came from: 38 is
// position 28.
std::string Strip30() {
    std::string s = "[";
    for (int i = 0; i < 30; ++i)
        s += (i ? "," : "") + std::to_string(i + 10);
    return s + "]";
}

class SlotReelsTest : public EngineTest {
  protected:
    // The configs are set before init because init reads them. A failed init is only an EXPECT, as
    // an ASSERT can't be used in a function that returns a value.
    SlotReels& Make(const std::string& normal, const std::string& activity = {}) {
        Node& n = Node::Create("Reels");
        SlotReels& reels = n.AddComponent<SlotReels>();
        reels.m_reelsConfig = normal;
        reels.m_reelsActivityConfig = activity;
        reels.SetPayLine({{1, 1, 1}, {}});
        EXPECT_TRUE(reels.init());
        return reels;
    }
};

TEST_F(SlotReelsTest, IndexArithmeticWrapsAroundTheStrip) {
    SlotReels& reels =
        Make(R"({"id":1,"reels":[)" + Strip30() + "," + Strip30() + "," + Strip30() + "]}");
    reels.UpdateTargetIndices({3, 0, 29});
    // The gap counts back from the target and wraps: 3 - 5 = -2, which is position 28 on a strip
    // of 30.
    reels.SetIndexGap(0, 5);  // current = 3 - 5 = 28
    EXPECT_EQ(reels.GetCurrentIndex(0), 28);
    EXPECT_EQ(reels.GetIndexGap(0), 5);
    EXPECT_EQ(reels.GetSymbolId(0, 0), 38);
    EXPECT_EQ(reels.GetSymbolId(0, 2), 10);    // 28 + 2 wraps to 0
    // 28 - 29 = -1 wraps to position 29, which holds symbol 39.
    EXPECT_EQ(reels.GetSymbolId(0, -29), 39);  // negative rows wrap too
    // Stopping puts the current position on the target, which closes the gap.
    reels.OnReelStopped(0);
    EXPECT_EQ(reels.GetCurrentIndex(0), 3);
    EXPECT_EQ(reels.GetTargetSymbolIds(), (std::vector<int32_t>{13, 10, 39}));
}

TEST_F(SlotReelsTest, ServerStopsOutsideTheStripAreWrappedAndLogged) {
    SlotReels& reels = Make(SlotContent::NormalReels());
    Log::ResetErrorCount();
    // 31 wraps to 1 and -1 to 29 on strips of 30. The third stop is missing and becomes 0. Each of
    // the three is logged.
    reels.UpdateTargetIndices({31, -1});
    EXPECT_EQ(reels.GetTargetIndices(), (std::vector<int32_t>{1, 29, 0}));
    EXPECT_EQ(Log::ErrorCount(), 3);  // two out of range, one missing
}

TEST_F(SlotReelsTest, WinLevelFromTheCoinSymbolsAtTheStops) {
    // Positions 0 and 1 hold the coin symbols 100 and 101, and position 2 holds none. Three of 100
    // make a big win; three of 101, or two of 100, a medium one. A single coin symbol, or one of
    // each, is small.
    SlotReels& reels = Make(R"({"id":1,"reels":[[100,101,5],[100,101,5],[100,101,5]]})");
    struct Case {
        std::vector<int32_t> stops;
        SlotWinLevel level;
        const char* reason;
    };
    const Case cases[] = {
        {{0, 0, 0}, SlotWinLevel::BigWin, "slot_big_coins"},
        {{1, 1, 1}, SlotWinLevel::MediumWin, "slot_medium_coins"},
        {{0, 0, 2}, SlotWinLevel::MediumWin, "slot_medium_coins"},
        {{0, 1, 2}, SlotWinLevel::SmallWin, "slot_small_coins"},
        {{2, 2, 1}, SlotWinLevel::SmallWin, "slot_small_coins"},
        {{2, 2, 2}, SlotWinLevel::None, "slot_no_coin"},
    };
    for (const Case& c : cases) {
        reels.UpdateTargetIndices(c.stops);
        EXPECT_EQ(reels.GetTargetWinLevel(), c.level);
        EXPECT_EQ(SlotReels::getTargetWinLevelStr(reels.GetTargetWinLevel()), c.reason);
    }
}

TEST_F(SlotReelsTest, FailureStopsAreFoundAgainInEverySet) {
    SlotReels& reels = Make(SlotContent::NormalReels(), SlotContent::ActivityReels());
    EXPECT_EQ(reels.ReelsId(), 1);
    EXPECT_EQ(reels.GetTimeoutIndices(), (std::vector<int32_t>{6, 3, 3}));
    // The flag only says which config the next init reads; the loaded set changes when init
    // succeeds.
    reels.SlotsActivity = true;
    ASSERT_TRUE(reels.init());
    EXPECT_EQ(reels.ReelsId(), 2);
    // The event set holds symbol 2 of reel 1 at another place; a position kept from the normal
    // set would stop that reel on symbol 200.
    const auto& stops = reels.GetTimeoutIndices();
    reels.UpdateTargetIndices(stops);
    EXPECT_EQ(reels.GetTargetSymbolIds(), (std::vector<int32_t>{3, 2, 1}));
}

TEST_F(SlotReelsTest, BadReelSetsAreRefusedAndTheLoadedOneKept) {
    SlotReels& reels = Make(SlotContent::NormalReels());
    // In turn: empty text, an array where an object is needed, a set without reels, and a set
    // whose second reel is empty. The last shows that one empty strip is enough to refuse the
    // whole set.
    for (const char* bad :
         {"", "[1,2]", R"({"id":3,"reels":[]})", R"({"id":3,"reels":[[1],[]]})"}) {
        reels.m_reelsActivityConfig = bad;
        reels.SlotsActivity = true;
        EXPECT_FALSE(reels.init()) << bad;
        EXPECT_EQ(reels.ReelsId(), 1) << bad;
        EXPECT_EQ(reels.ReelCount(), 3) << bad;
    }
}

TEST_F(SlotReelsTest, RandomPanelNeverPairsTheCoinsAndIsBounded) {
    SlotReels& reels = Make(R"({"id":1,"reels":[[100,5,6,7],[101,5,6,7],[8,9,100,101]]})");
    // The draw is random, so it is repeated to give a bad panel many chances to appear.
    for (int i = 0; i < 200; ++i) {
        auto panel = reels.GenerateRandomResult(3);
        ASSERT_EQ(panel.size(), 3u);
        EXPECT_TRUE(reels.IsPanelValid(panel));
        // The drawn stops are the targets and sit on the centre row.
        const auto& ids = reels.GetTargetSymbolIds();
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(panel[c][1], ids[c]);
    }
    // A set where every panel pairs them: the draw gives up instead of looping for ever.
    SlotReels& hopeless = Make(R"({"id":1,"reels":[[100],[101],[5]]})");
    // Each strip has a single symbol, so every draw gives the same refused panel. The method still
    // returns it, which means a caller can't take the result as valid without asking IsPanelValid.
    auto panel = hopeless.GenerateRandomResult(3);
    EXPECT_FALSE(hopeless.IsPanelValid(panel));
}

// ---- motion plans ----

std::shared_ptr<SpinningUniformBlurStage> Blur(int col, int rows, float duration) {
    // The row height is 1, so the distance travelled equals the number of rows.
    return std::make_shared<SpinningUniformBlurStage>(col, rows, 1.0f, duration);
}

TEST(SpinningStageTest, BlurStageWaitsForTheResultThenEndsOnItsRow) {
    SpinningUniformBlurStage stage(0, 24, 1.0f, 0.75f);
    int started = 0, completed = 0;
    stage.AddOnStageStarted([&](int) { ++started; });
    stage.AddOnStageCompleted([&](int) { ++completed; });
    float travelled = 0;
    // 24 rows in 0.75 s is 32 rows a second, so 2 s give 64 rows, well past the planned 24.
    // Without a result the stage must not end.
    for (int i = 0; i < 120; ++i)  // 2 s without a result: it keeps turning
        travelled += stage.CalculateDeltaDistance(1.0f / 60);
    EXPECT_FALSE(stage.IsCompleted());
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(travelled, 64.0f, 0.01f);
    EXPECT_EQ(stage.RowCount(), 64);  // rows so far once past the plan
    stage.OnSpinResultReceived();
    // The new count includes the rows already turned: from 64 to 70 leaves six to go.
    stage.AdjustRowCount(70);
    while (!stage.IsCompleted())
        travelled += stage.CalculateDeltaDistance(1.0f / 60);
    EXPECT_NEAR(travelled, 70.0f, 0.01f);
    EXPECT_EQ(completed, 1);
    // Starting over drops the adjusted count and brings back the planned 24 rows.
    stage.StartOver();
    EXPECT_EQ(stage.RowCount(), 24);
    EXPECT_FALSE(stage.IsCompleted());
}

TEST(SpinningStageTest, OneStepAfterTheResultNeverSkipsARow) {
    SpinningUniformBlurStage stage(0, 24, 1.0f, 0.75f);
    stage.OnSpinResultReceived();
    // At 32 rows a second this frame would cover 32 rows and overshoot the whole plan. The step is
    // held below one row, so the row count can still be adjusted before the stage ends.
    const float d = stage.CalculateDeltaDistance(1.0f);  // a long frame
    EXPECT_LT(d, 1.0f);
}

TEST(SpinningStageTest, CurveStagesTravelTheirRowsOrReturnToRest) {
    // Eight rows of height 1.5 make a distance of 12.
    SpinningCurveEaseStage drum(2, 8, 1.5f, 0.5f, SlotCurves::DrumEasing);
    float sum = 0;
    while (!drum.IsCompleted())
        sum += drum.CalculateDeltaDistance(1.0f / 60);
    EXPECT_NEAR(sum, 12.0f, 1e-3f);

    // The swing is a quarter of a row, 0.25 * 1.5 = 0.375, so the lowest point must pass -0.3. It
    // ends where it began and counts no rows, so it can follow a blur without moving the landing
    // place.
    SpinningCurveEaseStayStage bounce(0.25f * 1.5f, SlotCurves::Settle, 0.15f);
    float pos = 0, lowest = 0;
    while (!bounce.IsCompleted()) {
        pos += bounce.CalculateDeltaDistance(1.0f / 60);
        lowest = std::min(lowest, pos);
    }
    EXPECT_NEAR(pos, 0.0f, 1e-3f);
    EXPECT_LT(lowest, -0.3f);  // swung back against the direction first
    EXPECT_EQ(bounce.RowCount(), 0);
}

// Reel 0 takes the smallest count that covers its plan, or the rows already turned, and leaves the
// gap as remainder by 30. With 24 planned rows and gap 5 that is 35; after 2 s, with 64 rows
// turned, it is 65; with gap 24 the plan fits as it is.
TEST(SpinningEffectTest, AdjustRowCountLandsEachReelOnItsTarget) {
    struct Case {
        const char* name;
        float spunSeconds;  // before the result arrives
        int gap;
        int expectedReel0;
    };
    const Case cases[] = {
        {"current 28, target 3 on 30", 0.0f, 5, 35},
        {"result after 2 s", 2.0f, 5, 65},
        {"target right ahead", 0.0f, 24, 24},
    };
    for (const Case& c : cases) {
        std::vector<SpinningEffect> plans;
        for (int k = 0; k < 3; ++k) {
            SpinningEffect e(k);
            const float duration = 0.75f + 0.5f * k;
            // At 32 rows a second the three reels plan 24, 40 and 56 rows.
            e.AddStage(Blur(k, static_cast<int>(std::lround(duration * 32)), duration));
            e.AddStage(
                std::make_shared<SpinningCurveEaseStayStage>(0.25f, SlotCurves::Settle, 0.15f));
            e.StartOver();
            plans.push_back(std::move(e));
        }
        for (float t = 0; t < c.spunSeconds; t += 1.0f / 60)
            for (auto& p : plans)
                p.CalculateDeltaDistance(1.0f / 60);
        // Stage 0 is the blur, the one that waits for the result; the settle stage after it needs
        // no word.
        for (auto& p : plans)
            p.stageList[0]->OnSpinResultReceived();
        int prev = 0;
        std::vector<int> totals;
        for (int k = 0; k < 3; ++k) {
            // The later reels are spaced by 16 rows after the one before, so the 7 passed in
            // doesn't decide their count: 35 + 16 = 51. The returned gap is then 51 % 30 = 21, the
            // distance before its target at which that reel has to start.
            const int g = plans[k].AdjustRowCount(k == 0 ? c.gap : 7, 30, 16, prev);
            prev = plans[k].RowCount();
            totals.push_back(prev);
            EXPECT_EQ(g, prev % 30) << c.name;
        }
        EXPECT_EQ(totals[0], c.expectedReel0) << c.name;
        EXPECT_EQ(totals[0] % 30, c.gap % 30) << c.name;
        EXPECT_EQ(totals[1], totals[0] + 16) << c.name;
        EXPECT_EQ(totals[2], totals[1] + 16) << c.name;
    }
}

TEST(SpinningEffectTest, RunsStagesInOrderAndReportsCompletion) {
    SpinningEffect e(0);
    e.AddStage(
        std::make_shared<SpinningCurveEaseStage>(0, 2, 1.0f, 0.1f, SlotCurves::DrumNoEasing));
    e.AddStage(
        std::make_shared<SpinningCurveEaseStage>(0, 3, 1.0f, 0.1f, SlotCurves::DrumNoEasing));
    EXPECT_EQ(e.RowCount(), 5);
    float sum = 0;
    int frames = 0;
    // The frame limit turns a plan that never ends into a failed check instead of a hang.
    while (!e.IsCompleted() && frames++ < 1000)
        sum += e.CalculateDeltaDistance(0.01f);
    EXPECT_TRUE(e.IsCompleted());
    EXPECT_NEAR(sum, 5.0f, 1e-3f);
    // A finished plan stands still: further frames add no distance, so the reel stays on its row.
    EXPECT_EQ(e.CalculateDeltaDistance(0.01f), 0.0f);
    e.StartOver();
    EXPECT_FALSE(e.IsCompleted());
    e.SetStage(5, nullptr);  // past the end: ignored
    EXPECT_EQ(e.stageList.size(), 2u);
}

}  // namespace
}  // namespace tolvaro
