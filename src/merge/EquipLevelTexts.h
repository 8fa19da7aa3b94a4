#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tolvaro {

// What the screens show of one level of equipment, read from its row of the equipment table
// ("lv", "property", "type") and from the row its "upgradeId" names ("property",
// "starsAdd"): the board's header, the wear popup and the level tip. An id the table lacks
// reads as `found` false with every number 0.
struct EquipLevelTexts {
    struct Next {
        int32_t property = 0;
        int32_t starsAdd = 0;
    };

    int32_t itemId = 0;
    bool found = false;
    bool gun = true;  // the row's "type" is "attack"; without a row, the id's line
    int32_t level = 0;
    int32_t property = 0;
    int32_t starsAdd = 0;
    std::optional<Next> next;  // none at the top of the line
    bool highest = false;      // the line's best piece, or a row without a next level

    static EquipLevelTexts Of(int32_t itemId);

    // "Level 3"; empty without a row.
    std::string LevelText() const;
    // "Attack rewards: +15%" (coloured); empty without a row.
    std::string BonusText() const;
    // "Next level +20%  +4" (coloured), or the top level's text; empty without a row.
    std::string NextLevelText() const;
};

}  // namespace tolvaro
