#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <string>

namespace tolvaro {

// What a quest of the battle pass asks the player to do.
enum class BattlePassQuestType : int32_t {
    ATTACK = 0,
    ATTACK_WITH_PET = 1,
    RAID = 2,
    RAID_WITH_PET = 3,
    COST_SPINS = 4,
    COMPLETE_ISLAND = 5,
    SHARE = 6,
    INVITE_FRIEND = 7,
};

// One quest of the configuration's "passQuests". Only the server decides when a quest pays;
// the client shows its progress.
struct BattlePassQuest {
    int32_t passQuestId = 0;
    BattlePassQuestType passQuestType = BattlePassQuestType::ATTACK;
    int32_t passQuestTarget = 0;  // spins to spend, COST_SPINS only
    int32_t maxCount = 0;         // how many times the other kinds pay
    int32_t rewardBadges = 0;

    // Missing keys read as 0; anything but an object gives a quest of zeros (logged).
    static BattlePassQuest parse(const boost::json::value& obj);

    // The localised description; empty for a kind the client does not know.
    std::string getQuestDes() const;
    // The "value / target" the quest list shows for the player's entry (param = spins spent,
    // claimed = payments so far).
    int32_t progressTarget() const;
    int32_t progressValue(int32_t param, int32_t claimed) const;
};

}  // namespace tolvaro
