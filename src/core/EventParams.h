#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/IEventParam.h"
#include "core/SceneType.h"

namespace tolvaro {

// "OnLoginSuccess": the privacy-consent dialog must be shown before loading goes on.
struct loginSuccessParam : IEventParam {
    bool showPrivacy = false;
};

// "OnLoginFailed": the text to show and the server's error code.
struct loginFailParam : IEventParam {
    std::string content;
    int errorCode = 0;
};

// "MasterChanged" from the slot: whether the raid-target display animates its refresh.
struct animParam : IEventParam {
    bool anim = false;
};

// "OnReturnToSlot": the scene that was left (Attack or Raid).
struct ReturnToSlotEventParam : IEventParam {
    tolvaro::SceneType SceneType = tolvaro::SceneType::None;
};

enum class ScreenSwipeDirection : int32_t { Up = 0, Down = 1, Right = 2, Left = 3 };

// "PetSceneSwiped": the swipe's direction and the screen position (x, y) where it began.
struct SwipingScreenEventParam : IEventParam {
    ScreenSwipeDirection Direction = ScreenSwipeDirection::Up;
    std::array<float, 2> BeginPos{};
};

// "SpinRewardPresented": the spins a reward shown to the player credited, which the slot's spin
// text shows coming in.
struct SpinRewardPresentedParam : IEventParam {
    int64_t spins = 0;
};

// "OnPurchaseSuccess" and "OnPurchaseAnimOver": the product the server granted.
struct PurchaseEventParam : IEventParam {
    std::string productId;
};

// Declared for the side menu; no event carries it yet.
struct OpenMenuEventParam : IEventParam {
    int OpenStatus = 0;
};

}  // namespace tolvaro
