#pragma once

#include "store/QKAchievementPackController.h"
#include "store/QKFirstChargeController.h"
#include "store/QKPackMainController.h"
#include "ui/UIManager.h"

namespace tolvaro::testing {

// The local server's player has never paid and its login names special offers and an
// achievement pack, so the after-login checks open their popups one after another. A test
// about something else closes each offer as it opens; true when it closed one.
inline bool CloseLoginOffer() {
    if (!UIManager::HasInstance())
        return false;
    UIManager& ui = UIManager::Instance();
    UIPopupBase* offer = ui.FindUI<QKFirstChargeController>();
    if (!offer)
        offer = ui.FindUI<QKPackMainController>();
    if (!offer)
        offer = ui.FindUI<QKAchievementPackController>();
    if (!offer)
        return false;
    offer->Close();
    return true;
}

}  // namespace tolvaro::testing
