#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/ActivityBase.h"
#include "model/Product.h"

namespace tolvaro {

// A special offer (event type 5): one store product on sale at a time, a limited number of
// times, while the event runs. The configuration's "superSaleProducts" lists the products with
// their limits; the player's record says which one is on sale ("productIndex") and how often
// each was bought ("buyCounts"). Its icon stands in the HUD's offer column and opens its sales
// popup. Main thread only.
class SpecialOfferActivity : public ActivityBase {
  public:
    static constexpr int32_t kType = 5;

    // Every event of the registry, in its order, of this type, version-compatible and open.
    static std::vector<SpecialOfferActivity*> getOpenSpecialOfferActivities();

    void onInit(const boost::json::object& config) override;
    bool isOpen() const override;
    Node* createEntrance(Node& parent) override;
    bool inRight() const override { return false; }
    bool showRedDot() const override { return false; }
    // "SpecialOffer/<name lower case>.bdl"; empty for a name that may not become a path.
    std::string getResPath() const override;
    std::string getDownloadGroup() const override { return "SpecialOffer"; }
    std::optional<std::vector<std::string>> getBoxItemPaths() const override;
    std::optional<std::vector<std::string>> getItemToActivityPaths() const override;

    // The product on sale now; null while the store lacks its products or when the index lies
    // outside the list.
    Product* getCurrentProduct() const;
    // The configuration's limit and the record's count at the index on sale; 0 outside.
    int32_t getBuyLimit() const;
    int32_t getBuyCount() const;
    // A record exists, its index names a configured product and that one is not sold out.
    bool isAvaliable() const;
    // Builds the product list once the store knows its special offers; a product id the store
    // lacks adds nothing.
    void initProductList() const;
    void initDownloadExtraPath() const;
    const std::string& getPopupPrefabPath() const { return _popupPrefabPath; }
    const std::optional<std::vector<std::shared_ptr<Product>>>& products() const {
        return activityProducts;
    }

  private:
    boost::json::array superSaleProducts;
    mutable std::optional<std::vector<std::shared_ptr<Product>>> activityProducts;
    mutable std::optional<std::map<std::string, std::string>> boxPathDic;
    mutable std::optional<std::map<std::string, std::string>> itemToActivityPathDic;
    std::string _popupPrefabPath;
};

}  // namespace tolvaro
