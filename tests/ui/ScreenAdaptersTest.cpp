/*
 * Checks how cameras, canvases, panels and masks adjust to the screen, and how points convert
 * between screen, world and canvas. A test sets the device through Screen, builds nodes from a
 * JSON template or by hand, steps a frame where an adapter needs one, and reads back sizes and
 * positions. Device facts and singletons are shared by the whole process, so Screen has to come
 * before the objects that measure the screen, and TearDown clears the shared state.
 */
#include "engine/Template.h"
#include "ui/ScreenAdapters.h"

#include <gtest/gtest.h>

#include "core/DeviceHelper.h"
#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/DeviceInfo.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "engine/ui/ScreenTemplate.h"
#include "support/EngineTest.h"
#include "ui/CameraAdapter.h"
#include "ui/UICameraController.h"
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
        // An omitted safe area has no height and stands for the whole screen.
        facts.safeArea = safe.height > 0 ? safe
                                         : ScreenRect{0, 0, static_cast<float>(width),
                                                      static_cast<float>(height)};
        DeviceInfo::Set(facts);
        // Dropped after the facts are set, so that the next use builds a helper from the new
        // screen.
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
    // At a width of 640 units this screen would be 2400 * 640 / 1080 = 1422.2 high, a half height
    // of 7.111. The camera stops at 6.929, so its viewport takes 6.929 / 7.111 = 0.9744 of the
    // height and leaves half of the rest, 0.0128, below it.
    EXPECT_NEAR(main->orthographicSize, 6.929f, 1e-3);
    EXPECT_NEAR(main->rect.y, 0.0128f, 1e-4);
    EXPECT_NEAR(main->rect.height, 0.9744f, 1e-4);
    EXPECT_NEAR(main->GetScaleRatio(), 0.8197f, 1e-4);
    EXPECT_EQ(CameraAdapter::UICamera(), root.Find("UICamera")->GetComponent<CameraAdapter>());
    // The canvas takes over the main camera's ratio, 5.68 / 6.929 = 0.8197, once a frame has run.
    Step(0.02);
    EXPECT_NEAR(root.Find("IslandCanvas")->transform().scale.x, 0.8197f, 1e-4);
    EXPECT_FLOAT_EQ(root.Find("IslandCanvas")->transform().scale.z, 1);
    Node::Destroy(root);
    Step(0.02);
    // Back to the UI manager's own UI camera.
    ASSERT_TRUE(UICameraController::HasInstance());
    EXPECT_EQ(CameraAdapter::UICamera(),
              UICameraController::Instance().GetComponent<CameraAdapter>());

    // At this size half of 1136 in hundreds of pixels is 5.68 and the ratio is 1, so nothing is
    // scaled.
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
    // On the notched phone 2340 pixels over 1136 units make 2.06 pixels a unit. The 150 pixels at
    // the top move that node down 72.8 to about 427.2, and the 100 at the bottom move the other up
    // 48.5 to about -451.5.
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
        // The touch area accepts input but shows no text, so the one given in the template is
        // cleared.
        EXPECT_TRUE(hit->raycastTarget);
        EXPECT_EQ(hit->text, "");
        // Dropped so that the next Instance call builds the panel root for this case's screen.
        UIPanelManager::DestroySelf();
        Step(0.02);
        Node& panels = UIPanelManager::Instance().node();
        // The 1920 phone keeps a width of 640 and derives its height, 1920 * 640 / 1080 = 1137.78,
        // while the taller one stops at 1386. The tablet keeps a height of 1136 and widens to 1536
        // * 1136 / 2048 = 852.
        EXPECT_NEAR(panels.transform().size.x, c.panel.x, 1e-3);
        EXPECT_NEAR(panels.transform().size.y, c.panel.y, 1e-3);

        // True multiplies x and y by the pad factor and false divides by it, leaving z alone: on
        // the tablet {1, 2, 3} becomes {0.77, 1.54, 3}, and the second call goes the other way.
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

TEST_F(ScreenAdaptersTest, TheUiCameraIsTheUiManagersAndGoesWithIt) {
    ASSERT_TRUE(UICameraController::HasInstance());
    Camera* camera = UICameraController::Instance().camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(Camera::FindWithTag(UICameraController::Tag), camera);
    EXPECT_EQ(camera->node().scene(), &SceneLoader::PersistentScene());
    UIManager::DestroySelf();
    EXPECT_FALSE(UICameraController::HasInstance());
    // The instance is gone at once, but the camera is looked up by tag after a frame, when its
    // node has been removed.
    Step(0.02);
    EXPECT_EQ(Camera::FindWithTag(UICameraController::Tag), nullptr);
    UIManager::Instance();
    EXPECT_TRUE(UICameraController::HasInstance());

    // The edge camera is fitted the same way and found by its own tag.
    Screen(1080, 2400);
    Camera* edge = EdgeCameraController::Instance().camera();
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(Camera::FindWithTag(EdgeCameraController::Tag), edge);
    EXPECT_NEAR(edge->orthographicSize, 6.929f, 1e-3);
    EXPECT_NEAR(edge->rectY, 0.0128f, 1e-4);
    // TearDown does not cover this singleton, so the test destroys it.
    EdgeCameraController::DestroySelf();
}

