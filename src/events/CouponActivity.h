#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "events/ActivityBase.h"
#include "events/ActivityIntroducePopup.h"
#include "model/Item.h"

namespace tolvaro {

// The coupon (type 17): a discount on chosen store products. Announced by its introduction,
// it waits in the gifts inbox until the player applies it (remembered per player under
// "CouponAppliedId"); the store then marks its products with the percent. It stays open until
// its end while the purchases the server counts ("buyCount") stay below the configured limit.
class CouponActivity : public ActivityBase {
  public:
    // The products of each store kind, in the order the kinds were first configured.
    using ProductLists = std::vector<std::pair<ItemType, std::vector<std::string>>>;

    // The registry's open coupon, or null.
    static CouponActivity* getOpenCoupon();
    // The extra percent an applied open coupon gives the product; 0 for none.
    static int32_t getAppliedPercent(const std::string& productId);
    // The title over a store section of the kind while an applied open coupon has products in
    // it; none otherwise.
    static std::optional<std::string> getAppliedStoreTitle(ItemType itemType);
    // The login check: the introduction of an open coupon not applied yet; `next` runs once,
    // when the introduction's way ends or at once when it opens nothing.
    static void checkCoupon(std::function<void()> next);
    // "subStoreType" 1 is the coins section, 6 the gems section, any other the spins section.
    static ItemType ItemTypeOfSubStore(int32_t subStoreType);
    // The coloured name of a kind in the coupon's texts; empty for kinds it never names.
    static std::string getItemDes(ItemType itemType);

    bool showRedDot() const override { return true; }
    bool inRight() const override { return false; }
    void onEntranceClicked() override;
    bool isOpen() const override;
    void onInit(const boost::json::object& config) override;

    // A record whose purchases stay below the limit, open or not.
    bool isAvaliable() const;
    bool isApplied() const;
    void applyCoupon();
    const ProductLists& getCouponProducts() const { return couponProducts; }
    // The product ids of the kind; null when the coupon has none for it.
    const std::vector<std::string>* getCouponProducts(ItemType itemType) const;
    int32_t getCouponPercent() const { return couponPercent; }
    int32_t getCouponCountLimit() const { return couponCountLimit; }
    // The introduction, handing `callback` on; without a template `callback` runs at once.
    void openIntroducePopup(std::function<void()> callback);

  private:
    ProductLists couponProducts;
    int32_t couponPercent = 0;
    int32_t couponCountLimit = 0;
};

// The coupon's texts: the percent, what it buys and how much more as its introduction shows
// them, and its line in the gifts inbox. All but the percent are empty for a coupon without
// products.
struct CouponTexts {
    static constexpr std::string_view kValueColor = "FF327B";

    std::string percent;
    std::string content;
    std::string value;
    std::string gift;
    static CouponTexts For(const CouponActivity& coupon);
};

// The introduction: "TipLabel", "PercentLabel", "ContentLabel", "ValueLabel", the claim button
// and the close button. Both buttons lead a coupon not applied yet to the gifts inbox, which
// takes over the completion action; otherwise the action runs when the popup closes. Arguments:
// 0 the event id, 1 the completion action.
class CouponIntroduceController : public ActivityIntroducePopup {
  public:
    static constexpr std::string_view ClassName = "CouponIntroduceController";

    static CouponIntroduceController* createAndPopup(const std::string& path, int32_t activityId,
                                                     std::function<void()> callback);

    void Open(const Args& args) override;
    void Close() override;
    void DestroySelf() override;

  protected:
    void initLocale() override;
    void fillContent() override;

  private:
    void runCallback();
    std::function<void()> callback;
    bool _closing = false;
};

}  // namespace tolvaro
