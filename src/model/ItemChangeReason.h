/*
 * Collects the reason strings for analytics entries, together with the function that names an item
 * type for them. The constants are plain text without number or order, so one can be added
 * anywhere without affecting the others. What reaches an entry is the text and not the constant's
 * name, so changing a text splits the recorded data between the old and the new string.
 */
#pragma once

#include <string>

#include "model/Item.h"

namespace tolvaro {

// Reasons written into the analytics "prop get" and "prop consume" entries.
struct ItemChangeReason {
    // These point to string literals, which live as long as the program, so the pointer can be
    // kept without copying. Compare them by content, since == on two const char pointers compares
    // addresses.
    static constexpr const char* PURCHASE = "purchase";
    static constexpr const char* WELCOME_BACK = "welcome_back";
    static constexpr const char* DAILY = "daily";
    static constexpr const char* GIFTS = "gifts";
    // Three separate reasons for coins by size. No threshold is defined here, so the code that
    // picks the reason decides what counts as small, medium or big.
    static constexpr const char* SLOT_SMALL_COINS = "slot_small_coins";
    static constexpr const char* SLOT_MEDIUM_COINS = "slot_medium_coins";
    static constexpr const char* SLOT_BIG_COINS = "slot_big_coins";
    static constexpr const char* SLOT_ATTACK = "slot_attack";
    static constexpr const char* SLOT_RAID = "slot_raid";
    static constexpr const char* SLOT_SPIN = "slot_spin";
    static constexpr const char* SLOT_SHIELD = "slot_shield";
    static constexpr const char* INVITE_FRIEND = "invite_friend";
    static constexpr const char* BIND_FB = "bind_fb";
    static constexpr const char* SHIELD_TO_SPIN = "shield_to_spin";
    static constexpr const char* NEW_ISLAND_REWARD = "new_island_reward";
    static constexpr const char* SPIN_AUTO_RECOVER = "spin_auto_recover";
    static constexpr const char* BEGINNER_REWARD = "beginner_reward";
    static constexpr const char* LIKEUS_REWARD = "likeus_reward";
    static constexpr const char* CARD_PACK_COMPLETED = "card_pack_completed";
    static constexpr const char* FAN_PAGE_REWARD = "fan_page_reward";
    static constexpr const char* DAILY_WHEEL = "daily_wheel";
    static constexpr const char* ISLAND_MASTER = "island_master";
    static constexpr const char* LUCKY_BUBBLE = "lucky_bubble";
    static constexpr const char* VOYAGE_TREASURE = "voyage_treasure";
    static constexpr const char* COIN_BOOM = "coin_boom";
    static constexpr const char* CARD_FOR_CHEST = "card_for_chest";
    static constexpr const char* QUEST_ACTIVITY = "quest_activity";
    static constexpr const char* NET_ERROR_RETURN = "net_error_return";
    // This text is also the beginning of "slot_attack", "slot_spin" and others, so a reason has to
    // be matched as a whole and not by its prefix.
    static constexpr const char* SLOT = "slot";
    static constexpr const char* BUILDING_FIX = "building_fix";
    static constexpr const char* BUILDING_BUY = "building_buy";
    // Here and in the next constant the text differs from the name, so search the recorded data
    // for "defend" and "be_raided".
    static constexpr const char* ISLAND_DEFENCE = "defend";
    static constexpr const char* ISLAND_RAID = "be_raided";
    static constexpr const char* QUEST_SPIN = "quest_spin";
    static constexpr const char* BUY_CHEST = "buy_chest";
    static constexpr const char* BUY_EQUIP_CHEST = "buy_equip_chest";
    static constexpr const char* AD_REWARD = "ad_reward";
    static constexpr const char* WEAPON_UPGRADE_CUT_CD = "weapon_upgrade_cut_cd";
    static constexpr const char* VOYAGE_TREASURE_REVIVE = "voyage_treasure_revive";
    static constexpr const char* UNKNOWN = "unknown";
    static constexpr const char* COMPENSATE_REWARD = "compensate_reward";
    static constexpr const char* SYSTEM_REWARD = "system_reward";
    static constexpr const char* MULTI_TIERS_PACK = "multi_tiers_pack";

    // The analytics name of an item type: "coin", "shield", ... for the currencies, the
    // enumeration name for the rest.
    static std::string itemTypeToDes(ItemType type);
};

}  // namespace tolvaro
