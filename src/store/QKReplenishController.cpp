#include "store/QKReplenishController.h"

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/LocaleManager.h"
#include "core/Util.h"
#include "engine/Node.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "store/StoreManager.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKReplenishController* QKReplenishController::createAndPopup(std::shared_ptr<Product> product,
                                                             std::function<void()> callback) {
    if (!product) {
        if (callback)
            callback();
        return nullptr;
    }
    auto* popup = UIManager::Instance().OpenPopup<QKReplenishController>({product, callback});
    if (!popup && callback)
        callback();
    return popup;
}

void QKReplenishController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    priceLabel = bind.Get<Text>("BuyButton/Price");
    countLabel = bind.Get<Text>("Count");
    moneyImage = bind.Get<Image>("Money");
    titleLabel = bind.Get<Text>("Title");
    tipBack = bind.Find("TipBack");
    tipLabel = bind.Get<Text>("TipBack/Tip");
    Handle<QKReplenishController> self(this);
    if (auto* b = bind.Get<Button>("BuyButton"))
        b->onClick.AddListener([self] {
            if (self)
                self->onBuy();
        });
    if (auto* b = bind.Get<Button>("CloseButton"))
        b->onClick.AddListener([self] {
            if (self)
                self->Close();
        });
}

void QKReplenishController::Open(const Args& args) {
    product = ArgAt<std::shared_ptr<Product>>(args, 0).value_or(nullptr);
    callback = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    UIPopupBase::Open(args);
    EventManager& events = EventManager::Instance();
    _connections += events.AddListener(EventManager::Keys::OnPurchaseSuccess, this,
                                       &QKReplenishController::onPurchase);
    _connections += events.AddListener(EventManager::Keys::OnStoreUpdate, this,
                                       &QKReplenishController::onStoreUpdate);
    if (!product) {
        delayClose();
        return;
    }
    refreshUI();
}

void QKReplenishController::refreshUI() {
    if (Text* price = priceLabel.Get())
        price->text = product->priceText;
    if (!product->items.empty()) {
        const Item& main = product->items.front();
        if (Text* count = countLabel.Get())
            count->text = "+" + Util::toThreeParts(main.itemCount);
        Image* money = moneyImage.Get();
        Text* title = titleLabel.Get();
        switch (main.itemType) {
            case ItemType::Coin:
                if (money)
                    money->sprite = "store_icon_coins4";
                if (title)
                    title->text = LocaleManager::L("ad_want_coins");
                break;
            case ItemType::Spins:
                if (money)
                    money->sprite = "store_icon_spins4";
                if (title)
                    title->text = LocaleManager::L("ad_want_spins");
                break;
            case ItemType::PetExp:
            case ItemType::PetFoodComm:
                if (money)
                    money->sprite = "store_icon_pet4";
                if (countLabel)
                    countLabel->color = Color{1, 1, 1, 1};
                break;
            default:
                break;
        }
    }
    if (Node* tip = tipBack.Get())
        tip->SetActive(product->discountPercent > 0);
    if (Text* tip = tipLabel.Get())
        tip->text = LocaleManager::LFormat("common_count_more2",
                                           std::to_string(product->discountPercent) + "%");
    refreshLocalizedPrice();
}

void QKReplenishController::refreshLocalizedPrice() {
    if (!product || !StoreManager::HasInstance())
        return;
    if (auto price = StoreManager::Instance().localizedPrice(product->id); price && priceLabel)
        priceLabel->text = *price;
}

void QKReplenishController::onBuy() {
    if (product)
        StoreManager::Instance().buyProduct(*product);
}

void QKReplenishController::onPurchase(IEventParam* param) {
    auto* bought = dynamic_cast<PurchaseEventParam*>(param);
    if (bought && product && bought->productId == product->id)
        Close();
}

void QKReplenishController::onStoreUpdate(IEventParam*) {
    refreshLocalizedPrice();
}

void QKReplenishController::OnDestroy() {
    _connections.Clear();
    if (auto next = std::exchange(callback, nullptr))
        next();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
