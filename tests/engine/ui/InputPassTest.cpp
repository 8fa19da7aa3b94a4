#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/FrameCosts.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widgets.h"
#include "support/CapturedLog.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

struct Receiver : Component, PointerClickHandler, DragHandler, SwipeHandler {
    std::vector<std::string>* heard = nullptr;
    void OnPointerClick(Vector2) override { heard->push_back("click"); }
    void OnEndDrag(Vector2) override { heard->push_back("drag"); }
    void OnSwipe(Vector2, Vector2) override { heard->push_back("swipe"); }
};

class InputPassTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Node& button = Node::Create("Button");
        button.transform().size = {100, 100};
        button.AddComponent<Image>();
        button.AddComponent<Button>().onClick.AddListener([this] { heard.push_back("tap"); });
        Node& pad = Node::Create("Pad");
        pad.transform().position = {300, 0, 0};
        pad.transform().size = {100, 100};
        pad.AddComponent<Image>();
        pad.AddComponent<Receiver>().heard = &heard;
    }

    // Runs `gesture` inside a frame, as scripted play makes its gestures.
    void InFrame(std::function<void()> gesture) {
        const Engine::HookId id =
            Engine::Instance().AddHook(Engine::Phase::EndOfFrame, std::move(gesture));
        Step(0.016);
        Engine::Instance().RemoveHook(id);
    }

    std::vector<std::string> heard;
};

// Every gesture kind made during a frame is heard in the next frame's input pass, in the order
// made, before that frame's updates; made between frames it is heard at once.
TEST_F(InputPassTest, AGestureMadeInAFrameLandsInTheNextFramesInputPass) {
    FrameCosts::Start();
    InFrame([] {
        EXPECT_TRUE(Input::Tap("Button")) << Input::LastMiss();
        EXPECT_TRUE(Input::TapAt({300, 0})) << Input::LastMiss();
        EXPECT_TRUE(Input::DragAt({300, 0}, {310, 0})) << Input::LastMiss();
        EXPECT_TRUE(Input::Swipe("Pad", {0, 50})) << Input::LastMiss();
    });
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(Input::Pending());
    std::vector<std::string> atUpdate;
    const Engine::HookId id =
        Engine::Instance().AddHook(Engine::Phase::Update, [&] { atUpdate = heard; });
    Step(0.016);
    Engine::Instance().RemoveHook(id);
    Step(0.016);
    FrameCosts::Stop();
    const std::vector<std::string> all{"tap", "click", "drag", "swipe"};
    EXPECT_EQ(atUpdate, all);
    EXPECT_FALSE(Input::Pending());
    EXPECT_GT(FrameCosts::PartShare("input"), 0);
    // The frame the touches were made in and the one they landed in handled them; the frame
    // after is quiet again.
    EXPECT_EQ(FrameCosts::Of("", FrameCosts::Frames::Work).frames, 2u);
    EXPECT_EQ(FrameCosts::Of("", FrameCosts::Frames::Quiet).frames, 1u);

    heard.clear();
    EXPECT_TRUE(Input::Tap("Button"));
    EXPECT_EQ(heard, std::vector<std::string>{"tap"});
    EXPECT_FALSE(Input::Pending());
    FrameCosts::Reset();
}

// Where a gesture lands is decided when it is made; a receiver destroyed or no longer taking
// clicks by the input pass takes nothing, and a gone one is told.
TEST_F(InputPassTest, AReceiverGoneOrShutByTheInputPassTakesNothing) {
    testing::CapturedLog log;
    InFrame([] {
        EXPECT_TRUE(Input::Tap("Button"));
        EXPECT_TRUE(Input::TapAt({300, 0}));
        SceneLoader::FindNode("Button")->GetComponent<Button>()->interactable = false;
        Node::Destroy(*SceneLoader::FindNode("Pad"));
    });
    Step(0.016);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(log.Holds("the tap on Pad found its receiver gone"));
    EXPECT_EQ(log.errors, std::vector<std::string>{});

    InFrame([] { EXPECT_FALSE(Input::Tap("Button")); });
    EXPECT_FALSE(Input::Pending());
    EXPECT_EQ(Input::LastMiss(), "Button is not interactable");
}

}  // namespace
}  // namespace tolvaro
