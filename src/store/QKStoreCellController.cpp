/*
 * Shows one store product in a cell and starts its purchase. Create instantiates the template and
 * binds its widgets; setProductData only stores what it is given, so refreshUI has to follow it
 * for anything to appear. refreshUI writes the plain texts first and then, when a coupon applies,
 * writes over two of them. onLevelUp swaps in the fresh product with the same id and draws again.
 */
#include "store/QKStoreCellController.h"

#include "core/LocaleManager.h"
#include "core/Util.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "store/StoreManager.h"
#include "ui/UIUtil.h"

namespace tolvaro {

// For positive numbers the extra is rounded down, because the division drops the fraction: 1050
// with 15 percent gives 1050 + 15750 / 100 = 1050 + 157 = 1207. A small count may gain nothing, as
// 3 with 10 percent stays 3.
int64_t CouponCount(int64_t count, int32_t percent) {
    return count + count * percent / 100;
}

QKStoreCellController* QKStoreCellController::Create(Node& parent) {
    TemplatePtr prefab = ResManager::Instance().LoadScenePrefab("Store", "StoreCell");
    if (!prefab) {
        Log::Error(ClassName, "Create(): no template StoreCell");
        return nullptr;
    }
    Node& node = ScreenTemplate::Instantiate(*prefab, &parent);
    auto& cell = node.AddComponent<QKStoreCellController>();
    cell.Bind();
    return &cell;
}

void QKStoreCellController::Bind() {
    NodeBinder bind(node(), "StoreCell");
    priceLabel = bind.Get<Text>("BuyButton/Price");
    titleLabel = bind.Get<Text>("Title");
    discountLabel = bind.Get<Text>("Discount");
    moneyImage = bind.Get<Image>("Money");
    discountImage = bind.Get<Image>("Badge");
    couponNode = bind.Find("Coupon");
    couponLabel = bind.Get<Text>("Coupon/Label");
    BindClick(node(), "BuyButton", this, &QKStoreCellController::onBuy);
}

void QKStoreCellController::setProductData(std::shared_ptr<Product> newProduct,
                                           const json::object* section, int32_t percent) {
    product = std::move(newProduct);
    // The section is copied, so the caller's table need not outlive the call.
    obj = section ? std::optional<json::object>(*section) : std::nullopt;
    couponPercent = percent;
}

void QKStoreCellController::refreshUI() {
    if (!product)
        return;
    if (Text* price = priceLabel.Get())
        price->text = product->priceText;
    if (Text* discount = discountLabel.Get())
        discount->text = product->discountText;
    if (Image* badge = discountImage.Get()) {
        // Label 1 shows the best-offer badge and 2 the popular one; with another label the badge
        // is hidden and its sprite does not matter.
        badge->node().SetActive(product->label == 1 || product->label == 2);
        badge->sprite = product->label == 2 ? "store_popular" : "store_bestoffer";
    }
    if (Image* money = moneyImage.Get(); money && obj)
        if (const json::value* entry = obj->if_contains(product->productKey))
            if (const json::object* row = entry->if_object())
                if (const json::value* image = row->if_contains("imageName");
                    image && image->is_string())
                    money->sprite = std::string(image->get_string());
    // The rest needs a main item; without one the title and the coupon node keep their state.
    if (product->items.empty())
        return;
    const Item& main = product->items.front();
    if (Text* title = titleLabel.Get())
        title->text = UIUtil::getItemCountValue(main.itemType, main.itemCount, main.itemId, true);
    if (Node* coupon = couponNode.Get())
        coupon->SetActive(couponPercent != 0);
    if (couponPercent == 0)
        return;
    if (Text* label = couponLabel.Get())
        label->text =
            LocaleManager::LFormat("common_count_more1", std::to_string(couponPercent) + "%");
    // Under a coupon the discount label changes its use: it shows the count before the extra, and
    // the title the count with it.
    if (Text* discount = discountLabel.Get())
        discount->text = Util::toThreeParts(main.itemCount);
    if (Text* title = titleLabel.Get())
        title->text = Util::toThreeParts(CouponCount(main.itemCount, couponPercent));
}

void QKStoreCellController::onBuy() {
    if (product && StoreManager::HasInstance())
        StoreManager::Instance().buyProduct(*product);
}

void QKStoreCellController::RefreshLocalizedPrice(const std::string& localizedPriceString) {
    if (Text* price = priceLabel.Get())
        price->text = localizedPriceString;
}

void QKStoreCellController::onLevelUp() {
    if (!product || product->items.empty() || !StoreManager::HasInstance())
        return;
    for (const auto& fresh : StoreManager::Instance().getProducts(product->items.front().itemType))
        if (fresh && fresh->id == product->id) {
            // Only the product is exchanged; the stored section and coupon percent still apply to
            // the redraw.
            product = fresh;
            refreshUI();
            return;
        }
}

}  // namespace tolvaro
