#pragma once

#include <boost/json/object.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"
#include "model/Product.h"
#include "store/StoreInterface.h"

namespace tolvaro {

class Image;
class Node;
class Text;

// One pack of pet food or pet experience: its price (the platform's localised one once known),
// the food and experience it holds, its badge, its picture from the shop table and, for a
// discounted pack, the discount. The buy button starts the purchase; the goods come with the
// server's grant. Templates "Store"/"StorePetExpCell" and "Store"/"StorePetFoodCell":
// "BuyButton" with "BuyButton/Price", "Image", "Tag", "Exp", "Food", "Discount" with
// "Discount/Label".
class QKStorePetCellController : public Component,
                                 public IPriceLocalizable,
                                 public StoreCellInterface {
  public:
    static constexpr std::string_view ClassName = "QKStorePetCellController";

    // Made from the template `prefab` under `parent`; null when the template is missing.
    static QKStorePetCellController* Create(Node& parent, const std::string& prefab);

    void setProductData(std::shared_ptr<Product> product, const boost::json::object* obj);
    void refreshUI();
    void onBuy();
    void RefreshLocalizedPrice(const std::string& price) override;
    void onLevelUp() override;

    const std::shared_ptr<Product>& product() const { return _product; }

    Handle<Text> priceText;
    Handle<Text> foodText;
    Handle<Text> expText;
    Handle<Image> productImage;
    Handle<Image> tagImage;
    Handle<Node> discountNode;
    Handle<Text> discountText;

  private:
    void Bind(const std::string& prefab);

    std::shared_ptr<Product> _product;
    std::optional<boost::json::object> _obj;
};

}  // namespace tolvaro
