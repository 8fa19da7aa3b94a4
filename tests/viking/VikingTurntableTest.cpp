/*
 * Checks the wheel on its own, the labels and percentages of the slot panel, and then the panel
 * paying out a wheel result. The wheel is moved by Tick in fixed frames and reports its end
 * through a callback, with true when it stopped on a segment. The payment tests use the viking
 * fixture and follow a fixed order: input is blocked, the wheel shows its result, the coins
 * arrive, the big win or a pause passes, and after that the caller has been told and input is
 * released.
 */
#include "viking/VikingTurntable.h"

#include <gtest/gtest.h>

#include <cmath>

#include "viking/VikingQuestBigWinController.h"
#include "viking/VikingSlotOperationController.h"
#include "viking/VikingTestSupport.h"

namespace tolvaro {
namespace {

// Runs the wheel frame by frame at 60 frames a second until it rests; the seconds it took.
double RunToRest(VikingTurntable& wheel, double limit = 30) {
    // The limit keeps a wheel that never rests from hanging the test; such a run returns about 30
    // seconds and fails the time checks.
    double t = 0;
    while (wheel.animating() && t < limit) {
        wheel.Tick(1.0f / 60.0f);
        t += 1.0 / 60.0;
    }
    return t;
}

TEST(VikingTurntable, EachEntryStopsInTheMiddleOfItsSegmentAfterAtLeastTwoTurns) {
    const struct {
        int rewardIndex, segment;
        float stop;
    } cases[] = {{7, 0, 360}, {0, 7, 45}, {2, 1, 315}, {4, 6, 90}, {5, 2, 270}};
    // Eight segments of 45 degrees: the stop is 360 less 45 for each segment, so entry 0 on
    // segment 7 stops at 45 and entry 5 on segment 2 at 270.
    for (const auto& c : cases) {
        ASSERT_EQ(VikingTurntable::SegmentOf(c.rewardIndex), c.segment) << c.rewardIndex;
        EXPECT_FLOAT_EQ(VikingTurntable::StopAngleOf(c.segment), c.stop);
        VikingTurntable wheel;
        std::optional<bool> shown;
        wheel.Start(c.rewardIndex, [&](bool onSegment) { shown = onSegment; });
        const double seconds = RunToRest(wheel);
        ASSERT_TRUE(shown.has_value()) << c.rewardIndex;
        EXPECT_TRUE(*shown);
        EXPECT_EQ(wheel.state(), VikingTurntable::ROTARYSTATE::READY);
        // The angle keeps growing over the turns, so only its remainder shows the resting place; a
        // stop of 360 counts as 0.
        const float rest = std::fmod(wheel.angle(), 360.0f);
        EXPECT_NEAR(rest, std::fmod(c.stop, 360.0f), 1e-3) << c.rewardIndex;
        EXPECT_GE(wheel.angle(), 720.0f) << "two full turns at least";
        EXPECT_GT(seconds, VikingTurntable::rotationTime);
        EXPECT_LT(seconds, 12);
        EXPECT_TRUE(wheel.needsReset());
        // The next spin turns it half a segment on to rest between two segments.
        const float before = wheel.angle();
        wheel.Regress();
        const double back = RunToRest(wheel);
        EXPECT_NEAR(wheel.angle() - before, 22.5f, 1e-3);
        EXPECT_NEAR(back, 0.75, 0.05);
        EXPECT_FALSE(wheel.needsReset());
    }
}

TEST(VikingTurntable, AnEntryNoSegmentShowsStopsTheWheelWhereItStands) {
    VikingTurntable wheel;
    std::optional<bool> shown;
    // Entry 9 has no segment to run on to, so the wheel rests within a second of rotationTime and
    // still makes its callback, with false.
    wheel.Start(9, [&](bool onSegment) { shown = onSegment; });
    const double seconds = RunToRest(wheel);
    ASSERT_TRUE(shown.has_value());
    EXPECT_FALSE(*shown);
    EXPECT_LT(seconds, VikingTurntable::rotationTime + 1);
    EXPECT_FALSE(wheel.needsReset());
}

TEST(VikingTurntableLabels, SegmentsShowTheirEntriesRatesAndNothingForAMissingEntry) {
    const std::vector<int32_t> rates{50, 100, 150, 200, 300, 500, 1000, 2000};
    // Each rate is divided by 100 and rounded down: segment 0 shows entry 7, 2,000, as x20, and
    // segment 1 shows entry 2, 150, as x1.
    const char* expected[] = {"x20", "x1", "x5", "x1", "x10", "x2", "x3", "x0"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(VikingSlotOperationController::SegmentLabel(&rates, i), expected[i]) << i;
    const std::vector<int32_t> five{30, 25, 20, 15, 10};
    EXPECT_EQ(VikingSlotOperationController::SegmentLabel(&five, 0), "") << "entry 7 is missing";
    EXPECT_EQ(VikingSlotOperationController::SegmentLabel(&five, 3), "x0");
    EXPECT_EQ(VikingSlotOperationController::SegmentLabel(nullptr, 3), "");
}

TEST(VikingProgressPercent, RoundsDownAndStopsAtOneHundred) {
    const struct {
        int64_t value, max;
        int percent;
    } cases[] = {{250, 1000, 25}, {1000, 1000, 100}, {5000, 1000, 100}, {1, 3, 33}, {0, 0, 0}};
    // A maximum of 0 gives 0 percent rather than a division by zero.
    for (const auto& c : cases)
        EXPECT_EQ(VikingSlotOperationController::PercentOf(c.value, c.max), c.percent);
}

class VikingWheelPayTest : public testing::VikingTest {
  protected:
    void SetUp() override {
        VikingTest::SetUp();
        Viking();
        panel = &Node::Create("Panel").AddComponent<VikingSlotOperationController>();
        panel->init(testing::kVikingId, nullptr);
    }
    VikingSlotOperationController* panel = nullptr;
};

TEST_F(VikingWheelPayTest, TheWheelPaysItsRateOfTheBetAndReleasesInput) {
    const struct {
        int32_t index, rate;
        int64_t win;
        bool big;
    } cases[] = {{7, 999, 99900, false}, {0, 1000, 100000, true}, {9, 500, 50000, false}};
    // The win is the bet times the rate over 100: 10,000 at 999 gives 99,900, and at 1,000 it
    // gives 100,000, the one case here that counts as big. Entry 9 has no segment, yet its rate is
    // paid.
    for (const auto& c : cases) {
        const int64_t before = Coins();
        bool done = false;
        panel->onGetRewardIndex(c.index, 10000, c.rate, [&] { done = true; });
        EXPECT_FALSE(UIManager::Instance().canTouchPanel()) << c.index;
        // Stops at the frame the coins arrive, so that the callback can be checked right after the
        // payment.
        for (int frame = 0; frame < 60 * 15 && Coins() == before; ++frame)
            Step(1.0 / 60);
        EXPECT_EQ(Coins(), before + c.win) << "paid when the wheel has shown its result";
        EXPECT_FALSE(done) << "the big win or a pause comes first";
        if (c.big) {
            EXPECT_NE(UIManager::Instance().FindUI<VikingQuestBigWinController>(), nullptr);
        }
        Advance(c.big ? 7 : 1.5);
        EXPECT_TRUE(done) << c.index;
        EXPECT_EQ(Coins(), before + c.win) << c.index;
        EXPECT_TRUE(UIManager::Instance().canTouchPanel()) << c.index;
        // The same panel serves the next case, so its wheel is put back and given a second to
        // settle.
        panel->resetTurntable();
        Advance(1);
    }
}

}  // namespace
}  // namespace tolvaro
