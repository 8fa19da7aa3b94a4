#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "model/Item.h"

namespace tolvaro {

// A grant the server keeps for the player until it is claimed, with the reason it is given.
struct Reward {
    enum class RewardReason : int32_t {
        FriendJoined = 0,
        BindFacebook = 1,
        UnlockNewIsland = 2,
        WelcomeBackBonus = 3,
        BeginnerReward = 4,
        LikeUsReward = 5,
        CardPackCompleted = 6,
        NativeFriendJoined = 7,
        Fanpage = 8,
        System = 9,
        Update = 10,
        IslandMaster = 11,
        Compensate = 12,
        Migration = 13,
    };

    int64_t id = 0;
    std::optional<std::vector<Item>> items;
    RewardReason reason = RewardReason::FriendJoined;
    int64_t time = 0;
    std::optional<json::object> data;

    static std::optional<Reward> Parse(const json::value& v, std::string_view owner = "Reward");
    static std::optional<Reward> Parse(const json::value* v, std::string_view owner = "Reward");
    json::object toJson() const;

    // Sum of the counts of the items of that type.
    int64_t getItemCount(ItemType type) const;

    bool operator==(const Reward&) const = default;
};

// Rewards from outside input; nullopt for an absent or null array.
std::optional<std::vector<Reward>> ParseRewards(const json::array* arr, std::string_view owner);

}  // namespace tolvaro
