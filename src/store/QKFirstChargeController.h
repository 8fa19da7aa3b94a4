#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/IEventParam.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "store/FirstChargeCountdown.h"
#include "store/Product.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// The first-purchase offer's popup: the product's goods, its price and the crossed-out price
// it would cost without the offer's extra, and the 24-hour countdown. Buying it hides the
// popup while the store's reward popup presents the grant; it closes when that ends. The
// continuation runs once, when it goes. Arguments: 0 product (Product), 1 continuation.
// Template "UI/FirstCharge/FirstChargePopup": "Content" with "Expire", "Discount", "Origin",
// "Spins", "Coins", "BuyButton" with "BuyButton/Price", and "CloseButton".
class QKFirstChargeController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKFirstChargeController";

    Handle<Node> contentNode;
    Handle<Text> expireLabel, priceLabel, discountLabel, originLabel, spinLabel, coinLabel;
    std::optional<Product> firstProduct;
    std::function<void()> callback;
    FirstChargeCountdown countdown;
    int32_t interval = 1;
    TimerHandle timer;

    // Opens the popup; null when it cannot be had, and then `callback` runs at once. It runs
    // once in every case.
    static QKFirstChargeController* createAndPopup(const Product& product,
                                                   std::function<void()> callback);
    // The crossed-out price: `priceText` with its amount replaced by what `cents` would buy
    // without the offer's `discountPercent` extra; none when the text holds no amount.
    static std::optional<std::string> OriginPrice(const std::string& priceText, int64_t cents,
                                                  int32_t discountPercent);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void refreshTime();
    void refreshUI();
    void showOriginPrice(const std::string& priceText, int64_t cents);
    void refreshLocalizedPrice();
    void onBuy();
    bool isFakeClosed() const { return _fakeClosed; }

  protected:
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