TEST_F(ScreenAdaptersTest, ScreenWorldAndUiSpaceOnSeveralScreens) {
    struct Case {
        int w, h;
        Vector2 screen;      // a screen point
        Vector3 ui;          // where it lies on the 640-wide canvas
        Vector3 world;       // a world point the main camera shows
        Vector3 fromCentre;  // its screen position from the centre, in hundreds of pixels
        Vector3 worldUi;     // and on the canvas
    };
    // In the first case 1920 pixels show 2 * 5.68 world units, 169.01 pixels each, so x = 1 lies
    // 1.690 hundred pixels from the centre and 169.01 * 640 / 1080 = 100.157 units across the
    // canvas. The tablet's y of -5.68 is the bottom edge: 1024 pixels, or 1024 * 640 / 1536 =
    // 426.667 units.
    const Case cases[] = {
        {1080,
         1920,
         {1080, 1920},
         {320, 568.889f, 0},
         {1, 2, 0},
         {1.690f, 3.380f, 0},
         {100.157f, 200.313f, 0}},
        {640, 1136, {0, 0}, {-320, -568, 0}, {-1, 0, 0}, {-1, 0, 0}, {-100, 0, 0}},
        {1536, 2048, {768, 1024}, {0, 0, 0}, {0, -5.68f, 0}, {0, -10.24f, 0}, {0, -426.667f, 0}},
    };
    for (const Case& c : cases) {
        Screen(c.w, c.h);
        Node& canvas = Node::Create("Canvas");
        canvas.transform().size = {640, 1136};
        Node& cameraNode = Node::Create("Main Camera");
        cameraNode.AddComponent<Camera>().tag = Camera::MainCameraTag;
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        auto near = [&what](Vector3 got, Vector3 want, const char* name) {
            EXPECT_NEAR(got.x, want.x, 1e-2) << what << " " << name;
            EXPECT_NEAR(got.y, want.y, 1e-2) << what << " " << name;
            EXPECT_FLOAT_EQ(got.z, want.z) << what << " " << name;
        };
        near(UIUtil::ScreenToUISpace(canvas, c.screen), c.ui, "screen to UI");
        near(UIUtil::WorldWithOutCameraMovePos(c.world), c.fromCentre, "from the centre");
        near(UIUtil::WorldToUISpace(canvas, c.world), c.worldUi, "world to UI");
        // The canvas's own place and scale carry the point along.
        canvas.transform().position = {10, -20, 0};
        canvas.transform().scale = {2, 2, 1};
        // The canvas point is scaled first and then shifted, so an x of 320 becomes 10 + 2 * 320 =
        // 650.
        near(UIUtil::ScreenToUISpace(canvas, c.screen), {10 + 2 * c.ui.x, -20 + 2 * c.ui.y, 0},
             "moved canvas");
        Node::Destroy(canvas);
        Node::Destroy(cameraNode);
        // Lets the old camera go before the next case creates another with the same tag.
        Step(0.02);
    }
}

TEST_F(ScreenAdaptersTest, AScreenMaskTakesTheSpritesPlace) {
    Screen(1080, 1920);
    Node& parent = Node::Create("Slot");
    // Neighbours on both sides show that the mask lands at the body's index, 1, and not at either
    // end.
    Node::Create("Before", &parent);
    Node& body = Node::Create("MainBody", &parent);
    Node::Create("After", &parent);
    body.transform().position = {0, 1.5f, 0};
    body.transform().scale = {2, 2, 1};
    // A null node is refused with null, as is a node without an Image in the next check.
    EXPECT_EQ(UIUtil::addScreenMask(nullptr, "Slot", -1, 3, 40), nullptr);
    EXPECT_EQ(UIUtil::addScreenMask(parent.Find("Before"), "Slot", -1, 3, 40),
              nullptr);  // no sprite
    Image& sprite = body.AddComponent<Image>();
    Node* mask = UIUtil::addScreenMask(&body, "Slot", -1, 3, 40);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->name(), "maskObj");
    EXPECT_EQ(mask->parent(), &parent);
    EXPECT_EQ(mask->GetSiblingIndex(), 1);
    EXPECT_EQ(mask->transform().position, (Vector3{0, 1.5f, 0}));
    EXPECT_EQ(mask->drawOrder().layer, "Slot");
    auto* clip = mask->GetComponent<SpriteMask>();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sprite, "UIAdapter/ui_adapter_mask");
    EXPECT_EQ(clip->rect.xMax, 1080);
    // 1920 plus the last argument, 40; the -1 and 3 before it become the sorting range.
    EXPECT_EQ(clip->rect.yMax, 1960);
    EXPECT_TRUE(clip->isCustomRangeActive);
    EXPECT_EQ(clip->backSortingOrder, -1);
    EXPECT_EQ(clip->frontSortingOrder, 3);
    EXPECT_EQ(body.parent(), mask);
    // The mask has taken over the position, so the body's own offset and scale are reset beneath
    // it.
    EXPECT_EQ(body.transform().position, (Vector3{}));
    EXPECT_EQ(body.transform().scale, (Vector3{1, 1, 1}));
    EXPECT_TRUE(sprite.visibleInsideMask);
}

}  // namespace
}  // namespace tolvaro
