/*
 * Announces a granted purchase in two steps around its reward animation. Open lists the goods;
 * onCollect raises the success event, closes the store and starts the animation, whose callback
 * raises the second event and closes the popup. Without goods, Open raises both events itself and
 * closes after a delay. The close callback is held back until the popup is destroyed.
 */
#include "store/QKStoreRewardController.h"

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "store/StoreManager.h"
#include "ui/EffectManager.h"
#include "ui/RewardItemController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// The parameter lives on this function's stack, so a listener that needs the product id later has
// to copy it.
void Raise(std::string_view key, const std::string& productId) {
    PurchaseEventParam param;
    param.productId = productId;
    EventManager::Instance().TriggerEvent(key, &param);
}

}  // namespace

QKStoreRewardController* QKStoreRewardController::createAndPopup(
    std::vector<Item> storeRewards, std::string productId, std::function<void()> closeCallback,
    std::optional<std::vector<Reward>> rewards) {
    return UIManager::Instance().OpenPopup<QKStoreRewardController>(
        {std::move(storeRewards), std::move(productId), std::move(closeCallback),
         std::move(rewards)});
}

void QKStoreRewardController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    contentNode = bind.Find("Content");
    BindClick(bind.Get<Button>("CollectButton"), this, &QKStoreRewardController::onCollect);
}

void QKStoreRewardController::Open(const Args& args) {
    storeItems = ArgAt<std::vector<Item>>(args, 0).value_or(std::vector<Item>{});
    productId = ArgAt<std::string>(args, 1).value_or(std::string());
    closeCallback = ArgAt<std::function<void()>>(args, 2).value_or(nullptr);
    storeRewards = ArgAt<std::optional<std::vector<Reward>>>(args, 3).value_or(std::nullopt);
    UIPopupBase::Open(args);
    if (storeItems.empty()) {
        // Nothing to collect, but the purchase went through: whoever waits for it hears so.
        onceFlag = true;
        Raise(EventManager::Keys::OnPurchaseSuccess, productId);
        Raise(EventManager::Keys::OnPurchaseAnimOver, productId);
        // onceFlag is already set, so a tap on the collect button during the delay cannot raise
        // the events a second time.
        delayClose();
        return;
    }
    if (Node* content = contentNode.Get())
        for (const Item& item : storeItems)
            RewardItemController::createRewardItem(*content, item);
}

void QKStoreRewardController::onCollect() {
    if (onceFlag)
        return;
    // Set before anything is raised or closed, so a second tap returns early while the popup is
    // hidden but still alive.
    onceFlag = true;
    FakeHide(true);
    Raise(EventManager::Keys::OnPurchaseSuccess, productId);
    if (StoreManager::HasInstance())
        if (UIPopupBase* store = StoreManager::Instance().storeUI.Get())
            store->Close();
    // The popup may be gone when the animation ends. The callback therefore carries its own copy
    // of the id and still raises the event, and it calls Close() only if the handle is still
    // valid.
    Handle<QKStoreRewardController> self(this);
    const std::string id = productId;
    EffectManager::Instance().showRewardAnim(
        storeItems,
        [self, id] {
            Raise(EventManager::Keys::OnPurchaseAnimOver, id);
            if (self)
                self->Close();
        },
        "purchase", storeRewards, false);
}

void QKStoreRewardController::OnDestroy() {
    // The member is emptied before the call, so the callback cannot run twice even if it leads
    // back here.
    if (auto callback = std::exchange(closeCallback, nullptr))
        callback();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
