#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "model/Item.h"

namespace tolvaro {

// The kind of a viking quest: spin a number of times, win a number of coins on the viking
// slot, or win a number of coins on its bonus wheel.
enum class QuestType : int32_t { SPIN_TIMES = 0, WIN_COINS = 1, WIN_COINS_IN_BONUS_WHEEL = 2 };

// One quest of the viking chain: its target, the bets the slot offers meanwhile (lowest first)
// and its reward.
struct QuestItem {
    int32_t index = 0;
    QuestType questType = QuestType::SPIN_TIMES;
    int64_t questParam = 0;
    std::vector<int64_t> betList;
    std::vector<Item> rewardList;  // "reward"

    // None for an absent or null node (anything but an object is logged and gives none).
    static std::optional<QuestItem> Parse(const json::value* node,
                                          std::string_view owner = "QuestItem");
};

}  // namespace tolvaro
