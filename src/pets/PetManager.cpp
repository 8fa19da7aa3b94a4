/*
 * Reads pet state from the live profile, changes it through change records, and carries three
 * server operations from request to answer. Each operation wraps its caller's callback into a
 * failure answer, Send parks that in _fail, and the reply takes it out through Finish before
 * anything is applied. A usable reply is stored by the matching Apply method, which then reports
 * success; otherwise NoticeFailure puts the answer back until the notice is confirmed. As the
 * three share _fail, it is also the lock that keeps them one at a time.
 */
#include "pets/PetManager.h"

#include <algorithm>
#include <limits>

#include "core/LogManager.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "model/ProfileChanges.h"
#include "net/LoginManager.h"
#include "net/NetErrorCode.h"
#include "net/messages/PetMessages.h"
#include "profile/HProfileManager.h"
#include "ui/NoticeController.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "PetManager";
constexpr double kRequestTimeout = 10.0;
// The text of a reply the client cannot use.
constexpr int kBadReplyCode = -1;

// Null without a profile manager or before a profile is there, so the getters below fall back to 0
// or a placeholder. The pointer leads into the live profile: use it at once and don't keep it.
const HProfile* Profile() {
    if (!HProfileManager::HasInstance() || !HProfileManager::Instance().HasProfile())
        return nullptr;
    return &HProfileManager::Instance().Profile();
}

// The pets' part of the profile changes through its change record.
void Store(const ProfileChanges& changes) {
    if (HProfileManager::HasInstance())
        HProfileManager::Instance().Apply(changes);
}

// With isEgg set, neither isOwnedEgg nor isHatched holds, so a pet the player does not own passes
// for neither.
PetInfo Placeholder(int32_t petId) {
    PetInfo pet;
    pet.id = petId;
    pet.isEgg = true;
    pet.status = PetManager::kNotOwned;
    return pet;
}

bool IsFood(int32_t foodType) {
    const auto type = static_cast<ItemType>(foodType);
    return type == ItemType::PetExp || type == ItemType::PetFoodComm ||
           type == ItemType::PetFoodFree;
}

// Pins instead of wrapping: 2147483650 becomes 2147483647.
int32_t ClampInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

std::string Id(int32_t petId) {
    return std::to_string(petId);
}

}  // namespace

void PetManager::Release() {
    if (!HasInstance())
        return;
    // Forgotten before it is answered, so a caller that asks again meets a fresh service.
    Answer fail = std::exchange(Instance()._fail, nullptr);
    Singleton<PetManager>::Release();
    // The function is moved out of the shared holder, so a notice still open with the same holder
    // finds it empty and does not answer a second time.
    if (fail)
        if (auto run = std::exchange(*fail, nullptr))
            run();
}

// ---- reads ----

PetInfo PetManager::getPetInfo(int32_t petId) const {
    if (const HProfile* p = Profile()) {
        auto it = p->pets.find(petId);
        if (it != p->pets.end())
            return it->second;
    }
    return Placeholder(petId);
}

std::vector<PetInfo> PetManager::getPetList() const {
    std::vector<PetInfo> list;
    list.reserve(petMax);
    for (int32_t id = 1; id <= petMax; ++id)
        list.push_back(getPetInfo(id));
    return list;
}

int32_t PetManager::getPetInBattle() const {
    const HProfile* p = Profile();
    return p ? p->petInBattle : 0;
}

int32_t PetManager::getPetExp() const {
    const HProfile* p = Profile();
    return p ? p->petExp : 0;
}

int32_t PetManager::getPetFoodComm() const {
    const HProfile* p = Profile();
    return p ? p->petFoodComm : 0;
}

int32_t PetManager::getPetFoodFree() const {
    const HProfile* p = Profile();
    return p ? p->petFoodFree : 0;
}

int64_t PetManager::getFreeFeedCD() const {
    const HProfile* p = Profile();
    return p ? p->freeFeedCD : 0;
}

