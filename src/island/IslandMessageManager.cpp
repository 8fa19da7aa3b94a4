/*
 * Receives the island's messages, fetched or pushed, and brings the profile, the banners and the
 * pet's defence result up to date with them. The first fetch goes to InitList, which lists
 * messages without applying them; later fetches and pushes go through realTimeMessageProcessQueue,
 * one banner at a time. The stored time of the newest message and the _seen keys keep a message
 * from being applied twice. Pet defences are gathered into petSkillRet, which the pet check takes
 * and clears before it calls settleDefencePet.
 */
#include "island/IslandMessageManager.h"

#include <algorithm>
#include <utility>

#include "core/CheckMoments.h"
#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "island/PlayerIslandManager.h"
#include "island/QKIslandMessageRealTimeController.h"
#include "model/ItemChangeReason.h"
#include "model/ReceivedRealTimeIslandMessageParam.h"
#include "net/messages/IslandMessages.h"
#include "profile/HProfileManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "IslandMessageManager";
constexpr std::string_view kStoredTime = LocalStorage::Key::LatestIslandMessageTime;

// Message times are in milliseconds and the stored time is in whole seconds: 12999 becomes 12.
int64_t Seconds(const IslandMessage& msg) {
    return msg.time / 1000;
}

bool IsAttack(const IslandMessage& msg) {
    return msg.type == static_cast<int32_t>(IslandMessage::Type::Attack);
}

bool PetDefended(const IslandMessage& msg) {
    return IsAttack(msg) && msg.petSkillRet && msg.petSkillRet->skillUsed == 1;
}

void LoadDefencePetLevels(const PetSkillRet& ret) {
    if (ret.petLevelConfigList)
        TableManager::loadServerPetDataByPet(IslandMessageManager::kDefencePetId,
                                             &*ret.petLevelConfigList);
}
}  // namespace

void IslandMessageManager::Release() {
    // The handlers are scoped connections: they end with the instance.
    Singleton<IslandMessageManager>::Release();
}

// May be called repeatedly: the flag keeps the handlers from being registered twice, which would
// process each reply twice.
void IslandMessageManager::Init() {
    if (inited)
        return;
    inited = true;
    NetManager& net = NetManager::Instance();
    _serverHandlers +=
        net.RegisterS2C("QKS2CGetIslandMessages",
                        [this](const NetManager::S2CPtr& r) { ResponseIslandMessage(r); });
    _serverHandlers +=
        net.RegisterS2C("QKS2CPushIslandMessage",
                        [this](const NetManager::S2CPtr& r) { ResponseRealTimeIslandMessage(r); });
}

void IslandMessageManager::RequestIslandMessages() {
    Init();
    // A fetch that is not answered changes nothing; the next login fetches again.
    std::weak_ptr<int> alive = _alive;
    // The reply may come after this instance is gone, so the callback checks the weak token before
    // it touches `this`.
    NetManager::Instance().Request(
        QKC2SGetIslandMessages{}, "QKS2CGetIslandMessages",
        [this, alive](const NetManager::S2CPtr& reply) {
            if (!alive.expired())
                ResponseIslandMessage(reply);
        },
        [](NetManager::TimeoutReason reason) {
            Log::Warning(kTag, "RequestIslandMessages(): no answer, reason " +
                                   std::to_string(static_cast<int>(reason)));
        },
        kRequestTimeoutSec);
}

void IslandMessageManager::ResponseIslandMessage(const NetManager::S2CPtr& reply) {
    Log::Info(kTag, "[IslandMessageManager] ResponseIslandMessage()");
    const auto* fetched = dynamic_cast<const QKS2CGetIslandMessages*>(reply.get());
    if (!fetched)
        return;
    if (!fetched->Succeed()) {
        Log::Error(kTag,
                   "[IslandMessageManager] ResponseIslandMessage(): QKS2CGetIslandMessages error "
                   "code=" +
                       std::to_string(fetched->getErrorCode()));
        return;
    }
    requestedMessages = true;
    const int64_t stored = LocalStorage::GetInt(kStoredTime, 0, LocalStorage::Scope::Player);
    // The choice depends on the list, not on the number of requests: a failed reply returns above,
    // so the next good one still counts as the first.
    if (!islandMessageListInited)
        InitList(fetched->islandMessages, stored);
    else
        QueueMissed(fetched->islandMessages, stored);
}

