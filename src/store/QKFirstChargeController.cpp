/*
 * Opens the first-purchase popup and fills it from one Product. createAndPopup passes the product
 * and the continuation as positional arguments; Init binds the template's widgets, Open unpacks
 * the arguments, and only with a product present does it start the countdown and the selling and
 * let refreshUI write the labels. The crossed-out price is worked out in the static OriginPrice,
 * which originPrice feeds with the stored product's discount.
 */
#include "store/QKFirstChargeController.h"

#include <limits>

#include "core/CallOnce.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/Util.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "store/PriceText.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKFirstChargeController* QKFirstChargeController::createAndPopup(const Product& product,
                                                                 std::function<void()> callback) {
    // An empty callback stays null rather than being wrapped, so the test of `once` below still
    // tells whether there is anything to run.
    std::function<void()> once = callback ? CallOnce(std::move(callback)) : nullptr;
    auto* popup = UIManager::Instance().OpenPopup<QKFirstChargeController>({product, once});
    // No popup exists to run the continuation later, so it has to run here.
    if (!popup && once)
        once();
    return popup;
}

std::optional<std::string> QKFirstChargeController::OriginPrice(const std::string& priceText,
                                                                int64_t cents,
                                                                int32_t discountPercent) {
    // The upper bound is tested by division, so the test itself cannot overflow. Amounts of zero
    // or less and negative discounts give no crossed-out price.
    if (cents <= 0 || discountPercent < 0 ||
        cents > std::numeric_limits<int64_t>::max() / (int64_t{discountPercent} + 100))
        return std::nullopt;
    const std::optional<PriceText::Amount> amount = PriceText::ParseAmount(priceText);
    if (!amount)
        return std::nullopt;
    // Adding 50 before the division rounds to the nearest cent: 499 with 50 percent gives 74850 +
    // 50 = 74900, so 749, where plain division would give 748.
    const int64_t origin = (cents * (discountPercent + 100) + 50) / 100;
    return amount->prefix + PriceText::FormatCents(origin, *amount) + amount->suffix;
}

void QKFirstChargeController::Init(const Args& args) {
    OfferPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    contentNode = bind.Find("Content");
    expireLabel = bind.Get<Text>("Content/Expire");
    discountLabel = bind.Get<Text>("Content/Discount");
    originLabel = bind.Get<Text>("Content/Origin");
    spinLabel = bind.Get<Text>("Content/Spins");
    coinLabel = bind.Get<Text>("Content/Coins");
    priceLabel = bind.Get<Text>("Content/BuyButton/Price");
    BindClick(bind.Get<Button>("Content/BuyButton"), this, &QKFirstChargeController::onBuy);
    BindClick(bind.Get<Button>("Content/CloseButton"), this, &QKFirstChargeController::Close);
}

void QKFirstChargeController::Open(const Args& args) {
    OfferPopupBase::Open(args);
    LogManager::logActivityShow("first_timer_pack");
    firstProduct = ArgAt<Product>(args, 0);
    callback = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    // refreshUI dereferences firstProduct unchecked, so without a product nothing below may run.
    if (!firstProduct) {
        delayClose();
        return;
    }
    countdown.Start();
    StartSelling(true);
    refreshUI();
}

void QKFirstChargeController::refreshTime() {
    const std::string left = countdown.Tick();
    if (Text* label = expireLabel.Get())
        label->text = LocaleManager::LFormat("common_expire_in", left);
}

void QKFirstChargeController::refreshUI() {
    const Product& product = *firstProduct;
    if (Text* label = discountLabel.Get())
        label->text = LocaleManager::LFormat("common_count_more2",
                                             std::to_string(product.discountPercent) + "%");
    if (Text* label = priceLabel.Get())
        label->text = product.priceText;
    showOriginPrice(product.priceText, product.price);
    // Each label shows one item: when the product lists a kind twice the later count replaces the
    // earlier, and other kinds are not shown.
    for (const Item& item : product.items) {
        if (item.itemType == ItemType::Spins && spinLabel)
            spinLabel->text = Util::toThreeParts(item.itemCount);
        else if (item.itemType == ItemType::Coin && coinLabel)
            coinLabel->text = Util::formatNumber(item.itemCount);
    }
    refreshLocalizedPrice();
}

std::optional<std::string> QKFirstChargeController::originPrice(const std::string& priceText,
                                                                int64_t cents) const {
    return firstProduct ? OriginPrice(priceText, cents, firstProduct->discountPercent)
                        : std::nullopt;
}

}  // namespace tolvaro
