#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/ServiceHooks.h"
#include "events/ActivityData.h"
#include "profile/Item.h"
#include "profile/Reward.h"

namespace tolvaro {

// What the social services ask of services that are not built yet: the check queues' reward
// popups and the card album's gift presentation and the battle pass. An unset hook runs its continuation at once,
// so nothing waits on it.
struct SocialServices {
    // Fetches pending friend-joined rewards and shows them.
    std::function<void()> showFriendJoinedReward;
    // The system-reward popup with a collect button; `onClose` runs when it closes.
    std::function<void(const Reward& reward, std::function<void()> onClose)> showSystemReward;
    // A card received as a gift: added to the album and shown; `onFinish` when that ends.
    std::function<void(const Item& card, const std::optional<std::vector<Reward>>& cardPackRewards,
                       std::function<void()> onFinish)>
        onGetOneCardAsGift;

    // The battle pass: whether one runs (an invite then counts as a share) and the event record
    // the share request's reply brings.
    std::function<bool()> battlePassRunning;
    std::function<void(const ActivityData&)> updateBattlePass;

    // The card album: whether it is open to the player (unset: closed), the island from which a
    // card can be collected, and the card-sending screen with no card chosen.
    std::function<bool()> cardAlbumUnlocked;
    std::function<int(int cardId)> cardUnlockIsland;
    std::function<void()> openCardSend;

    // Every hook by name, with whether it is set.
    HookTable Hooks() const;
};

SocialServices& socialServices();

}  // namespace tolvaro
