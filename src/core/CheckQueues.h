#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/ServiceHooks.h"

namespace tolvaro {

// The check queues (app/checks) as the features see them: the queues lie above every feature,
// so a feature starts the queue of a moment of play or asks the queues a question through
// these hooks, which the composition connects to the queues. An unset hook answers as noted
// under the helpers below: nothing is shown and nothing waits.
struct CheckQueues {
    using Action = std::function<void()>;

    // The moments: each runs its queue of popups.
    // Climbs: the slot, the island and the player scene start them; the queues are app/'s.
    std::function<void(Action callback)> showAfterLoginPop;
    std::function<void()> showSwitchIslandPopup;
    std::function<void()> showAfterRaidPop;
    std::function<void()> showLackSpinTips;
    std::function<void(int64_t price, const std::string& type, int32_t buildingIndex,
                       int32_t buildingLevel)>
        showLackCoinTips;
    std::function<void()> showAfterGuideReward;
    std::function<void()> showReturnMainScenePop;
    // The pet's defence result, when the slot shows (and, if asked, stands idle).
    // Climbs: the slot and the island messages ask it; the queues are app/'s.
    std::function<void(bool checkSlotIdle)> checkPetDefenseInSlot;
    // The rewards of friends who joined, fetched and queued; the social binding's reward kept.
    // Climbs: the social binding and the slot ask them; the queues are app/'s.
    std::function<void()> showFriendJoinedReward;
    std::function<void()> cacheBindFBReward;

    // The card-group invitation, now and then, as the player leaves the album.
    // Climbs: the album (cards/) asks it; the queues are app/'s.
    std::function<void()> checkPopCardGroup;

    // Every hook by name, with whether it is set.
    HookTable Hooks() const;
};

CheckQueues& checkQueues();

// Helpers over the hooks with their defaults.
namespace checks {
// Unset: `callback` runs at once.
void ShowAfterLoginPop(CheckQueues::Action callback);
void ShowSwitchIslandPopup();
void ShowAfterRaidPop();
void ShowLackSpinTips();
void ShowLackCoinTips(int64_t price, const std::string& type, int32_t buildingIndex,
                      int32_t buildingLevel);
void ShowAfterGuideReward();
void ShowReturnMainScenePop();
void CheckPetDefenseInSlot(bool checkSlotIdle);
void ShowFriendJoinedReward();
void CacheBindFBReward();
void CheckPopCardGroup();
}  // namespace checks

}  // namespace tolvaro
