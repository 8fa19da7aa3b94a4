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

TEST_F(FrameCostsTest, EachStepIsRecordedUnderItsLabelAndFramesWithHandedOverWorkAreNotQuiet) {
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
    FrameCosts::Stop();
    Step(0.016);

    struct Case {
        const char* label;
        bool quietOnly;
        size_t frames;
    };
    for (const Case& c :
         {Case{"", false, 5}, Case{"Login", false, 3}, Case{"Login", true, 3},
          Case{"Player", false, 2}, Case{"Player", true, 1}, Case{"Attack", false, 0}}) {
        const FrameCosts::Summary s = FrameCosts::Of(c.label, c.quietOnly);
        EXPECT_EQ(s.frames, c.frames) << c.label << " quiet " << c.quietOnly;
        if (c.frames > 0) {
            EXPECT_GT(s.meanUs, 0) << c.label;
            EXPECT_LE(s.p50Us, s.p99Us) << c.label;
        }
    }
    const std::string report = FrameCosts::Report();
    EXPECT_NE(report.find("frame cost all frames: 5 frames"), std::string::npos) << report;
    EXPECT_NE(report.find("frame cost Player quiet frames: 1 frames"), std::string::npos) << report;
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
}

TEST_F(FrameCostsTest, NothingIsRecordedBeforeStartOrAfterReset) {
    Step(0.016);
    EXPECT_EQ(FrameCosts::Of("", false).frames, 0u);
    FrameCosts::Start();
    Step(0.016);
    EXPECT_TRUE(FrameCosts::Recording());
    FrameCosts::Reset();
    EXPECT_FALSE(FrameCosts::Recording());
    Step(0.016);
    EXPECT_EQ(FrameCosts::Of("", false).frames, 0u);
    EXPECT_EQ(FrameCosts::PartShare("anything"), 0);
}

}  // namespace
}  // namespace tolvaro