// The first fetch of a life: the login's profile already holds what these messages did, so
// they are listed and marked seen, not applied.
void IslandMessageManager::InitList(const std::vector<IslandMessage>& messages, int64_t stored) {
    Log::Info(kTag, "[IslandMessageManager] ResponseIslandMessage() init island message list");
    int64_t newest = 0;
    // The pet is rewound to where it stood before the oldest of these defences, whatever the
    // order the server listed them in.
    std::optional<int64_t> oldestDefence;
    for (const IslandMessage& msg : messages) {
        const int64_t t = Seconds(msg);
        // Defences up to the stored time were dealt with in an earlier session and add nothing to
        // the pet's result.
        if (t > stored && PetDefended(msg)) {
            if (!petSkillRet) {
                petSkillRet = PetSkillRet{};
                petSkillRet->skillUsed = 1;
            }
            // The start comes from the oldest defence and the gains add up. If time 5000 (level 2,
            // exp 30, gain 10) is listed before time 3000 (level 1, exp 80, gain 15), the result
            // starts at level 1 with exp 80 and gains 25.
            if (!oldestDefence || msg.time < *oldestDefence) {
                oldestDefence = msg.time;
                petSkillRet->levelSrc = msg.petSkillRet->levelSrc;
                petSkillRet->srcExp = msg.petSkillRet->srcExp;
            }
            petSkillRet->skillExp += msg.petSkillRet->skillExp;
            LoadDefencePetLevels(*msg.petSkillRet);
        }
        newest = std::max(newest, t);
        // Old messages are marked as well, so a later push of the same message is recognised.
        MarkSeen(msg);
    }
    if (petSkillRet) {
        // The pet is set back to where it stood before its skill's first use while the player
        // was away, so that the pet's popup can count it up to where it stands now.
        HProfileManager& pm = HProfileManager::Instance();
        const auto& pets = pm.Profile().pets;
        const auto pet = pets.find(kDefencePetId);
        if (pet == pets.end()) {
            Log::Error(kTag, "ResponseIslandMessage(): the defending pet is not in the profile");
            petSkillRet.reset();
        } else if (!TableManager::getPetData(kDefencePetId, petSkillRet->levelSrc, false)) {
            // Without the table row of the starting level the rewind is given up: the profile
            // keeps the pet as it is and no result is left to show.
            petSkillRet.reset();
            Log::Error(kTag, "dont have last pet level config");
        } else {
            // The pet as the login brought it is kept before the rewind overwrites it;
            // settleDefencePet puts this copy back.
            _loginDefencePet = pet->second;
            petSkillRet->levelDest = pet->second.level;
            PetInfo before = pet->second;
            before.level = petSkillRet->levelSrc;
            before.curExp = petSkillRet->srcExp;
            pm.Apply({.pets = {before}});
        }
    }
    // Only a message newer than the stored time raises the news flag, so messages already known
    // from an earlier session do not count as news.
    if (newest > 0 && newest > stored) {
        hasNewMessage = true;
        StoreLatestTime(newest);
    }
    islandMessages = messages;
    islandMessageListInited = true;
}

