/*
 * Holds the player's voyage run and talks to the server about it. Opening a cup, reviving and
 * quitting each follow one path: a guard against a second request, a send function that builds the
 * request and clears its late flag, and an apply function that takes in the reply. If a request
 * ends without a reply, onUnanswered shows a notice; a reply that arrives later is applied at
 * once, and the notice then runs the callback in place of a new send. The tapped cup is also kept
 * in local storage, where a quit can find its stage again.
 */
#include "voyage/VoyageTreasureActivity.h"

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
#include "events/ItemEventArt.h"
#include "model/ItemChangeReason.h"
#include "net/NetErrorCode.h"
#include "net/NetManager.h"
#include "net/messages/QuestVoyageMessages.h"
#include "profile/HProfileManager.h"
#include "ui/NoticeController.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "VoyageTreasureActivity";
constexpr const char* kQuitKey = "quit";

// Open and revive ask about one stage; the same stage is never asked twice at once.
std::string StageKey(int32_t stage) {
    return "stage " + std::to_string(stage);
}

std::vector<int32_t> IntList(const json::Reader& r, std::string_view key) {
    std::vector<int32_t> out;
    if (const boost::json::array* list = r.Array(key))
        for (const boost::json::value& v : *list) {
            if (v.is_int64())
                out.push_back(static_cast<int32_t>(v.as_int64()));
            else if (v.is_uint64())
                out.push_back(static_cast<int32_t>(v.as_uint64()));
            else
                Log::Error(kTag, "onInit(): \"" + std::string(key) + "\" holds a non-integer");
        }
    return out;
}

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
    return std::to_string(static_cast<int32_t>(type));
}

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
    stageLength = std::max<int32_t>(0, r.Int32("stageLength"));
    specialStages = IntList(r, "specialStages");
    // Sorted because getSafeStageLeftCount() and getSpecialStageItem() take the first stage that
    // is not below showStage.
    std::sort(specialStages.begin(), specialStages.end());
    boxIds = IntList(r, "boxIds");
    activityItemIds = IntList(r, "activityItemIds");
    specialItems = ItemList(r, "specialItems");
    uiTemplatePath = activityResPath + "/" + _activityName + "/VoyageUI";
    // Both path maps derive from the id lists just read, so they are dropped here and built again
    // at the next request.
    _boxPathDic.reset();
    _itemToActivityPathDic.reset();
}

void VoyageTreasureActivity::setActivityData(const ActivityData& record) {
    ActivityBase::setActivityData(record);
    // Kept apart from the record, since applyStage() and applyRevive() change the price between
    // records; a new record overwrites it.
    reviveCoins = record.reviveCoins;
}

void VoyageTreasureActivity::updateActivityData(const ActivityData& record) {
    ActivityBase::updateActivityData(record);
    reviveCoins = record.reviveCoins;
}

void VoyageTreasureActivity::onJoinActivity() {
    ActivityBase::onJoinActivity();
    // A new run under the same event id starts without the last run's tapped cup.
    LocalStorage::DeleteKey(storageKey(LocalStorage::Key::VoyageOpenStage_),
                            LocalStorage::Scope::Player);
    LocalStorage::DeleteKey(storageKey(LocalStorage::Key::VoyageOpenViewIndex_),
                            LocalStorage::Scope::Player);
    openStage = 0;
    openViewIndex = 0;
    // With currentReward gone, isDead() goes by the record again. The quit flags are cleared too,
    // so the last run's quit does not count for this one.
    currentReward.reset();
    finalRewards.clear();
    quitUnsettled = false;
    quitDone = false;
}

void VoyageTreasureActivity::onDestroy() {
    *_alive = false;
}

void VoyageTreasureActivity::initDownloadExtraPath() const {
    // Both maps are created up front, so whichever getter asks first fills the two of them.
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
        if (!config)
            continue;
        // The banner name is the key, so several items that share a banner give one path. Items
        // without a config or a banner name are skipped.
        const std::string banner = ItemEventBannerName(config);
        if (banner.empty())
            continue;
        (*_itemToActivityPathDic)[banner] =
            std::string(ResManager::ExtraPath) + banner + "_item" + ResManager::ABPattern;
    }
}

