/*
 * Drives a real PlayerScene through entering, leaving and panel changes, and judges it by the
 * events it raises, the island it shows and the state of its slot panel. The fixture puts island 1
 * in the profile before a case calls OnPrepareEnter, because that call builds the island manager
 * from the profile. The cases then go on by calling the scene directly or by triggering events on
 * the shared EventManager.
 */
#include "island/PlayerScene.h"

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "data/ResManager.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "island/PlayerIslandManager.h"
#include "island/PlayerSceneTestSupport.h"
#include "model/GoToNextIslandEventParam.h"
#include "net/LoginManager.h"
#include "net/NetManager.h"
#include "profile/HProfileManager.h"
#include "slot/SlotManager.h"
#include "ui/EffectManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

class PlayerSceneTest : public testing::PlayerSceneFixture {
  protected:
    void SetUp() override {
        PlayerSceneFixture::SetUp();
        HProfile p;
        p.island = Island{1, "island_1", 0, std::vector<int32_t>{1, 0, 0, 0, 0}};
        p.spins = 50;  // full: the slot panel asks the server for nothing
        HProfileManager::Instance().ForTests().profile = p;
        // Records the events in the order they fire: the key alone, or, for a
        // ReturnToSlotEventParam, the key and its scene type as a number, such as "OnReturnToSlot
        // 4".
        for (auto key :
             {EventManager::Keys::OnReturnToSlot, EventManager::Keys::ReturnToPlayerScene,
              EventManager::Keys::ExitPlayerScene})
            testing::TestConnections() +=
                EventManager::Instance().AddListener(key, [this, key](IEventParam* param) {
                    std::string e(key);
                    if (auto* back = dynamic_cast<ReturnToSlotEventParam*>(param))
                        e += std::string(" ") + std::to_string(static_cast<int>(back->SceneType));
                    events.push_back(e);
                });
    }

    std::vector<std::string> events;
};

// The first entry comes from no scene and must raise nothing, so the recorded list starts with the
// event of OnLeave. Attack (4) and Raid (8) raise OnReturnToSlot before ReturnToPlayerScene, while
// Visit raises the second alone.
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
    SlotManager* slot = scene->getSlotManager();
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(slot->BetButtonShown());
    // The profile must hold island 3 before the event fires: the event carries no parameter, and
    // the scene takes the new island from the profile.
    HProfileManager::Instance().ForTests().profile->island =
        Island{3, "island_3", 0, std::vector<int32_t>(5, 0)};
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnShowNextIsland);
    EXPECT_EQ(scene->getPlayerIslandManager()->GetIslandData().Id, 3);
    EXPECT_EQ(slot->showCount(), 2) << "the slot panel is set up again for the new island";
    EXPECT_TRUE(slot->BetButtonShown()) << "island 3 opens the bet button";
    GoToNextIslandEventParam next;
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnGoToNextIsland, &next);
    EXPECT_EQ(scene->ShownPanel(), PanelEnum::Slot);
    Node::Destroy(scene->getPlayerIslandManager()->node());
}

}  // namespace
}  // namespace tolvaro
