#pragma once

#include <cstdint>
#include <string>

namespace tolvaro {

// What an attack or a raid brought, as the result card shows it. Coins are per bet unit.
struct AttackRaidResult {
    bool isAttack = true;
    bool succeeded = true;  // false: the attack was blocked by a shield
    int64_t coins = 0;
    int64_t extraCoins = 0;
    int64_t boomCoins = 0;
    int32_t bet = 1;
    std::string targetName;
};

}  // namespace tolvaro
