#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Json.h"

namespace tolvaro {

// One level of one pet's level table, as the server sends it.
struct ServerTablePetData {
    int32_t petId = 0;  // not in the record: the list it belongs to
    int32_t level = 0;
    int32_t exp = 0;
    int32_t stars = 0;
    int32_t expFreeFood = 0;
    int32_t expCommFood = 0;
    int32_t skillType = 0;
    int32_t skillValue = 0;
    int32_t skillExp = 0;
    std::string type;

    static ServerTablePetData Parse(int32_t petId, const json::value& node,
                                    std::string_view owner = "ServerTablePetData");

    bool operator==(const ServerTablePetData&) const = default;
};

}  // namespace tolvaro
