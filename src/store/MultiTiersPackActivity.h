#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/ActivityBase.h"
#include "model/Product.h"

namespace tolvaro {

// A multi-tier pack (event type 4): a fixed sequence of store products, the tiers, sold in
// order. Only the current tier can be taken, each up to its own limit; the server moves the
// tier on and reports the new state in the event's record ("tierIndex", "buyCounts"), which
// the client never advances itself. The configuration's "multiTiers" ({"productId",
// "countLimit"} in tier order) names products of the store's multi-tier map; "subType" picks
// one of the four pack popups.
class MultiTiersPackActivity : public ActivityBase {
  public:
    enum class MultiTierSubType : int32_t {
        MULTI_TIER_NO_FLIP = 400,
        MULTI_TIER_FLIP = 401,
        MULTI_BLOCK_NO_FLIP = 410,
        MULTI_BLOCK_FLIP = 411,
        ONE_PLUS_ONE = 420,
        PICK_ONE = 430,
    };
    struct Tier {
        std::string productId;
        int32_t countLimit = 0;
    };
    using Products = std::vector<std::shared_ptr<Product>>;

    // ---- class-wide ----
    // The registry's multi-tier packs, in its order, that meet the client version and are open.
    static std::vector<MultiTiersPackActivity*> getAvaliableMultiTiersPacks();
    // True while any of the four pack popups is open.
    static bool isMultiTiersUIExist();
    // The login queue's step: the available packs' popups one after another, then `next`
    // once (at once when none is available or none can open).
    static void checkMultiTierPacks(std::function<void()> next);

    // ---- overrides ----
    void onInit(const boost::json::object& config) override;
    void onJoinActivity() override;
    std::optional<std::vector<std::string>> getItemToActivityPaths() const override;
    std::optional<std::vector<std::string>> getBoxItemPaths() const override;
    bool showRedDot() const override { return false; }
    bool inRight() const override { return false; }
    void onEntranceClicked() override;
    bool isOpen() const override;

    // ---- own ----
    // The tiers' products in tier order, built once the store's multi-tier map has products
    // (a tier whose product the map lacks holds an empty place); none before that.
    const Products* getProductList() const;
    // The product of the current tier; none past the list.
    Product* getCurrentProduct() const;
    int32_t getTierIndex() const;
    // How often tier `index` has been taken; 0 when the record has no count for it.
    int32_t getBuyCount(int32_t index) const;
    // The tier's "countLimit"; 0 past the tiers.
    int32_t getBuyLimit(int32_t index) const;
    // The tier at `index` is taken as often as it may be.
    bool isTierBoughtOut(int32_t index) const;
    // Something is left to take: a later tier exists, or the current one is not used up.
    bool isAvaliable() const;
    MultiTierSubType getSubType() const { return subType; }
    const std::vector<Tier>& getTiers() const { return multiTiers; }
    // Opens the pack popup of the sub-type; `continuation` runs once, when it goes, or at once
    // when none opens (no template, an unknown sub-type, a bundle that cannot be had).
    void showIntroducePopup(std::function<void()> continuation);
    void initDownloadExtraPath() const;

  private:
    std::vector<Tier> multiTiers;
    MultiTierSubType subType = MultiTierSubType::MULTI_TIER_NO_FLIP;
    mutable std::optional<Products> activityProducts;
    mutable std::optional<std::map<std::string, std::string>> _boxPathDic;
    mutable std::optional<std::map<std::string, std::string>> _itemToActivityPathDic;
};

}  // namespace tolvaro
