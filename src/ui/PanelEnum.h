#pragma once

#include <cstdint>

namespace tolvaro {

// The panels of the player scene, in the order of the bottom bar.
enum class PanelEnum : int32_t { Shop = 0, Card = 1, Slot = 2, Island = 3, Rank = 4 };

// "shop", "card", "slot", "island" or "rank".
inline const char* PanelEnumName(PanelEnum panel) {
    switch (panel) {
        case PanelEnum::Shop:
            return "shop";
        case PanelEnum::Card:
            return "card";
        case PanelEnum::Slot:
            return "slot";
        case PanelEnum::Island:
            return "island";
        case PanelEnum::Rank:
            return "rank";
    }
    return "slot";
}

}  // namespace tolvaro
