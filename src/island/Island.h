#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

namespace tolvaro {

// One island as the server and the profile record it: its number in the sequence, its name
// (which also names its asset bundles), its badge and one value per building (indexed by
// building type; a valid island has five).
struct Island {
    int32_t id = 0;
    std::string name;
    int32_t badge = 0;
    std::optional<std::vector<int32_t>> buildings;

    static std::optional<Island> Parse(const json::value* v, std::string_view owner = "Island");
    // "id", "name" and, when present, "buildings"; the badge is not written.
    json::object ToJson() const;

    bool operator==(const Island&) const = default;
};

}  // namespace tolvaro
