/*
 * Lets the slot, island and social features reach GameManager through callbacks, looked up at call
 * time. The two scene switches use the instance directly, while the other hooks check that it
 * exists and so can be called without one.
 */
#include "app/GameFlowWiring.h"

#include <utility>

#include "app/GameManager.h"
#include "island/IslandServices.h"
#include "island/PlayerIslandLoader.h"
#include "slot/SlotServices.h"
#include "social/SocialServices.h"

namespace tolvaro {
namespace {

void InstallRaidAndAttack() {
    SlotServices& slot = slotServices();
    slot.switchToAttack = [](const TargetInfo& target) {
        GameManager::Instance().SwitchToAttack(target);
    };
    slot.switchToRaid = [] { GameManager::Instance().SwitchToRaid(); };
}

void InstallPlayerIsland() {
    IslandServices& island = islandServices();
    island.playerIslandLoader = []() -> PlayerIslandLoader* {
        return GameManager::HasInstance() ? GameManager::Instance().playerIslandLoader() : nullptr;
    };
    island.loadIslandAndSlot = [](std::function<void(bool ok)> onFinished) {
        if (GameManager::HasInstance())
            GameManager::Instance().LoadIslandAndSlot(std::move(onFinished), false);
        else if (onFinished)
            onFinished(true);
    };
}

}  // namespace

void InstallGameFlowWiring() {
    InstallRaidAndAttack();
    InstallPlayerIsland();
    socialServices().raiseOnResume = [](const std::string& eventName) {
        if (GameManager::HasInstance())
            GameManager::Instance().setResumeEvent(eventName);
    };
}

}  // namespace tolvaro
