#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ServiceHooks.h"
#include "events/ActivityData.h"
#include "profile/Item.h"
#include "profile/Reward.h"

namespace tolvaro {

// What the social services ask of other features: the card album's gift presentation and
// the battle pass. An unset hook runs its continuation at once, so nothing waits on it.
struct SocialServices {
    // A card received as a gift: added to the album and shown; `onFinish` when that ends.
    std::function<void(const Item& card, const std::optional<std::vector<Reward>>& cardPackRewards,
                       std::function<void()> onFinish)>
        onGetOneCardAsGift;

    // The battle pass: whether one runs (an invite then counts as a share) and the event record
    // the share request's reply brings.
    std::function<bool()> battlePassRunning;
    std::function<void(const ActivityData&)> updateBattlePass;

    // The card album: whether it is open to the player (unset: closed), and the card-sending
    // screen with no card chosen.
    std::function<bool()> cardAlbumUnlocked;
    std::function<void()> openCardSend;

    // The coupon event: the coupon waiting to be applied, shown as the first row of the spins
    // and coins tabs (none: no row), and its apply button, which applies it and opens the
    // store, handing it the inbox's close action.
    struct CouponGift {
        std::string title, text, expire, button;
    };
    std::function<std::optional<CouponGift>()> couponGift;
    std::function<void(std::function<void()> closeAction)> applyCoupon;

    // Every hook by name, with whether it is set.
    HookTable Hooks() const;
};

SocialServices& socialServices();

}  // namespace tolvaro
