/*
 * Checks how cameras map between world and screen, how they are found by tag, and how touches
 * reach world objects. The tap test joins these parts: the main camera turns the object's position
 * into a pixel, the pointer is pressed and lifted there, and UI drawn over that pixel takes the
 * touch first. Screen size and pointer state are shared by the whole process, so tests set the
 * first and the fixture resets the second. The last test covers building one part of a template.
 */
#include "engine/Camera.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/DeviceInfo.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Physics2D.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/ScreenTemplate.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

class CameraTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Pointer state is static, so it is cleared on both sides of a test; a press left over
        // from one would otherwise show up in the next.
        Pointer::Reset();
    }
    void TearDown() override {
        Pointer::Reset();
        EngineTest::TearDown();
    }
    static void Screen(int w, int h) {
        // Starts from the current facts and changes the size alone, so the other device facts keep
        // their values.
        DeviceFacts facts = DeviceInfo::Get();
        facts.screenWidth = w;
        facts.screenHeight = h;
        DeviceInfo::Set(facts);
    }
    static Camera& MainCamera(Vector3 at = {0, 0, -10}) {
        Node& node = Node::Create("Main Camera");
        node.transform().position = at;
        Camera& camera = node.AddComponent<Camera>();
        // Camera::main() finds cameras by this tag, and the world tap needs such a camera.
        camera.tag = Camera::MainCameraTag;
        return camera;
    }
};

// Compares x and y only; callers leave z out of the expected screen points.
void ExpectNear(Vector3 got, Vector3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

TEST_F(CameraTest, WorldAndScreenPointsOnSeveralScreens) {
    struct Case {
        int w, h;
        float rectY, rectH;  // letterboxed screens draw on a band
    };
    const Case cases[] = {
        {1080, 1920, 0, 1},
        {1125, 2436, 0, 1},
        {1536, 2048, 0, 1},
        {1080, 2400, 0.0128f, 0.9744f},
    };
    for (const Case& c : cases) {
        Engine::Instance().Reset();
        Screen(c.w, c.h);
        Camera& camera = MainCamera({1, 2, -10});
        camera.rectY = c.rectY;
        camera.rectHeight = c.rectH;
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        // orthographicSize is half the visible height in world units; half the width follows from
        // the aspect of the band, not of the full screen.
        const float halfH = camera.orthographicSize;
        const float halfW = halfH * camera.aspect();
        EXPECT_NEAR(camera.aspect(), c.w / (c.h * c.rectH), 1e-4) << what;
        // On the 1080x2400 screen the band runs from 0.0128 * 2400 = 30.72 to 0.9872 * 2400 =
        // 2369.28 pixels.
        const float bandBottom = c.rectY * c.h;
        const float bandTop = (c.rectY + c.rectH) * c.h;
        // The camera's centre is the band's centre; its corners are the band's corners.
        ExpectNear(camera.WorldToScreenPoint({1, 2, 0}), {c.w / 2.0f, (bandBottom + bandTop) / 2},
                   what + " centre");
        ExpectNear(camera.WorldToScreenPoint({1 + halfW, 2 + halfH, 0}),
                   {static_cast<float>(c.w), bandTop}, what + " top right");
        ExpectNear(camera.WorldToScreenPoint({1 - halfW, 2 - halfH, 0}), {0, bandBottom},
                   what + " bottom left");
        // And back.
        const Vector3 p{-1.6f, 1.2f, 0};
        const Vector3 s = camera.WorldToScreenPoint(p);
        ExpectNear(camera.ScreenToWorldPoint({s.x, s.y}), p, what + " round trip");
        EXPECT_TRUE(camera.SeesPixel({s.x, s.y})) << what;
        // The bottom pixel row belongs to the camera only when the band starts at 0; on the
        // letterboxed screen it lies below 30.72.
        EXPECT_EQ(camera.SeesPixel({1, 0}), c.rectY == 0) << what;
    }
}

TEST_F(CameraTest, CamerasAreFoundByTagWhileActive) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MainCamera();
    Node& uiNode = Node::Create("UI Camera");
    Camera& ui = uiNode.AddComponent<Camera>();
    ui.tag = "UICamera";
    EXPECT_EQ(Camera::main(), &first);
    EXPECT_EQ(Camera::FindWithTag("UICamera"), &ui);
    Camera& second = MainCamera();
    EXPECT_EQ(Camera::main(), &second);  // the newest
    second.node().SetActive(false);
    EXPECT_EQ(Camera::main(), &first);
    Node::Destroy(first.node());
    // The second camera is still inactive and the first is marked for destruction, so neither may
    // be returned, even before the frame that finishes the destruction.
    EXPECT_EQ(Camera::main(), nullptr);
    Step(0);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, CollidersCatchPointsInTheirScaledBox) {
    Node& parent = Node::Create("parent");
    parent.transform().position = {2, 0, 0};
    parent.transform().scale = {2, 2, 1};
    Node& child = Node::Create("child", &parent);
    child.transform().position = {0.5f, 0, 0};  // world x 3
    auto& box = child.AddComponent<BoxCollider2D>();
    box.size = {1, 1};
    // The parent's scale doubles the child's offset and the box: the centre is 2 + 0.5 * 2 = 3 and
    // the half width 1, so x runs from 2 to 4 and y from -1 to 1.
    EXPECT_EQ(Physics2D::OverlapPoint({3.9f, 0.9f}), &box);  // 2 x 2 world units around (3, 0)
    EXPECT_EQ(Physics2D::OverlapPoint({4.1f, 0}), nullptr);
    // The offset is scaled as well: 0.5 becomes 1 world unit, and the box now covers x from 3 to
    // 5.
    box.offset = {0.5f, 0};
    EXPECT_EQ(Physics2D::OverlapPoint({4.9f, 0}), &box);
    box.SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({4.5f, 0}), nullptr);
    box.SetEnabled(true);
    Node& over = Node::Create("over");
    over.transform().position = {4.5f, 0, 0};
    auto& top = over.AddComponent<BoxCollider2D>();
    EXPECT_EQ(Physics2D::OverlapPointAll({4.5f, 0}),
              (std::vector<BoxCollider2D*>{&top, &box}));  // newest first
}

