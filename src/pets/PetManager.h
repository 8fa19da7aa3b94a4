#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "model/Item.h"
#include "model/PetInfo.h"
#include "model/PetSkillRet.h"
#include "model/ServerTablePetData.h"
#include "net/NetManager.h"
#include "net/StateRequest.h"

namespace tolvaro {

// The player's three pets (1 the parrot, 2 the shark, 3 the turtle). The service keeps nothing
// of its own: every read and write goes to the live profile, and the per-level table to the
// configuration tables. Pet state changes only through the server's feed, hatch and
// set-in-battle replies, the profile's grants and a skill result; the experience and level
// arithmetic of feeding is the server's, the client stores what the replies carry.
// Main thread only.
//
// Every server operation ends with exactly one call of its callback: on the reply, or, after a
// time-out, a lost connection or an error reply, when the player confirms the notice that says
// so (at once when no notice can be shown, and with failure when the service is released before
// then). A failed operation changes nothing. One operation is on its way at a time; a second
// one meanwhile is refused with failure at once, and so is one for a pet whose last operation
// of that kind timed out and may still be answered. Such a late answer is stored quietly, once;
// a cut operation is not sent again: the relogin's profile holds what the server did.
class PetManager : public Singleton<PetManager> {
  public:
    static constexpr int32_t petMax = 3;
    static constexpr int32_t kParrot = 1;
    static constexpr int32_t kShark = 2;
    static constexpr int32_t kTurtle = 3;
    // PetInfo::status values.
    static constexpr int32_t kNotOwned = PetInfo::kNotOwned;
    static constexpr int32_t kEgg = PetInfo::kEgg;
    static constexpr int32_t kHatched = PetInfo::kHatched;

    using FeedCallback = std::function<void(bool success, int32_t starsGained)>;
    using DoneCallback = std::function<void(bool success)>;

    // Answers every operation still waiting with failure, then drops the instance.
    static void Release();

    // ---- reads ----
    // The stored record, or a placeholder {id, isEgg, status -1, all else 0} that is not
    // stored: an id without a record is a pet the player does not own.
    PetInfo getPetInfo(int32_t petId) const;
    // Pets 1 to petMax in order, each as getPetInfo gives it.
    std::vector<PetInfo> getPetList() const;
    int32_t getPetInBattle() const;
    int32_t getPetExp() const;
    int32_t getPetFoodComm() const;
    int32_t getPetFoodFree() const;
    int64_t getFreeFeedCD() const;

    // What a record means.
    static bool isOwnedEgg(const PetInfo& pet) { return !pet.isEgg && pet.status == kEgg; }
    static bool isHatched(const PetInfo& pet) { return !pet.isEgg && pet.status != kEgg; }
    // Fed and active until activeExpireTime (server milliseconds).
    static bool isActive(const PetInfo& pet, int64_t serverNowMs) {
        return pet.activeExpireTime >= serverNowMs;
    }
    // The server's clock in milliseconds once logged in, else the device's.
    static int64_t serverNowMs();
    // Hungry once the server's clock has passed the pet's activeExpireTime.
    static bool isHungry(const PetInfo& pet) { return !isActive(pet, serverNowMs()); }

    // ---- the level table ----
    // The record of (pet, level): none for a level of 0 or less or a pet without a list; the
    // last record of the list when none matches and `fallback` is asked for.
    static const ServerTablePetData* levelData(int32_t petId, int32_t level, bool fallback);
    // The experience bar's fill, curExp / exp of the pet's level record, within 0..1; 0 when
    // the level has no record.
    static float expProgress(const PetInfo& pet);

    // ---- plain writes (no event) ----
    void updatePetInfo(const PetInfo& info);
    void updatePetExp(int32_t n);
    void updatePetFoodComm(int32_t n);
    void updateFreeFeedCD(int64_t t);
    void setPetInBattle(int32_t petId);

    // ---- a skill result ----
    // The pet's level and experience after a skill gave it `ret.skillExp`, walked level by
    // level through the level table from `from` up to `ret.levelDest`. The walk stops early
    // (logged) at a level without a usable record; a destination below the start stays at the
    // start level.
    static PetInfo skillGainResult(const PetInfo& from, const PetSkillRet& ret);
    // Appends the result's level records, stores skillGainResult of the stored pet at once
    // and returns the record as it was before, for a popup that replays the gain. Without a
    // stored pet nothing is stored and the placeholder is returned.
    PetInfo applySkillGain(int32_t petId, const PetSkillRet& ret);

    // ---- server operations (10 s time-out, the delayed waiting overlay) ----
    // foodType: ItemType PetExp, PetFoodComm or PetFoodFree; any other is refused (failure at
    // once). starsGained: the stars the feed's level-ups granted (0 on failure).
    void feedPet(int32_t petId, int32_t foodType, FeedCallback callback);
    void hatchEgg(int32_t petId, DoneCallback callback);
    void setPetInBattle(int32_t petId, DoneCallback callback);
    // An operation was sent and its caller is not answered yet.
    bool busy() const { return _fail && *_fail; }

  private:
    friend class Singleton<PetManager>;
    PetManager() = default;

    // Applies a good reply and answers the caller (none for a late reply); false for a reply it
    // could not use.
    using ReplyHandler = std::function<bool(const NetManager::S2CPtr&, bool late)>;

    // Sends `request` of `kind` for `petId` unless an operation is on its way (then `fail` runs
    // at once). `apply` takes a successful reply, in time or late; `fail` answers the caller
    // with failure.
    void Send(StateRequest& kind, int32_t petId, std::shared_ptr<QKC2S> request, ReplyHandler apply,
              std::function<void()> fail);
    using Answer = std::shared_ptr<std::function<void()>>;
    // Ends the operation in flight; its failure answer, which the caller now owns (null when
    // it was answered already).
    Answer Finish();
    // The notice of a failed operation; the service stays busy until it is confirmed (or could
    // not be shown), which runs `fail`.
    void NoticeFailure(int code, Answer fail);

    bool ApplyFeed(int32_t petId, int32_t foodType, const NetManager::S2CPtr& reply,
                   const FeedCallback& callback);
    bool ApplyHatch(int32_t petId, const NetManager::S2CPtr& reply, const DoneCallback& callback);
    bool ApplySetInBattle(int32_t petId, const NetManager::S2CPtr& reply,
                          const DoneCallback& callback);

    static RequestRules Rules();
    StateRequest _feed{"QKS2CFeedPet", Rules()};
    StateRequest _hatch{"QKS2CHatchPet", Rules()};
    StateRequest _select{"QKS2CSetPetInBattle", Rules()};
    // The failure answer of the operation in flight or behind its notice; null when none.
    Answer _fail;
};

}  // namespace tolvaro
