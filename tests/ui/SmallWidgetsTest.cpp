/*
 * Drives small widgets on hand-built nodes: the waiting overlay, the number badge, the localised
 * labels and the pop-in animation. Each test creates its own nodes, calls the widget and steps the
 * engine's clock where the result depends on time. The text table is the state shared between
 * tests, so the fixture drops it after each one.
 */
#include <gtest/gtest.h>

#include "core/LocaleManager.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "support/EngineTest.h"
#include "ui/LocaleText.h"
#include "ui/NetWaitingController.h"
#include "ui/RedPointController.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

class SmallWidgetsTest : public testing::EngineTest {
  protected:
    void TearDown() override {
        // The texts loaded by one test would otherwise still be there for the next.
        LocaleManager::Release();
        EngineTest::TearDown();
    }
};

TEST_F(SmallWidgetsTest, WaitingOverlayCountsItsCallers) {
    Node& overlay = Node::Create("NetWaiting");
    Node& circle = Node::Create("Circle", &overlay);
    overlay.SetActive(false);
    auto& waiting = overlay.AddComponent<NetWaitingController>();
    waiting.circle = &circle;

    waiting.Show();
    waiting.Show();
    EXPECT_TRUE(overlay.activeSelf());
    Step(0.5);
    // Half a second gives 90 degrees, so the circle turns at 180 degrees a second.
    EXPECT_NEAR(circle.transform().rotation.z, 90, 1e-3);
    waiting.Hide();
    EXPECT_TRUE(overlay.activeSelf()) << "one caller still waits";
    waiting.Hide();
    EXPECT_FALSE(overlay.activeSelf());
    Step(0.5);
    EXPECT_NEAR(circle.transform().rotation.z, 90, 1e-3) << "no spinning while hidden";
    // The count has to stop at zero. At -1 the next Show would only bring it back to 0 and the
    // overlay would stay hidden.
    waiting.Hide();  // more hides than shows
    EXPECT_EQ(waiting.RefCount(), 0);
    waiting.Show();
    EXPECT_TRUE(overlay.activeSelf());
    EXPECT_EQ(waiting.RefCount(), 1);
}

TEST_F(SmallWidgetsTest, RedPoint) {
    Node& badge = Node::Create("RedPoint");
    Node& label = Node::Create("Num", &badge);
    label.AddComponent<Text>();
    auto& red = badge.AddComponent<RedPointController>();
    struct Case {
        int num;
        bool shown;
        const char* text;
    };
    // Zero and negative counts hide the badge without touching its label, which is why "12" is
    // still expected there.
    const Case cases[] = {{12, true, "12"}, {0, false, "12"}, {-3, false, "12"}, {1, true, "1"}};
    for (const Case& c : cases) {
        red.SetNum(c.num);
        EXPECT_EQ(badge.activeSelf(), c.shown) << c.num;
        EXPECT_EQ(label.GetComponent<Text>()->text, c.text) << c.num;
    }
}

// The HUD's badges start hidden under a holder the panels hide and show again: a count given
// while the holder is hidden is the one shown when it comes back.
TEST_F(SmallWidgetsTest, RedPointCountedUnderAHiddenHolderShowsItsNumber) {
    Node& holder = Node::Create("RedPointHolder");
    Node& badge = Node::Create("RedPoint", &holder);
    badge.SetActive(false);
    Node& label = Node::Create("Num", &badge);
    label.AddComponent<Text>();
    auto& red = badge.AddComponent<RedPointController>();
    // From here the badge is inactive in the hierarchy whatever its own flag says, so SetNum has
    // to set flag and text without relying on the badge being live.
    holder.SetActive(false);
    red.SetNum(4);
    holder.SetActive(true);
    EXPECT_TRUE(badge.activeInHierarchy());
    EXPECT_EQ(label.GetComponent<Text>()->text, "4");
}

TEST_F(SmallWidgetsTest, LocaleLabelsShowTheirKeysText) {
    LocaleManager::Instance().ResetTexts({{1, "common_ok", "OK"}, {2, "common_claim", "Claim"}});
    ScreenTemplate::Register<LocaleText>("LocaleText");
    ScreenTemplate::Register<LocaleSuperText>("LocaleSuperText");
    auto tmpl = Template::Parse("Labels", R"({"name": "Labels", "children": [
        {"name": "Ok", "components": [{"type": "Text", "text": "x"},
                                      {"type": "LocaleText", "key": "common_ok"}]},
        {"name": "Late", "components": [{"type": "LocaleSuperText", "key": "common_claim"},
                                        {"type": "Text"}]},
        {"name": "Missing", "components": [{"type": "Text"},
                                           {"type": "LocaleText", "key": "nope"}]}]})");
    Node& root = ScreenTemplate::Instantiate(*tmpl);
    EXPECT_EQ(root.Find("Ok")->GetComponent<Text>()->text, "OK");
    EXPECT_EQ(root.Find("Missing")->GetComponent<Text>()->text, "nope is not found");
    // "Late" lists its locale component before the Text it fills, so its text is only expected
    // after a frame has run.
    Step(0.016);
    EXPECT_EQ(root.Find("Late")->GetComponent<Text>()->text, "Claim");
}

TEST_F(SmallWidgetsTest, PopInOvershootsThenSettles) {
    Node& node = Node::Create("Reward");
    UIUtil::popupAnim(node);
    EXPECT_FLOAT_EQ(node.transform().scale.x, 0.01f);
    EXPECT_FLOAT_EQ(node.transform().scale.z, 1);
    struct Sample {
        double after;
        float scale;
    };
    // Times add up: the peak of 1.1 comes at 0.35 s, the dip to 0.95 at 0.45 s, and from 0.55 s
    // the scale rests at 1.
    const Sample samples[] = {{0.35, 1.1f}, {0.1, 0.95f}, {0.1, 1.0f}, {1.0, 1.0f}};
    for (const Sample& s : samples) {
        // Steps of 5 ms keep the error small: from 1.1 to 0.95 in 0.1 s is about 0.0075 a step,
        // inside the 0.02 allowed.
        Advance(s.after, 0.005);
        EXPECT_NEAR(node.transform().scale.x, s.scale, 0.02) << s.after;
    }
    UIUtil::popupAnim(node);
    Node::Destroy(node);
    Advance(1);  // the sequence ends with its node
}

}  // namespace
}  // namespace tolvaro
