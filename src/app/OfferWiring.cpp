/*
 * Registers makers for two activity types, both ending in MakeOfferActivity.
 */
#include "app/OfferWiring.h"

#include "events/ActivityFactory.h"
#include "events/ActivityType.h"
#include "store/OfferActivities.h"

namespace tolvaro {

void RegisterOfferMakers() {
    // Each maker copies its type, since the loop variable is gone when it runs.
    for (int32_t type : {ActivityType::MULTI_TIERS_PACK, ActivityType::SPECIAL_OFFER})
        SetActivityMaker(type, [type] { return MakeOfferActivity(type); });
}

void InstallOfferWiring() {
    RegisterOfferMakers();
}

}  // namespace tolvaro
