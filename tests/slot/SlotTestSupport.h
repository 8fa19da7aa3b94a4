#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/GameFlowWiring.h"
#include "app/GameManager.h"
#include "app/SceneFactory.h"
#include "app/SceneManager.h"
#include "core/DeviceHelper.h"
#include "core/EventManager.h"
#include "core/IScene.h"
#include "data/ConfigManager.h"
#include "data/ResManager.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "model/HProfile.h"
#include "net/ProtocolSequencer.h"
#include "profile/HProfileManager.h"
#include "slot/HPirateSpinLayer.h"
#include "slot/SlotManager.h"
#include "slot/SlotServices.h"
#include "slot/ui/SpinButton.h"
#include "support/TutorialSupport.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro::testing {

// What the slot asked of its neighbours during a test.
struct SlotRecorder {
    // The texts of the notice dialogs open now, oldest first.
    static std::vector<std::string> Notices() {
        std::vector<std::string> texts;
        Node* root = SceneLoader::FindNode("UIRoot/HighestPopupRoot");
        for (size_t i = 0; root && i < root->childCount(); ++i)
            if (auto* notice = root->GetChild(i)->GetComponent<NoticeController>())
                texts.push_back(notice->contentStr);
        return texts;
    }
    std::vector<std::string> calls;
    std::optional<TargetInfo> attackTarget;
    std::optional<TargetInfo> raidTarget;
    int raidSwitches = 0;
    ScopedConnection lackSpins;

    // Stands in for the attack and raid scenes the game manager switches to: notes what the
    // slot handed over and never says it is ready, so the switch waits there.
    class HandedOverScene : public SceneBase {
      public:
        HandedOverScene(SceneType type, SlotRecorder& recorder)
            : SceneBase(type), _recorder(recorder) {}
        void OnPrepareEnter(const Args& args) override {
            const auto target = ArgAt<TargetInfo>(args, 0);
            if (Type() == SceneType::Attack) {
                _recorder.attackTarget = target;
                _recorder.calls.push_back("switchToAttack");
            } else {
                _recorder.raidTarget = target;
                ++_recorder.raidSwitches;
                _recorder.calls.push_back("switchToRaid");
            }
        }
        void OnEnter(IScene*) override {}
        void OnEnterOver(SceneType) override {}
        void OnPrepareLeave() override { LeaveReady(); }
        void OnLeave() override {}

      private:
        SlotRecorder& _recorder;
    };

    void Install() {
        auto& s = slotServices();
        s = SlotServices{};
        // The raid target and the scene switches go through the game flow, as in the client.
        InstallGameFlowWiring();
        for (SceneType type : {SceneType::Attack, SceneType::Raid})
            SceneFactory::Register(type, [this, type]() -> std::shared_ptr<IScene> {
                return std::make_shared<HandedOverScene>(type, *this);
            });
        // The lack-of-spins moment the slot raises for the check queues.
        lackSpins = EventManager::Instance().AddListener(
            EventManager::Keys::ShowLackSpinTips,
            [this](IEventParam*) { calls.push_back("showLackSpinTips"); });
    }
};

// A player with this profile and the slot panel of the player scene set up for its island.
inline HProfile MakeProfile(int spins, int64_t coins, int islandId, int shields = 0) {
    HProfile p;
    p._id = "p-slot";
    p.spins = spins;
    p.coins = coins;
    p.shields = shields;
    p.spinCount = 25;
    Island island;
    island.id = islandId;
    island.name = "Island " + std::to_string(islandId);
    p.island = island;
    return p;
}

// The slot of a player who finished the tutorial.
inline SlotManager& MakeSlot(int islandId) {
    FinishTutorial();
    Node& group = Node::Create("SlotGroup");
    SlotManager& manager = group.AddComponent<SlotManager>();
    manager.Init(islandId);
    return manager;
}

// Also drops the sound, effects and UI services the slot reaches on its own.
inline void ReleaseSlotServices() {
    SceneManager::Release();
    SceneFactory::ResetRegistrations();
    GameManager::DestroySelf();
    DeviceHelper::DestroySelf();
    EffectManager::DestroySelf();
    UIManager::DestroySelf();
    Engine::Instance().Step(0);
    AudioManager::Release();
    ResManager::Release();
    HProfileManager::Release();
    ConfigManager::Release();
    slotServices() = SlotServices{};
    ProtocolSequencer::Reset();
}

}  // namespace tolvaro::testing
