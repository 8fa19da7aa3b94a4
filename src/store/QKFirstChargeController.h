#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "model/Product.h"
#include "store/FirstChargeCountdown.h"
#include "store/OfferPopupBase.h"

namespace tolvaro {

// The first-purchase offer's popup: the product's goods, its price and the crossed-out price
// it would cost without the offer's extra, and the 24-hour countdown. Arguments: 0 product
// (Product), 1 continuation.
// Template "UI/FirstCharge/FirstChargePopup": "Content" with "Expire", "Discount", "Origin",
// "Spins", "Coins", "BuyButton" with "BuyButton/Price", and "CloseButton".
class QKFirstChargeController : public OfferPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKFirstChargeController";

    Handle<Node> contentNode;
    Handle<Text> expireLabel, discountLabel, spinLabel, coinLabel;
    std::optional<Product> firstProduct;
    FirstChargeCountdown countdown;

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
    void refreshTime() override;
    void refreshUI();

  protected:
    const Product* offer() const override { return firstProduct ? &*firstProduct : nullptr; }
    std::optional<std::string> originPrice(const std::string& priceText,
                                           int64_t cents) const override;
};

}  // namespace tolvaro
