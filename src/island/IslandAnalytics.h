#pragma once

#include <cstdint>
#include <string>

namespace tolvaro {

// The island events as the analytics facade takes them, with the once-per-player milestones
// (first repair, fifth attack and raid, first revenge) counted under the player's own keys.
namespace island {
void LogAttack(const std::string& attackType, const std::string& targetId,
               const std::string& building, const std::string& targetState, bool success,
               int64_t coins, bool isFriend, bool revenge);
void LogRaid(int64_t coins, bool isFriend, const std::string& targetId);
// A build or repair reply; purchases count only from the island shop ("shop_...") or the
// quick-build button ("island_...").
void LogBuildOrFix(bool fix, const std::string& extraInfo, const std::string& building,
                   const std::string& fixState, int level, int64_t costCoins, int64_t currentCoins);
// The island is complete and the player moves on to `nextIslandId`.
void LogIslandComplete(int nextIslandId);
}  // namespace island

}  // namespace tolvaro
