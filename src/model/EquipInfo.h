#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Json.h"

namespace tolvaro {

// One stack of equipment: in the profile's bag, on the merge board and in merge messages.
struct EquipInfo {
    int64_t guid = 0;
    int32_t itemId = 0;
    int32_t itemCount = 0;
    int64_t upgradeTime = 0;

    EquipInfo() = default;
    EquipInfo(int64_t guid_, int32_t itemId_, int32_t itemCount_, int64_t upgradeTime_)
        : guid(guid_), itemId(itemId_), itemCount(itemCount_), upgradeTime(upgradeTime_) {}
    // A stack made from an item id (a reward) carries the id as its guid and no cool-down.
    EquipInfo(int32_t equipId, int32_t cnt)
        : guid(equipId), itemId(equipId), itemCount(cnt), upgradeTime(-1) {}

    void copyFrom(const EquipInfo& other) { *this = other; }

    static std::optional<EquipInfo> Parse(const json::value* v,
                                          std::string_view owner = "EquipInfo");
    json::object toJson() const;

    bool operator==(const EquipInfo&) const = default;
};

// Item ids up to 100 are guns (the attack line), larger ones shovels (the raid line).
inline constexpr int32_t kLastGunId = 100;
inline bool IsGunLine(int32_t itemId) {
    return itemId <= kLastGunId;
}
// "attack" for a gun, "raid" for a shovel: the equipment type of wearing and of the events.
inline const char* EquipTypeOf(int32_t itemId) {
    return IsGunLine(itemId) ? "attack" : "raid";
}

}  // namespace tolvaro