// A later fetch (after a relogin): what happened while the client was away goes through the
// queue like a push; what was already seen is not applied twice.
void IslandMessageManager::QueueMissed(const std::vector<IslandMessage>& messages, int64_t stored) {
    Log::Info(kTag, "[IslandMessageManager] ResponseIslandMessage() init island message list 2");
    // Taken before anything is added, because afterwards the queue would no longer show whether a
    // banner was already up.
    const bool idle = realTimeMessageProcessQueue.empty();
    int64_t newest = stored;
    size_t count = 0;
    for (const IslandMessage& msg : messages) {
        const int64_t t = Seconds(msg);
        // With 100 stored, a message of time 100900 is second 100 and is skipped; one of 101000
        // goes on to MarkSeen, which drops it if a push has already brought it.
        if (t <= stored || !MarkSeen(msg))
            continue;
        realTimeMessageProcessQueue.push_back(msg);
        ++count;
        newest = std::max(newest, t);
    }
    StoreLatestTime(newest);
    // When a banner is already open, its closing reaches the new entries; starting here as well
    // would process the front message twice.
    if (count > 0 && idle)
        ProcessRealTimeMessage();
}

void IslandMessageManager::ResponseRealTimeIslandMessage(const NetManager::S2CPtr& reply) {
    const auto* pushed = dynamic_cast<const QKS2CPushIslandMessage*>(reply.get());
    if (!pushed)
        return;
    if (!pushed->Succeed()) {
        Log::Error(kTag,
                   "[IslandMessageManager] ResponseRealTimeIslandMessage(): "
                   "QKS2CPushIslandMessage error code=" +
                       std::to_string(pushed->getErrorCode()));
        return;
    }
    if (!pushed->islandMessage) {
        Log::Error(kTag, "ResponseRealTimeIslandMessage(): the push holds no island message");
        return;
    }
    OnPushed(*pushed->islandMessage);
}

void IslandMessageManager::OnPushed(const IslandMessage& msg) {
    // The key is recorded before the message is queued, so a repeated push is refused even while
    // the first still waits for its banner.
    if (!MarkSeen(msg)) {
        Log::Warning(kTag, "ResponseRealTimeIslandMessage(): message of time " +
                               std::to_string(msg.time) + " already applied");
        return;
    }
    realTimeMessageProcessQueue.push_back(msg);
    // A message stays in the queue until its banner closes, so a size of 1 means nothing was
    // showing and this one can start now. With more, OnBannerClosed gets to it in turn.
    if (realTimeMessageProcessQueue.size() == 1)
        ProcessRealTimeMessage();
    StoreLatestTime(Seconds(msg));
    if (PetDefended(msg))
        AddPushedPetDefence(msg);
}

void IslandMessageManager::settleDefencePet() {
    // Taking the record out makes this a one-time step: a second call, or one after a pushed
    // defence has dropped the record, changes nothing.
    const std::optional<PetInfo> settled = std::exchange(_loginDefencePet, std::nullopt);
    HProfileManager& pm = HProfileManager::Instance();
    if (settled && pm.Profile().pets.contains(kDefencePetId))
        pm.Apply({.pets = {*settled}});
}

void IslandMessageManager::AddPushedPetDefence(const IslandMessage& msg) {
    // A defence after the login moves the pet past the login's record: the count-up decides.
    _loginDefencePet.reset();
    const PetSkillRet& used = *msg.petSkillRet;
    // The first defence since the result was last taken fixes the start. Later ones only add
    // experience and move the end level: 1 to 2 with 20, then 2 to 3 with 15, gives 1 to 3 with
    // 35.
    if (!petSkillRet) {
        petSkillRet = PetSkillRet{};
        petSkillRet->skillUsed = 1;
        petSkillRet->srcExp = used.srcExp;
        petSkillRet->levelSrc = used.levelSrc;
    }
    petSkillRet->skillExp += used.skillExp;
    petSkillRet->levelDest = used.levelDest;
    if (used.starsAdd > 0)
        HProfileManager::Instance().AddStars(used.starsAdd, HProfileManager::Notify::Quiet);
    LoadDefencePetLevels(used);
    // Comes last, when the result, the stars and the pet's level data are in place for the check.
    checks::CheckPetDefenseInSlot(true);
}