int64_t PetManager::serverNowMs() {
    if (LoginManager::HasInstance() && LoginManager::Instance().HasLoginOnce())
        return LoginManager::Instance().getServerTime();
    return Time::nowMs();
}

// ---- the level table ----

const ServerTablePetData* PetManager::levelData(int32_t petId, int32_t level, bool fallback) {
    return TableManager::getPetData(petId, level, fallback);
}

float PetManager::expProgress(const PetInfo& pet) {
    const ServerTablePetData* row = levelData(pet.id, pet.level, true);
    // The table refuses rows without experience; the check keeps the division safe anyway.
    if (row == nullptr || row->exp <= 0)
        return 0.0f;
    // Converted before dividing, as integers would cut 50 / 200 to 0 instead of 0.25. Experience
    // above the row's exp, such as 250 of 200, shows a full bar.
    return std::clamp(static_cast<float>(pet.curExp) / static_cast<float>(row->exp), 0.0f, 1.0f);
}

// ---- plain writes ----

void PetManager::updatePetInfo(const PetInfo& info) {
    Store({.pets = {info}});
}

void PetManager::updatePetExp(int32_t n) {
    Store({.petExp = n});
}

void PetManager::updatePetFoodComm(int32_t n) {
    Store({.petFoodComm = n});
}

void PetManager::updateFreeFeedCD(int64_t t) {
    Store({.freeFeedCD = t});
}

void PetManager::setPetInBattle(int32_t petId) {
    Store({.petInBattle = petId});
}

// ---- grants ----

// ---- a skill result ----

PetInfo PetManager::skillGainResult(const PetInfo& from, const PetSkillRet& ret) {
    // Example with rows of 100 exp at level 2 and 150 at level 3: from level 2 with 30, a skillExp
    // of 250 and a levelDest of 4, the first step costs 70 and leaves 180, the second costs 150
    // and leaves 30, so the result is level 4 with 30.
    PetInfo pet = from;
    int64_t gain = std::max(0, ret.skillExp);
    // One step per level between the two; the span comes from the server and bounds the walk.
    const int32_t steps = std::max(0, ret.levelDest - pet.level);
    for (int32_t i = 0; i < steps; ++i) {
        const ServerTablePetData* row = levelData(pet.id, pet.level, true);
        if (row == nullptr || row->exp <= 0) {
            Log::Error(kTag, "skillGainResult(): no level record of pet " + Id(pet.id) + " level " +
                                 Id(pet.level) + "; the gain stops there");
            // The levels already climbed are kept; the rest of the gain is dropped.
            return pet;
        }
        // The first step pays just what the level still lacks; later ones pay the full row, as
        // curExp is 0 by then. The max keeps a pet already over its row's exp from adding to the
        // gain.
        gain -= std::max(0, row->exp - pet.curExp);
        pet.level += 1;
        pet.curExp = 0;
    }
    // With no level step this adds the gain to the old curExp. A gain too small for levelDest has
    // gone negative and counts as 0. The sum is made in 64 bits so that the clamp sees an
    // overflow.
    pet.curExp = ClampInt32(int64_t{pet.curExp} + std::max<int64_t>(0, gain));
    return pet;
}

PetInfo PetManager::applySkillGain(int32_t petId, const PetSkillRet& ret) {
    // The new rows go in first, because skillGainResult walks them.
    if (ret.petLevelConfigList)
        TableManager::loadServerPetDataByPet(petId, &*ret.petLevelConfigList);
    const HProfile* p = Profile();
    if (p == nullptr || !p->pets.contains(petId)) {
        Log::Error(kTag, "applySkillGain(): the player has no pet " + Id(petId));
        return Placeholder(petId);
    }
    // A copy, since Store changes the live record and the caller needs it as it was.
    const PetInfo before = p->pets.at(petId);
    Store({.pets = {skillGainResult(before, ret)}});
    return before;
}

// ---- server operations ----

