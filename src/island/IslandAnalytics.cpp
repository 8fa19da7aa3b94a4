/*
 * Translates island actions into log events and adds one-off milestone events on top. The
 * milestones rest on CountTo(), which keeps a counter per player in local storage, so they carry
 * over between sessions. Each public function logs its ordinary event first and then checks its
 * milestones.
 */
#include "island/IslandAnalytics.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include "core/FirebaseManager.h"
#include "core/LocalStorage.h"
#include "core/LogManager.h"

namespace tolvaro::island {
namespace {

using Key = LocalStorage::Key;

// Counts one more under the player's key, up to `limit`; true on the count that reaches it.
bool CountTo(std::string_view key, int64_t limit) {
    // With a limit of 5, a stored 4 becomes 5 and returns true; from then on the stored 5 returns
    // false and nothing is written. A milestone therefore fires once for as long as the stored
    // count survives.
    const int64_t count = LocalStorage::GetInt(key, 0, LocalStorage::Scope::Player);
    if (count >= limit)
        return false;
    LocalStorage::SetInt(key, count + 1, LocalStorage::Scope::Player);
    return count + 1 == limit;
}

}  // namespace

void LogAttack(const std::string& attackType, const std::string& targetId,
               const std::string& building, const std::string& targetState, bool success,
               int64_t coins, bool isFriend, bool revenge) {
    LogManager::LogAttackEvent(attackType, targetId, building, targetState,
                               success ? "success" : "shield", coins, isFriend);
    // Attacks blocked by a shield count too, since the success flag is not looked at here.
    if (CountTo(Key::LogAttackCnt, 5))
        LogManager::LogGrtAttack5();
    // The order of the test matters: an ordinary attack must not reach CountTo(), or it would use
    // up the single revenge count.
    if (revenge && CountTo(Key::LogRevengeEvent, 1))
        LogManager::LogGrtRevenge1();
}

void LogRaid(int64_t coins, bool isFriend, const std::string& targetId) {
    LogManager::LogRaidEvent(coins, isFriend, targetId);
    if (CountTo(Key::LogRaidCnt, 5))
        LogManager::LogGrtRaid5();
}

void LogBuildOrFix(bool fix, const std::string& extraInfo, const std::string& building,
                   const std::string& fixState, int level, int64_t costCoins,
                   int64_t currentCoins) {
    // The prefix of extraInfo tells where a purchase came from: "shop_" or "island_". A build with
    // neither prefix logs no purchase event.
    const bool shop = extraInfo.starts_with("shop_");
    const bool quick = extraInfo.starts_with("island_");
    // The switch covers just the fix and purchase events; the first-repair milestone and the price
    // error below are reported even when it is off.
    if (LogManager::Instance().getLogSwitch("logBuild")) {
        if (fix)
            LogManager::LogBuildingFix(building, fixState, level, costCoins, currentCoins);
        else if (shop || quick)
            LogManager::LogBuildingPurchase(extraInfo, shop ? "shop" : "quick_build", building,
                                            level, costCoins, currentCoins);
    }
    // Testing `fix` first keeps purchases from using up the count meant for the first repair.
    if (fix && CountTo(Key::LogFixBuildingEvent, 1))
        LogManager::LogGrtFixIsland1();
    // A shop purchase is never free: the server's price went wrong somewhere.
    if (!fix && shop && costCoins <= 0)
        LogManager::logError(
            LogManager::ErrorLogType::BUILD_OR_FIX_ERROR,
            boost::json::serialize(boost::json::object{{"purchase_type", "shop"},
                                                       {"building_type", building},
                                                       {"building_level", level},
                                                       {"cost_coins", costCoins},
                                                       {"current_coins", currentCoins}}));
}

void LogIslandComplete(int nextIslandId) {
    LogManager::logLevelUp();
    // The argument is the island the player moves on to, so 3 means that island 2 has just been
    // finished.
    if (nextIslandId == 3)
        LogManager::LogGrtFinishIsland2();
    // The topic follows the new island and is subscribed on each completion, not just at the
    // milestone.
    FirebaseManager::Instance().subscriteNowIslandTopic(nextIslandId);
}

}  // namespace tolvaro::island
