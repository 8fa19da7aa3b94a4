/*
 * Brings the client back in line with the server after a refused claim, first the event's record
 * and then the balances.
 */
#include "events/ClaimRefusal.h"

#include "events/ActivityManager.h"
#include "profile/HProfileManager.h"

namespace tolvaro {

void ResyncAfterRefusedClaim(const std::optional<ActivityData>& record,
                             std::optional<int64_t> spins, std::optional<int64_t> coins) {
    if (record && ActivityManager::HasInstance())
        ActivityManager::Instance().updateOneActivity(record, true);
    if (!HProfileManager::HasInstance())
        return;
    HProfileManager& pm = HProfileManager::Instance();
    // Missing, zero and negative amounts leave the profile alone. Equal ones are skipped too,
    // which avoids a refresh that changes nothing.
    if (spins && *spins > 0 && *spins != pm.Spins())
        pm.RefreshSpins(*spins, HProfileManager::Notify::Screens);
    if (coins && *coins > 0 && *coins != pm.Coins())
        pm.SetCoins(*coins);
}

}  // namespace tolvaro
