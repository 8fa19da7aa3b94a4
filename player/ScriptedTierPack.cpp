/*
 * Moves the multi-tier pack popup along from repeated calls to Play, each of which looks at the
 * popup, taps at most once and returns whether the visit still holds the player. _step records the
 * last tier tapped, and the pack's own tier index tells when that tap has taken effect. _coins
 * carries the balance from one tap to the next, so the log can show what a tier paid. Success and
 * failure both end at kDone, after which Play returns false, but only success sets _finished.
 */
#include "player/ScriptedTierPack.h"

#include "engine/Log.h"
#include "engine/ui/Input.h"
#include "player/Screens.h"
#include "player/SessionView.h"
#include "profile/HProfileManager.h"
#include "sdk/PurchaseService.h"
#include "store/MultiTiersPackActivity.h"
#include "store/MultiTiersPackIntroduceController.h"
#include "store/StoreManager.h"
#include "ui/UIManager.h"

namespace tolvaro::player {

bool ScriptedTierPack::Play() {
    using namespace tolvaro;
    if (!UIManager::HasInstance() || _step == kDone)
        return false;
    auto* popup = Screen<MultiTiersPackIntroduceController>();
    MultiTiersPackActivity* pack = popup ? popup->getActivity() : nullptr;
    if (!popup || !pack) {
        // Before the first tap a missing popup is no failure, since it may not have opened yet.
        // After a tap it means the visit was cut short.
        if (_step > 0)
            return Give("the pack popup went before its tiers were taken");
        return false;
    }
    if (!popup->node().activeSelf()) {
        if (!_aside)
            Log::Info(kTag, "the pack popup steps aside while the goods are presented; " + Purse());
        _aside = true;
        return true;
    }
    _aside = false;
    // The tier index is acted on only when neither flag is set and no purchase runs; until then
    // the call just keeps hold of the player.
    if (popup->animFlag || popup->claimFlag || StoreManager::Instance().purchaseInProgress())
        return true;
    const int32_t tier = pack->getTierIndex();
    PackCellBase* cell = popup->cellAt(tier);
    if (_step == 0) {
        std::string tiers;
        for (size_t i = 0; i < popup->cellCount(); ++i) {
            PackCellBase* c = popup->cellAt(static_cast<int32_t>(i));
            tiers +=
                (i ? ", " : "") + std::string(c && c->buttonLabel ? c->buttonLabel->text : "?");
        }
        Log::Info(kTag, "the login queue opens the multi-tier pack " + pack->getActivityName() +
                            " with " + std::to_string(popup->cellCount()) + " tiers (" + tiers +
                            "), tier " + std::to_string(tier + 1) +
                            " current; the player buys it; " + Purse());
        if (!cell || !cell->product())
            return Give("no current tier");
        // The listed product and the purchase result are set before the tap, so they are in place
        // when it starts the purchase.
        sdk::PurchaseService::Instance().SetListedProduct(
            {cell->product()->id, "EUR 5.49", cell->product()->productKey, 5.49});
        sdk::PurchaseService::Instance().QueuePurchase(
            sdk::PurchaseService::Purchased("session-tier-1"));
        _coins = HProfileManager::Instance().Coins();
        return Tap(cell, 1);
    }
    // Indexes count from zero: tier 1 was tapped at index 0, and index 1 shows that the pack has
    // moved on. Until then the call falls through to the last return and waits.
    if (_step == 1 && tier == 1) {
        Log::Info(kTag, "the server granted tier 1, presented once (+" +
                            std::to_string(HProfileManager::Instance().Coins() - _coins) +
                            " coins); tier 1 is done and tier 2 animated in; the player claims "
                            "it for free; " +
                            Purse());
        _coins = HProfileManager::Instance().Coins();
        return Tap(cell, 2);
    }
    if (_step == 2 && tier == 2) {
        Log::Info(kTag, "the free tier is claimed and presented once (+" +
                            std::to_string(HProfileManager::Instance().Coins() - _coins) +
                            " coins); tier 3 animated in with " +
                            (cell && cell->buyCountLabel ? cell->buyCountLabel->text : "?") +
                            " left; the player closes the pack");
        popup->onClose();
        _step = kDone;
        _finished = true;
        return true;
    }
    return true;
}

bool ScriptedTierPack::Tap(tolvaro::PackCellBase* cell, int next) {
    tolvaro::Node* button = cell ? cell->buttonNode.Get() : nullptr;
    if (!button || !tolvaro::Input::Tap(*button))
        return Give(std::string("the tap missed: ") + tolvaro::Input::LastMiss());
    _step = next;
    return true;
}

// Returns false in every case, so callers can return it directly. It looks the popup up again
// because one caller gets here without one.
bool ScriptedTierPack::Give(const std::string& why) {
    tolvaro::Log::Error(kTag, "the pack visit stops: " + why);
    if (auto* popup =
            tolvaro::UIManager::Instance().FindUI<tolvaro::MultiTiersPackIntroduceController>())
        popup->onClose();
    _step = kDone;
    return false;
}

}  // namespace tolvaro::player
