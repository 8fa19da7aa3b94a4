#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Json.h"
#include "engine/Object.h"
#include "model/Product.h"
#include "store/StoreInterface.h"

namespace tolvaro {

class Image;
class Node;
class Text;

// The count a coupon of `percent` turns `count` into, in 64-bit integers.
int64_t CouponCount(int64_t count, int32_t percent);

// One product bought with money, three to a row: its price (the platform's localised one once
// known), the count of its main good, its badge and a coupon's extra. The buy button starts
// the purchase. Template "Store"/"StoreCell": "BuyButton/Price", "Title", "Discount", "Money",
// "Badge", "Coupon" with "Coupon/Label", "BuyButton".
class QKStoreCellController : public Component,
                              public IPriceLocalizable,
                              public StoreCellInterface {
  public:
    static constexpr std::string_view ClassName = "QKStoreCellController";

    Handle<Text> priceLabel;
    Handle<Text> titleLabel;
    Handle<Text> discountLabel;
    Handle<Image> moneyImage;
    Handle<Image> discountImage;
    Handle<Node> couponNode;
    Handle<Text> couponLabel;
    std::shared_ptr<Product> product;
    std::optional<json::object> obj;  // the product's section of the shop table
    int32_t couponPercent = 0;

    // Made from its template under `parent`; null when the template is missing.
    static QKStoreCellController* Create(Node& parent);
    void setProductData(std::shared_ptr<Product> newProduct, const json::object* section,
                        int32_t percent);
    void refreshUI();
    void onBuy();
    void RefreshLocalizedPrice(const std::string& localizedPriceString) override;
    void onLevelUp() override;

  private:
    void Bind();
};

}  // namespace tolvaro
