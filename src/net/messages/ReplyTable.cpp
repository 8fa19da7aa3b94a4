#include "net/messages/ReplyTable.h"

#include <unordered_map>

#include "net/messages/GeneralMessages.h"
#include "net/messages/IslandMessages.h"
#include "net/messages/LoginMessages.h"
#include "net/messages/RankMessages.h"
#include "net/messages/SlotMessages.h"

namespace tolvaro {
namespace {

S2CFactory Unparsed(std::string name) {
    return [name = std::move(name)] { return std::make_shared<QKS2CUnparsed>(name); };
}

std::vector<std::pair<std::string, S2CFactory>> Build() {
    std::vector<std::pair<std::string, S2CFactory>> table;
    table.emplace_back("QKS2CLogin", [] { return QKS2CLogin::Create(); });
    // Types whose classes exist, by name; the rest keep their document for their subsystem.
    const std::unordered_map<std::string, S2CFactory> own = {
        {"QKS2CGetItemChange", [] { return QKS2CGetItemChange::Create(); }},
        {"QKS2CSpin", [] { return QKS2CSpin::Create(); }},
        {"QKS2CRefreshSpins", [] { return QKS2CRefreshSpins::Create(); }},
        {"QKS2CBuildOrFix", [] { return QKS2CBuildOrFix::Create(); }},
        {"QKS2CAttack", [] { return QKS2CAttack::Create(); }},
        {"QKS2CRaid", [] { return QKS2CRaid::Create(); }},
        {"QKS2CRandomAttackTargetInfo", [] { return QKS2CRandomAttackTargetInfo::Create(); }},
        {"QKS2CQueryTargetInfo", [] { return QKS2CQueryTargetInfo::Create(); }},
        {"QKS2CGetEnemies", [] { return QKS2CGetEnemies::Create(); }},
        {"QKS2CPushIslandMessage", [] { return QKS2CPushIslandMessage::Create(); }},
        {"QKS2CPushGameMessage", [] { return QKS2CPushGameMessage::Create(); }},
        {"QKS2CGetRank", [] { return QKS2CGetRank::Create(); }},
        {"QKS2CVisitPlayerIsland", [] { return QKS2CVisitPlayerIsland::Create(); }},
    };
    static const char* const kOthers[] = {
        "QKS2CSpin",
        "QKS2CBuildOrFix",
        "QKS2CAttack",
        "QKS2CRaid",
        "QKS2CGetIslandMessages",
        "QKS2CPushIslandMessage",
        "QKS2CGetFriends",
        "QKS2CRefreshSpins",
        "QKS2CGetStore",
        "QKS2CSendGifts",
        "QKS2CGetGifts",
        "QKS2CClaimGifts",
        "QKS2CDebugCommond",
        "QKS2CDebug",
        "QKS2CInviteFbFriends",
        "QKS2CClaimRewards",
        "QKS2CGetRewards",
        "QKS2CSetAvatarName",
        "QKS2CBindFb",
        "QKS2CGetDailyBonus",
        "QKS2CClaimDailyBonus",
        "QKS2CQueryTargetInfo",
        "QKS2CRandomAttackTargetInfo",
        "QKS2CGetItemChange",
        "QKS2CLikeUs",
        "QKS2CBuyChest",
        "QKS2CBuyEquipChest",
        "QKS2CQueryActivityInfo",
        "QKS2CClaimActivityReward",
        "QKS2CGetRank",
        "QKS2CVisitPlayerIsland",
        "QKS2CRewardNativeInviter",
        "QKS2CGetFanpageReward",
        "QKS2CGetActivityRank",
        "QKS2CClaimActivityRankReward",
        "QKS2CUploadNotification",
        "QKS2CGetAdConfig",
        "QKS2CGetAdConfigNew",
        "QKS2CClaimAdReward",
        "QKS2CEquipMerge",
        "QKS2CEquipMergeConfirm",
        "QKS2CEquipMergeCd",
        "QKS2CUseEquip",
        "QKS2CGetEnemies",
        "QKS2CGetDailyWheelConfig",
        "QKS2CRunWheel",
        "QKS2CHandleNativeFriendReq",
        "QKS2CRemoveNativeFriend",
        "QKS2CRemoveGifts",
        "QKS2CPushGameMessage",
        "QKS2CGetBoxConfig",
        "QKS2CClaimAccumulativeBonus",
        "QKS2CExchangeWildCard",
        "QKS2CFeedPet",
        "QKS2CSetPetInBattle",
        "QKS2CHatchPet",
        "QKS2CJoinActivity",
        "QKS2CGetFutureOpenActivity",
        "QKS2CClaimBubbles",
        "QKS2CGiveFeedback",
        "QKS2COpenDiceCup",
        "QKS2CQuitVoyage",
        "QKS2CReviveVoyage",
        "QKS2CRecycleCards",
        "QKS2CSkipCdForChest",
        "QKS2CQuestSpin",
        "QKS2CClaimQuestReward",
        "QKS2CClaimQuestFreeItems",
        "QKS2CClaimIslandRushReward",
        "QKS2CClaimCollectActivityReward",
        "QKS2CExchangeRandomBuilding",
        "QKS2CClaimPassReward",
        "QKS2CShare",
        "QKS2CRefreshPassQuests",
        "QKS2CClaimPassBonusBank",
    };
    for (const char* name : kOthers) {
        auto it = own.find(name);
        table.emplace_back(name, it != own.end() ? it->second : Unparsed(name));
    }
    return table;
}

}  // namespace

const std::vector<std::pair<std::string, S2CFactory>>& ReplyTypes() {
    static const auto table = Build();
    return table;
}

}  // namespace tolvaro
