#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/PetInfo.h"

namespace tolvaro {

// What a server reply changes in the player's state at one moment, for
// HProfileManager::Apply. Only the fields present change; they are applied in the order they
// are declared here, each by the profile's own rule for it, so each raises its usual notice
// once.
struct ProfileChanges {
    // Coins with the reason they are logged under.
    struct Coins {
        int64_t amount = 0;
        std::string reason;
    };
    // New bet ladders and how they came (the status of HProfileManager::setBetSection).
    struct BetSection {
        std::vector<int32_t> spinSection;
        std::vector<std::vector<int32_t>> betSection;
        std::vector<std::vector<int32_t>> betCrazeSection;
        int32_t status = 0;
    };

    // Every member starts empty, so a record names only the fields it sets.
    std::optional<int64_t> coins{};  // the server's total
    std::vector<Coins> coinsAdded{};
    std::optional<Coins> coinsCost{};
    std::optional<int64_t> stars{};  // the server's total
    std::optional<int64_t> starsAdded{};
    // Whether the HUD counts a star change in at once; otherwise a flying star does it later.
    bool showStars = false;
    // The server's coin total after the reply's own changes: a local total that differs is
    // taken over and reported.
    std::optional<int64_t> checkedCoins{};
    std::optional<int32_t> reachedMaxIsland{};  // 1 once the last island is reached
    std::optional<BetSection> betSection{};
    std::optional<int32_t> recoverSpinThreshold{};  // the spin limit of the island reached
    // Pet records stored as they come (a record replaces the one of its id) and the pet
    // holdings' new values; the pet service raises their notices.
    std::vector<PetInfo> pets{};
    std::optional<int32_t> petExp{};
    std::optional<int32_t> petFoodComm{};
    std::optional<int64_t> freeFeedCD{};
    std::optional<int32_t> petInBattle{};
};

}  // namespace tolvaro