std::optional<std::vector<std::string>> VoyageTreasureActivity::getItemToActivityPaths() const {
    // Built on the first request and kept until onInit() runs again. The returned optional holds a
    // list in every case, if need be an empty one.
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

int32_t VoyageTreasureActivity::getStage() const {
    // Limits the record's stage to the range from 0 to stageLength - 1. With 10 stages a finished
    // run stands at 10 and comes out as 9. With a stageLength of 0 the inner minimum is -1 and the
    // outer maximum lifts it to 0, so the order of the two matters.
    const int32_t stage = _activityData ? _activityData->stage : 0;
    return std::max(0, std::min(stage, stageLength - 1));
}

bool VoyageTreasureActivity::isSpecialStage(int32_t stage) const {
    return std::find(specialStages.begin(), specialStages.end(), stage) != specialStages.end();
}

int32_t VoyageTreasureActivity::getSafeStageLeftCount() const {
    // With special stages 3 and 7 and showStage 4 the answer is 7 - 4 = 3. Zero means that this
    // stage is special or that none is left.
    for (int32_t s : specialStages)
        if (s >= showStage)
            return s - showStage;
    return 0;
}

std::optional<Item> VoyageTreasureActivity::getSpecialStageItem() const {
    // Same search as in getSafeStageLeftCount(). The item is the one at the stage's position in
    // the sorted list, and there is none if specialItems is shorter.
    for (size_t i = 0; i < specialStages.size(); ++i)
        if (specialStages[i] >= showStage)
            return i < specialItems.size() ? std::optional<Item>(specialItems[i]) : std::nullopt;
    return std::nullopt;
}

bool VoyageTreasureActivity::isDead() const {
    // The last result received outranks the record: None means dead, and a revive replaces it with
    // a new result. Without one, a lastItemIndex other than -1 means dead; applyStage() sets it to
    // -1 with each ordinary reward.
    if (currentReward)
        return currentReward->itemType == ItemType::None;
    return _activityData && _activityData->lastItemIndex != -1;
}

bool VoyageTreasureActivity::isFinish() const {
    // Stages count from 0, so a run past its last stage stands at stageLength itself. getStage()
    // cannot be used here, as it is capped at the last stage.
    return _activityData && _activityData->stage == stageLength;
}

std::string VoyageTreasureActivity::storageKey(std::string_view key) const {
    return std::string(key) + std::to_string(_activityId);
}

void VoyageTreasureActivity::setOpenStage(int32_t viewIndex) {
    // Written to memory and storage together: sendQuit() reads openStage first and falls back on
    // the stored stage when it is 0.
    openStage = showStage;
    openViewIndex = viewIndex;
    LocalStorage::SetInt(storageKey(LocalStorage::Key::VoyageOpenStage_), openStage,
                         LocalStorage::Scope::Player);
    LocalStorage::SetInt(storageKey(LocalStorage::Key::VoyageOpenViewIndex_), openViewIndex,
                         LocalStorage::Scope::Player);
}

int32_t VoyageTreasureActivity::getCacheOpenStage() const {
    return static_cast<int32_t>(LocalStorage::GetInt(
        storageKey(LocalStorage::Key::VoyageOpenStage_), 0, LocalStorage::Scope::Player));
}

int32_t VoyageTreasureActivity::getCacheViewIndex() const {
    const int64_t index = LocalStorage::GetInt(storageKey(LocalStorage::Key::VoyageOpenViewIndex_),
                                               0, LocalStorage::Scope::Player);
    // A value from the store names one of four cups or none.
    return index >= 0 && index < 4 ? static_cast<int32_t>(index) : 0;
}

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

void VoyageTreasureActivity::showTimeoutNotice(std::function<void()> again) {
    NoticeController::Show("Notice", NetErrorCode::getDescription(-200), std::move(again));
}

// Takes over a successful open or revive. A None result changes only the stage, the current
// reward, the error code and the revive price, so the offered items and the bank stay as they
// were. An ordinary reward replaces the items and adds itself to the bank: 2 entries become 3.
void VoyageTreasureActivity::applyStage(const Item& item, int32_t stage,
                                        const std::vector<Item>& nextItems, int32_t bestRewardIndex,
                                        int64_t newReviveCoins) {
    netErrorCode = 0;
    currentReward = item;
    if (!_activityData)
        _activityData.emplace();
    _activityData->stage = stage;
    if (item.itemType == ItemType::None) {
        reviveCoins = newReviveCoins;
        return;
    }
    _activityData->items = nextItems;
    _activityData->bestRewardIndex = bestRewardIndex;
    // The bank grows by the result, as the server's record will say.
    std::vector<Item> bank = getRewardItems();
    bank.push_back(item);
    _activityData->rewardItems = std::move(bank);
    _activityData->lastItemIndex = -1;
}

RequestRules VoyageTreasureActivity::requestRules() {
    RequestRules rules;
    rules.timeoutSec = kRequestTimeout;
    rules.overlay = RequestRules::Overlay::AfterDelay;
    return rules;
}

bool VoyageTreasureActivity::isRequesting() const {
    // _openKey and _reviveKey hold the stage key last sent, so this asks about the latest request
    // of each kind.
    return _open.InFlight(_openKey) || _revive.InFlight(_reviveKey) || _quit.InFlight(kQuitKey);
}

void VoyageTreasureActivity::onUnanswered(bool& answeredLate, std::function<void()> callback,
                                          std::function<void()> again) {
    // The choice is made when the notice's action runs, not when the request ends unanswered,
    // since a late reply may come in between. alive is tested before answeredLate is touched,
    // because that reference points into this object.
    std::weak_ptr<bool> alive = _alive;
    showTimeoutNotice(
        [alive, &answeredLate, callback = std::move(callback), again = std::move(again)] {
            if (alive.expired())
                return;
            // A late reply has already been applied, so only the callback is due; sending again
            // would repeat a request that was answered. std::exchange clears the flag as it reads
            // it.
            if (!std::exchange(answeredLate, false)) {
                again();
                return;
            }
            if (callback)
                callback();
        });
}

void VoyageTreasureActivity::openDiceCup(std::function<void()> callback) {
    // A second call is dropped together with its callback.
    if (_open.InFlight(_openKey)) {
        Log::Warning(kTag, "openDiceCup(): one is in flight already");
        return;
    }
    sendOpen(std::move(callback));
}

void VoyageTreasureActivity::sendOpen(std::function<void()> callback) {
    auto request = std::make_shared<QKC2SOpenDiceCup>();
    // The record's raw stage goes out, not showStage or the limited getStage(); without a record
    // it is 0.
    request->stage = _activityData ? _activityData->stage : 0;
    // Cleared on each send, so a flag left by an earlier try does not count for this one.
    _openAnsweredLate = false;
    _openKey = StageKey(request->stage);
    std::weak_ptr<bool> alive = _alive;
    _open.Send(
        _openKey, request,
        [this, alive, callback](const StateRequest::Result& result) {
            if (alive.expired())
                return;
            if (!result.reply) {
                onUnanswered(_openAnsweredLate, callback, [this, callback] { sendOpen(callback); });
                return;
            }
            // The callback runs after a refusal too and can tell by netErrorCode, which is 0 only
            // if the reply was taken over or the server itself sent 0.
            applyOpen(result.reply);
            if (callback)
                callback();
        },
        [this, alive](const NetManager::S2CPtr& reply) {
            if (alive.expired())
                return;
            // The late reply changes the state but leaves the callback to the timeout notice,
            // which sees the flag.
            applyOpen(reply);
            _openAnsweredLate = true;
        });
}

void VoyageTreasureActivity::applyOpen(const NetManager::S2CPtr& base) {
    auto reply = std::dynamic_pointer_cast<QKS2COpenDiceCup>(base);
    // Success needs all three: the right reply type, no refusal and an item. Otherwise the record
    // stays as it is, and netErrorCode takes the server's code, or -1 when the reply is of another
    // type or lacks the item.
    if (reply && reply->Succeed() && reply->item) {
        applyStage(*reply->item, reply->stage, reply->items, reply->bestRewardIndex,
                   reply->reviveCoins);
        return;
    }
    netErrorCode = reply && !reply->Succeed() ? reply->errorCode : -1;
    Log::Error(kTag, "openDiceCup(): refused with " + std::to_string(netErrorCode));
}

void VoyageTreasureActivity::revive(std::function<void()> callback) {
    if (_revive.InFlight(_reviveKey)) {
        Log::Warning(kTag, "revive(): one is in flight already");
        return;
    }
    sendRevive(std::move(callback));
}

void VoyageTreasureActivity::sendRevive(std::function<void()> callback) {
    auto request = std::make_shared<QKC2SReviveVoyage>();
    request->stage = _activityData ? _activityData->stage : 0;
    _reviveAnsweredLate = false;
    _reviveKey = StageKey(request->stage);
    std::weak_ptr<bool> alive = _alive;
    // One shared copy of the callback serves the result handler, the late handler and the notice
    // in applyRevive().
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    _revive.Send(
        _reviveKey, request,
        [this, alive, shared](const StateRequest::Result& result) {
            if (alive.expired())
                return;
            if (!result.reply) {
                onUnanswered(_reviveAnsweredLate, *shared, [this, shared] { sendRevive(*shared); });
                return;
            }
            applyRevive(result.reply, false, shared);
        },
        [this, alive, shared](const NetManager::S2CPtr& reply) {
            if (alive.expired())
                return;
            applyRevive(reply, true, shared);
            _reviveAnsweredLate = true;
        });
}

void VoyageTreasureActivity::applyRevive(const NetManager::S2CPtr& base, bool late,
                                         const std::shared_ptr<std::function<void()>>& shared) {
    auto reply = std::dynamic_pointer_cast<QKS2CReviveVoyage>(base);
    HProfileManager& profile = HProfileManager::Instance();
    reviveReplyCoins = reply && reply->coins ? *reply->coins : 0;
    if (reply && reply->Succeed() && reply->item) {
        // The price is read before applyStage(), which overwrites reviveCoins if the revive gives
        // None again: at a price of 100 and a next price of 200, 100 is deducted here.
        // checkCoins() gets the server's balance only after the deduction.
        const int64_t price = reviveCoins;
        profile.CostCoins(price, ItemChangeReason::VOYAGE_TREASURE_REVIVE);
        applyStage(*reply->item, reply->stage, reply->items, reply->bestRewardIndex,
                   reply->reviveCoins);
        profile.checkCoins(reply->coins);
        if (!late && *shared)
            (*shared)();
        return;
    }
    netErrorCode = reply && !reply->Succeed() ? reply->errorCode : -1;
    // A refusal's balance is taken over only when it is above 0.
    if (reply && reply->coins && *reply->coins > 0)
        profile.SetCoins(*reply->coins);
    // The next play-on asks the server's price, not the one the clown was shown with.
    if (reply && reply->refusedReviveCoins && *reply->refusedReviveCoins > 0)
        reviveCoins = *reply->refusedReviveCoins;
    logActivityError("revive : " + std::to_string(netErrorCode));
    // After a late refusal the timeout notice is left to run the callback, so no second notice is
    // shown.
    if (late)
        return;
    // This refusal goes straight to the callback without a notice; the caller finds kCannotPay in
    // netErrorCode.
    if (netErrorCode == kCannotPay) {
        if (*shared)
            (*shared)();
        return;
    }
    NoticeController::Show("Notice", NetErrorCode::getDescription(netErrorCode), [shared] {
        if (*shared)
            (*shared)();
    });
}

void VoyageTreasureActivity::quitActivity(QuitType quitType, std::function<void()> callback) {
    if (_quit.InFlight(kQuitKey)) {
        Log::Warning(kTag, "quitActivity(): one is in flight already");
        return;
    }
    sendQuit(quitType, std::move(callback), 0);
}

void VoyageTreasureActivity::sendQuit(QuitType quitType, std::function<void()> callback,
                                      int attempt) {
    auto request = std::make_shared<QKC2SQuitVoyage>();
    request->reason = static_cast<int32_t>(quitType);
    // Zero in openStage sends the question to storage, which gives 0 again if it has no entry. A
    // tap on stage 0 gives 0 either way, as setOpenStage() writes both.
    request->stage = openStage != 0 ? openStage : getCacheOpenStage();
    _quitAnsweredLate = false;
    std::weak_ptr<bool> alive = _alive;
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    _quit.Send(
        kQuitKey, request,
        [this, alive, shared, quitType, attempt](const StateRequest::Result& result) {
            if (alive.expired())
                return;
            if (!result.reply) {
                onUnanswered(_quitAnsweredLate, *shared, [this, shared, quitType, attempt] {
                    // A resend after an unanswered request keeps the attempt number, so only
                    // refusals use up kQuitRetries.
                    sendQuit(quitType, *shared, attempt);
                });
                return;
            }
            applyQuit(result.reply, quitType, attempt, false, shared);
        },
        [this, alive, shared, quitType, attempt](const NetManager::S2CPtr& reply) {
            if (alive.expired())
                return;
            applyQuit(reply, quitType, attempt, true, shared);
            _quitAnsweredLate = true;
        });
}

void VoyageTreasureActivity::applyQuit(const NetManager::S2CPtr& base, QuitType quitType,
                                       int attempt, bool late,
                                       const std::shared_ptr<std::function<void()>>& shared) {
    auto reply = std::dynamic_pointer_cast<QKS2CQuitVoyage>(base);
    if (reply && reply->Succeed()) {
        // The rewards and flags are set before the callback, which can then read them.
        finalRewards = reply->items;
        quitUnsettled = false;
        quitDone = true;
        if (!late && *shared)
            (*shared)();
        LogManager::logVotEnd(QuitTypeName(quitType), showStage, getGuid());
        return;
    }
    // Unlike open and revive, a refused quit does not touch netErrorCode; quitUnsettled carries
    // the outcome.
    const int code = reply ? reply->errorCode : -1;
    logActivityError("quit : " + std::to_string(code));
    // The run may still be open on the server: the event stays, the quit goes again a few
    // times (not when the refusal came late: the player asks again), and after that the
    // event's record is fetched anew.
    quitUnsettled = true;
    if (late)
        return;
    // Attempts count from 0, so up to kQuitRetries resends follow the first send: a limit of 2
    // would mean three sends in all. The callback travels along and is not run between them.
    if (attempt < kQuitRetries) {
        sendQuit(quitType, *shared, attempt + 1);
        return;
    }
    if (ActivityManager::HasInstance())
        ActivityManager::Instance().refreshActivityById(_activityId);
    // The callback is handed to the notice here, so the caller goes on only through the notice's
    // action.
    NoticeController::Show("Notice", NetErrorCode::getDescription(code), [shared] {
        if (*shared)
            (*shared)();
    });
}

}  // namespace tolvaro
