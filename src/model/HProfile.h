#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "model/CardData.h"
#include "model/CardsForChestInfo.h"
#include "model/EquipInfo.h"
#include "model/HPlayer.h"
#include "model/Island.h"
#include "model/Item.h"
#include "model/PetInfo.h"

namespace tolvaro {

// The player's own state as the login reply carries it. HProfileManager owns the live copy and
// changes it; everything here is plain data.
struct HProfile {
    std::string _id;
    std::string udid;
    std::string fbId;
    std::string appleId;
    int32_t platform = 0;  // a PlatformType value
    std::string name;
    int32_t avatarId = 0;
    int64_t coins = 0;
    int32_t stars = 0;
    int32_t spins = 0;
    int32_t shields = 0;
    std::optional<Island> island;
    int32_t reachedMaxIsland = 0;
    int64_t spinsRecoverTime = 0;
    int32_t spinCount = 0;
    int32_t iapCount = 0;
    int32_t iapTotal = 0;
    int64_t lastLoginTime = 0;
    int64_t lastLogoutTime = 0;
    std::optional<CardData> cardData;
    std::string country;
    std::string region;
    int32_t eu = 0;
    int32_t likeUs = 0;
    std::string fcmToken;
    std::optional<std::vector<EquipInfo>> bagData;
    int32_t attackWeapon = 0;
    int32_t raidWeapon = 0;
    int32_t mergeSeq = 0;
    int64_t dailyWheelCD = 0;
    int32_t dailyWheelBuyCount = 0;
    int64_t dailyWheelLastBuyTime = 0;
    std::optional<std::vector<Item>> bagItem;
    std::optional<std::vector<Item>> activityItems;
    int32_t gems = 0;
    std::map<int32_t, PetInfo> pets;
    int32_t petExp = 0;
    int32_t petFoodComm = 0;
    int32_t petFoodFree = 0;
    int32_t petInBattle = 0;
    int64_t freeFeedCD = 0;
    std::map<int32_t, CardsForChestInfo> cardsForChestInfoDic;
    std::optional<std::map<int32_t, std::string>> abtestData;

    // Nullopt for an absent or null node. Keys of the wrong kind are logged and read as their
    // defaults; map keys that are not numbers are logged and left out.
    static std::optional<HProfile> Parse(const json::value* v, std::string_view owner = "HProfile");
    // The same keys and nesting that Parse reads, so a written profile parses back equal.
    json::object ToJson() const;

    void UpdateIsland(const std::optional<Island>& newIsland);
    void updateDailyWheel(int64_t runCDTime, int32_t buyCountDay, int64_t lastBuyTime);
    HPlayer profileToPlayer() const { return HPlayer::getPlayerFromProfile(*this); }

    bool operator==(const HProfile&) const = default;
};

}  // namespace tolvaro
