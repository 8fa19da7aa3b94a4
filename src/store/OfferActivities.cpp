/*
 * Keeps the store's two concrete event classes behind one factory, so that its callers need only
 * the base class and a type number.
 */
#include "store/OfferActivities.h"

#include "events/ActivityType.h"
#include "store/MultiTiersPackActivity.h"
#include "store/SpecialOfferActivity.h"

namespace tolvaro {

std::shared_ptr<ActivityBase> MakeOfferActivity(int32_t type) {
    if (type == ActivityType::MULTI_TIERS_PACK)
        return std::make_shared<MultiTiersPackActivity>();
    if (type == SpecialOfferActivity::kType)
        return std::make_shared<SpecialOfferActivity>();
    return nullptr;
}

}  // namespace tolvaro
