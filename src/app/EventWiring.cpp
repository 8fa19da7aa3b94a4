/*
 * Hands event-related functions to the social services, the golden trade event, the reward tip and
 * the UI helpers, so that those can reach live events through callbacks. The coupon hooks look up
 * the open coupon afresh at each call and keep no pointer between showing the gift and applying
 * it.
 */
#include "app/EventWiring.h"

#include <utility>

#include "cards/GoldenTradeIntroduceController.h"
#include "core/LocaleManager.h"
#include "events/ActivityManager.h"
#include "events/CouponActivity.h"
#include "events/GoldenCardTradeActivity.h"
#include "events/ItemEventArt.h"
#include "events/ItemToActivityTipController.h"
#include "social/SocialServices.h"
#include "store/StoreController.h"
#include "ui/QKRewardTipController.h"
#include "ui/UIUtil.h"

namespace tolvaro {

void InstallEventWiring() {
    SocialServices& social = socialServices();
    social.couponGift = []() -> std::optional<SocialServices::CouponGift> {
        const CouponActivity* coupon = CouponActivity::getOpenCoupon();
        // A coupon already applied is no longer offered as a gift.
        if (!coupon || coupon->isApplied())
            return std::nullopt;
        return SocialServices::CouponGift{
            LocaleManager::L("coupon_gift_desc_title"), CouponTexts::For(*coupon).gift,
            LocaleManager::LFormat("common_expire_in", coupon->getLeftTimeInStr()),
            LocaleManager::L("coupon_button_apply")};
    };
    social.applyCoupon = [](std::function<void()> closeAction) {
        // The coupon may have closed since the gift was shown; the store opens regardless, and
        // closeAction goes with it.
        if (CouponActivity* coupon = CouponActivity::getOpenCoupon())
            coupon->applyCoupon();
        StoreController::createAndPopup(StoreController::kOpenAtTop, nullptr,
                                        std::move(closeAction));
    };
    GoldenCardTradeActivity::SetIntroduceOpener([](const std::string& path, int32_t id) {
        ActivityIntroducePopup::Open<GoldenTradeIntroduceController>(path, id);
    });
    QKRewardTipController::SetItemToActivityTip(
        [](const Item& item, TipLayout::Point position, float heightOffset) {
            ItemToActivityTipController::createAndPopup(item.itemId, position, heightOffset);
        });
    UIUtil::SetActivityItemDesLookup([](int32_t itemId) {
        // Without an event registry the description is empty, so item texts can be asked for
        // before login.
        return ActivityManager::HasInstance()
                   ? ItemEventDuration(ActivityManager::Instance().getItemToActivityConfig(itemId))
                   : std::string();
    });
}

}  // namespace tolvaro