void IslandMessageManager::ProcessRealTimeMessage() {
    if (realTimeMessageProcessQueue.empty())
        return;
    // A copy, because the queue's front is removed when the banner closes. It is not removed here:
    // its presence marks the banner as open.
    const IslandMessage msg = realTimeMessageProcessQueue.front();
    Log::Info(kTag,
              "[IslandMessageManager] ProcessRealTimeMessage() time=" + std::to_string(msg.time));
    islandMessages.insert(islandMessages.begin(), msg);
    ReceivedRealTimeIslandMessageParam param;
    param.Msg = msg;
    // Raised before ApplyToProfile, so handlers that run during this call still see the profile as
    // it was before the message. `param` is a local, and its address is valid only until the
    // function returns.
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnReceivedRealTimeIslandMessage,
                                          &param);
    ApplyToProfile(msg);
    std::weak_ptr<int> alive = _alive;
    // The banner can close after the manager is gone or replaced. The token belongs to the
    // instance that opened it, so a newer instance does not lose an entry from its own queue.
    QKIslandMessageRealTimeController::createAndOpen(msg, [alive] {
        if (!alive.expired() && HasInstance())
            Instance().OnBannerClosed();
    });
}

void IslandMessageManager::OnBannerClosed() {
    // Removes the message whose banner has just closed; the call below then starts the next one
    // or, with an empty queue, stops.
    if (!realTimeMessageProcessQueue.empty())
        realTimeMessageProcessQueue.pop_front();
    ProcessRealTimeMessage();
}

void IslandMessageManager::ApplyToProfile(const IslandMessage& msg) {
    HProfileManager& pm = HProfileManager::Instance();
    switch (static_cast<IslandMessage::Type>(msg.type)) {
        case IslandMessage::Type::Raid: {
            // The server took at most what the player held; a local copy that fell behind the
            // server's total loses what it holds, never more.
            const int64_t lost =
                std::clamp<int64_t>(msg.raidCoins, 0, std::max<int64_t>(pm.Coins(), 0));
            // A raid of 500 with 300 held takes 300 and logs the difference. A negative amount is
            // clamped to 0 and takes nothing.
            if (lost != msg.raidCoins)
                Log::Warning(kTag, "ApplyToProfile(): raid of " + std::to_string(msg.raidCoins) +
                                       " coins with " + std::to_string(pm.Coins()) + " held");
            if (lost > 0)
                pm.CostCoins(lost, ItemChangeReason::ISLAND_RAID);
            break;
        }
        case IslandMessage::Type::Attack:
            // A successful attack changes nothing in the profile here; the event carries the
            // building and the stars to its listeners. Any other result costs one shield.
            if (msg.attackResult == 1) {
                IslandBeAttackedParam param;
                param.BuildingType = msg.buildingType;
                param.BuildingLevel = msg.buildingLevel;
                param.AddedStars = msg.addedStars;
                EventManager::Instance().TriggerEvent(EventManager::Keys::IslandBeAttacked, &param);
            } else {
                pm.CostShields(1, ItemChangeReason::ISLAND_DEFENCE);
            }
            break;
        case IslandMessage::Type::FriendJoined:
            break;
    }
}

void IslandMessageManager::StoreLatestTime(int64_t seconds) {
    // The stored time only moves forward: with 200 stored, a late message of second 150 leaves it
    // alone, so messages already covered are not fetched as new.
    if (seconds > LocalStorage::GetInt(kStoredTime, 0, LocalStorage::Scope::Player))
        LocalStorage::SetInt(kStoredTime, seconds, LocalStorage::Scope::Player);
}

// Builds a key from the message's fields and returns true only the first time it is inserted. An
// attack at 5000 and a raid at 5000 differ in type and both pass, while an exact repeat does not.
// A message without a player leaves that part of the key empty.
bool IslandMessageManager::MarkSeen(const IslandMessage& msg) {
    const std::string key = std::to_string(msg.time) + "/" + std::to_string(msg.type) + "/" +
                            (msg.player ? msg.player->_id : std::string()) + "/" +
                            std::to_string(msg.attackResult) + "/" +
                            std::to_string(msg.buildingType) + "/" +
                            std::to_string(msg.buildingLevel) + "/" + std::to_string(msg.raidCoins);
    return _seen.insert(key).second;
}

}  // namespace tolvaro
