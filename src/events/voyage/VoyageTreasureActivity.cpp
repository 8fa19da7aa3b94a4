/*
 * Runs one voyage event, in which the player opens dice cups stage by stage, may pay coins to go
 * on after a bad result, and quits to end the run. openDiceCup(), revive() and quitActivity() each
 * allow one request in flight, held in _open, _revive and _quit. applyStage() writes a successful
 * open or revive reply into _activityData, which the stage and reward getters read, while
 * netErrorCode tells the callback how an open or revive went. The tapped cup is also kept in
 * LocalStorage, so a quit can still name its stage when the value in memory is 0.
 */
#include "events/voyage/VoyageTreasureActivity.h"

#include <algorithm>
#include <utility>

#include "core/LocalStorage.h"
#include "core/LogManager.h"
#include "core/SceneSwitcher.h"
#include "data/ResManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "model/ItemChangeReason.h"
#include "net/NetErrorCode.h"
#include "net/NetManager.h"
#include "net/messages/QuestVoyageMessages.h"
#include "profile/HProfileManager.h"
#include "ui/NoticeController.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "VoyageTreasureActivity";

std::vector<int32_t> IntList(const json::Reader& r, std::string_view key) {
    std::vector<int32_t> out;
    if (const boost::json::array* list = r.Array(key))
        for (const boost::json::value& v : *list) {
            // Boost.JSON keeps signed and unsigned integers as different kinds, so both are
            // tested. A number written as 3.0 is a double, so it is logged and left out.
            if (v.is_int64())
                out.push_back(static_cast<int32_t>(v.as_int64()));
            else if (v.is_uint64())
                out.push_back(static_cast<int32_t>(v.as_uint64()));
            else
                Log::Error(kTag, "onInit(): \"" + std::string(key) + "\" holds a non-integer");
        }
    return out;
}

// Entries that Item::Parse() turns down are left out, so the result can be shorter than the
// config's list.
std::vector<Item> ItemList(const json::Reader& r, std::string_view key) {
    std::vector<Item> out;
    if (const boost::json::array* list = r.Array(key))
        for (const boost::json::value& v : *list)
            if (std::optional<Item> item = Item::Parse(v, kTag))
                out.push_back(*item);
    return out;
}

}  // namespace

std::string VoyageTreasureActivity::QuitTypeName(QuitType type) {
    switch (type) {
        case QuitType::GiveUp:
            return "GiveUp";
        case QuitType::Finish:
            return "Finish";
        case QuitType::Death:
            return "Death";
        case QuitType::ForceGiveUp:
            return "ForceGiveUp";
    }
    // A value outside the four named ones still gives a usable log text, its number.
    return std::to_string(static_cast<int32_t>(type));
}

// Gives nullptr both when there is no manager and when the event it returns is not of this class,
// so callers need just one check.
VoyageTreasureActivity* VoyageTreasureActivity::getVoyageTreasureActivity() {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<VoyageTreasureActivity*>(
        ActivityManager::Instance().getVoyageTreasureActivity());
}

void VoyageTreasureActivity::enterVoygeTreasure() {
    if (SceneSwitcher* scenes = SceneSwitcher::Current())
        scenes->SwitchTo(SceneType::Voyage);
    else
        Log::Error(kTag, "enterVoygeTreasure(): no scene switcher");
}

void VoyageTreasureActivity::clearCurrentVoyageTreasure() {
    if (!ActivityManager::HasInstance())
        return;
    ActivityManager& events = ActivityManager::Instance();
    // The registry forgets only the event it has found before.
    events.getVoyageTreasureActivity();
    events.clearVoyageActivity();
}

void VoyageTreasureActivity::onInit(const boost::json::object& config) {
    ActivityBase::onInit(config);
    json::Reader r(config, kTag);
    // A negative length counts as 0, which getStage() and isFinish() can work with.
    stageLength = std::max<int32_t>(0, r.Int32("stageLength"));
    specialStages = IntList(r, "specialStages");
    // getSafeStageLeftCount() and getSpecialStageItem() take the first stage not below showStage,
    // which is the nearest one only in ascending order. With 9 before 4 and showStage 3, the count
    // would be 6 instead of 1.
    std::sort(specialStages.begin(), specialStages.end());
    boxIds = IntList(r, "boxIds");
    activityItemIds = IntList(r, "activityItemIds");
    specialItems = ItemList(r, "specialItems");
    uiTemplatePath = activityResPath + "/" + _activityName + "/VoyageUI";
    // Both path maps are built from the ids just read, so they are dropped here and built again by
    // the next getter that needs them.
    _boxPathDic.reset();
    _itemToActivityPathDic.reset();
}

