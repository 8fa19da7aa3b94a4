#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ServiceHooks.h"
#include "model/Item.h"
#include "model/Reward.h"

namespace tolvaro {

// What the social services ask of the features above them (the card album, the coupon event and
// the store, the system reward popup), of the battle pass and of the game flow. An unset hook runs
// its continuation at once, so nothing waits on it.
struct SocialServices {
    // A card received as a gift: added to the album and shown; `onFinish` when that ends.
    // Climbs: the album is cards/', and cards/ uses social/.
    std::function<void(const Item& card, const std::optional<std::vector<Reward>>& cardPackRewards,
                       std::function<void()> onFinish)>
        onGetOneCardAsGift;

    // The card service books the cards, card chests and boxes of a grant nobody presents, at
    // once and without a popup, as their presentation would have booked them, under `reason`.
    // Climbs: cards/ uses social/.
    std::function<void(const std::vector<Item>& goods, const std::string& reason)> bookCardGoods;

    // Whether a battle pass runs: an invite then counts as a share (its reply's record goes
    // out as OnShareRecord).
    // Climbs: the pass and the event registry that holds it (events/) both use social/.
    std::function<bool()> battlePassRunning;

    // The card album: whether it is open to the player (unset: closed), and the card-sending
    // screen with no card chosen.
    // Climbs: cards/ uses social/.
    std::function<bool()> cardAlbumUnlocked;
    std::function<void()> openCardSend;

    // The coupon event: the coupon waiting to be applied, shown as the first row of the spins
    // and coins tabs (none: no row), and its apply button, which applies it and opens the
    // store, handing it the inbox's close action.
    // Climbs: the coupon event is in events/ and the store in store/, both using social/.
    struct CouponGift {
        std::string title, text, expire, button;
    };
    std::function<std::optional<CouponGift>()> couponGift;
    std::function<void(std::function<void()> closeAction)> applyCoupon;

    // The rewards feature's popup of a reward the server granted (a fan-page reward), which calls
    // `onClose` when it closes; false when it could not open (unset: false).
    // Climbs: rewards/ uses social/.
    std::function<bool(const Reward& reward, std::function<void()> onClose)> systemRewardPopup;

    // The game flow raises the event of this name once the application is back from the
    // background (the like-us page's return). Unset: nothing is raised.
    // Climbs: the application's life (pause, resume) is the game flow's, in app/.
    std::function<void(const std::string& eventName)> raiseOnResume;

    // Every hook by name, with whether it is set.
    HookTable Hooks() const;
};

SocialServices& socialServices();

}  // namespace tolvaro
