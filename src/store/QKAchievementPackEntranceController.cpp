/*
 * Keeps a HUD icon with a countdown that opens the achievement pack's popup. Open subscribes to
 * purchases and calls refreshUI, which asks StoreManager whether the pack can be had and then
 * either hides the icon or reads the seconds left and starts the timer behind refreshTime. A
 * purchase of the pack runs refreshUI again. expireTime is a local count, set anew from the store
 * by each refreshUI that finds the pack available.
 */
#include "store/QKAchievementPackEntranceController.h"

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/TimeUtil.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityEntranceBase.h"
#include "store/QKAchievementPackController.h"
#include "store/StoreManager.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKAchievementPackEntranceController* QKAchievementPackEntranceController::CreateEntranceIcon() {
    return UIManager::Instance().OpenUI<QKAchievementPackEntranceController>();
}

void QKAchievementPackEntranceController::Init(const Args& args) {
    UIBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    timeLabel = bind.Get<Text>("Time");
    if (Button* button = node().GetComponent<Button>()) {
        BindClick(button, this, &QKAchievementPackEntranceController::onClick);
    }
}

void QKAchievementPackEntranceController::Open(const Args& args) {
    UIBase::Open(args);
    _connections +=
        EventManager::Instance().AddListener(EventManager::Keys::OnPurchaseSuccess, this,
                                             &QKAchievementPackEntranceController::onPurchase);
    refreshUI();
}

void QKAchievementPackEntranceController::refreshUI() {
    StoreManager* store = StoreManager::HasInstance() ? &StoreManager::Instance() : nullptr;
    if (!store || !store->IsAchievementPackAvailable()) {
        timer = {};
        node().SetActive(false);
        return;
    }
    node().SetActive(true);
    expireTime = store->GetAchievementPackExpireTime();
    // Draws the first value at once; the timer's first tick comes only after `interval`.
    refreshTime();
    // The timer's callback holds a handle, not a bare `this`, and does nothing once the controller
    // is gone.
    Handle<QKAchievementPackEntranceController> self(this);
    timer = Timer::Repeat(interval, [self] {
        if (self)
            self->refreshTime();
    });
}

void QKAchievementPackEntranceController::refreshTime() {
    Text* label = timeLabel.Get();
    if (!label)
        return;
    label->text = TimeUtil::second2String(expireTime, false);
    // From 3 the calls write 3, 2 and 1, and the call that writes 1 brings the count to 0, stops
    // the timer and hides the icon.
    if (--expireTime <= 0) {
        timer = {};
        node().SetActive(false);
    }
}

void QKAchievementPackEntranceController::onClick() {
    if (!ActivityEntranceBase::CanOpenFromHud() || !StoreManager::HasInstance())
        return;
    StoreManager& store = StoreManager::Instance();
    // The store is asked again because the pack may have become unavailable since the last
    // refreshUI. The popup also gets the store's own seconds, not the icon's count.
    if (!store.AchievementPack || !store.IsAchievementPackAvailable())
        return;
    QKAchievementPackController::createAndPopup(*store.AchievementPack,
                                                store.GetAchievementPackExpireTime(), nullptr);
}

void QKAchievementPackEntranceController::onPurchase(IEventParam* param) {
    auto* bought = dynamic_cast<PurchaseEventParam*>(param);
    // The event can report another product, so only a matching id refreshes the icon. A parameter
    // of another type leaves `bought` null and is ignored.
    if (bought && StoreManager::HasInstance() && StoreManager::Instance().AchievementPack &&
        bought->productId == StoreManager::Instance().AchievementPack->id)
        refreshUI();
}

void QKAchievementPackEntranceController::OnDestroy() {
    // The listener and the timer go before the base class tears down, so neither calls into a
    // half-destroyed controller.
    _connections.Clear();
    timer = {};
    UIBase::OnDestroy();
}

}  // namespace tolvaro
