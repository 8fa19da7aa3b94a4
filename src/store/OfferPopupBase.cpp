/*
 * Carries an offer popup from its first tick to its continuation. StartSelling connects the
 * store's events and starts the timer. A purchase event for this product hides the popup, and the
 * later event for the end of the presentation closes it. OnDestroy drops the connections and the
 * timer before it runs the continuation.
 */
#include "store/OfferPopupBase.h"

#include <utility>

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "model/Product.h"
#include "store/PriceText.h"
#include "store/StoreManager.h"

namespace tolvaro {

void OfferPopupBase::StartSelling(bool closesOnFirstChargeEvent) {
    EventManager& events = EventManager::Instance();
    using K = EventManager::Keys;
    _connections += events.AddListener(K::OnPurchaseSuccess, this, &OfferPopupBase::onPurchase);
    _connections +=
        events.AddListener(K::OnPurchaseAnimOver, this, &OfferPopupBase::onPurchaseAnimOver);
    _connections += events.AddListener(K::OnStoreUpdate, this, &OfferPopupBase::onStoreUpdate);
    if (closesOnFirstChargeEvent)
        _connections +=
            events.AddListener(K::CloseFirstCharge, this, &OfferPopupBase::onCloseEvent);
    refreshTime();
    // The timer keeps a handle instead of a bare pointer, so a tick that comes after the popup is
    // gone does nothing.
    Handle<OfferPopupBase> self(this);
    timer = Timer::Repeat(interval, [self] {
        if (self)
            self->refreshTime();
    });
}

void OfferPopupBase::showOriginPrice(const std::string& priceText, int64_t cents) {
    if (std::optional<std::string> origin = originPrice(priceText, cents))
        if (Text* label = originLabel.Get())
            label->text = *origin;
}

void OfferPopupBase::refreshLocalizedPrice() {
    const Product* product = offer();
    if (!product || !StoreManager::HasInstance())
        return;
    const StoreManager& store = StoreManager::Instance();
    const std::optional<std::string> text = store.localizedPrice(product->id);
    // Without a localised text both labels keep what they show.
    if (!text)
        return;
    if (Text* label = priceLabel.Get())
        label->text = *text;
    // The crossed-out price is worked out from a number, which comes from a second table; a
    // product missing there still gets its localised price.
    if (const auto& amounts = store.getLocalizedMoneyPriceDic())
        if (auto amount = amounts->find(product->id); amount != amounts->end())
            showOriginPrice(*text, PriceText::ToCents(amount->second));
}

void OfferPopupBase::onBuy() {
    if (!onSale()) {
        Close();
        return;
    }
    if (const Product* product = offer(); product && StoreManager::HasInstance())
        StoreManager::Instance().buyProduct(*product);
}

bool OfferPopupBase::IsMine(IEventParam* param) const {
    auto* bought = dynamic_cast<PurchaseEventParam*>(param);
    const Product* product = offer();
    return bought && product && bought->productId == product->id;
}

void OfferPopupBase::onPurchase(IEventParam* param) {
    // The flag makes a repeated purchase event harmless: the popup hides once.
    if (!IsMine(param) || _fakeClosed)
        return;
    _fakeClosed = true;
    FakeHide(true);
}

void OfferPopupBase::onPurchaseAnimOver(IEventParam* param) {
    if (IsMine(param))
        Close();
}

void OfferPopupBase::OnDestroy() {
    _connections.Clear();
    timer = {};
    // The callback is emptied before it is called, so it cannot run a second time from here.
    if (auto next = std::exchange(callback, nullptr))
        next();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
