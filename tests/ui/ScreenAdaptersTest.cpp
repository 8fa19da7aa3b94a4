#include "engine/Template.h"
#include "ui/ScreenAdapters.h"

#include <gtest/gtest.h>

#include "core/DeviceHelper.h"
#include "engine/Assets.h"
#include "engine/DeviceInfo.h"
#include "engine/Node.h"
#include "engine/ui/ScreenTemplate.h"
#include "support/EngineTest.h"
#include "ui/CameraAdapter.h"
#include "ui/UIManager.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

class ScreenAdaptersTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        UIManager::Instance();  // registers the adapters as template components
    }
    void TearDown() override {
        UIManager::DestroySelf();
        UIPanelManager::DestroySelf();
        DeviceHelper::DestroySelf();
        DeviceInfo::Reset();
        EngineTest::TearDown();
    }
    // The device as a fresh process would see it.
    static void Screen(int width, int height, ScreenRect safe = {}) {
        DeviceFacts facts;
        facts.screenWidth = width;
        facts.screenHeight = height;
        facts.safeArea = safe.height > 0 ? safe
                                         : ScreenRect{0, 0, static_cast<float>(width),
                                                      static_cast<float>(height)};
        DeviceInfo::Set(facts);
        DeviceHelper::DestroySelf();
    }
    static Node& Build(const char* text) {
        auto tmpl = Template::Parse("Adapters", text);
        return ScreenTemplate::Instantiate(*tmpl);
    }
};

TEST_F(ScreenAdaptersTest, CamerasFitAndWorldUiFollowsTheUiCamera) {
    Screen(1080, 2400);
    Node& root = Build(R"({"name": "Cameras", "children": [
        {"name": "MainCamera", "components": [{"type": "CameraAdapter"}]},
        {"name": "UICamera", "components": [{"type": "CameraAdapter", "uiCamera": true}]},
        {"name": "IslandCanvas", "components": [{"type": "SceneUIAdapter"}]}]})");
    auto* main = root.Find("MainCamera")->GetComponent<CameraAdapter>();
    EXPECT_NEAR(main->orthographicSize, 6.929f, 1e-3);
    EXPECT_NEAR(main->rect.y, 0.0128f, 1e-4);
    EXPECT_NEAR(main->rect.height, 0.9744f, 1e-4);
    EXPECT_NEAR(main->GetScaleRatio(), 0.8197f, 1e-4);
    EXPECT_EQ(CameraAdapter::UICamera(), root.Find("UICamera")->GetComponent<CameraAdapter>());
    Step(0.02);
    EXPECT_NEAR(root.Find("IslandCanvas")->transform().scale.x, 0.8197f, 1e-4);
    EXPECT_FLOAT_EQ(root.Find("IslandCanvas")->transform().scale.z, 1);
    Node::Destroy(root);
    Step(0.02);
    EXPECT_EQ(CameraAdapter::UICamera(), nullptr);

    Screen(640, 1136);
    Node& design = Build(R"({"name": "C", "components": [{"type": "CameraAdapter"}]})");
    EXPECT_FLOAT_EQ(design.GetComponent<CameraAdapter>()->orthographicSize, 5.68f);
    EXPECT_FLOAT_EQ(design.GetComponent<CameraAdapter>()->GetScaleRatio(), 1);
}

TEST_F(ScreenAdaptersTest, SafeAreaAndTablets) {
    struct Case {
        int width, height;
        ScreenRect safe;
        float topY, bottomY, padScale;
        Vector2 panel;
    };
    const Case cases[] = {
        // A notched phone: 150 px unsafe at the top, 100 px at the bottom.
        {1080,
         2340,
         {0, 100, 1080, 2090},
         500 - 150 / (2340 / 1136.0f),
         -500 + 100 / (2340 / 1136.0f),
         1,
         {640, 1386}},
        {1080, 1920, {}, 500, -500, 1, {640, 1137.7778f}},
        {1536, 2048, {}, 500, -500, 0.77f, {852, 1136}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        Screen(c.width, c.height, c.safe);
        Node& root = Build(R"({"name": "Hud", "children": [
            {"name": "Top", "position": [0, 500],
             "components": [{"type": "SafeAreaAdapter", "direction": 1}]},
            {"name": "Bottom", "position": [0, -500],
             "components": [{"type": "SafeAreaAdapter", "direction": 0}]},
            {"name": "Buttons", "components": [{"type": "PadAdapter"}]},
            {"name": "Hit", "components": [{"type": "Touchable", "text": "x"}]}]})");
        Step(0.02);
        EXPECT_NEAR(root.Find("Top")->transform().position.y, c.topY, 1e-3);
        EXPECT_NEAR(root.Find("Bottom")->transform().position.y, c.bottomY, 1e-3);
        EXPECT_FLOAT_EQ(root.Find("Buttons")->transform().scale.x, c.padScale);
        EXPECT_FLOAT_EQ(root.Find("Buttons")->transform().scale.z, 1);
        auto* hit = root.Find("Hit")->GetComponent<Touchable>();
        EXPECT_TRUE(hit->raycastTarget);
        EXPECT_EQ(hit->text, "");
        UIPanelManager::DestroySelf();
        Step(0.02);
        Node& panels = UIPanelManager::Instance().node();
        EXPECT_NEAR(panels.transform().size.x, c.panel.x, 1e-3);
        EXPECT_NEAR(panels.transform().size.y, c.panel.y, 1e-3);

        const Vector3 p = UIUtil::fixPosByInPad({1, 2, 3}, true);
        const Vector3 back = UIUtil::fixPosByInPad({0.77f, 1.54f, 3}, false);
        EXPECT_NEAR(p.x, c.padScale, 1e-5);
        EXPECT_NEAR(p.y, 2 * c.padScale, 1e-5);
        EXPECT_FLOAT_EQ(p.z, 3);
        EXPECT_NEAR(back.x, 0.77f / c.padScale, 1e-5);
        Node::Destroy(root);
        Step(0.02);
    }
}

}  // namespace
}  // namespace tolvaro
