#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "data/ConfigManager.h"
#include "data/ResManager.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "net/ProtocolSequencer.h"
#include "profile/HProfile.h"
#include "profile/HProfileManager.h"
#include "slot/HPirateSpinLayer.h"
#include "slot/SlotManager.h"
#include "slot/SlotServices.h"
#include "slot/ui/SpinButton.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/UIManager.h"

namespace tolvaro::testing {

// What the slot asked of its neighbours during a test.
struct SlotRecorder {
    std::vector<std::string> notices;
    std::vector<std::string> calls;
    std::optional<TargetInfo> attackTarget;
    int raidSwitches = 0;
    std::vector<SlotSpinLog> spinLogs;

    void Install() {
        auto& s = slotServices();
        s = SlotServices{};
        s.showNotice = [this](const std::string&, const std::string& text) {
            notices.push_back(text);
        };
        s.switchToAttack = [this](const TargetInfo& t) {
            attackTarget = t;
            calls.push_back("switchToAttack");
        };
        s.switchToRaid = [this] {
            ++raidSwitches;
            calls.push_back("switchToRaid");
        };
        s.showLackSpinTips = [this] { calls.push_back("showLackSpinTips"); };
        s.logSlotSpin = [this](const SlotSpinLog& log) { spinLogs.push_back(log); };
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

inline SlotManager& MakeSlot(int islandId) {
    Node& group = Node::Create("SlotGroup");
    SlotManager& manager = group.AddComponent<SlotManager>();
    manager.Init(islandId);
    return manager;
}

// Also drops the sound, effects and UI services the slot reaches on its own.
inline void ReleaseSlotServices() {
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
