#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Json.h"

namespace tolvaro {

// One pet's state as the server keeps it.
struct PetInfo {
    int32_t id = 0;
    int32_t level = 0;
    int32_t curExp = 0;
    int64_t activeExpireTime = 0;
    // status values.
    static constexpr int32_t kNotOwned = -1;
    static constexpr int32_t kEgg = 0;
    static constexpr int32_t kHatched = 1;

    int32_t status = kEgg;
    bool isEgg = false;  // client-side placeholder for a pet not owned

    // Always a record: an absent or unusable node gives every field 0.
    static PetInfo Parse(const json::value* v, std::string_view owner = "PetInfo");
    json::object ToJson() const;

    bool operator==(const PetInfo&) const = default;
};

}  // namespace tolvaro