TEST_F(CameraTest, ATapOnAWorldObjectNeedsACameraAndNoUiOverIt) {
    Screen(1080, 1920);
    Node& target = Node::Create("target");
    target.transform().position = {-1.6f, 1.2f, 0};
    target.AddComponent<BoxCollider2D>();
    // With no camera there is no pixel to touch, so the tap is refused and LastMiss gives the
    // reason.
    EXPECT_FALSE(Input::TapCollider(target));
    EXPECT_EQ(Input::LastMiss(), "no main camera shows target");
    Camera& camera = MainCamera();
    int ups = 0;
    Engine::Instance().AddHook(Engine::Phase::Update, [&] { ups += Pointer::GetUp() ? 1 : 0; });
    ASSERT_TRUE(Input::TapCollider(target)) << Input::LastMiss();
    // Pressed and lifted at the object's pixel; the lift is seen in the next frame only.
    const Vector3 pixel = camera.WorldToScreenPoint({-1.6f, 1.2f, 0});
    EXPECT_NEAR(Pointer::position().x, pixel.x, 1e-3);
    EXPECT_NEAR(Pointer::position().y, pixel.y, 1e-3);
    Step(0.02);
    // A second frame shows that the lift is reported once and does not linger.
    Step(0.02);
    EXPECT_EQ(ups, 1);

    // A UI image drawn over the object's pixel takes the touch.
    Node& panel = Node::Create("panel");
    // The UI has its own world coordinates, so the pixel is converted through Pointer rather than
    // through the camera before the panel is placed on it.
    const Vector2 ui = Pointer::ScreenToWorld({pixel.x, pixel.y});
    panel.transform().position = {ui.x, ui.y, 0};
    panel.transform().size = {100, 100};
    panel.AddComponent<Image>();
    EXPECT_FALSE(Input::TapCollider(target));
    EXPECT_EQ(Input::LastMiss(), "a UI element over target takes the touch");
}

TEST_F(CameraTest, ScriptedPressesInsideAFrameLandInTheNextOne) {
    // The frame number starts at -1 so that a press never seen cannot be mistaken for one seen in
    // frame 0.
    int downSeen = 0;
    int64_t downFrame = -1;
    // This hook runs after the Update pass of frame 0, too late for that frame to see the press.
    // Frame 1 must report it, and the remaining steps show that it is not reported again.
    Engine::Instance().AddHook(Engine::Phase::EndOfFrame, [&] {
        if (Time::frameCount() == 0)
            Pointer::Press({10, 10});
    });
    Engine::Instance().AddHook(Engine::Phase::Update, [&] {
        if (Pointer::GetDown()) {
            ++downSeen;
            downFrame = Time::frameCount();
        }
    });
    for (int i = 0; i < 4; ++i)
        Step(0.02);
    EXPECT_EQ(downSeen, 1);
    EXPECT_EQ(downFrame, 1);
}

TEST_F(CameraTest, APartOfATemplateIsBuiltOnItsOwn) {
    TemplatePtr tmpl = Template::Parse("Popup", R"({"name":"Popup","children":[
        {"name":"List","children":[{"name":"Item","active":false,"size":[50,20],
            "children":[{"name":"Label","components":[{"type":"Text"}]}]}]}]})");
    ASSERT_NE(tmpl, nullptr);
    Node& parent = Node::Create("parent");
    // The path starts below the template's root, so "Popup" is not part of it. The part keeps its
    // own settings, including being inactive, and brings its children along.
    Node* row = ScreenTemplate::InstantiatePart(*tmpl, "List/Item", &parent);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->parent(), &parent);
    EXPECT_EQ(row->name(), "Item");
    EXPECT_FALSE(row->activeSelf());
    EXPECT_EQ(row->transform().size, (Vector2{50, 20}));
    ASSERT_NE(row->Find("Label"), nullptr);
    EXPECT_NE(row->Find("Label")->GetComponent<Text>(), nullptr);
    EXPECT_EQ(ScreenTemplate::InstantiatePart(*tmpl, "List/Missing", &parent), nullptr);
    EXPECT_EQ(ScreenTemplate::InstantiatePart(*tmpl, "", &parent), nullptr);
    // The two failed calls must leave nothing behind under the parent.
    EXPECT_EQ(parent.childCount(), 1u);
}

}  // namespace
}  // namespace tolvaro
