/*
 * Turns an event type number into the object that runs the event. CreateActivityOfType() asks the
 * makers registered at run time first, then the fixed class table, and ends with an
 * UnknowActivity, so its caller gets an object for any number. The two sources share the type as
 * key, and ActivityMakerHooks() compares them to show which table rows without a maker of their
 * own have one registered.
 */
#include "events/ActivityFactory.h"

#include <map>
#include <utility>

#include "core/HookTables.h"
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

// Built at first use, so a maker registered while another source file's statics are being set up
// already finds the map there.
std::map<int32_t, ActivityMaker>& Makers() {
    static std::map<int32_t, ActivityMaker> makers;
    return makers;
}

}  // namespace

// The search takes the first row with a matching type, so a type may stand here once only.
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

// Reading through [] leaves an empty entry behind for a new type; it is then filled or erased. No
// empty function may stay in the map, because CreateActivityOfType() calls what it finds without a
// test.
ActivityMaker SetActivityMaker(int32_t type, ActivityMaker make) {
    ActivityMaker old = std::move(Makers()[type]);
    if (make)
        Makers()[type] = std::move(make);
    else
        Makers().erase(type);
    return old;
}

void ClearActivityMakers() {
    Makers().clear();
}

namespace {
// The makers are a table too: the composition test checks its rows and a test empties it.
const HookTables::Registration registration{{&ActivityMakerHooks, &ClearActivityMakers}};
}  // namespace

HookTable ActivityMakerHooks() {
    HookTable table{"ActivityMakers", {}, 0};
    for (const ActivityClassEntry& entry : ActivityClassTable())
        if (!entry.make)
            table.hooks.push_back({std::string(entry.className), Makers().contains(entry.type)});
    // A table by type: every row it holds is listed.
    table.tableBytes = table.hooks.size() * sizeof(std::function<void()>);
    return table;
}

// A maker that returns null falls through to the table. With no makers registered, type 16 gives a
// LuckyBubbleActivity, type 18 a plain ActivityBase and type 7, which has no row, an
// UnknowActivity.
std::shared_ptr<ActivityBase> CreateActivityOfType(int32_t type) {
    auto registered = Makers().find(type);
    if (registered != Makers().end())
        if (std::shared_ptr<ActivityBase> made = registered->second())
            return made;
    for (const ActivityClassEntry& entry : ActivityClassTable())
        if (entry.type == type)
            return entry.make ? entry.make() : std::make_shared<ActivityBase>();
    Log::Info("ActivityManager", "unknown activity type = " + std::to_string(type));
    return std::make_shared<UnknowActivity>();
}

}  // namespace tolvaro
