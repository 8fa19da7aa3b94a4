/*
 * Runs a HUD icon that shows itself when the store offers the first purchase and the guide is
 * finished. Open() subscribes to the purchase and guide events and then calls refreshUI(), which
 * the end of the guide calls again. The first refreshUI() that finds both conditions met starts
 * the countdown and a repeating timer; each tick renews the time text and, while the product is
 * unknown, looks for the discount again.
 */
#include "store/FirstChargeEntranceController.h"

#include "core/EventManager.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityEntranceBase.h"
#include "store/QKFirstChargeController.h"
#include "store/StoreManager.h"
#include "ui/GuideUtil.h"
#include "ui/UIManager.h"

namespace tolvaro {

FirstChargeEntranceController* FirstChargeEntranceController::createActivityIcon() {
    return UIManager::Instance().OpenUI<FirstChargeEntranceController>();
}

std::string FirstChargeEntranceController::DiscountText(int32_t discountPercent) {
    // floor((1 - 100 / (p + 100)) * 100) in whole numbers: no float rounding takes a per cent.
    const int64_t p = discountPercent < 0 ? 0 : discountPercent;
    // A percentage of 50 gives 5000 / 150 = 33, so "-33%"; the 64-bit p keeps 100 * p from
    // overflowing for large values.
    return "-" + std::to_string(100 * p / (p + 100)) + "%";
}

void FirstChargeEntranceController::Init(const Args& args) {
    UIBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    discountLabel = bind.Get<Text>("Discount");
    timeLabel = bind.Get<Text>("Time");
    if (Button* button = node().GetComponent<Button>()) {
        BindClick(button, this, &FirstChargeEntranceController::onClick);
    }
}

void FirstChargeEntranceController::Open(const Args& args) {
    UIBase::Open(args);
    EventManager& events = EventManager::Instance();
    _connections += events.AddListener(EventManager::Keys::OnPurchaseSuccess, this,
                                       &FirstChargeEntranceController::onPurchase);
    _connections += events.AddListener(EventManager::Keys::OnFinishGuide, this,
                                       &FirstChargeEntranceController::onFinishGuide);
    refreshUI();
}

void FirstChargeEntranceController::refreshUI() {
    const bool open =
        StoreManager::HasInstance() && StoreManager::Instance().isFirstChargeAvailable();
    if (!open || !GuideUtil::IsServerGuideFinish()) {
        node().SetActive(false);
        return;
    }
    // Set on the first showing only, so a later call neither restarts the countdown nor creates a
    // second timer.
    if (std::exchange(onceFlag, true))
        return;
    node().SetActive(true);
    countdown.Start();
    // Fills the text at once; this first Tick() already uses up one second of the countdown.
    refreshTime();
    // The timer's callback holds a handle, not a bare this, so a tick after the icon is gone does
    // nothing.
    Handle<FirstChargeEntranceController> self(this);
    timer = Timer::Repeat(interval, [self] {
        if (self)
            self->refreshTime();
    });
    refreshDiscount();
}

void FirstChargeEntranceController::refreshTime() {
    Text* label = timeLabel.Get();
    if (!label)
        return;
    label->text = countdown.Tick();
    if (needUpdateDiscount)
        refreshDiscount();
}

void FirstChargeEntranceController::refreshDiscount() {
    const Product* product =
        StoreManager::HasInstance() ? StoreManager::Instance().getFirstChargeProduct() : nullptr;
    // A missing product leaves the flag set, and refreshTime() tries again on its next tick; once
    // the product is found the retries stop.
    needUpdateDiscount = product == nullptr;
    if (product)
        if (Text* label = discountLabel.Get())
            label->text = DiscountText(product->discountPercent);
}

void FirstChargeEntranceController::onClick() {
    if (!ActivityEntranceBase::CanOpenFromHud())
        return;
    const Product* product =
        StoreManager::HasInstance() ? StoreManager::Instance().getFirstChargeProduct() : nullptr;
    // The offer may have gone since the icon was shown; the tap then hides the icon instead of
    // opening a popup without a product.
    if (!product) {
        node().SetActive(false);
        return;
    }
    QKFirstChargeController::createAndPopup(*product, nullptr);
}

void FirstChargeEntranceController::onPurchase(IEventParam*) {
    timer = {};
    node().SetActive(false);
}

void FirstChargeEntranceController::OnDestroy() {
    _connections.Clear();
    timer = {};
    UIBase::OnDestroy();
}

}  // namespace tolvaro
