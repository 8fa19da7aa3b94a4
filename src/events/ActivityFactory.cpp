#include "events/ActivityFactory.h"

#include "engine/Log.h"
#include "events/BoostActivities.h"
#include "events/CollectActivity.h"
#include "events/CouponActivity.h"
#include "events/GoldenCardTradeActivity.h"
#include "events/IslandMasterActivity.h"
#include "events/IslandRushActivity.h"
#include "events/LuckyBubbleActivity.h"
#include "events/UnknowActivity.h"

namespace tolvaro {
namespace {

template <class T>
std::shared_ptr<ActivityBase> Make() {
    return std::make_shared<T>();
}

}  // namespace

const std::vector<ActivityClassEntry>& ActivityClassTable() {
    static const std::vector<ActivityClassEntry> table = {
        {1, "CollectActivity", &Make<CollectActivity>},
        {2, "CollectActivity", &Make<CollectActivity>},
        {3, "TournamentActivity", nullptr},
        {4, "MultiTiersPackActivity", nullptr},
        {5, "SpecialOfferActivity", nullptr},
        {11, "GoldenCardTradeActivity", &Make<GoldenCardTradeActivity>},
        {12, "CardsBoomActivity", &Make<CardsBoomActivity>},
        {13, "BetBlastActivity", &Make<BetBlastActivity>},
        {14, "IslandMasterActivity", &Make<IslandMasterActivity>},
        {15, "CardSetBoostActivity", &Make<CardSetBoostActivity>},
        {16, "LuckyBubbleActivity", &Make<LuckyBubbleActivity>},
        {17, "CouponActivity", &Make<CouponActivity>},
        {18, "VoyageTreasureActivity", nullptr},
        {19, "IslandManiaActivity", &Make<IslandManiaActivity>},
        {20, "CoinBoomActivity", &Make<CoinBoomActivity>},
        {21, "VikingQuestActivity", nullptr},
        {22, "IslandRushActivity", &Make<IslandRushActivity>},
        {23, "BattlePassActivity", nullptr},
    };
    return table;
}

std::shared_ptr<ActivityBase> CreateActivityOfType(int32_t type) {
    for (const ActivityClassEntry& entry : ActivityClassTable())
        if (entry.type == type)
            return entry.make ? entry.make() : std::make_shared<ActivityBase>();
    Log::Info("ActivityManager", "unknown activity type = " + std::to_string(type));
    return std::make_shared<UnknowActivity>();
}

}  // namespace tolvaro
