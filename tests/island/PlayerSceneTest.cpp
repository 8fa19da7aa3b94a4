#include "island/PlayerScene.h"

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "engine/Node.h"
#include "island/PlayerIslandManager.h"
#include "profile/HProfileManager.h"
#include "support/EngineTest.h"

namespace tolvaro {
namespace {

class PlayerSceneTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventManager::Release();
        HProfileManager::Release();
        HProfile p;
        p.island = Island{1, "island_1", 0, std::vector<int32_t>{1, 0, 0, 0, 0}};
        HProfileManager::Instance().profile = p;
        for (auto key :
             {EventManager::Keys::OnReturnToSlot, EventManager::Keys::ReturnToPlayerScene,
              EventManager::Keys::ExitPlayerScene})
            EventManager::Instance().AddListener(key, [this, key](IEventParam* param) {
                std::string e(key);
                if (auto* back = dynamic_cast<ReturnToSlotEventParam*>(param))
                    e += std::string(" ") + std::to_string(static_cast<int>(back->SceneType));
                events.push_back(e);
            });
    }
    void TearDown() override {
        scene.reset();
        Step(0);
        HProfileManager::Release();
        EventManager::Release();
        EngineTest::TearDown();
    }

    std::unique_ptr<PlayerScene> scene = std::make_unique<PlayerScene>();
    std::vector<std::string> events;
};

TEST_F(PlayerSceneTest, ReturningFromAttackOrRaidReturnsToTheSlotFirst) {
    scene->OnPrepareEnter({});
    ASSERT_NE(scene->getPlayerIslandManager(), nullptr);
    EXPECT_EQ(scene->getPlayerIslandManager()->GetIslandData().House().Level, 1);
    scene->OnEnter(nullptr);
    scene->OnEnterOver(SceneType::None);
    EXPECT_TRUE(events.empty());
    scene->OnLeave();
    scene->OnEnter(nullptr);
    scene->OnEnterOver(SceneType::Attack);
    scene->OnEnterOver(SceneType::Visit);
    scene->OnEnterOver(SceneType::Raid);
    EXPECT_EQ(events, (std::vector<std::string>{"ExitPlayerScene", "OnReturnToSlot 4",
                                                "ReturnToPlayerScene", "ReturnToPlayerScene",
                                                "OnReturnToSlot 8", "ReturnToPlayerScene"}));
    Node::Destroy(scene->getPlayerIslandManager()->node());
}

TEST_F(PlayerSceneTest, TheNextIslandReplacesTheIslandPanelAndTheSlotComesBack) {
    scene->OnPrepareEnter({});
    scene->OnEnter(nullptr);
    scene->switchToPanel(static_cast<int>(PanelEnum::Island), false, 2);
    HProfileManager::Instance().profile->island =
        Island{2, "island_2", 0, std::vector<int32_t>(5, 0)};
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnShowNextIsland);
    EXPECT_EQ(scene->getPlayerIslandManager()->GetIslandData().Id, 2);
    GoToNextIslandEventParam next;
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnGoToNextIsland, &next);
    EXPECT_EQ(scene->ShownPanel(), PanelEnum::Slot);
    Node::Destroy(scene->getPlayerIslandManager()->node());
}

}  // namespace
}  // namespace tolvaro
