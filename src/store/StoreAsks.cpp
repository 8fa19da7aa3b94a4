/*
 * Turns two event bus requests into store actions: opening the store popup at its card chests, and
 * checking for a coin offer. The handlers are static and use no object state; the object just
 * holds their connections.
 */
#include "store/StoreAsks.h"

#include "core/EventManager.h"
#include "events/StoreAskParams.h"
#include "store/OfferChecks.h"
#include "store/StoreController.h"
#include "store/StoreManager.h"

namespace tolvaro {

StoreAsks::StoreAsks() {
    EventManager& bus = EventManager::Instance();
    _connections += bus.AddListener(EventManager::Keys::OpenStoreCardChests, &OnOpenCardChests);
    _connections += bus.AddListener(EventManager::Keys::CoinOfferAsked, &OnCoinOffer);
}

void StoreAsks::OnOpenCardChests(IEventParam* param) {
    Handle<UIPopupBase> replaced;
    if (auto* ask = dynamic_cast<OpenStoreCardChestsParam*>(param))
        replaced = ask->replaced;
    // The replaced popup is closed in the success callback, so it stays open when the catalogue
    // does not come. An event without the expected parameter leaves the handle empty and closes
    // nothing.
    StoreController::createAndPopup(
        StoreController::kOpenAtCardChests,
        [replaced] {
            if (replaced)
                replaced->Close();
        },
        nullptr);
}

void StoreAsks::OnCoinOffer(IEventParam* param) {
    auto* ask = dynamic_cast<CoinOfferParam*>(param);
    if (!ask)
        return;
    // The offer keeps the order's scene for as long as it shows.
    StoreManager::Instance().cahceOrderContext("order_scene", ask->orderScene);
    CheckDiscountProduct(ItemType::Coin, ask->coins,
                         [] { StoreManager::Instance().clearOrderContext(); });
}

}  // namespace tolvaro