void VoyageTreasureActivity::setActivityData(const ActivityData& record) {
    ActivityBase::setActivityData(record);
    // The price has its own field because replies change it between records: applyStage() on a
    // death, and a refused revive.
    reviveCoins = record.reviveCoins;
}

void VoyageTreasureActivity::updateActivityData(const ActivityData& record) {
    ActivityBase::updateActivityData(record);
    reviveCoins = record.reviveCoins;
}

void VoyageTreasureActivity::onJoinActivity() {
    ActivityBase::onJoinActivity();
    // A new run under the same event id starts without the last run's tapped cup.
    LocalStorage::DeleteKey(storageKey(LocalStorage::Key::VoyageOpenStage_), true);
    LocalStorage::DeleteKey(storageKey(LocalStorage::Key::VoyageOpenViewIndex_), true);
    // Memory and store are cleared together, because sendQuit() falls back on the stored stage
    // when openStage is 0.
    openStage = 0;
    openViewIndex = 0;
    currentReward.reset();
    finalRewards.clear();
    quitUnsettled = false;
    quitDone = false;
}

void VoyageTreasureActivity::onDestroy() {
    *_alive = false;
    // Clearing the pointers also silences late answers, since the reply and timeout callbacks
    // return at once when their processor is null.
    for (Processor* p : {&_open, &_revive, &_quit})
        if (*p) {
            (*p)->Release();
            p->reset();
        }
}

// Fills both maps in one go, whichever getter asks first. They are created before anything can
// return early, so without an ActivityManager the banner map stays empty until onInit() resets it.
// Box id 7 gets the key "box_7", which is also its file name between BoxPath and ABPattern.
void VoyageTreasureActivity::initDownloadExtraPath() const {
    _boxPathDic.emplace();
    _itemToActivityPathDic.emplace();
    for (int32_t id : boxIds) {
        const std::string key = "box_" + std::to_string(id);
        (*_boxPathDic)[key] = std::string(ResManager::BoxPath) + key + ResManager::ABPattern;
    }
    if (!ActivityManager::HasInstance())
        return;
    const ActivityManager& events = ActivityManager::Instance();
    for (int32_t id : activityItemIds) {
        const boost::json::object* config = events.getItemToActivityConfig(id);
        // Ids without a config or a banner name have nothing to download and are passed over; ids
        // that share a banner share one entry.
        if (!config)
            continue;
        const std::string banner = ActivityManager::getItemToActivityBannerName(config);
        if (banner.empty())
            continue;
        (*_itemToActivityPathDic)[banner] =
            std::string(ResManager::ExtraPath) + banner + "_item" + ResManager::ABPattern;
    }
}

// The result holds a list in every case; an empty list means there is nothing to fetch.
std::optional<std::vector<std::string>> VoyageTreasureActivity::getItemToActivityPaths() const {
    if (!_itemToActivityPathDic)
        initDownloadExtraPath();
    std::vector<std::string> paths;
    for (const auto& [key, path] : *_itemToActivityPathDic)
        paths.push_back(path);
    return paths;
}

std::optional<std::vector<std::string>> VoyageTreasureActivity::getBoxItemPaths() const {
    if (!_boxPathDic)
        initDownloadExtraPath();
    std::vector<std::string> paths;
    for (const auto& [key, path] : *_boxPathDic)
        paths.push_back(path);
    return paths;
}

void VoyageTreasureActivity::onEntranceClicked() {
    if (checkAppVersion())
        enterVoygeTreasure();
}

// Clamps the record's stage to an index that can be shown. With stageLength 10, a finished run's
// stage 10 gives 9; with stageLength 0 the inner minimum is at most -1 and the result is 0.
int32_t VoyageTreasureActivity::getStage() const {
    const int32_t stage = _activityData ? _activityData->stage : 0;
    return std::max(0, std::min(stage, stageLength - 1));
}

