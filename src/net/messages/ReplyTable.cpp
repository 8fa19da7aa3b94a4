/*
 * Pairs the name of each listed reply type with a function that makes an object of its class.
 * Entry<T>() builds one pair around T::Create(), and ReplyTypes() keeps the pairs in a single
 * static vector and hands it out by const reference. No JSON is read here: a factory only calls
 * Create(), so the reply's Parse() still has to run before its fields mean anything. The message
 * headers are included because Entry needs the complete class to call Create() and to convert the
 * result to the base.
 */
#include "net/messages/ReplyTable.h"

#include "net/messages/ActivityMessages.h"
#include "net/messages/CardMessages.h"
#include "net/messages/DailyMessages.h"
#include "net/messages/DebugMessages.h"
#include "net/messages/GeneralMessages.h"
#include "net/messages/IslandMessages.h"
#include "net/messages/LoginMessages.h"
#include "net/messages/MergeMessages.h"
#include "net/messages/PetMessages.h"
#include "net/messages/QuestVoyageMessages.h"
#include "net/messages/RankMessages.h"
#include "net/messages/SlotMessages.h"
#include "net/messages/SocialMessages.h"
#include "net/messages/StoreMessages.h"

namespace tolvaro {
namespace {

// T must have a static Create() whose result converts to std::shared_ptr<QKS2C>; a class without
// one fails to compile at its row. The name is passed apart from the type and the compiler does
// not compare them: Entry<QKS2CSpin>("QKS2CRaid") would compile and build a spin reply under the
// raid name, so keep the two equal.
template <class T>
std::pair<std::string, S2CFactory> Entry(const char* name) {
    // The lambda captures nothing, since T is fixed at compile time, so it can be kept after Entry
    // returns. Naming std::shared_ptr<QKS2C> gives it the base return type although Create()
    // returns a pointer to the derived class. The characters of name are copied into the pair's
    // std::string.
    return {name, [] { return std::shared_ptr<QKS2C>(T::Create()); }};
}

}  // namespace

// Repeated calls return the same vector, which lives until static destruction, so a caller can
// hold the reference without copying the table.
const std::vector<std::pair<std::string, S2CFactory>>& ReplyTypes() {
    // Built on the first call; the language guarantees that a local static is initialized once
    // even when several threads arrive together. The vector keeps the rows in the order written
    // and does not reject duplicates: a name entered twice stays as two pairs. A new reply needs
    // its header included above and a row here.
    static const std::vector<std::pair<std::string, S2CFactory>> table = {
        Entry<QKS2CLogin>("QKS2CLogin"),
        Entry<QKS2CSpin>("QKS2CSpin"),
        Entry<QKS2CBuildOrFix>("QKS2CBuildOrFix"),
        Entry<QKS2CAttack>("QKS2CAttack"),
        Entry<QKS2CRaid>("QKS2CRaid"),
        Entry<QKS2CGetIslandMessages>("QKS2CGetIslandMessages"),
        Entry<QKS2CPushIslandMessage>("QKS2CPushIslandMessage"),
        Entry<QKS2CGetFriends>("QKS2CGetFriends"),
        Entry<QKS2CRefreshSpins>("QKS2CRefreshSpins"),
        Entry<QKS2CGetStore>("QKS2CGetStore"),
        Entry<QKS2CSendGifts>("QKS2CSendGifts"),
        Entry<QKS2CGetGifts>("QKS2CGetGifts"),
        Entry<QKS2CClaimGifts>("QKS2CClaimGifts"),
        Entry<QKS2CDebugCommond>("QKS2CDebugCommond"),
        Entry<QKS2CDebug>("QKS2CDebug"),
        Entry<QKS2CInviteFbFriends>("QKS2CInviteFbFriends"),
        Entry<QKS2CClaimRewards>("QKS2CClaimRewards"),
        Entry<QKS2CGetRewards>("QKS2CGetRewards"),
        Entry<QKS2CSetAvatarName>("QKS2CSetAvatarName"),
        Entry<QKS2CBindFb>("QKS2CBindFb"),
        Entry<QKS2CGetDailyBonus>("QKS2CGetDailyBonus"),
        Entry<QKS2CClaimDailyBonus>("QKS2CClaimDailyBonus"),
        Entry<QKS2CQueryTargetInfo>("QKS2CQueryTargetInfo"),
        Entry<QKS2CRandomAttackTargetInfo>("QKS2CRandomAttackTargetInfo"),
        Entry<QKS2CGetItemChange>("QKS2CGetItemChange"),
        Entry<QKS2CLikeUs>("QKS2CLikeUs"),
        Entry<QKS2CBuyChest>("QKS2CBuyChest"),
        Entry<QKS2CBuyEquipChest>("QKS2CBuyEquipChest"),
        Entry<QKS2CGrantProduct>("QKS2CGrantProduct"),
        Entry<QKS2CPurchaseGrant>("QKS2CPurchaseGrant"),
        Entry<QKS2CQueryActivityInfo>("QKS2CQueryActivityInfo"),
        Entry<QKS2CClaimActivityReward>("QKS2CClaimActivityReward"),
        Entry<QKS2CGetRank>("QKS2CGetRank"),
        Entry<QKS2CVisitPlayerIsland>("QKS2CVisitPlayerIsland"),
        Entry<QKS2CRewardNativeInviter>("QKS2CRewardNativeInviter"),
        Entry<QKS2CGetFanpageReward>("QKS2CGetFanpageReward"),
        Entry<QKS2CGetActivityRank>("QKS2CGetActivityRank"),
        Entry<QKS2CClaimActivityRankReward>("QKS2CClaimActivityRankReward"),
        Entry<QKS2CUploadNotification>("QKS2CUploadNotification"),
        Entry<QKS2CGetAdConfig>("QKS2CGetAdConfig"),
        Entry<QKS2CGetAdConfigNew>("QKS2CGetAdConfigNew"),
        Entry<QKS2CClaimAdReward>("QKS2CClaimAdReward"),
        Entry<QKS2CEquipMerge>("QKS2CEquipMerge"),
        Entry<QKS2CEquipMergeConfirm>("QKS2CEquipMergeConfirm"),
        Entry<QKS2CEquipMergeCd>("QKS2CEquipMergeCd"),
        Entry<QKS2CUseEquip>("QKS2CUseEquip"),
        Entry<QKS2CGetEnemies>("QKS2CGetEnemies"),
        Entry<QKS2CGetDailyWheelConfig>("QKS2CGetDailyWheelConfig"),
        Entry<QKS2CRunWheel>("QKS2CRunWheel"),
        Entry<QKS2CHandleNativeFriendReq>("QKS2CHandleNativeFriendReq"),
        Entry<QKS2CRemoveNativeFriend>("QKS2CRemoveNativeFriend"),
        Entry<QKS2CRemoveGifts>("QKS2CRemoveGifts"),
        Entry<QKS2CPushGameMessage>("QKS2CPushGameMessage"),
        Entry<QKS2CGetBoxConfig>("QKS2CGetBoxConfig"),
        Entry<QKS2CClaimAccumulativeBonus>("QKS2CClaimAccumulativeBonus"),
        Entry<QKS2CExchangeWildCard>("QKS2CExchangeWildCard"),
        Entry<QKS2CFeedPet>("QKS2CFeedPet"),
        Entry<QKS2CSetPetInBattle>("QKS2CSetPetInBattle"),
        Entry<QKS2CHatchPet>("QKS2CHatchPet"),
        Entry<QKS2CJoinActivity>("QKS2CJoinActivity"),
        Entry<QKS2CGetFutureOpenActivity>("QKS2CGetFutureOpenActivity"),
        Entry<QKS2CClaimBubbles>("QKS2CClaimBubbles"),
        Entry<QKS2CGiveFeedback>("QKS2CGiveFeedback"),
        Entry<QKS2COpenDiceCup>("QKS2COpenDiceCup"),
        Entry<QKS2CQuitVoyage>("QKS2CQuitVoyage"),
        Entry<QKS2CReviveVoyage>("QKS2CReviveVoyage"),
        Entry<QKS2CRecycleCards>("QKS2CRecycleCards"),
        Entry<QKS2CSkipCdForChest>("QKS2CSkipCdForChest"),
        Entry<QKS2CQuestSpin>("QKS2CQuestSpin"),
        Entry<QKS2CClaimQuestReward>("QKS2CClaimQuestReward"),
        Entry<QKS2CClaimQuestFreeItems>("QKS2CClaimQuestFreeItems"),
        Entry<QKS2CClaimIslandRushReward>("QKS2CClaimIslandRushReward"),
        Entry<QKS2CClaimCollectActivityReward>("QKS2CClaimCollectActivityReward"),
        Entry<QKS2CExchangeRandomBuilding>("QKS2CExchangeRandomBuilding"),
        Entry<QKS2CClaimPassReward>("QKS2CClaimPassReward"),
        Entry<QKS2CShare>("QKS2CShare"),
        Entry<QKS2CRefreshPassQuests>("QKS2CRefreshPassQuests"),
        Entry<QKS2CClaimPassBonusBank>("QKS2CClaimPassBonusBank"),
    };
    return table;
}

}  // namespace tolvaro
