#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/IEventParam.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class Product;

// The popup of one offer product: its price (the platform store's localised one once known),
// the crossed-out price where the offer shows one, a countdown ticking every `interval`
// seconds, and the buy. Once the product is bought the popup hides while the store's reward
// popup presents the grant, and closes when that presentation ends. The continuation
// (`callback`) runs once, when the popup goes.
class OfferPopupBase : public UIPopupBase {
  public:
    Handle<Text> priceLabel, originLabel;
    std::function<void()> callback;
    int32_t interval = 1;
    TimerHandle timer;

    // Buys the product through the store while it is on sale; an offer that ended closes.
    void onBuy();
    // The price and crossed-out price from the platform store's localised texts, when it has
    // them for the product.
    void refreshLocalizedPrice();
    void showOriginPrice(const std::string& priceText, int64_t cents);
    virtual void refreshTime() = 0;
    // The goods were granted and are being presented: hidden meanwhile.
    bool isFakeClosed() const { return _fakeClosed; }

  protected:
    // The product on sale; null before the popup has one.
    virtual const Product* offer() const = 0;
    // Whether the offer still sells; one that ended sells nothing more.
    virtual bool onSale() const { return true; }
    // The crossed-out price of `priceText` for `cents`; none where the offer shows none.
    virtual std::optional<std::string> originPrice(const std::string& /*priceText*/,
                                                   int64_t /*cents*/) const {
        return std::nullopt;
    }
    // Listens for the product's purchase, its presentation's end and the store's prices (and,
    // with `closesOnFirstChargeEvent`, for the event that closes the first-purchase offers),
    // then shows the time and ticks it.
    void StartSelling(bool closesOnFirstChargeEvent);
    void OnDestroy() override;

  private:
    void onPurchase(IEventParam* param);
    void onPurchaseAnimOver(IEventParam* param);
    void onStoreUpdate(IEventParam*) { refreshLocalizedPrice(); }
    void onCloseEvent(IEventParam*) { Close(); }
    bool IsMine(IEventParam* param) const;

    bool _fakeClosed = false;
    ScopedConnections _connections;
};

}  // namespace tolvaro