bool VoyageTreasureActivity::isSpecialStage(int32_t stage) const {
    return std::find(specialStages.begin(), specialStages.end(), stage) != specialStages.end();
}

// With special stages 4 and 9, showStage 5 gives 4 and showStage 9 gives 0. Past the last special
// stage the answer is 0 as well, so 0 alone does not tell the two apart; isSpecialStage() does.
int32_t VoyageTreasureActivity::getSafeStageLeftCount() const {
    for (int32_t s : specialStages)
        if (s >= showStage)
            return s - showStage;
    return 0;
}

// Pairs the sorted special stages with specialItems by position. There is no item past the last
// special stage or where the item list is shorter.
std::optional<Item> VoyageTreasureActivity::getSpecialStageItem() const {
    for (size_t i = 0; i < specialStages.size(); ++i)
        if (specialStages[i] >= showStage)
            return i < specialItems.size() ? std::optional<Item>(specialItems[i]) : std::nullopt;
    return std::nullopt;
}

// The latest result decides when there is one, with ItemType::None meaning death. Otherwise, as
// after a fresh load, the record decides: any lastItemIndex other than -1 is a death.
bool VoyageTreasureActivity::isDead() const {
    if (currentReward)
        return currentReward->itemType == ItemType::None;
    return _activityData && _activityData->lastItemIndex != -1;
}

// Compares the raw stage, since getStage() is clamped below stageLength and could not show a
// finished run.
bool VoyageTreasureActivity::isFinish() const {
    return _activityData && _activityData->stage == stageLength;
}

// The event id at the end keeps the tapped cups of different events apart.
std::string VoyageTreasureActivity::storageKey(std::string_view key) const {
    return std::string(key) + std::to_string(_activityId);
}

// Call this while showStage is still the stage of the tapped cup: that value is what a later quit
// sends to the server.
void VoyageTreasureActivity::setOpenStage(int32_t viewIndex) {
    openStage = showStage;
    openViewIndex = viewIndex;
    LocalStorage::SetInt(storageKey(LocalStorage::Key::VoyageOpenStage_), openStage, true);
    LocalStorage::SetInt(storageKey(LocalStorage::Key::VoyageOpenViewIndex_), openViewIndex, true);
}

int32_t VoyageTreasureActivity::getCacheOpenStage() const {
    return static_cast<int32_t>(
        LocalStorage::GetInt(storageKey(LocalStorage::Key::VoyageOpenStage_), 0, true));
}

int32_t VoyageTreasureActivity::getCacheViewIndex() const {
    const int64_t index =
        LocalStorage::GetInt(storageKey(LocalStorage::Key::VoyageOpenViewIndex_), 0, true);
    // A value from the store names one of four cups or none.
    return index >= 0 && index < 4 ? static_cast<int32_t>(index) : 0;
}

// Returns a copy, empty both when there is no record and when the record has no items.
std::vector<Item> VoyageTreasureActivity::getCurrentStateItem() const {
    return _activityData ? _activityData->items.value_or(std::vector<Item>{}) : std::vector<Item>{};
}

std::vector<Item> VoyageTreasureActivity::getRewardItems() const {
    return _activityData ? _activityData->rewardItems.value_or(std::vector<Item>{})
                         : std::vector<Item>{};
}

int64_t VoyageTreasureActivity::getGuid() const {
    return _activityData ? _activityData->guid : 0;
}

void VoyageTreasureActivity::logActivityError(const std::string& text) const {
    LogManager::logError("ActivityError_" + _activityName, text);
}

// The senders pass a function that repeats their request, so a timeout ends in a new try from the
// notice and not in the caller's callback.
void VoyageTreasureActivity::showTimeoutNotice(std::function<void()> again) {
    NoticeController::Show("Notice", NetErrorCode::getDescription(-200), std::move(again));
}

