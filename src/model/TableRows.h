#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "model/Item.h"

namespace tolvaro {

// Rows of the configuration tables. Every parser reads an absent number as 0, an absent string
// as empty, an absent flag as false and an absent array as nullopt; a value of the wrong kind
// is logged with the table's name and the key, and reads as that default.

struct TableCard {
    static constexpr std::string_view CONFIG_NAME = "cards";
    int32_t id = 0;
    std::string name;
    int32_t unlockIslandId = 0;
    int32_t starLevel = 0;
    int32_t grade = 0;
    static TableCard Parse(const json::Reader& r);
};

// Wild and other special cards; their ids are below 100.
struct TableCardSpecial : TableCard {
    static TableCardSpecial Parse(const json::Reader& r) {
        TableCardSpecial row;
        static_cast<TableCard&>(row) = TableCard::Parse(r);
        return row;
    }
};

struct TableCardPack {
    static constexpr std::string_view CONFIG_NAME = "cardpacks";
    int32_t id = 0;
    std::string name;
    int32_t unlockIslandId = 0;
    std::string color;
    std::optional<std::vector<int32_t>> cards;
    std::optional<std::vector<Item>> rewardItems;  // nullopt when "rewards" is absent or empty
    static TableCardPack Parse(const json::Reader& r);
};

struct TableCardsForChest {
    int32_t boxId = 0;
    int32_t costStars = 0;
    int64_t cd = 0;
    int32_t maxSkipCDCount = 0;
    int32_t islandStart = 0;
    int32_t islandEnd = 0;  // a negative end in the table means "no end": 99999
    static TableCardsForChest Parse(const json::Reader& r);
};

struct TableGuideDialog {
    static constexpr std::string_view CONFIG_NAME = "guide_dialog";
    int32_t id = 0;
    std::string content;
    bool showOk = false;
    int32_t x = 0;
    int32_t y = 0;
    static TableGuideDialog Parse(const json::Reader& r);
};

struct TableIslandExtra {
    static constexpr std::string_view CONFIG_NAME = "island_extra";
    int32_t id = 0;
    std::string name;
    std::string displayName;
    std::string front;
    std::string background;
    static TableIslandExtra Parse(const json::Reader& r);
};

struct TablePetDes {
    int32_t petId = 0;
    int32_t unlockType = 0;
    int32_t unlockValue = 0;
    std::string petName, contentReward, contentPercent, contentNext, contentActivation,
        contentUpgrade, contentSkill, contentNextLevel, contentLevelUp;
    static TablePetDes Parse(const json::Reader& r);
};

struct TablePetFun {
    struct PetUnlock {
        std::string unlockType;
        int32_t unlockParam = 0;
    };
    int32_t activatedTimeFreeFood = 0;
    int32_t activatedTimeCommFood = 0;
    int32_t cdTimeFreeFood = 0;
    std::map<int32_t, PetUnlock> petUnlockDic;
    static TablePetFun Parse(const json::Reader& r);
};

struct TableRareCardList {
    std::set<int32_t> cardMap;
    bool isRareCard(int32_t cardId) const { return cardMap.contains(cardId); }
};

struct TableFunctionSwitch {
    std::map<std::string, bool, std::less<>> functionMap;
    bool isFunctionOpen(std::string_view name) const;
};

struct TableQuestBonusWheel {
    std::optional<std::vector<int32_t>> winRates;
    const std::optional<std::vector<int32_t>>& getWinRates() const { return winRates; }
};

struct TableFBIDs {
    std::optional<std::vector<std::string>> fbIds;
};

// Tables whose members belong to their readers: the store, the profile thresholds, the merge
// board.
struct TableShop {
    json::object configObject;
};
struct TableThreshold {
    json::object configObject;
};
struct TableEquip {
    json::object configObject;
};

// Array readers for table and reply rows: nullopt for an absent or null key; elements of the
// wrong kind are logged and left out.
std::optional<std::vector<int32_t>> ReadInt32Array(const json::Reader& r, std::string_view key);
std::optional<std::vector<int64_t>> ReadInt64Array(const json::Reader& r, std::string_view key);
std::optional<std::vector<std::string>> ReadStringArray(const json::Reader& r,
                                                        std::string_view key);

}  // namespace tolvaro
