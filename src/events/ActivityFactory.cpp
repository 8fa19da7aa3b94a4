#include "events/ActivityFactory.h"

#include "engine/Log.h"
#include "events/UnknowActivity.h"

namespace tolvaro {

const std::vector<ActivityClassEntry>& ActivityClassTable() {
    static const std::vector<ActivityClassEntry> table = {
        {1, "CollectActivity", false},         {2, "CollectActivity", false},
        {3, "TournamentActivity", false},      {4, "MultiTiersPackActivity", false},
        {5, "SpecialOfferActivity", false},    {11, "GoldenCardTradeActivity", false},
        {12, "CardsBoomActivity", false},      {13, "BetBlastActivity", false},
        {14, "IslandMasterActivity", false},   {15, "CardSetBoostActivity", false},
        {16, "LuckyBubbleActivity", false},    {17, "CouponActivity", false},
        {18, "VoyageTreasureActivity", false}, {19, "IslandManiaActivity", false},
        {20, "CoinBoomActivity", false},       {21, "VikingQuestActivity", false},
        {22, "IslandRushActivity", false},     {23, "BattlePassActivity", false},
    };
    return table;
}

std::shared_ptr<ActivityBase> CreateActivityOfType(int32_t type) {
    for (const ActivityClassEntry& entry : ActivityClassTable())
        if (entry.type == type)
            return std::make_shared<ActivityBase>();
    Log::Info("ActivityManager", "unknown activity type = " + std::to_string(type));
    return std::make_shared<UnknowActivity>();
}

}  // namespace tolvaro
