/*
 * Answers whichever offer popup is open, at most one tap per call to Play. Popups are tested in a
 * fixed order and the first one found takes the call, so Play returns true while one is present
 * even if nothing is tapped yet. Looked holds a popup back until it has been up for kLookSeconds,
 * Tap records which popup was touched last, and the flags set along the way gather what Finished
 * needs.
 */
#include "player/ScriptedOffers.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "events/ActivityManager.h"
#include "player/Screens.h"
#include "player/SessionView.h"
#include "sdk/PurchaseService.h"
#include "store/QKAchievementPackController.h"
#include "store/QKFirstChargeController.h"
#include "store/QKPackMainController.h"
#include "store/QKStoreRewardController.h"
#include "ui/UIManager.h"

namespace tolvaro::player {

bool ScriptedOffers::Play() {
    using namespace tolvaro;
    if (auto* reward = Screen<QKStoreRewardController>()) {
        // A reward that shows before anything was bought, or whose onceFlag is set, is left alone
        // but still holds the player.
        if (!_offerBought || reward->onceFlag || !Looked(reward))
            return true;
        std::string goods;
        for (const Item& item : reward->storeItems)
            goods += " " + ItemTypeName(item.itemType) + " x" + std::to_string(item.itemCount);
        Log::Info(kTag, "the server granted the offer " + reward->productId + ":" + goods +
                            "; the player collects it");
        // The tap stands to the left of the || so that it runs even when the flag is already true,
        // and an earlier success survives a later miss.
        _grantCollected = Tap(*reward, "CollectButton") || _grantCollected;
        return true;
    }
    if (auto* first = Screen<QKFirstChargeController>()) {
        if (!Looked(first))
            return true;
        Log::Info(kTag, "the first-purchase offer shows " + Text(first->priceLabel) +
                            " (crossed out " + Text(first->originLabel) + ", " +
                            Text(first->discountLabel) + ", " + Text(first->expireLabel) +
                            "); the player closes it");
        _firstChargeClosed = Tap(*first, "Content/CloseButton") || _firstChargeClosed;
        return true;
    }
    if (auto* pack = Screen<QKPackMainController>()) {
        // Tapping the reward moves _tapped off the pack, so Looked alone would let the bought pack
        // be tapped a second time. The fake-closed test leaves a pack in that state untouched.
        if (pack->isFakeClosed() || !Looked(pack))
            return true;
        const ActivityBase* offer = ActivityManager::Instance().getActivity(pack->activityId);
        const std::string name = offer ? offer->getActivityName() : std::string("?");
        const bool buy = !_offerBought;
        Log::Info(kTag, "the special offer " + name + " shows " + Text(pack->priceLabel) +
                            " (crossed out " + Text(pack->originLabel) + ", " +
                            Text(pack->availableLabel) + ", " + Text(pack->timeLabel) +
                            "); the player " + (buy ? "buys it; " + Purse() : "closes it"));
        if (buy) {
            _offerBought = true;
            // The purchase's outcome is queued before the tap, so that it is in place when the buy
            // button starts the purchase.
            sdk::PurchaseService::Instance().QueuePurchase(sdk::PurchaseService::Purchased(kOrder));
            Tap(*pack, "Content/BuyButton");
        } else {
            _otherOfferClosed = Tap(*pack, "Content/CloseButton") || _otherOfferClosed;
        }
        return true;
    }
    if (auto* achievement = Screen<QKAchievementPackController>()) {
        if (!Looked(achievement))
            return true;
        Log::Info(kTag, "the achievement pack of island " + Text(achievement->islandLabel) +
                            " shows " + Text(achievement->multiplierLabel) + " for " +
                            Text(achievement->priceLabel) + " (" + Text(achievement->expireLabel) +
                            "); the player closes it");
        _achievementClosed = Tap(*achievement, "Content/CloseButton") || _achievementClosed;
        return true;
    }
    return false;
}

bool ScriptedOffers::Looked(tolvaro::UIBase* popup) {
    // The first sighting of a popup starts its clock: one first seen at 10.0 s is held back until
    // 10.8 s. The handle remembers a single popup, so one that comes back after another was seen
    // starts its wait again.
    if (_seen.Get() != popup) {
        _seen = popup;
        _since = tolvaro::Time::time();
        return false;
    }
    if (_tapped.Get() == popup || tolvaro::Time::time() - _since < kLookSeconds)
        return false;
    return true;
}

bool ScriptedOffers::Tap(tolvaro::UIBase& popup, const std::string& path) {
    // Recorded before the attempt, so a missed tap is not repeated on the next call.
    _tapped = tolvaro::Handle<tolvaro::UIBase>(&popup);
    tolvaro::Node* node = popup.node().Find(path);
    if (node && tolvaro::Input::Tap(*node))
        return true;
    tolvaro::Log::Error(kTag, "the tap on " + path + " missed: " + tolvaro::Input::LastMiss());
    return false;
}

std::string ScriptedOffers::Text(const tolvaro::Handle<tolvaro::Text>& label) {
    return label ? label->text : std::string();
}

}  // namespace tolvaro::player
