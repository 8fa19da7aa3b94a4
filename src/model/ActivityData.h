#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "model/Item.h"

namespace tolvaro {

// The player's state in one live event as the server reports it. Which keys beyond the common
// six are read depends on "activityType"; fields a type does not read keep their initial values.
struct ActivityData {
    int32_t activityId = 0;
    int32_t activityType = 0;
    bool isOpen = false;  // "activityStatus" == 1
    int32_t islandId = 0;
    int64_t startTime = 0;
    int64_t endTime = 0;

    // Types 1, 2, 3 (collect events and tournaments).
    int32_t collectionSymbolId = 0;
    int32_t collectCount = 0;  // also type 23
    int32_t collectMax = 0;
    int32_t collectRewardIndex = 0;  // "activityRewardIndex"
    int32_t awardClaimStatus = 0;
    int32_t activityRank = -1;  // from 0 (first place); -1 not ranked
    std::optional<std::string> rankGroupName;
    int32_t rankIndexOfGroup = 0;
    // Types 1, 2: the reward-boom window, kept as sent for the boom event's own reader.
    std::optional<json::object> boomSchedule;
    int32_t boomClaimCount = 0;
    // Types 4, 5.
    int32_t tierIndex = 0;
    int32_t productIndex = 0;
    std::optional<std::vector<int32_t>> buyCounts;
    // Type 16.
    std::optional<std::vector<Item>> bubbles;
    // Type 17.
    int32_t buyCount = 0;
    // Type 18.
    int32_t stage = 0;
    std::optional<std::vector<Item>> items;
    int32_t bestRewardIndex = 0;
    std::optional<std::vector<Item>> rewardItems;
    int32_t lastItemIndex = -1;  // -1: no clown ended the run
    int64_t reviveCoins = 0;
    int64_t guid = 0;  // also type 21
    // Type 21.
    int32_t questIndex = 0;
    int64_t questParam = 0;
    int64_t lastSpinTime = 0;
    int32_t questSpinCount = 0;
    std::optional<std::string> questsName;
    int32_t freeItemsClaimed = 0;
    // Type 22.
    int32_t rewardIslandId = 0;
    // Type 23.
    int32_t passActive = 0;
    std::optional<std::vector<int32_t>> claimedFreeRewardIndexes;
    std::optional<std::vector<int32_t>> claimedPassRewardIndexes;
    std::optional<json::object> passQuestInfoMap;  // an empty object when absent
    int64_t refreshTime = 0;
    int32_t bonusBankSpins = 0;

    // Null, JSON null or anything but an object gives none (the last is logged).
    static std::optional<ActivityData> Parse(const json::value& v);
};

// "activityData" arrays: absent, null or empty read as an empty list; bad elements are skipped.
std::vector<ActivityData> ParseActivityList(const json::value* v);

}  // namespace tolvaro
