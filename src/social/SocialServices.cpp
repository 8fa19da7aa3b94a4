/*
 * Holds the one table of social hooks and registers it, so the hooks can be listed by name.
 */
#include "social/SocialServices.h"

#include "core/HookTables.h"

namespace tolvaro {

// A new hook in the struct needs its own line here, or the list leaves it out.
HookTable SocialServices::Hooks() const {
    return HookTable::Of("SocialServices", *this)
        .Add("onGetOneCardAsGift", onGetOneCardAsGift)
        .Add("bookCardGoods", bookCardGoods)
        .Add("battlePassRunning", battlePassRunning)
        .Add("cardAlbumUnlocked", cardAlbumUnlocked)
        .Add("openCardSend", openCardSend)
        .Add("couponGift", couponGift)
        .Add("applyCoupon", applyCoupon)
        .Add("systemRewardPopup", systemRewardPopup)
        .Add("raiseOnResume", raiseOnResume);
}

// Created on first call, so code run during static initialisation already gets a constructed
// object.
SocialServices& socialServices() {
    static SocialServices services;
    return services;
}

namespace {
const HookTables::Registration registration{HookTables::Of<&socialServices>()};
}  // namespace

}  // namespace tolvaro
