#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app/SceneFactory.h"
#include "app/SceneManager.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Widgets.h"
#include "support/CapturedLog.h"
#include "ui/EffectManager.h"
#include "viking/VikingQuestBigWinController.h"
#include "viking/VikingScene.h"
#include "viking/VikingSceneController.h"
#include "viking/VikingTestSupport.h"

namespace tolvaro {
namespace {

// The island the player comes from.
class IslandStandIn : public SceneBase {
  public:
    IslandStandIn() : SceneBase(SceneType::Player) {}
    void OnPrepareEnter(const Args&) override { EnterReady(); }
    void OnEnter(IScene*) override {}
    void OnEnterOver(SceneType) override {}
    void OnPrepareLeave() override { LeaveReady(); }
    void OnLeave() override {}
};

// Every node of a tree, the root first.
void Walk(Node& node, const std::function<void(Node&)>& visit) {
    visit(node);
    for (size_t i = 0; i < node.childCount(); ++i)
        Walk(*node.GetChild(i), visit);
}

// The viking quest's effects and scene layers as the client's packaged resources and the
// event's published bundle ship them.
class VikingShippedPrefabsTest : public testing::VikingTest {
  protected:
    void SetUp() override {
        VikingTest::SetUp();
        // Capturing starts after the base setup and ends before the teardown, so that only errors
        // from the test body count.
        log.emplace();
    }
    void TearDown() override {
        log.reset();
        SceneManager::Release();
        SceneFactory::ResetRegistrations();
        VikingTest::TearDown();
    }
    // Looks under the effect manager's own node, not under the overlay; null when no such effect
    // is there.
    static Node* Effect(const char* name) { return EffectManager::Instance().node().Find(name); }
    std::string Errors() const {
        std::string all;
        for (const std::string& line : log->errors)
            all += line + "\n";
        return all;
    }

    std::optional<testing::CapturedLog> log;
};

TEST_F(VikingShippedPrefabsTest, TheBigWinsCoinsAndFireworksComeFromTheShippedEffects) {
    VikingQuestActivity& event = Viking();
    int closed = 0;
    auto* overlay =
        VikingQuestBigWinController::createAndPopup(event.getBigWinTemplate(), [&] { ++closed; });
    ASSERT_NE(overlay, nullptr);
    Node* effectNode = overlay->node().Find("effectNode");
    ASSERT_NE(effectNode, nullptr);
    // Both coin effects are made together with the overlay but stay inactive until their phase
    // begins.
    Node* floating = effectNode->Find("wheel_coin_float");
    Node* flying = effectNode->Find("wheel_coin_fly");
    ASSERT_NE(floating, nullptr) << Errors();
    ASSERT_NE(flying, nullptr) << Errors();
    EXPECT_FALSE(floating->activeSelf());
    EXPECT_FALSE(flying->activeSelf());
    EXPECT_NE(floating->GetComponentInChildren<ParticleEffect>(true), nullptr);

    Advance(0.6);
    Node* fireworks = Effect("yanhua");
    ASSERT_NE(fireworks, nullptr) << Errors();
    EXPECT_TRUE(fireworks->activeSelf());
    EXPECT_TRUE(floating->activeSelf());
    EXPECT_FALSE(flying->activeSelf());

    // With the 0.6 seconds before, this ends 0.1 seconds after the rise, when the fireworks have
    // given way to the flying coins.
    Advance(VikingQuestBigWinController::kRiseSeconds - 0.5);
    EXPECT_FALSE(fireworks->activeSelf());
    EXPECT_TRUE(flying->activeSelf());

    Advance(VikingQuestBigWinController::kFlySeconds + 0.5);
    EXPECT_EQ(closed, 1);
    // Searched by name again, since the earlier pointer must not be used once the node is
    // destroyed.
    EXPECT_EQ(Effect("yanhua"), nullptr) << "the fireworks go with the overlay";
    EXPECT_EQ(log->ErrorsWith("prefab"), 0u) << Errors();
}

TEST_F(VikingShippedPrefabsTest, TheSceneGetsItsBackgroundAndFrontWhichLetTapsThrough) {
    Viking();
    SceneFactory::Register(SceneType::Player, []() -> std::shared_ptr<IScene> {
        return std::make_shared<IslandStandIn>();
    });
    SceneManager& scenes = SceneManager::Instance();
    scenes.SwitchTo(SceneType::Player);
    Advance(3);
    scenes.SwitchTo(SceneType::Viking);
    Advance(3);
    auto* scene = dynamic_cast<VikingScene*>(scenes.GetCurrScene());
    ASSERT_NE(scene, nullptr);
    VikingSceneController* controller = scene->vikingSceneController();
    ASSERT_NE(controller, nullptr);
    struct Layer {
        Node* anchor;
        const char* name;
    };
    for (const Layer& layer : {Layer{controller->backgroundNode(), "Background"},
                               Layer{controller->frontNode(), "Front"}}) {
        SCOPED_TRACE(layer.name);
        ASSERT_NE(layer.anchor, nullptr);
        Node* made = layer.anchor->Find(layer.name);
        ASSERT_NE(made, nullptr) << Errors();
        int graphics = 0;
        // Taps go to graphics that are raycast targets, and these layers share the screen with the
        // slot, so a single one left on, at any depth, could take taps meant for the slot.
        Walk(*made, [&graphics](Node& n) {
            if (auto* g = n.GetComponent<Graphic>()) {
                ++graphics;
                EXPECT_FALSE(g->raycastTarget) << n.name() << " would catch the slot's taps";
            }
        });
        // Without this an empty layer would pass the raycast check unseen.
        EXPECT_GT(graphics, 0);
    }
    EXPECT_EQ(log->ErrorsWith("Failed to load"), 0u) << Errors();
}

}  // namespace
}  // namespace tolvaro
