/*
 * Checks the loading bar's percent text, fill, automatic progress, caption dots and changing tips
 * by advancing time in small frames. The fixture builds the named children first and adds the bar
 * to their root last, without handing it pointers. The tests then set progress or call Begin and
 * End and read the state back.
 */
#include "ui/PirateProgressBar.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Widgets.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

class PirateProgressBarTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneLoader::Register("Bar", [](Scene&) {});
        SceneLoader::LoadScene("Bar");
        Step(0.02);
        Node& root = Node::Create("ProgressBar");
        Node::Create("Fg", &root).AddComponent<Image>();
        Node::Create("Label", &root).AddComponent<Text>();
        Node& back = Node::Create("TipsBack", &root);
        back.AddComponent<Image>();
        tips = &Node::Create("Tips", &back).AddComponent<Text>();
        bar = &root.AddComponent<PirateProgressBar>();
    }
    PirateProgressBar* bar = nullptr;
    Text* tips = nullptr;
};

TEST_F(PirateProgressBarTest, PercentIsRoundedDown) {
    bar->Begin();
    EXPECT_EQ(bar->percentText(), "");
    // 99.9 percent is cut to 99, while the fill keeps the exact value.
    bar->setProgress(0.999f);
    EXPECT_EQ(bar->percentText(), "99%");
    EXPECT_FLOAT_EQ(bar->fill(), 0.999f);
    bar->End();
    EXPECT_EQ(bar->fill(), 1.0f);
    EXPECT_EQ(bar->percentText(), "99%");  // End leaves the text
}

TEST_F(PirateProgressBarTest, QuickAutoProgressFillsTheRestAtFiftyPercentPerSecond) {
    bar->setProgress(0.4f);
    bool done = false;
    // The remaining 60 percent at 50 per second takes 1.2 seconds, so it is unfinished at 1.15 and
    // done at 1.25.
    bar->quickAutoProgress([&] { done = true; });
    Advance(1.15, 0.05);
    EXPECT_FALSE(done);
    EXPECT_LT(bar->currProgress(), 1.0f);
    Advance(0.1, 0.05);
    EXPECT_TRUE(done);
    EXPECT_EQ(bar->percentText(), "100%");

    // A new automatic progress stops the running one without completing it.
    int completions = 0;
    bar->autoProgress(0, 50, 1, [&] { ++completions; });
    // The first run would add 1 and the second adds 10, so a total of 10 after both durations have
    // passed shows that just the second completed.
    bar->autoProgress(0, 20, 0.5f, [&] { completions += 10; });
    Advance(1.2, 0.05);
    EXPECT_EQ(completions, 10);
    EXPECT_EQ(bar->percentText(), "20%");
}

// The dots are padded to three characters. Readings at 0.59, 0.61 and 1.23 seconds straddle the
// steps at 0.6 and 1.2.
TEST_F(PirateProgressBarTest, CaptionDotsStepEverySixTenthsWhileLoading) {
    Step(0.02);
    EXPECT_EQ(tips->text, "");
    bar->Begin();
    Advance(0.59, 0.01);
    EXPECT_EQ(tips->text, "");
    Advance(0.02, 0.01);
    EXPECT_TRUE(tips->text.ends_with("   ")) << tips->text;
    Advance(0.62, 0.01);
    EXPECT_TRUE(tips->text.ends_with(".  ")) << tips->text;
    bar->End();
    Step(0.01);
    EXPECT_EQ(tips->text, "");
}

TEST_F(PirateProgressBarTest, TipsNeverRepeatBackToBack) {
    bar->setShowTips(true);
    bar->Begin();
    std::string previous = tips->text;
    int last = bar->lastRandomTip;
    EXPECT_TRUE(bar->firstShow);
    for (int round = 0; round < 12; ++round) {
        Advance(5.8, 0.05);  // hold, fade out, pause (and the fade in after the first)
        // Compared with the round before; the same tip may return later on.
        EXPECT_NE(bar->lastRandomTip, last);
        last = bar->lastRandomTip;
    }
    EXPECT_FALSE(bar->firstShow);
    EXPECT_GE(last, 0);
    EXPECT_LT(last, PirateProgressBar::kTipCount);
}

}  // namespace
}  // namespace tolvaro