// Shared by open and revive for a successful reply. netErrorCode goes back to 0 here, which is how
// the caller's callback recognises success.
void VoyageTreasureActivity::applyStage(const Item& item, int32_t stage,
                                        const std::vector<Item>& nextItems, int32_t bestRewardIndex,
                                        int64_t newReviveCoins) {
    netErrorCode = 0;
    currentReward = item;
    if (!_activityData)
        _activityData.emplace();
    _activityData->stage = stage;
    // On a death just the result, the stage and the revive price change. The items, the best index
    // and the bank stay as they were, so a revive can carry on from them.
    if (item.itemType == ItemType::None) {
        reviveCoins = newReviveCoins;
        return;
    }
    _activityData->items = nextItems;
    _activityData->bestRewardIndex = bestRewardIndex;
    // The bank grows by the result, as the server's record will say.
    std::vector<Item> bank = getRewardItems();
    // getRewardItems() returned a copy, and an empty one if the record had no bank yet, so the
    // first reward needs no special case.
    bank.push_back(item);
    _activityData->rewardItems = std::move(bank);
    // Clears a death held in the record, which isDead() would report again once currentReward is
    // gone.
    _activityData->lastItemIndex = -1;
}

void VoyageTreasureActivity::openDiceCup(std::function<void()> callback) {
    // _open doubles as the in-flight flag. A second call is dropped together with its callback,
    // not queued.
    if (_open) {
        Log::Warning(kTag, "openDiceCup(): one is in flight already");
        return;
    }
    sendOpen(std::move(callback));
}

void VoyageTreasureActivity::sendOpen(std::function<void()> callback) {
    auto request = std::make_shared<QKC2SOpenDiceCup>();
    request->stage = _activityData ? _activityData->stage : 0;
    std::weak_ptr<bool> alive = _alive;
    // The timeout and reply handlers both need the callback, and a repeat passes on a copy of it,
    // so it lives in one shared holder.
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    _open = NetRequestProcessor::Create(
        request,
        [this, alive, shared](const std::string&) {
            // The lifetime test must come first: once the object is gone, reading _open would
            // touch freed memory. A null _open means that this request is already settled.
            if (alive.expired() || !_open)
                return;
            _open->Release();
            _open.reset();
            showTimeoutNotice([this, alive, shared] {
                // If another open has started while the notice was up, this repeat is dropped so
                // that two never run at once.
                if (!alive.expired() && !_open)
                    sendOpen(*shared);
            });
        },
        "QKS2COpenDiceCup",
        [this, alive, shared](const NetManager::S2CPtr& base) {
            if (alive.expired() || !_open)
                return;
            // Cleared before the callback runs, so that the callback can open the next cup
            // straight away.
            _open.reset();
            auto reply = std::dynamic_pointer_cast<QKS2COpenDiceCup>(base);
            if (reply && reply->Succeed() && reply->item) {
                applyStage(*reply->item, reply->stage, reply->items, reply->bestRewardIndex,
                           reply->reviveCoins);
            } else {
                // Keeps the server's code for a refusal. A missing reply, one of another type, or
                // a success without an item gives -1. The callback runs either way and has to look
                // at netErrorCode.
                netErrorCode = reply && !reply->Succeed() ? reply->errorCode : -1;
                Log::Error(kTag, "openDiceCup(): refused with " + std::to_string(netErrorCode));
            }
            if (*shared)
                (*shared)();
        },
        false, kRequestTimeout, true);
    _open->Process();
}

void VoyageTreasureActivity::revive(std::function<void()> callback) {
    if (_revive) {
        Log::Warning(kTag, "revive(): one is in flight already");
        return;
    }
    sendRevive(std::move(callback));
}

