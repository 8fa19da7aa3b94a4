#pragma once

#include "events/CouponActivity.h"
#include "social/QKGiftsController.h"
#include "store/QKAchievementPackController.h"
#include "store/QKFirstChargeController.h"
#include "store/QKPackMainController.h"
#include "ui/UIManager.h"
#include "voyage/VoyageTreasureArchiveController.h"

namespace tolvaro::testing {

// The local server's player has never paid and its login names special offers, an
// achievement pack and a coupon, so the after-login checks open their popups one after
// another. A test about something else closes each offer as it opens (the coupon's
// introduction leads to the gifts inbox, which is closed too); true when it closed one. The
// login's voyage is asked about too: given up, so the checks go on as they would without it.
inline bool CloseLoginOffer() {
    if (!UIManager::HasInstance())
        return false;
    UIManager& ui = UIManager::Instance();
    if (auto* voyage = ui.FindUI<VoyageTreasureArchiveController>(); voyage && !voyage->isGiveUp) {
        voyage->onGiveUp();
        return true;
    }
    UIPopupBase* offer = ui.FindUI<QKFirstChargeController>();
    if (!offer)
        offer = ui.FindUI<QKPackMainController>();
    if (!offer)
        offer = ui.FindUI<QKAchievementPackController>();
    if (!offer)
        offer = ui.FindUI<CouponIntroduceController>();
    if (auto* inbox = ui.FindUI<QKGiftsController>(); !offer && inbox && inbox->isOpen)
        offer = inbox;
    if (!offer)
        return false;
    offer->Close();
    return true;
}

}  // namespace tolvaro::testing
