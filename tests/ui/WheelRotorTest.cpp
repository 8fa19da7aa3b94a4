/*
 * Drives a wheel rotor with simulated frames and checks its cycle: a spin starts, turns, brakes to
 * an ordered angle or halts on the spot, holds, and is ready again. Time passes only through Tick,
 * so runs are repeatable. The spin's two continuations write to a log, which shows whether they
 * ran once, twice or not at all.
 */
#include "ui/WheelRotor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

namespace tolvaro {
namespace {

constexpr double kFrame = 1.0 / 60;

// Counters instead of flags, so a continuation that runs twice is noticed.
struct SpinLog {
    int stopped = 0;
    int shown = 0;
    float angleAtStop = 0;
};

// The callbacks keep references, so the log and the rotor must both outlive the spin. The angle is
// read inside the callback to record it at that very moment.
WheelSpin Logged(SpinLog& log, const WheelRotor& rotor) {
    return {.onStopped =
                [&log, &rotor] {
                    ++log.stopped;
                    log.angleAtStop = rotor.angle();
                },
            .onShown = [&log] { ++log.shown; }};
}

// Ticks until the rotor is ready again; the frames it took.
int RunToReady(WheelRotor& rotor, int limit = 60 * 30) {
    int frames = 0;
    // The default limit is 1800 frames, 30 simulated seconds, so a rotor that never finishes fails
    // the caller's checks instead of hanging. A ready rotor returns 0.
    while (rotor.busy() && frames < limit) {
        rotor.Tick(kFrame);
        ++frames;
    }
    return frames;
}

// Maps an angle into one turn: 742.5 gives 22.5. fmod keeps the sign, so -22.5 needs the added 360
// to become 337.5.
float Rest(float angle) {
    const float a = std::fmod(angle, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

TEST(WheelRotor, EachStopIsReachedFromAnyStartInEitherFrameOrder) {
    // Runs 64 spins: two step orders, four starts and eight stops from 22.5 to 337.5. The starts
    // include a negative angle and one just short of a full turn.
    for (auto step : {WheelMotion::Step::MoveThenDecide, WheelMotion::Step::DecideThenMove})
        for (float start : {0.0f, -22.5f, 100.0f, 359.5f})
            for (float stop = 22.5f; stop < 360; stop += 45) {
                const std::string where = "start " + std::to_string(start) + " stop " +
                                          std::to_string(stop) + " order " +
                                          std::to_string(static_cast<int>(step));
                WheelMotion motion;
                motion.extraTurns = 720;
                motion.step = step;
                WheelRotor rotor(motion, start);
                SpinLog log;
                ASSERT_TRUE(rotor.Start(Logged(log, rotor))) << where;
                // Ordered while still speeding up: taken once the turn is steady.
                rotor.Tick(kFrame);
                rotor.StopAt(stop);
                RunToReady(rotor);
                EXPECT_EQ(rotor.phase(), WheelRotor::Phase::Ready) << where;
                EXPECT_EQ(log.stopped, 1) << where;
                EXPECT_EQ(log.shown, 1) << where;
                // No stop lies at 0, where 359.9999 and 0.0001 would count as far apart.
                EXPECT_NEAR(Rest(log.angleAtStop), stop, 1e-3) << where;
                EXPECT_FLOAT_EQ(rotor.angle(), log.angleAtStop) << "it rests where it stopped";
                // The rotor's angle is not wrapped, so whole turns can be checked: a stop at 22.5
                // must end at 742.5 or beyond.
                EXPECT_GE(rotor.angle(), stop + 720 - 1e-3f) << "the extra turns: " << where;
                // The order must be used up, or it would carry over into the next spin.
                EXPECT_FALSE(rotor.stopOrdered()) << where;
            }
}

TEST(WheelRotor, ASecondSpinWhileTheFirstRunsIsRefusedAndTheFirstEndsOnce) {
    WheelRotor rotor(WheelMotion{});
    SpinLog first, second;
    ASSERT_TRUE(rotor.Start(Logged(first, rotor)));
    // One simulated second, enough to be past the speeding up, as the assertion after it confirms.
    for (int i = 0; i < 60; ++i)
        rotor.Tick(kFrame);
    ASSERT_TRUE(rotor.turning());
    EXPECT_FALSE(rotor.Start(Logged(second, rotor)));
    rotor.StopAt(90);
    rotor.Tick(kFrame);
    EXPECT_EQ(rotor.phase(), WheelRotor::Phase::Decelerating);
    EXPECT_FALSE(rotor.Start(Logged(second, rotor))) << "braking";
    // Steps frame by frame to catch the hold; RunToReady would run straight past it.
    while (rotor.phase() != WheelRotor::Phase::Holding)
        rotor.Tick(kFrame);
    EXPECT_FALSE(rotor.Start(Logged(second, rotor))) << "holding the result";
    RunToReady(rotor);
    EXPECT_EQ(first.stopped, 1);
    EXPECT_EQ(first.shown, 1);
    // A refused start must also drop its continuations, not queue them.
    EXPECT_EQ(second.stopped + second.shown, 0);
    EXPECT_TRUE(rotor.Start(Logged(second, rotor))) << "ready again";
}

TEST(WheelRotor, StoppingWhereItStandsHoldsAndCancellingDropsTheContinuations) {
    WheelRotor rotor(WheelMotion{});
    SpinLog halted;
    rotor.Start(Logged(halted, rotor));
    for (int i = 0; i < 30; ++i)
        rotor.Tick(kFrame);
    const float where = rotor.angle();
    rotor.StopHere();
    // Checked without a tick in between: halting takes effect at once, with no braking.
    EXPECT_EQ(rotor.phase(), WheelRotor::Phase::Holding);
    EXPECT_EQ(rotor.speed(), 0);
    RunToReady(rotor);
    EXPECT_FLOAT_EQ(rotor.angle(), where);
    EXPECT_EQ(halted.stopped, 1);
    EXPECT_EQ(halted.shown, 1);

    SpinLog dropped;
    rotor.Start(Logged(dropped, rotor));
    for (int i = 0; i < 30; ++i)
        rotor.Tick(kFrame);
    rotor.Cancel();
    EXPECT_FALSE(rotor.busy());
    // After a cancel there is nothing to halt, so this must not bring the dropped continuations
    // back.
    rotor.StopHere();
    RunToReady(rotor);
    EXPECT_EQ(dropped.stopped + dropped.shown, 0);
}

TEST(WheelRotor, TheHoldCountsInTheWheelsOwnPrecision) {
    // 0.4 s at 60 frames a second ends on frame 24 in single precision and on frame 25 in
    // double: the wheels keep the frame they were tuned with.
    for (auto [clock, frames] :
         {std::pair{WheelMotion::Clock::Float, 24}, std::pair{WheelMotion::Clock::Double, 25}}) {
        WheelMotion motion;
        // In exact arithmetic 0.4 * 60 is 24 frames, so rounding alone decides whether a 25th is
        // needed. The limit is therefore rounded to float for the float clock, as is the frame
        // time below.
        motion.holdSeconds = clock == WheelMotion::Clock::Float ? double{0.4f} : 0.4;
        motion.clock = clock;
        WheelRotor rotor(motion);
        rotor.Start();
        // Halted before the first tick, so each frame counted below belongs to the hold.
        rotor.StopHere();
        const double dt = clock == WheelMotion::Clock::Float ? double{float(kFrame)} : kFrame;
        int n = 0;
        while (rotor.busy() && n < 100) {
            rotor.Tick(dt);
            ++n;
        }
        EXPECT_EQ(n, frames) << static_cast<int>(clock);
    }
}

}  // namespace
}  // namespace tolvaro
