/*
 * Carries the common course of a popup that offers one product: bind the parts, show the price,
 * start the purchase and close when it is granted. The product itself lives in the derived class
 * and is reached through offered(), while BindParts and refreshOffer add that class's own parts
 * and content. Two listeners, live from Open to OnDestroy, react to a granted purchase and to a
 * store update.
 */
#include "store/ReplenishPopupBase.h"

#include <utility>

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "store/StoreManager.h"

namespace tolvaro {

void ReplenishPopupBase::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    priceLabel = bind.Get<Text>("BuyButton/Price");
    moneyImage = bind.Get<Image>("Money");
    BindParts(bind);
    BindClick(bind.Get<Button>("BuyButton"), this, &ReplenishPopupBase::onBuy);
    BindClick(bind.Get<Button>("CloseButton"), this, &ReplenishPopupBase::Close);
}

void ReplenishPopupBase::Open(const Args& args) {
    offered() = ArgAt<std::shared_ptr<Product>>(args, 0).value_or(nullptr);
    callback = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    UIPopupBase::Open(args);
    EventManager& events = EventManager::Instance();
    _connections += events.AddListener(EventManager::Keys::OnPurchaseSuccess, this,
                                       &ReplenishPopupBase::onPurchase);
    _connections += events.AddListener(EventManager::Keys::OnStoreUpdate, this,
                                       &ReplenishPopupBase::onStoreUpdate);
    // A popup without a product closes after a delay, and its continuation still runs from
    // OnDestroy.
    if (!offered()) {
        delayClose();
        return;
    }
    refreshUI();
}

void ReplenishPopupBase::refreshUI() {
    const std::shared_ptr<Product>& product = offered();
    if (!product)
        return;
    if (Text* price = priceLabel.Get())
        price->text = product->priceText;
    refreshOffer(*product);
    // This has to come after the server's price text, since both write the same label. If no
    // localised price is known yet, the server's text stays until a store update brings one.
    refreshLocalizedPrice();
}

void ReplenishPopupBase::refreshLocalizedPrice() {
    const std::shared_ptr<Product>& product = offered();
    if (!product || !StoreManager::HasInstance())
        return;
    if (auto price = StoreManager::Instance().localizedPrice(product->id); price && priceLabel)
        priceLabel->text = *price;
}

// Buying leaves the popup open; it closes when the success event for this product arrives, or by
// the close button.
void ReplenishPopupBase::onBuy() {
    if (const std::shared_ptr<Product>& product = offered())
        StoreManager::Instance().buyProduct(*product);
}

void ReplenishPopupBase::onPurchase(IEventParam* param) {
    auto* bought = dynamic_cast<PurchaseEventParam*>(param);
    // The ids are compared because the event is raised for other products as well, and those must
    // not close this offer.
    if (bought && offered() && bought->productId == offered()->id)
        Close();
}

void ReplenishPopupBase::onStoreUpdate(IEventParam*) {
    refreshLocalizedPrice();
}

void ReplenishPopupBase::OnDestroy() {
    // The listeners are dropped before the continuation runs, so an event it raises no longer
    // reaches this popup.
    _connections.Clear();
    if (auto next = std::exchange(callback, nullptr))
        next();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
