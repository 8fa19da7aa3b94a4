/*
 * Maps an item type to its analytics name. The types listed here have fixed names of their own,
 * such as "spin" where ItemTypeName gives "Spins"; the others, including unknown numbers, fall
 * through to ItemTypeName.
 */
#include "model/ItemChangeReason.h"

namespace tolvaro {

std::string ItemChangeReason::itemTypeToDes(ItemType type) {
    switch (type) {
        case ItemType::Coin:
            return "coin";
        case ItemType::Shield:
            return "shield";
        case ItemType::Spins:
            return "spin";
        case ItemType::Star:
            return "star";
        case ItemType::Attack:
            return "attack";
        case ItemType::Raid:
            return "raid";
        case ItemType::Gem:
            return "gem";
        case ItemType::None:
            return "none";
        default:
            return ItemTypeName(type);
    }
}

}  // namespace tolvaro
