#include "store/QKReplenishGemController.h"

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/Util.h"
#include "data/TableManager.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "store/StoreManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr std::string_view kTag = "QKReplenishGemController";

// The picture the shop table names for a gem pack: "gems" -> product key -> "imageName".
std::string PackPicture(const Product& product) {
    const TableShop* shop = TableManager::getShopCfg();
    if (!shop)
        return {};
    json::Reader table(shop->configObject, kTag);
    const json::object* gems = table.Object("gems");
    if (!gems)
        return {};
    const json::object* entry = json::Reader(*gems, kTag).Object(product.productKey);
    return entry ? json::Reader(*entry, kTag).String("imageName") : std::string();
}

}  // namespace

QKReplenishGemController* QKReplenishGemController::createAndPopup(std::shared_ptr<Product> product,
                                                                   std::function<void()> callback) {
    if (!product) {
        if (callback)
            callback();
        return nullptr;
    }
    auto* popup = UIManager::Instance().OpenPopup<QKReplenishGemController>({product, callback});
    if (!popup && callback)
        callback();
    return popup;
}

void QKReplenishGemController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    priceLabel = bind.Get<Text>("BuyButton/Price");
    gemLabel = bind.Get<Text>("Gem");
    moneyImage = bind.Get<Image>("Money");
    Handle<QKReplenishGemController> self(this);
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

void QKReplenishGemController::Open(const Args& args) {
    gemProduct = ArgAt<std::shared_ptr<Product>>(args, 0).value_or(nullptr);
    callback = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    UIPopupBase::Open(args);
    EventManager& events = EventManager::Instance();
    _connections += events.AddListener(EventManager::Keys::OnPurchaseSuccess, this,
                                       &QKReplenishGemController::onPurchase);
    _connections += events.AddListener(EventManager::Keys::OnStoreUpdate, this,
                                       &QKReplenishGemController::onStoreUpdate);
    if (!gemProduct) {
        delayClose();
        return;
    }
    refreshUI();
}

void QKReplenishGemController::refreshUI() {
    if (Text* price = priceLabel.Get())
        price->text = gemProduct->priceText;
    if (Text* gems = gemLabel.Get(); gems && !gemProduct->items.empty())
        gems->text = "+" + Util::toThreeParts(gemProduct->items.front().itemCount);
    if (Image* money = moneyImage.Get())
        if (std::string picture = PackPicture(*gemProduct); !picture.empty())
            money->sprite = std::move(picture);
    refreshLocalizedPrice();
}

void QKReplenishGemController::refreshLocalizedPrice() {
    if (!gemProduct || !StoreManager::HasInstance())
        return;
    if (auto price = StoreManager::Instance().localizedPrice(gemProduct->id); price && priceLabel)
        priceLabel->text = *price;
}

void QKReplenishGemController::onBuy() {
    if (gemProduct)
        StoreManager::Instance().buyProduct(*gemProduct);
}

void QKReplenishGemController::onPurchase(IEventParam* param) {
    auto* bought = dynamic_cast<PurchaseEventParam*>(param);
    if (bought && gemProduct && bought->productId == gemProduct->id)
        Close();
}

void QKReplenishGemController::onStoreUpdate(IEventParam*) {
    refreshLocalizedPrice();
}

void QKReplenishGemController::OnDestroy() {
    _connections.Clear();
    if (auto next = std::exchange(callback, nullptr))
        next();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