RequestRules PetManager::Rules() {
    RequestRules rules;
    rules.timeoutSec = kRequestTimeout;
    rules.overlay = RequestRules::Overlay::AfterDelay;
    return rules;
}

void PetManager::Send(StateRequest& kind, int32_t petId, std::shared_ptr<QKC2S> request,
                      ReplyHandler apply, std::function<void()> fail) {
    const std::string& s2cName = kind.ReplyName();
    // Refused before _fail is touched, so the running operation keeps its own answer.
    if (busy()) {
        Log::Error(kTag, "Send(): another pet operation is on its way; " + s2cName + " refused");
        fail();
        return;
    }
    _fail = std::make_shared<std::function<void()>>(std::move(fail));
    kind.Send(
        Id(petId), std::move(request),
        [this, s2cName, apply](const StateRequest::Result& result) {
            // Taken out before the reply is applied, so busy() is false when the success callback
            // runs and that callback can start the next operation. Null means the caller has been
            // answered already.
            Answer failed = Finish();
            if (!failed)
                return;
            if (!result.Succeeded()) {
                Log::Error(kTag, s2cName + ": " + ToString(result.outcome) + ", code " +
                                     std::to_string(result.ErrorCode()));
                NoticeFailure(result.ErrorCode(), std::move(failed));
                return;
            }
            // The false says the reply is in time: the caller is still waiting, and apply runs its
            // callback. An unusable reply ends as a failure with a notice.
            if (!apply(result.reply, false))
                NoticeFailure(kBadReplyCode, std::move(failed));
        },
        [s2cName, apply](const NetManager::S2CPtr& reply) {
            // The player was told it failed; what the server did after all is stored quietly.
            if (!reply->Succeed()) {
                Log::Info(kTag, s2cName + ": the late answer refused it, code " +
                                    std::to_string(reply->getErrorCode()));
                return;
            }
            if (!apply(reply, true))
                Log::Error(kTag, s2cName + ": the late answer could not be used");
        });
}

PetManager::Answer PetManager::Finish() {
    return std::exchange(_fail, nullptr);
}

void PetManager::NoticeFailure(int code, Answer fail) {
    _fail = fail;
    auto confirmed = [fail] {
        // The service may have been released or have moved on to another operation by now, so
        // _fail is cleared only while it still holds this answer. That comes before the answer
        // runs, so the caller may send again from its callback.
        if (PetManager::HasInstance() && PetManager::Instance()._fail == fail)
            PetManager::Instance()._fail.reset();
        if (auto run = std::exchange(*fail, nullptr))
            run();
    };
    if (NoticeController::Show("Notice", NetErrorCode::getDescription(code), confirmed) == nullptr)
        confirmed();
}

void PetManager::feedPet(int32_t petId, int32_t foodType, FeedCallback callback) {
    auto fail = [callback] {
        if (callback)
            callback(false, 0);
    };
    // Checked before anything is built or sent, so this failure comes without a notice.
    if (!IsFood(foodType)) {
        Log::Error(kTag, "feedPet(): item type " + std::to_string(foodType) + " is no pet food");
        fail();
        return;
    }
    auto request = std::make_shared<QKC2SFeedPet>();
    request->petId = petId;
    request->foodType = foodType;
    Send(
        _feed, petId, request,
        [this, petId, foodType, callback](const NetManager::S2CPtr& reply, bool late) {
            // A late reply is stored without a callback, since the caller has already been told of
            // the failure.
            return ApplyFeed(petId, foodType, reply, late ? nullptr : callback);
        },
        fail);
}

