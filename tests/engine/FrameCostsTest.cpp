#include "engine/FrameCosts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/Engine.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

using testing::EngineTest;

class FrameCostsTest : public EngineTest {
  protected:
    // Spends about `us` microseconds of this thread's CPU.
    static void Spin(int us) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(us);
        while (std::chrono::steady_clock::now() < until) {
        }
    }
};

// A frame that ran a handed-over task or was told to be one (a server reply, a screen, the
// settings written) is a work frame; every other frame is quiet, and both classes are reported.
TEST_F(FrameCostsTest, EachStepIsRecordedUnderItsLabelAsAQuietOrAWorkFrame) {
    std::string label = "Login";
    FrameCosts::SetLabeller([&label] { return label; });
    Step(0.016);  // not recording yet
    FrameCosts::Start();
    for (int i = 0; i < 3; ++i)
        Step(0.016);
    label = "Player";
    Engine::Instance().Post([] {});
    Step(0.016);
    Step(0.016);
    const Engine::HookId marks =
        Engine::Instance().AddHook(Engine::Phase::Timers, [] { FrameCosts::MarkWork(); });
    Step(0.016);
    Engine::Instance().RemoveHook(marks);
    FrameCosts::MarkWork();  // between frames: the next frame is not told
    Step(0.016);
    // A part measured after the frame was told stays inside a work frame.
    const Engine::HookId marksThenMeasures = Engine::Instance().AddHook(Engine::Phase::Timers, [] {
        FrameCosts::MarkWork();
        FrameCosts::Part part("after the mark");
    });
    Step(0.016);
    Engine::Instance().RemoveHook(marksThenMeasures);
    FrameCosts::Stop();
    Step(0.016);

    using Frames = FrameCosts::Frames;
    struct Case {
        const char* label;
        Frames which;
        size_t frames;
    };
    for (const Case& c :
         {Case{"", Frames::All, 8}, Case{"", Frames::Work, 3}, Case{"Login", Frames::All, 3},
          Case{"Login", Frames::Quiet, 3}, Case{"Login", Frames::Work, 0},
          Case{"Player", Frames::All, 5}, Case{"Player", Frames::Quiet, 2},
          Case{"Player", Frames::Work, 3}, Case{"Attack", Frames::All, 0}}) {
        const FrameCosts::Summary s = FrameCosts::Of(c.label, c.which);
        EXPECT_EQ(s.frames, c.frames) << c.label << " class " << static_cast<int>(c.which);
        if (c.frames > 0) {
            EXPECT_GT(s.meanUs, 0) << c.label;
            EXPECT_LE(s.p50Us, s.p99Us) << c.label;
        }
    }
    const std::string report = FrameCosts::Report();
    EXPECT_NE(report.find("frame cost all frames: 8 frames"), std::string::npos) << report;
    EXPECT_NE(report.find("frame cost Player quiet frames: 2 frames"), std::string::npos) << report;
    EXPECT_NE(report.find("frame cost Player work frames: 3 frames"), std::string::npos) << report;
}

TEST_F(FrameCostsTest, APartsShareIsItsCpuTimeOverThatOfTheFrames) {
    Engine::Instance().AddHook(Engine::Phase::EndOfFrame, [] {
        Spin(50);
        FrameCosts::Part part("busy part");
        Spin(400);
    });
    FrameCosts::Part outside("outside");  // begun before recording: adds nothing
    FrameCosts::Start();
    for (int i = 0; i < 5; ++i)
        Step(0.016);
    const double share = FrameCosts::PartShare("busy part");
    EXPECT_GT(share, 0.5);
    EXPECT_LT(share, 1.0);
    EXPECT_EQ(FrameCosts::PartShare("never"), 0);
    EXPECT_NE(FrameCosts::Report().find("frame cost part busy part: "), std::string::npos);
    EXPECT_EQ(FrameCosts::Report().find("outside"), std::string::npos);
    // Without an outside part there is no client-only line.
    EXPECT_EQ(FrameCosts::Report().find("the client's own"), std::string::npos);
}

// The scripted player's looking and touching is no part of a real player's frame: the client's
// own cost of a frame leaves it out, and the report shows both.
TEST_F(FrameCostsTest, AnOutsidePartIsLeftOutOfTheClientsOwnCost) {
    FrameCosts::SetLabeller([] { return std::string("Player"); });
    Engine::Instance().AddHook(Engine::Phase::EndOfFrame, [] {
        Spin(100);
        FrameCosts::Part part("looking", FrameCosts::Source::Outside);
        Spin(400);
    });
    FrameCosts::Start();
    for (int i = 0; i < 5; ++i)
        Step(0.016);
    using Frames = FrameCosts::Frames;
    using Cost = FrameCosts::Cost;
    const FrameCosts::Summary whole = FrameCosts::Of("Player", Frames::Quiet);
    const FrameCosts::Summary own = FrameCosts::Of("Player", Frames::Quiet, Cost::ClientOnly);
    EXPECT_EQ(own.frames, 5u);
    // Four fifths of each frame's spin is outside; a busy machine stretches both alike.
    EXPECT_LT(own.meanUs, 0.5 * whole.meanUs);
    EXPECT_GT(own.meanUs, 0.05 * whole.meanUs);
    EXPECT_NE(FrameCosts::Report().find("frame cost Player quiet frames, the client's own: 5 "),
              std::string::npos)
        << FrameCosts::Report();
}

TEST_F(FrameCostsTest, NothingIsRecordedBeforeStartOrAfterReset) {
    Step(0.016);
    EXPECT_EQ(FrameCosts::Of("", FrameCosts::Frames::All).frames, 0u);
    FrameCosts::Start();
    Step(0.016);
    EXPECT_TRUE(FrameCosts::Recording());
    FrameCosts::Reset();
    EXPECT_FALSE(FrameCosts::Recording());
    Step(0.016);
    EXPECT_EQ(FrameCosts::Of("", FrameCosts::Frames::All).frames, 0u);
    EXPECT_EQ(FrameCosts::PartShare("anything"), 0);
}

}  // namespace
}  // namespace tolvaro
