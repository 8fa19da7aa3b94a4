#include "store/QKFirstChargeController.h"

#include <limits>

#include "core/CallOnce.h"
#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/TimeUtil.h"
#include "core/Util.h"
#include "engine/Node.h"
#include "engine/ui/ScreenTemplate.h"
#include "store/PriceText.h"
#include "store/StoreManager.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKFirstChargeController* QKFirstChargeController::createAndPopup(const Product& product,
                                                                 std::function<void()> callback) {
    std::function<void()> once = callback ? CallOnce(std::move(callback)) : nullptr;
    auto* popup = UIManager::Instance().OpenPopup<QKFirstChargeController>({product, once});
    if (!popup && once)
        once();
    return popup;
}

std::optional<std::string> QKFirstChargeController::OriginPrice(const std::string& priceText,
                                                                int64_t cents,
                                                                int32_t discountPercent) {
    if (cents <= 0 || discountPercent < 0 ||
        cents > std::numeric_limits<int64_t>::max() / (int64_t{discountPercent} + 100))
        return std::nullopt;
    const std::optional<PriceText::Amount> amount = PriceText::ParseAmount(priceText);
    if (!amount)
        return std::nullopt;
    const int64_t origin = (cents * (discountPercent + 100) + 50) / 100;
    return amount->prefix + PriceText::FormatCents(origin, *amount) + amount->suffix;
}

void QKFirstChargeController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    contentNode = bind.Find("Content");
    expireLabel = bind.Get<Text>("Content/Expire");
    discountLabel = bind.Get<Text>("Content/Discount");
    originLabel = bind.Get<Text>("Content/Origin");
    spinLabel = bind.Get<Text>("Content/Spins");
    coinLabel = bind.Get<Text>("Content/Coins");
    priceLabel = bind.Get<Text>("Content/BuyButton/Price");
    Handle<QKFirstChargeController> self(this);
    if (auto* b = bind.Get<Button>("Content/BuyButton"))
        b->onClick.AddListener([self] {
            if (self)
                self->onBuy();
        });
    if (auto* b = bind.Get<Button>("Content/CloseButton"))
        b->onClick.AddListener([self] {
            if (self)
                self->Close();
        });
}

void QKFirstChargeController::Open(const Args& args) {
    UIPopupBase::Open(args);
    LogManager::logActivityShow("first_timer_pack");
    firstProduct = ArgAt<Product>(args, 0);
    callback = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    if (!firstProduct) {
        delayClose();
        return;
    }
    EventManager& events = EventManager::Instance();
    using K = EventManager::Keys;
    _connections +=
        events.AddListener(K::OnPurchaseSuccess, this, &QKFirstChargeController::onPurchase);
    _connections += events.AddListener(K::OnPurchaseAnimOver, this,
                                       &QKFirstChargeController::onPurchaseAnimOver);
    _connections +=
        events.AddListener(K::OnStoreUpdate, this, &QKFirstChargeController::onStoreUpdate);
    _connections +=
        events.AddListener(K::CloseFirstCharge, this, &QKFirstChargeController::onCloseEvent);
    countdown.Start();
    refreshTime();
    Handle<QKFirstChargeController> self(this);
    timer = Timer::Repeat(interval, [self] {
        if (self)
            self->refreshTime();
    });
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
    for (const Item& item : product.items) {
        if (item.itemType == ItemType::Spins && spinLabel)
            spinLabel->text = Util::toThreeParts(item.itemCount);
        else if (item.itemType == ItemType::Coin && coinLabel)
            coinLabel->text = Util::formatNumber(item.itemCount);
    }
    refreshLocalizedPrice();
}

void QKFirstChargeController::showOriginPrice(const std::string& priceText, int64_t cents) {
    if (!firstProduct)
        return;
    if (auto origin = OriginPrice(priceText, cents, firstProduct->discountPercent);
        origin && originLabel)
        originLabel->text = *origin;
}

void QKFirstChargeController::refreshLocalizedPrice() {
    if (!firstProduct || !StoreManager::HasInstance())
        return;
    const StoreManager& store = StoreManager::Instance();
    const auto& texts = store.getLocalizedPriceDic();
    auto text = texts ? texts->find(firstProduct->id) : decltype(texts->end()){};
    if (!texts || text == texts->end())
        return;
    if (priceLabel)
        priceLabel->text = text->second;
    if (const auto& amounts = store.getLocalizedMoneyPriceDic())
        if (auto amount = amounts->find(firstProduct->id); amount != amounts->end())
            showOriginPrice(text->second, PriceText::ToCents(amount->second));
}

void QKFirstChargeController::onBuy() {
    if (firstProduct && StoreManager::HasInstance())
        StoreManager::Instance().buyProduct(*firstProduct);
}

bool QKFirstChargeController::IsMine(IEventParam* param) const {
    auto* bought = dynamic_cast<PurchaseEventParam*>(param);
    return bought && firstProduct && bought->productId == firstProduct->id;
}

void QKFirstChargeController::onPurchase(IEventParam* param) {
    if (!IsMine(param) || _fakeClosed)
        return;
    _fakeClosed = true;
    FakeHide(true);
}

void QKFirstChargeController::onPurchaseAnimOver(IEventParam* param) {
    if (IsMine(param))
        Close();
}

void QKFirstChargeController::OnDestroy() {
    _connections.Clear();
    timer = {};
    if (auto next = std::exchange(callback, nullptr))
        next();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
