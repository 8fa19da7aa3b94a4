#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/IEventParam.h"

namespace tolvaro {

// The moments of play that start a queue of popups, raised on the event bus by the features
// that see them happen. The check queues (app/checks) lie above every feature and listen from
// the client's start and again after every restart. A moment raised while nothing listens
// shows nothing and holds nothing up.
//
// Climbs: the slot, the island, the player scene and the social service raise them; the
// queues are app/'s.

// "ShowAfterLoginPop": the slot's first set-up after the tutorial. The queues take `callback`
// and run it once the login's popups are through; one nobody took runs as the raise returns.
struct AfterLoginPopParam : IEventParam {
    std::function<void()> callback;
};

// "ShowLackCoinTips": the price the player could not pay, what for ("build", "fix_building"),
// and the building and its level, which name the order's context.
struct LackCoinTipsParam : IEventParam {
    int64_t price = 0;
    std::string type;
    int32_t buildingIndex = 0;
    int32_t buildingLevel = 0;
};

// "CheckPetDefenseInSlot": whether the pet's defence waits for the slot to stand idle as well
// as show.
struct PetDefenseInSlotParam : IEventParam {
    bool checkSlotIdle = false;
};

// Raises each moment with its record.
namespace checks {
void ShowAfterLoginPop(std::function<void()> callback);
void ShowSwitchIslandPopup();
void ShowAfterRaidPop();
void ShowLackSpinTips();
void ShowLackCoinTips(int64_t price, const std::string& type, int32_t buildingIndex,
                      int32_t buildingLevel);
void ShowAfterGuideReward();
void ShowReturnMainScenePop();
void CheckPetDefenseInSlot(bool checkSlotIdle);
// Friends who joined: their rewards are fetched and queued.
void ShowFriendJoinedReward();
// The tutorial's first slot: the social binding's reward is fetched and kept for its end.
void CacheBindFBReward();
}  // namespace checks

}  // namespace tolvaro
