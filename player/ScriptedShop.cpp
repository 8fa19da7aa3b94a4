/*
 * Plays the store visit as a small state machine that is polled until it reports the end. Each
 * call to Visit checks whether the current stage's condition holds, makes at most one tap and
 * returns, with _trip keeping the place between calls. Step moves to the next stage when a tap
 * landed, while Give ends the visit early. _coins holds the balance from before a purchase, so a
 * later call can tell that the purchase went through.
 */
#include "player/ScriptedShop.h"

#include "engine/Log.h"
#include "engine/ui/Input.h"
#include "hud/TopUIController.h"
#include "player/SessionView.h"
#include "profile/HProfileManager.h"
#include "sdk/PurchaseService.h"
#include "store/QKStoreRewardController.h"
#include "store/StoreManager.h"
#include "ui/UIManager.h"

namespace tolvaro::player {

// False means "ask again later" and true means the visit is over. The stages run 0, 1, 2, 3, 4, 5
// and then kDone; there is no time limit here, so the caller has to bound the polling.
bool ScriptedShop::Visit(tolvaro::PlayerScene& scene) {
    using namespace tolvaro;
    TopUIController* hud = Hud();
    // Tested before the HUD and store checks, so an ended visit keeps answering true even when
    // those are gone.
    if (_trip == kDone)
        return true;
    // HasInstance comes before Instance in the chain, so the store is not asked for until it
    // exists. A moving bottom bar also just delays the visit.
    if (!hud || hud->bottomAnimFlag() || !StoreManager::HasInstance() ||
        !StoreManager::Instance().isInit())
        return false;
    auto* reward = UIManager::Instance().FindUI<QKStoreRewardController>();
    // The panel takes taps only while no popup is over it; the reward popup is one.
    if (!reward && !UIManager::Instance().canTouchPanel())
        return false;
    // A null result is tolerated at stage 0, which needs only the bottom bar; from stage 1 on it
    // ends the visit.
    auto* shop = dynamic_cast<ShopPanelController*>(scene.Panel(static_cast<int>(PanelEnum::Shop)));
    StoreManager& store = StoreManager::Instance();
    if (_trip == 0) {
        Log::Info(kTag, "the store of island " + std::to_string(store.islandId()) + " holds " +
                            std::to_string(store.getProducts(ItemType::Spins).size()) + " spin, " +
                            std::to_string(store.getProducts(ItemType::Coin).size()) +
                            " coin products and " +
                            std::to_string(store.getChestProducts().size()) +
                            " card chests; the player taps ShopButton on the bottom bar");
        return Step(Input::Tap(std::string(kBar) + "ShopButton"), 1);
    }
    if (!shop)
        return Give("no shop panel");
    if (_trip == 1 && scene.ShownPanel() == PanelEnum::Shop) {
        Log::Info(kTag, "the shop panel shows " +
                            std::to_string(shop->sections().CellCount(ItemType::Spins)) +
                            " spin, " + std::to_string(shop->sections().CellCount(ItemType::Card)) +
                            " chest and " +
                            std::to_string(shop->sections().CellCount(ItemType::Coin)) +
                            " coin cells; the player buys the first card chest; " + Purse());
        // Read before the tap, so the balance is the one from before the chest is paid for.
        _coins = HProfileManager::Instance().Coins();
        return Step(TapCell(*shop, ItemType::Card, "card"), 2);
    }
    // Both conditions are needed: the request has ended and the balance has moved. With 5000 coins
    // stored and 4200 now, the log reports a cost of 800.
    if (_trip == 2 && !shop->purchases().buyCardChestNetFlag() &&
        HProfileManager::Instance().Coins() != _coins) {
        Log::Info(kTag,
                  "the chest cost " + std::to_string(_coins - HProfileManager::Instance().Coins()) +
                      " coins and its cards went to the album; the player buys the first coin "
                      "product; " +
                      Purse());
        // Queued ahead of the buy tap, so the purchase outcome is already in place when the button
        // is pressed.
        sdk::PurchaseService::Instance().QueuePurchase(sdk::PurchaseService::Purchased(kOrder));
        // A fresh baseline for stage 4. Left at the value from before the chest, the balance would
        // already differ there, without any coins having been credited.
        _coins = HProfileManager::Instance().Coins();
        return Step(TapCell(*shop, ItemType::Coin, "store_coins_0"), 3);
    }
    if (_trip == 3 && reward && !reward->onceFlag) {
        std::string goods;
        for (const Item& item : reward->storeItems)
            goods += " " + ItemTypeName(item.itemType) + " x" + std::to_string(item.itemCount);
        Log::Info(kTag, "the server granted " + reward->productId + ":" + goods +
                            " (nothing credited yet: " + Purse() + "); the player collects it");
        return Step(Input::Tap(std::string(kReward) + "CollectButton"), 4);
    }
    // Waits for the popup to be gone as well as for the balance to change, so SlotButton is not
    // tapped while the popup is still up.
    if (_trip == 4 && !reward && HProfileManager::Instance().Coins() != _coins) {
        Log::Info(kTag, "the purchase is credited once: " + Purse() +
                            "; the player taps SlotButton on the bottom bar");
        return Step(Input::Tap(std::string(kBar) + "SlotButton"), 5);
    }
    // The one place that sets _finished; a visit stopped by Give ends at kDone too, but with
    // _finished still false.
    if (_trip == 5 && scene.ShownPanel() == PanelEnum::Slot) {
        _trip = kDone;
        _finished = true;
        return true;
    }
    return false;
}

// A missing section, row, cell or button gives false, just like a tap that didn't land, so Step
// ends the visit in either case. The child count is tested before GetChild(0) to cover an empty
// row.
bool ScriptedShop::TapCell(tolvaro::ShopPanelController& shop, tolvaro::ItemType kind,
                           const char* row) {
    tolvaro::Node* block = shop.sections().Block(kind);
    tolvaro::Node* cells = block ? block->Find(row) : nullptr;
    tolvaro::Node* button =
        cells && cells->childCount() > 0 ? cells->GetChild(0)->Find("BuyButton") : nullptr;
    return button && tolvaro::Input::Tap(*button);
}

// The result is passed on as Visit's own: Step(true, 3) stores stage 3 and returns false to be
// polled again, while a missed tap returns true through Give.
bool ScriptedShop::Step(bool tapped, int next) {
    if (!tapped)
        return Give(std::string("the tap missed: ") + tolvaro::Input::LastMiss());
    _trip = next;
    return false;
}

bool ScriptedShop::Give(const std::string& why) {
    tolvaro::Log::Error(kTag, "the store visit stops: " + why);
    _trip = kDone;
    return true;
}

}  // namespace tolvaro::player
