/*
 * Reads one quest from JSON and supplies the text and the two progress numbers for its row;
 * spending spins is counted differently from the other types.
 */
#include "battlepass/BattlePassQuest.h"

#include "core/LocaleManager.h"
#include "core/Util.h"
#include "engine/Json.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "BattlePassQuest";

}  // namespace

BattlePassQuest BattlePassQuest::parse(const boost::json::value& obj) {
    json::Reader r(obj, kTag);
    BattlePassQuest q;
    q.passQuestId = r.Int32("passQuestId");
    // The number is cast without a check, so an unknown type is kept: getQuestDes returns an empty
    // text for it and progressTarget returns maxCount.
    q.passQuestType = static_cast<BattlePassQuestType>(r.Int32("passQuestType"));
    q.passQuestTarget = r.Int32("passQuestTarget");
    q.maxCount = r.Int32("maxCount");
    q.rewardBadges = r.Int32("rewardBadges");
    return q;
}

std::string BattlePassQuest::getQuestDes() const {
    switch (passQuestType) {
        case BattlePassQuestType::ATTACK:
            return LocaleManager::L("battlepass_rule2");
        case BattlePassQuestType::ATTACK_WITH_PET:
            return LocaleManager::L("battlepass_rule4");
        case BattlePassQuestType::RAID:
            return LocaleManager::L("battlepass_rule3");
        case BattlePassQuestType::RAID_WITH_PET:
            return LocaleManager::L("battlepass_rule5");
        case BattlePassQuestType::COST_SPINS:
            return LocaleManager::LFormat("battlepass_rule1", Util::toThreeParts(passQuestTarget));
        case BattlePassQuestType::COMPLETE_ISLAND:
            return LocaleManager::L("battlepass_rule7");
        case BattlePassQuestType::SHARE:
            return LocaleManager::L("battlepass_rule6");
        case BattlePassQuestType::INVITE_FRIEND:
            return LocaleManager::L("battlepass_rule8");
    }
    return {};
}

// Spin quests measure an amount to spend, the others how many times they were completed.
int32_t BattlePassQuest::progressTarget() const {
    return passQuestType == BattlePassQuestType::COST_SPINS ? passQuestTarget : maxCount;
}

// With a target of 500, a param of 120 shows 120 until the quest is claimed once, then the full
// 500. Other types ignore param and return claimed.
int32_t BattlePassQuest::progressValue(int32_t param, int32_t claimed) const {
    if (passQuestType != BattlePassQuestType::COST_SPINS)
        return claimed;
    return claimed >= 1 ? passQuestTarget : param;
}

}  // namespace tolvaro