// Works like sendOpen(), but also settles the coins: a success pays the price here, and a refusal
// can correct both the balance and the price.
void VoyageTreasureActivity::sendRevive(std::function<void()> callback) {
    auto request = std::make_shared<QKC2SReviveVoyage>();
    request->stage = _activityData ? _activityData->stage : 0;
    std::weak_ptr<bool> alive = _alive;
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    _revive = NetRequestProcessor::Create(
        request,
        [this, alive, shared](const std::string&) {
            if (alive.expired() || !_revive)
                return;
            _revive->Release();
            _revive.reset();
            showTimeoutNotice([this, alive, shared] {
                if (!alive.expired() && !_revive)
                    sendRevive(*shared);
            });
        },
        "QKS2CReviveVoyage",
        [this, alive, shared](const NetManager::S2CPtr& base) {
            if (alive.expired() || !_revive)
                return;
            _revive.reset();
            auto reply = std::dynamic_pointer_cast<QKS2CReviveVoyage>(base);
            HProfileManager& profile = HProfileManager::Instance();
            reviveReplyCoins = reply && reply->coins ? *reply->coins : 0;
            if (reply && reply->Succeed() && reply->item) {
                const int64_t price = reviveCoins;
                // The cost is taken before applyStage(), which overwrites reviveCoins when the new
                // result is another death.
                profile.CostCoins(price, ItemChangeReason::VOYAGE_TREASURE_REVIVE);
                applyStage(*reply->item, reply->stage, reply->items, reply->bestRewardIndex,
                           reply->reviveCoins);
                profile.checkCoins(reply->coins);
                if (*shared)
                    (*shared)();
                return;
            }
            netErrorCode = reply && !reply->Succeed() ? reply->errorCode : -1;
            // A refusal replaces the local balance only if the reply carries one above zero.
            if (reply && reply->coins && *reply->coins > 0)
                profile.SetCoins(*reply->coins);
            // The next play-on asks the server's price, not the one the clown was shown with.
            if (reply && reply->refusedReviveCoins && *reply->refusedReviveCoins > 0)
                reviveCoins = *reply->refusedReviveCoins;
            logActivityError("revive : " + std::to_string(netErrorCode));
            // When the player cannot pay, the callback runs at once without a notice and can react
            // to kCannotPay. For other codes it is handed to the notice.
            if (netErrorCode == kCannotPay) {
                if (*shared)
                    (*shared)();
                return;
            }
            NoticeController::Show("Notice", NetErrorCode::getDescription(netErrorCode), [shared] {
                if (*shared)
                    (*shared)();
            });
        },
        false, kRequestTimeout, true);
    _revive->Process();
}

void VoyageTreasureActivity::quitActivity(QuitType quitType, std::function<void()> callback) {
    if (_quit) {
        Log::Warning(kTag, "quitActivity(): one is in flight already");
        return;
    }
    sendQuit(quitType, std::move(callback), 0);
}

void VoyageTreasureActivity::sendQuit(QuitType quitType, std::function<void()> callback,
                                      int attempt) {
    auto request = std::make_shared<QKC2SQuitVoyage>();
    request->reason = static_cast<int32_t>(quitType);
    // An openStage of 0 means no cup has been tapped since this object was set up or joined, so
    // the stored stage is used; with nothing stored, 0 is sent.
    request->stage = openStage != 0 ? openStage : getCacheOpenStage();
    std::weak_ptr<bool> alive = _alive;
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    _quit = NetRequestProcessor::Create(
        request,
        [this, alive, shared, quitType, attempt](const std::string&) {
            if (alive.expired() || !_quit)
                return;
            _quit->Release();
            _quit.reset();
            showTimeoutNotice([this, alive, shared, quitType, attempt] {
                // The attempt number is passed on unchanged, so a timeout does not use up one of
                // the automatic retries.
                if (!alive.expired() && !_quit)
                    sendQuit(quitType, *shared, attempt);
            });
        },
        "QKS2CQuitVoyage",
        [this, alive, shared, quitType, attempt](const NetManager::S2CPtr& base) {
            if (alive.expired() || !_quit)
                return;
            _quit.reset();
            auto reply = std::dynamic_pointer_cast<QKS2CQuitVoyage>(base);
            if (reply && reply->Succeed()) {
                // The rewards and flags are set before the callback, which can then read them.
                finalRewards = reply->items;
                quitUnsettled = false;
                quitDone = true;
                if (*shared)
                    (*shared)();
                LogManager::logVotEnd(QuitTypeName(quitType), showStage, getGuid());
                return;
            }
            const int code = reply ? reply->errorCode : -1;
            logActivityError("quit : " + std::to_string(code));
            // The run may still be open on the server: the event stays, the quit goes again a
            // few times, and after that the event's record is fetched anew.
            quitUnsettled = true;
            // The first send is attempt 0, so a kQuitRetries of 3 would mean four sends in all.
            // The caller's callback is held back until the last of them is answered.
            if (attempt < kQuitRetries) {
                sendQuit(quitType, *shared, attempt + 1);
                return;
            }
            if (ActivityManager::HasInstance())
                ActivityManager::Instance().refreshActivityById(_activityId);
            NoticeController::Show("Notice", NetErrorCode::getDescription(code), [shared] {
                if (*shared)
                    (*shared)();
            });
        },
        false, kRequestTimeout, true);
    _quit->Process();
}

}  // namespace tolvaro