bool PetManager::ApplyFeed(int32_t petId, int32_t foodType, const NetManager::S2CPtr& reply,
                           const FeedCallback& callback) {
    auto feed = std::dynamic_pointer_cast<QKS2CFeedPet>(reply);
    // Tested before the first write, so a reply for another pet changes nothing.
    if (!feed || feed->petInfo.id != petId) {
        Log::Error(kTag, "feedPet(): the reply holds no record of pet " + Id(petId));
        return false;
    }
    // Read before the writes below, because the log reports the state the feed started from.
    const int32_t foodBefore = getPetFoodComm();
    const int32_t levelBefore = getPetInfo(petId).level;
    const int32_t expBefore = getPetExp();
    // Level rows go in before the pet record, so a row sent for a new level is there when the
    // record is.
    if (feed->petLevelConfigList)
        TableManager::loadServerPetDataByPet(petId, &*feed->petLevelConfigList);
    updatePetInfo(feed->petInfo);
    updatePetFoodComm(feed->petFoodComm);
    updateFreeFeedCD(feed->freeFeedCD);
    updatePetExp(feed->petExp);
    HProfileManager& profile = HProfileManager::Instance();
    // Stars going from 12 to 15 report 3; a reply without stars leaves both readings equal and
    // reports 0.
    const int32_t starsBefore = profile.Stars();
    if (feed->stars)
        profile.SetStars(*feed->stars, HProfileManager::Notify::Screens);
    // A server that corrects the stars downwards granted none.
    const int32_t starsGained = std::max(0, profile.Stars() - starsBefore);
    if (callback)
        callback(true, starsGained);
    // Logged for a late reply too, which has no callback.
    LogManager::logPetFeed(petId, ItemTypeName(static_cast<ItemType>(foodType)), 1,
                           starsGained > 0 ? 1 : 0, foodBefore, levelBefore, expBefore);
    return true;
}

void PetManager::hatchEgg(int32_t petId, DoneCallback callback) {
    auto fail = [callback] {
        if (callback)
            callback(false);
    };
    auto request = std::make_shared<QKC2SHatchPet>();
    request->petId = petId;
    Send(
        _hatch, petId, request,
        [this, petId, callback](const NetManager::S2CPtr& reply, bool late) {
            return ApplyHatch(petId, reply, late ? nullptr : callback);
        },
        fail);
}

bool PetManager::ApplyHatch(int32_t petId, const NetManager::S2CPtr& reply,
                            const DoneCallback& callback) {
    auto hatch = std::dynamic_pointer_cast<QKS2CHatchPet>(reply);
    if (!hatch)
        return false;
    if (hatch->petLevelConfigList)
        TableManager::loadServerPetDataByPet(petId, &*hatch->petLevelConfigList);
    setPetInBattle(hatch->petInBattle);
    updatePetFoodComm(hatch->petFoodComm);
    updatePetExp(hatch->petExp);
    PetInfo pet = getPetInfo(petId);
    if (pet.isEgg) {
        // The server hatched an egg the client did not know of: it is the player's now.
        pet.isEgg = false;
        // A placeholder has level 0, for which levelData gives no record; a higher level is kept.
        pet.level = std::max(pet.level, 1);
    }
    pet.status = kHatched;
    updatePetInfo(pet);
    if (callback)
        callback(true);
    return true;
}

void PetManager::setPetInBattle(int32_t petId, DoneCallback callback) {
    auto fail = [callback] {
        if (callback)
            callback(false);
    };
    auto request = std::make_shared<QKC2SSetPetInBattle>();
    request->petId = petId;
    Send(
        _select, petId, request,
        [this, petId, callback](const NetManager::S2CPtr& reply, bool late) {
            return ApplySetInBattle(petId, reply, late ? nullptr : callback);
        },
        fail);
}

bool PetManager::ApplySetInBattle(int32_t petId, const NetManager::S2CPtr& reply,
                                  const DoneCallback& callback) {
    auto set = std::dynamic_pointer_cast<QKS2CSetPetInBattle>(reply);
    if (!set)
        return false;
    // The one-argument overload writes the profile, with the id the server answered rather than
    // the one asked for.
    setPetInBattle(set->petId);
    // Read before the callback, which may change the record.
    const int32_t level = getPetInfo(petId).level;
    if (callback)
        callback(true);
    LogManager::logPetSelect(petId, level);
    return true;
}

}  // namespace tolvaro
