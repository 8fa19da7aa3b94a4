/*
 * Turns an event's JSON configuration and the server's latest record into stage numbers, reward
 * lists, claims and timed queries. onInit() must come first: it checks the thresholds and the
 * bank's unit that the stage arithmetic searches and divides by, and a refused configuration
 * leaves the threshold list empty, which those methods test before anything else. New records pass
 * through updateActivityData(), which compares old with new and tells the icon. Claims go out
 * through sendClaim() and edit the held record on success, while the ticked queries go through
 * askForRecord() and are retried with growing pauses.
 */
#include "battlepass/BattlePassActivity.h"

#include <algorithm>
#include <utility>

#include "battlepass/BattlePassBonusClaimController.h"
#include "battlepass/BattlePassEntranceController.h"
#include "battlepass/BattlePassIntroduceController.h"
#include "core/EventManager.h"
#include "core/LogManager.h"
#include "core/TimeUtil.h"
#include "data/ResUtil.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "events/ActivityManager.h"
#include "events/ActivityParams.h"
#include "events/ActivityType.h"
#include "model/HSpinResult.h"
#include "model/ShareRecordParam.h"
#include "net/LoginManager.h"
#include "net/messages/ActivityMessages.h"
#include "social/QuietGrant.h"
#include "ui/EffectManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "BattlePassActivity";
constexpr int64_t kDayMs = 86400000;
constexpr const char* kBankKey = "bank";
constexpr const char* kEndKey = "end";

// The key names one claim to the request tracker and in the log, so the two rewards of one stage
// must differ: (2, 1) gives "stage 2 premium" and (2, 0) gives "stage 2 free". A passActive other
// than 1 reads as free.
std::string StageKey(int32_t rewardIndex, int32_t passActive) {
    return "stage " + std::to_string(rewardIndex) + (passActive == 1 ? " premium" : " free");
}

// A claim shows the waiting overlay only once it takes a while, and is never sent twice by
// itself: the player taps again.
RequestRules ClaimRules() {
    RequestRules rules;
    rules.timeoutSec = BattlePassActivity::kRequestTimeout;
    rules.overlay = RequestRules::Overlay::AfterDelay;
    return rules;
}

// The renewal and the end query read back a record the server keeps: the icon's tick asks
// again after a pause, so a reply after the time-out is not waited for.
RequestRules RecordRules() {
    RequestRules rules;
    rules.timeoutSec = BattlePassActivity::kRequestTimeout;
    rules.lateWindowSec = 0;
    return rules;
}

// A missing map, a missing key and an entry that is not an object all read as 0, so callers cannot
// tell an unknown quest from one without progress.
int32_t EntryInt(const std::optional<json::object>& map, const std::string& key,
                 std::string_view field) {
    if (!map)
        return 0;
    const json::value* entry = map->if_contains(key);
    if (!entry || !entry->is_object())
        return 0;
    return json::Reader(entry->get_object(), kTag).Int32(field);
}

// Keeps one list per configured stage, since a reward is later looked up by its stage index. A
// stage that is not an array still adds an empty list, so the stages after it do not shift; an
// item that fails to parse is dropped from its stage alone.
std::vector<std::vector<Item>> ReadTrack(const json::Reader& r, std::string_view key) {
    std::vector<std::vector<Item>> track;
    const json::array* stages = r.Array(key);
    // The conditional yields a temporary array, which the range-for keeps alive until the loop
    // ends; an absent key simply gives no stages.
    for (const json::value& stage : stages ? *stages : json::array{}) {
        std::vector<Item> items;
        if (const json::array* list = stage.if_array())
            for (const json::value& v : *list)
                if (std::optional<Item> item = Item::Parse(v, kTag))
                    items.push_back(std::move(*item));
        track.push_back(std::move(items));
    }
    return track;
}

int64_t ServerNow() {
    return LoginManager::Instance().getServerTime();
}

}  // namespace

// Each kind of request has its own tracker, so a query can run beside a claim. Stage and bank
// claims exclude each other only because claimInFlight() looks at both of their trackers.
BattlePassActivity::BattlePassActivity()
    : _stageClaims("QKS2CClaimPassReward", ClaimRules()),
      _bankClaims("QKS2CClaimPassBonusBank", ClaimRules()),
      _renewals("QKS2CRefreshPassQuests", RecordRules()),
      _endQueries("QKS2CQueryActivityInfo", RecordRules()) {
    EventManager& bus = EventManager::Instance();
    _connections += bus.AddListener(EventManager::Keys::OnShareRecord, this,
                                    &BattlePassActivity::OnShareRecord);
    _connections +=
        bus.AddListener(EventManager::Keys::OnSpinCost, this, &BattlePassActivity::OnSpinCost);
}
BattlePassActivity::~BattlePassActivity() = default;

// Each pass object hears the share event and compares this result with itself, so at most one of
// them takes the record. The cast gives null for an activity of another class, which then falls
// back to the running pass just as an unknown id does.
BattlePassActivity* BattlePassActivity::ShareTarget(const ActivityData& record) {
    BattlePassActivity* pass = nullptr;
    if (ActivityManager::HasInstance())
        pass = dynamic_cast<BattlePassActivity*>(
            ActivityManager::Instance().getActivity(record.activityId));
    return pass ? pass : getBattlePassActivity();
}

void BattlePassActivity::OnShareRecord(IEventParam* param) {
    const auto* shared = dynamic_cast<ShareRecordParam*>(param);
    if (!shared || ShareTarget(shared->record) != this)
        return;
    // The update has to come first: it installs the record and works out _changedValue from the
    // old and new counts, and the display below is about that change.
    updateActivityData(shared->record);
    if (isOpen() && getChangedValue() > 0)
        showValueChanged(nullptr);
}

void BattlePassActivity::OnSpinCost(IEventParam* param) {
    if (const auto* spin = dynamic_cast<SpinCostEventParam*>(param);
        spin && getBattlePassActivity() == this)
        updateCostSpinTask(spin->bet);
}

BattlePassActivity* BattlePassActivity::getBattlePassActivity() {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<BattlePassActivity*>(
        ActivityManager::Instance().getActivityByType(ActivityType::BATTLE_PASS));
}

// Walks the whole registry because the pass wanted here has closed and need not be the one that
// getBattlePassActivity() returns.
BattlePassActivity* BattlePassActivity::getSafeBoxRewardActivity() {
    if (!ActivityManager::HasInstance())
        return nullptr;
    for (const auto& [id, activity] : ActivityManager::Instance().getActivityMap())
        if (auto* pass = dynamic_cast<BattlePassActivity*>(activity.get()))
            if (pass->getActivityType() == ActivityType::BATTLE_PASS && pass->canCollectBonusSpin())
                return pass;
    return nullptr;
}

void BattlePassActivity::onInit(const boost::json::object& config) {
    ActivityBase::onInit(config);
    _configValid = readConfig(config);
    if (!_configValid) {
        // Nothing of a track that cannot be drawn is kept: every operation sees no stages.
        _collectCounts.clear();
        _maxStage = -1;
        _freeItemList.clear();
        _passItemList.clear();
        _questList.clear();
        // The bank's unit becomes 0 here although it is a divisor. That is harmless as long as the
        // thresholds are cleared with it, because each stage method returns on an empty threshold
        // list before it divides.
        _unitBadgeCount = _unitRewardSpins = _maxRewardSpins = 0;
    }
    // The cached paths were built from the previous reward lists; dropping them makes the next
    // bundlePaths() call build them from the new ones.
    _bundlePaths.reset();
    // These paths are built from the event's name, so they stay empty when hasSafeName() rejects
    // it. An empty claim path is what later keeps showSafeBoxReward() and onEndReply() from
    // opening the bank's popup.
    if (hasSafeName()) {
        const std::string base = activityResPath + "/" + _activityName;
        _infoPrefabPath = base + "/InfoPopup";
        _desPrefabPath = base + "/DesPopup";
        _claimPrefabPath = base + "/BonusClaimPop";
    } else {
        _infoPrefabPath.clear();
        _desPrefabPath.clear();
        _claimPrefabPath.clear();
    }
}

// Stops at the first fault and returns false with the fields partly filled; onInit() relies on
// that result to clear them. Any check added here must therefore return false rather than leave a
// half-read track in use.
bool BattlePassActivity::readConfig(const boost::json::object& config) {
    json::Reader r(config, kTag);
    const std::string event = "onInit(): battle pass " + std::to_string(_activityId);
    _collectCounts.clear();
    const json::array* counts = r.Array("collectCounts");
    for (const json::value& v : counts ? *counts : json::array{}) {
        const std::optional<int32_t> c = json::ReadInt32(v);
        if (!c) {
            Log::Error(kTag, event + " refused: a badge threshold is not a number");
            return false;
        }
        _collectCounts.push_back(*c);
    }
    if (_collectCounts.empty()) {
        Log::Error(kTag, event + " refused: it has no badge thresholds");
        return false;
    }
    // The thresholds must rise strictly: getStage() does a binary search over them, and a stage's
    // size is the difference of two neighbours, which equal values would make 0. For example 0,
    // 10, 10 is refused at index 2. A single threshold passes.
    for (size_t i = 1; i < _collectCounts.size(); ++i)
        if (_collectCounts[i] <= _collectCounts[i - 1]) {
            Log::Error(kTag, event + " refused: the badge thresholds do not ascend at " +
                                 std::to_string(i));
            return false;
        }
    // This is the index of the last threshold, not the number of stages: thresholds 0, 10, 30 give
    // 2.
    _maxStage = static_cast<int32_t>(_collectCounts.size()) - 1;
    _freeItemList = ReadTrack(r, "freeRewards");
    _passItemList = ReadTrack(r, "passRewards");
    _questList.clear();
    const json::array* quests = r.Array("passQuests");
    for (const json::value& q : quests ? *quests : json::array{})
        _questList.push_back(BattlePassQuest::parse(q));
    const json::object* bank = r.Object("bonusBank");
    json::object none;
    // An absent bank is read as an empty object, so the checks below judge it like any other.
    // `none` is a named object so that both branches give the reader something that outlives this
    // line.
    json::Reader b(bank ? *bank : none, kTag);
    _unitBadgeCount = b.Int32("unitBadgeCount");
    _unitRewardSpins = b.Int32("unitRewardSpins");
    _maxRewardSpins = b.Int32("maxRewardSpins");
    // The unit divides the badges past the last threshold in getStage(), getBonusSpin() and the
    // two remainder counts, so it must be above zero.
    if (_unitBadgeCount <= 0) {
        Log::Error(kTag, event + " refused: the bank's \"unitBadgeCount\" is " +
                             std::to_string(_unitBadgeCount));
        return false;
    }
    // Zero is accepted for both: the bank's computed payout is then simply 0.
    if (_unitRewardSpins < 0 || _maxRewardSpins < 0) {
        Log::Error(kTag, event + " refused: the bank's spins are negative");
        return false;
    }
    // A length mismatch is only a warning because getFreeItem() and getPassItem() check the index
    // against their own track and return an empty list beyond it.
    if (_freeItemList.size() != _collectCounts.size() ||
        _passItemList.size() != _collectCounts.size())
        Log::Warning(kTag, event +
                               ": the reward tracks do not have one stage per threshold; "
                               "the missing stages show no reward");
    return true;
}

// ---- stage arithmetic ----

int32_t BattlePassActivity::getStage(int32_t c) const {
    // Counts the thresholds reached, then goes on counting full bank units. With thresholds 0, 10,
    // 30 and a unit of 25, a count of 9 gives stage 1, 10 gives 2, 30 gives 3, 54 is still 3 and
    // 55 gives 4. So the result can exceed the number of thresholds.
    if (_collectCounts.empty())
        return 0;
    const int32_t n = static_cast<int32_t>(_collectCounts.size());
    const int32_t last = _collectCounts.back();
    // upper_bound finds the first threshold above `c`, and its index equals the number of
    // thresholds at or below `c`; a count that lands exactly on a threshold has therefore reached
    // it.
    if (c < last)
        return static_cast<int32_t>(
            std::upper_bound(_collectCounts.begin(), _collectCounts.end(), c) -
            _collectCounts.begin());
    return n + (c - last) / _unitBadgeCount;
}

// Gives the number of badges between a stage's threshold and the one before it. With thresholds 0,
// 10, 30 and a unit of 25, stage 1 gives 10, stage 2 gives 20, and stage 3, past _maxStage, gives
// the bank's 25.
int32_t BattlePassActivity::getCollectMaxByStage(int32_t stage) const {
    if (_collectCounts.empty())
        return 0;
    if (stage > _maxStage)
        return _unitBadgeCount;
    if (stage <= 0)
        return 0;
    // The two guards above leave `stage` between 1 and _maxStage, so both indexes are inside the
    // list.
    return _collectCounts[static_cast<size_t>(stage)] -
           _collectCounts[static_cast<size_t>(stage) - 1];
}

// A count equal to the last threshold skips the shortcut, but getStage() then returns a stage
// above _maxStage, so the result is the bank's unit there too.
int32_t BattlePassActivity::getCollectMax(int32_t c) const {
    if (_collectCounts.empty())
        return 0;
    if (c > _collectCounts.back())
        return _unitBadgeCount;
    return getCollectMaxByStage(getStage(c));
}

// Gives the badges gathered inside the current stage, the counterpart of getCollectMax(). With
// thresholds 0, 10, 30 and a unit of 25, a count of 12 gives 2 of 20, and 60 gives 30 % 25 = 5 of
// 25.
int32_t BattlePassActivity::getCollectCount(int32_t c) const {
    if (_collectCounts.empty())
        return 0;
    const int32_t last = _collectCounts.back();
    if (c > last)
        return (c - last) % _unitBadgeCount;
    const int32_t s = getStage(c);
    if (s == 0)
        return c;
    // Only a count equal to the last threshold gets here, since larger ones returned above. It
    // yields a whole unit, 25 of 25 in the example, where getExtraCollectCount() gives 0 for the
    // same count.
    if (s > _maxStage)
        return getCollectMax(c);
    return c - _collectCounts[static_cast<size_t>(s) - 1];
}

// Covers only the badges toward the next bank unit, so it stays 0 up to and including the last
// threshold.
int32_t BattlePassActivity::getExtraCollectCount(int32_t c) const {
    if (_collectCounts.empty())
        return 0;
    const int32_t past = c - _collectCounts.back();
    return past > 0 ? past % _unitBadgeCount : 0;
}

// Only full units pay. With a last threshold of 30, a unit of 25, 4 spins per unit and a cap of 6,
// a count of 85 holds 55 / 25 = 2 units, worth 8 spins, cut to 6.
int32_t BattlePassActivity::getBonusSpin(int32_t c) const {
    if (_collectCounts.empty() || c <= _collectCounts.back())
        return 0;
    // The product is taken in 64 bits so that many units times a large payout cannot overflow; the
    // cap then brings it back into the 32-bit range.
    const int64_t units = (c - _collectCounts.back()) / _unitBadgeCount;
    return static_cast<int32_t>(
        std::min<int64_t>(units * _unitRewardSpins, static_cast<int64_t>(_maxRewardSpins)));
}

// -1 means that no record has been compared yet, and the first call then adopts the current count,
// so nothing looks newly gained. getLastStage() reads the field directly and does not trigger
// this.
int32_t BattlePassActivity::getLastTotalCollectCount() {
    if (_lastTotalCollectCount == -1)
        _lastTotalCollectCount = getTotalCollectCount();
    return _lastTotalCollectCount;
}

// Makes the current count the new baseline: getLastStage() equals getCurStage() again until the
// next record sets the baseline to the count before it.
void BattlePassActivity::resetLastTotalCollectCount() {
    _lastTotalCollectCount = getTotalCollectCount();
}

// The map is keyed by the quest's id written as decimal text. This field is also the one that
// updateCostSpinTask() raises locally, so it can be ahead of the last record.
int32_t BattlePassActivity::getQuestItemSubTaskValue(int32_t passQuestId) const {
    return _activityData ? EntryInt(_activityData->passQuestInfoMap, std::to_string(passQuestId),
                                    "passQuestParam")
                         : 0;
}

int32_t BattlePassActivity::getQuestItemCurrentCount(int32_t passQuestId) const {
    return _activityData ? EntryInt(_activityData->passQuestInfoMap, std::to_string(passQuestId),
                                    "claimedCount")
                         : 0;
}

std::vector<Item> BattlePassActivity::getFreeItem(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= _freeItemList.size())
        return {};
    return _freeItemList[static_cast<size_t>(index)];
}

std::vector<Item> BattlePassActivity::getPassItem(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= _passItemList.size())
        return {};
    return _passItemList[static_cast<size_t>(index)];
}

// ---- record ----

bool BattlePassActivity::isPassActive() const {
    return _activityData && _activityData->passActive > 0;
}

// An absent list means that nothing of that track has been claimed; the list is created by
// applyStageClaim() at the first successful claim if the record did not bring one.
bool BattlePassActivity::isClaimedReward(int32_t index, bool isPassReward) const {
    if (!_activityData)
        return false;
    const auto& list = isPassReward ? _activityData->claimedPassRewardIndexes
                                    : _activityData->claimedFreeRewardIndexes;
    return list && std::find(list->begin(), list->end(), index) != list->end();
}

bool BattlePassActivity::canCollectBonusSpin() const {
    return !isOpen() && _activityData && _activityData->passActive == 1 &&
           _activityData->bonusBankSpins > 0;
}

// Compares how many rewards are claimed with how many stages are reached, not which ones: stage 2
// with one free claim lights the dot. The lists must therefore hold no index twice, or a duplicate
// would hide an open reward.
bool BattlePassActivity::showRedDot() const {
    if (!_activityData)
        return false;
    const int32_t stage = getCurStage();
    const auto count = [](const std::optional<std::vector<int32_t>>& list) {
        return list ? static_cast<int32_t>(list->size()) : 0;
    };
    if (count(_activityData->claimedFreeRewardIndexes) < stage)
        return true;
    return _activityData->passActive == 1 && count(_activityData->claimedPassRewardIndexes) < stage;
}

std::string BattlePassActivity::getLeftTimeInStr() const {
    const int64_t left = getLeftTime();
    if (left <= 0)
        return "Finished";
    // The time left is in milliseconds. 93,600,000 ms are 93,600 s, which is one day and 7,200 s,
    // shown as "1d 2h"; minutes are dropped. The narrowing cast below is reached only under a day,
    // when the seconds are fewer than 86,400.
    const int64_t s = left / 1000;
    if (left < kDayMs)
        return TimeUtil::getLetterTime(static_cast<int32_t>(s), true);
    return std::to_string(s / 86400) + "d " + std::to_string((s % 86400) / 3600) + "h";
}

void BattlePassActivity::updateCostSpinTask(int32_t costSpin) {
    if (!_activityData)
        return;
    // value_or() copies the map before emplace() destroys the held one, so existing entries
    // survive and an absent map becomes an empty one. The returned reference lets the loop write
    // straight into the record.
    json::object& map = _activityData->passQuestInfoMap.emplace(
        _activityData->passQuestInfoMap.value_or(json::object{}));
    for (const BattlePassQuest& quest : _questList) {
        if (quest.passQuestType != BattlePassQuestType::COST_SPINS)
            continue;
        // Indexing inserts a null entry for a quest the record does not list; it is then replaced
        // by an object so the sum has somewhere to go. An entry holding 40 becomes 45 after a spin
        // of 5.
        json::value& entry = map[std::to_string(quest.passQuestId)];
        if (!entry.is_object())
            entry = json::object{};
        json::object& obj = entry.get_object();
        const int64_t old = json::Reader(obj, kTag).Int("passQuestParam");
        obj["passQuestParam"] = old + costSpin;
    }
}

void BattlePassActivity::updateActivityData(const ActivityData& record) {
    // The previous record is copied before it is overwritten, because the gained count, the stage
    // rise, the pass grant and the quest log below all compare against it. Without one the old
    // count is 0, so a first record with 12 badges counts as a gain of 12.
    const std::optional<ActivityData> old = _activityData;
    const int32_t oldCount = old ? old->collectCount : 0;
    _lastTotalCollectCount = oldCount;
    _activityData = record;
    // The loop at the end dereferences the map without a check, so it must exist from here on.
    if (!_activityData->passQuestInfoMap)
        _activityData->passQuestInfoMap = json::object{};
    _changedValue = record.collectCount - oldCount;
    const int32_t newStage = getStage(record.collectCount);
    // One log entry is written however many stages were climbed: with thresholds 0, 10, 30, going
    // from 5 to 30 badges logs stage 3 only. A falling count logs nothing.
    const bool stageRose = newStage > getStage(oldCount);
    if (stageRose)
        LogManager::logPassLevelUp(_activityId, newStage);
    // Whatever road the pass's grant took (the purchase screen, the store's own presentation
    // after its wait, an order sent again at a reconnect), the icon and the open screens learn
    // of it here and follow the record.
    const bool passGranted = record.passActive > 0 && !(old && old->passActive > 0);
    // Raised after the new record is in place, so a listener that reads this pass sees the new
    // values. A gain within the same stage raises nothing here.
    if (stageRose || passGranted)
        EventManager::Instance().TriggerEvent(EventManager::Keys::RefreshBattlePassRedDot);
    for (const auto& [key, entry] : *_activityData->passQuestInfoMap) {
        if (!entry.is_object())
            continue;
        const int32_t now = json::Reader(entry.get_object(), kTag).Int32("claimedCount");
        // A quest that is new in this record, or any quest when there was no earlier record,
        // starts from 0. Each quest whose count rose is logged once, whatever the size of the
        // rise.
        const int32_t before =
            old ? EntryInt(old->passQuestInfoMap, std::string(key), "claimedCount") : 0;
        if (now > before)
            LogManager::logPassQuest(_activityId, std::string(key));
    }
}

void BattlePassActivity::handleReLogin() {
    EventManager::Instance().TriggerEvent(EventManager::Keys::RefreshBattlePassRedDot);
}

// ---- bundles ----

const RewardBundlePaths& BattlePassActivity::bundlePaths() const {
    // Built on first use from both tracks and kept until onInit() resets it, so the returned
    // reference must not be held across a new configuration.
    if (_bundlePaths)
        return *_bundlePaths;
    _bundlePaths.emplace();
    for (const auto* track : {&_freeItemList, &_passItemList})
        for (const std::vector<Item>& stage : *track)
            for (const Item& item : stage)
                if (!_bundlePaths->Add(item))
                    Log::Error(kTag, "getItemToActivityPaths(): the banner of item " +
                                         std::to_string(item.itemId) +
                                         " cannot name a bundle; skipped");
    return *_bundlePaths;
}

std::optional<std::vector<std::string>> BattlePassActivity::getItemToActivityPaths() const {
    return bundlePaths().ItemToActivityPaths();
}

std::optional<std::vector<std::string>> BattlePassActivity::getBoxItemPaths() const {
    return bundlePaths().BoxPaths();
}

// ---- screens ----

Node* BattlePassActivity::createEntrance(Node& parent) {
    if (!_configValid || !hasSafeName())
        return nullptr;
    BattlePassEntranceController* icon =
        BattlePassEntranceController::createActivityIcon(_entrancePrefabPath);
    if (!icon)
        return nullptr;
    icon->node().SetParent(&parent);
    icon->setActivity(_activityId);
    return &icon->node();
}

void BattlePassActivity::onEntranceClicked() {
    if (checkAppVersion())
        openBattlePassMain(nullptr, false);
}

// The callback runs at once when no popup can be shown, so a caller that waits for it to go on is
// not left hanging. It is passed to the popup without a move because it is still needed here if
// the popup fails.
void BattlePassActivity::openBattlePassMain(std::function<void()> callback, bool anim) {
    if (!_configValid || !hasSafeName() || _introducePrefabPath.empty() ||
        !BattlePassIntroduceController::createAndPopup(_introducePrefabPath, _activityId, callback,
                                                       anim)) {
        if (callback)
            callback();
    }
}

void BattlePassActivity::showSafeBoxReward(std::function<void()> callback) {
    // Only the path is tested, not _configValid, so a refused configuration does not by itself
    // keep a closed pass's bank from being offered.
    if (_claimPrefabPath.empty() ||
        !BattlePassBonusClaimController::createAndPopup(_claimPrefabPath, _activityId, callback)) {
        if (callback)
            callback();
    }
}

// ---- claims ----

bool BattlePassActivity::claimInFlight() const {
    // One remembered stage key is enough because sendClaim() lets no second claim start. The key
    // is not cleared when its claim ends; the tracker decides whether it is still running.
    return _stageClaims.InFlight(_stageClaimKey) || _bankClaims.InFlight(kBankKey);
}

bool BattlePassActivity::claimAwaitingReply(int32_t rewardIndex, int32_t passActive) const {
    return _stageClaims.AwaitingLateReply(StageKey(rewardIndex, passActive));
}

template <class Reply>
bool BattlePassActivity::sendClaim(StateRequest& claims, const std::string& key,
                                   std::shared_ptr<QKC2S> request, ClaimDone done,
                                   ClaimApply<Reply> apply) {
    // Everything that can refuse the claim is checked before sending. A false result means that
    // `done` will not run, so the caller must not wait for it.
    if (claimInFlight() || !NetManager::HasInstance())
        return false;
    // A claim that timed out may already have been carried out by the server, so the same one is
    // not repeated while its reply can still come. Other keys stay free: after "stage 2 free"
    // times out, "stage 2 premium" can be sent.
    if (claims.AwaitingLateReply(key)) {
        Log::Warning(kTag, "the claim of the " + key + " of battle pass " +
                               std::to_string(_activityId) +
                               " may still be answered; it is not sent again");
        return false;
    }
    // The first callback handles the outcome the screen waits for, the second a reply that arrives
    // after the time-out. `apply` is copied into both, since either may be the one that books the
    // reward.
    claims.Send(
        key, std::move(request),
        [this, done, apply](const StateRequest::Result& result) {
            std::shared_ptr<Reply> reply = result.As<Reply>();
            if (result.Succeeded() && reply) {
                // The reply is applied before `done` runs, so a screen that redraws in `done`
                // already reads the updated record.
                apply(*reply, false);
                if (done)
                    done({true, false, 0, {}});
                return;
            }
            const int32_t code = result.ErrorCode();
            // Only a refusal counts as an answer from the server and is logged as an error with
            // its code. Each other failure reaches the screen as `timedOut`.
            const bool answered = result.outcome == StateRequest::Outcome::Refused;
            if (answered)
                LogManager::logError("ActivityError_" + _activityName,
                                     "quit : " + std::to_string(code));
            if (done)
                done({false, !answered, code, result.Message()});
        },
        [this, key, apply](const NetManager::S2CPtr& base) {
            // The screen was already told about the time-out, so a late refusal ends in the log
            // and `done` is not called a second time.
            std::shared_ptr<Reply> reply = std::dynamic_pointer_cast<Reply>(base);
            if (!reply || !reply->Succeed()) {
                Log::Info(kTag, "the claim of the " + key + " of battle pass " +
                                    std::to_string(_activityId) +
                                    " was refused after its time-out");
                return;
            }
            apply(*reply, true);
        });
    return true;
}

bool BattlePassActivity::claimReward(int32_t rewardIndex, int32_t passActive, ClaimDone done) {
    auto request = std::make_shared<QKC2SClaimPassReward>();
    request->rewardIndex = rewardIndex;
    request->passActive = passActive;
    const std::string key = StageKey(rewardIndex, passActive);
    const bool sent = sendClaim<QKS2CClaimPassReward>(
        _stageClaims, key, request, std::move(done),
        [this](const QKS2CClaimPassReward& reply, bool late) { applyStageClaim(reply, late); });
    // Remembered only when the claim was really sent. If a tap on stage 2 is refused while stage 1
    // is in flight, overwriting the key would make claimInFlight() lose sight of stage 1 and let
    // another claim through.
    if (sent)
        _stageClaimKey = key;
    return sent;
}

// The track and the stage are taken from the reply, not from the request, so a late reply marks
// the right reward even if another stage has been claimed since.
void BattlePassActivity::applyStageClaim(const QKS2CClaimPassReward& reply, bool late) {
    if (_activityData) {
        auto& list = reply.passActive == 1 ? _activityData->claimedPassRewardIndexes
                                           : _activityData->claimedFreeRewardIndexes;
        if (!list)
            list.emplace();
        // A newer record may already contain this stage by the time the reply is applied; adding
        // it twice would upset the count that showRedDot() compares.
        if (std::find(list->begin(), list->end(), reply.rewardIndex) == list->end())
            list->push_back(reply.rewardIndex);
    }
    if (late)
        BookGrantQuietly(reply.items, _activityName);
    else
        EffectManager::Instance().showRewardAnim(
            reply.items, [] {}, _activityName, reply.cardPackRewards, true);
    // Raised after the list has changed, on both the late and the presented path, so the red dot
    // is worked out with this stage already claimed.
    EventManager::Instance().TriggerEvent(EventManager::Keys::RefreshBattlePassRedDot);
    LogManager::logPassReward(_activityId, reply.rewardIndex, reply.passActive);
}

// The key is fixed because a pass has a single bank; after a time-out the whole bank is therefore
// blocked until a late reply is no longer awaited.
bool BattlePassActivity::claimBonusBank(ClaimDone done, std::function<void()> presented) {
    auto request = std::make_shared<QKC2SClaimPassBonusBank>();
    request->activityId = _activityId;
    return sendClaim<QKS2CClaimPassBonusBank>(
        _bankClaims, kBankKey, request, std::move(done),
        [this, presented](const QKS2CClaimPassBonusBank& reply, bool late) {
            applyBankClaim(reply, late, presented);
        });
}

void BattlePassActivity::applyBankClaim(const QKS2CClaimPassBonusBank& reply, bool late,
                                        const std::function<void()>& presented) {
    // Read before the bank is emptied, since the log entry below needs the amount that was paid.
    const int32_t spins = getBonusBankSpins();
    // The bank is paid: emptied here so that neither the login check nor the icon offers it
    // again before the server's next record.
    if (_activityData)
        _activityData->bonusBankSpins = 0;
    LogManager::logPassBonusBank(_activityId, spins);
    if (late) {
        BookGrantQuietly(reply.items, _activityName);
        EventManager::Instance().TriggerEvent(EventManager::Keys::RefreshBattlePassRedDot);
        return;
    }
    // `presented` is wrapped because it may be empty, and calling an empty std::function throws.
    EffectManager::Instance().showRewardAnim(
        reply.items,
        [presented] {
            if (presented)
                presented();
        },
        _activityName, std::nullopt, false);
}

// ---- renewal and end queries ----

bool BattlePassActivity::taskUpdateInFlight() const {
    // A renewal is keyed by the due time it was sent for. Asking with _renewedFor, not the
    // record's refreshTime, keeps a running request visible even if another record moves the time
    // meanwhile.
    return _renewals.InFlight(std::to_string(_renewedFor));
}

bool BattlePassActivity::endQueryInFlight() const {
    return _endQueries.InFlight(kEndKey);
}

// The answer's second argument separates two cases that both carry no record: an answered query
// without one gives (nullopt, true), a failed one gives (nullopt, false). onEndReply() ends the
// event on the first and retries on the second.
template <class Reply>
void BattlePassActivity::askForRecord(StateRequest& requests, const std::string& key,
                                      std::shared_ptr<QKC2S> request, const std::string& what,
                                      RecordAnswer answer) {
    requests.Send(key, std::move(request),
                  [this, what, answer](const StateRequest::Result& result) {
                      std::shared_ptr<Reply> reply = result.As<Reply>();
                      if (!result.Succeeded() || !reply) {
                          Log::Error(kTag, what + " of event " + std::to_string(_activityId) +
                                               " failed: " + ToString(result.outcome) + ", code " +
                                               std::to_string(result.ErrorCode()));
                          (this->*answer)(std::nullopt, false);
                          return;
                      }
                      (this->*answer)(reply->activityData, true);
                  });
}

void BattlePassActivity::checkActivityTaskUpdate() {
    // The clock first: the icon asks every second, and the quests are due about once a day.
    if (!_activityData || ServerNow() < _activityData->refreshTime)
        return;
    // Tested before the counters below are touched, so a request in flight keeps the due time and
    // the attempt number it was sent with.
    if (taskUpdateInFlight() || !NetManager::HasInstance())
        return;
    const int64_t due = _activityData->refreshTime;
    // Each due time gets its own set of attempts, so giving up on one renewal does not block the
    // next.
    if (due != _renewedFor) {
        _renewedFor = due;
        _renewalAttempts = 0;
        _nextRenewalAt = 0;
    }
    // The due time is measured on the server's clock, but the pauses between attempts run on
    // Time::time(); the two values must not be mixed.
    if (_renewalAttempts >= kQueryAttempts || Time::time() < _nextRenewalAt)
        return;
    // Counted before sending, because the reply picks its pause from this number: the first
    // request that fails waits kQueryPauses[0], which is 1 second.
    ++_renewalAttempts;
    auto request = std::make_shared<QKC2SRefreshPassQuests>();
    request->activityId = _activityId;
    askForRecord<QKS2CRefreshPassQuests>(_renewals, std::to_string(due), request,
                                         "checkActivityTaskUpdate(): the renewal",
                                         &BattlePassActivity::onRenewalReply);
}

void BattlePassActivity::onRenewalReply(const std::optional<ActivityData>& record, bool succeeded) {
    // The record is taken first, so the test below sees the new refreshTime. Any due time other
    // than the one asked for counts as renewed, including one that came with another record while
    // the request was out.
    if (succeeded && record)
        updateActivityData(*record);
    if (_activityData && _activityData->refreshTime != _renewedFor)
        return;  // renewed: the next due time starts its own count
    // Still due (a time-out, an error, or a record that did not move the time): again later,
    // a bounded number of times.
    _nextRenewalAt = nextQueryAt(_renewalAttempts);
    if (_renewalAttempts >= kQueryAttempts)
        Log::Error(kTag, "checkActivityTaskUpdate(): event " + std::to_string(_activityId) +
                             " was not renewed after " + std::to_string(_renewalAttempts) +
                             " requests; no more are sent");
}

// One attempt gives a pause of 1 second, two give 2, three give 4, four or more give 8. The lower
// bound matters because a negative number turned into size_t would become huge and select the
// longest pause.
double BattlePassActivity::nextQueryAt(int attempts) {
    const size_t pause =
        std::min(static_cast<size_t>(std::max(0, attempts - 1)), kQueryPauses.size() - 1);
    return Time::time() + kQueryPauses[pause];
}

void BattlePassActivity::checkActivityEnd() {
    // Unlike the renewal's counters, _endAttempts and _endAnswered are not reset in this class:
    // one object sends at most kQueryAttempts end queries and none once it has been answered.
    if (!isOpen() || getLeftTime() > 0 || endQueryInFlight() || _endAnswered ||
        _endAttempts >= kQueryAttempts || Time::time() < _nextEndQueryAt ||
        !NetManager::HasInstance())
        return;
    ++_endAttempts;
    Log::Info(kTag, "the time of battle pass " + std::to_string(_activityId) +
                        " is up; asking the server");
    auto request = std::make_shared<QKC2SQueryActivityInfo>();
    request->activityId = _activityId;
    askForRecord<QKS2CQueryActivityInfo>(_endQueries, kEndKey, request,
                                         "checkActivityEnd(): the end query",
                                         &BattlePassActivity::onEndReply);
}

void BattlePassActivity::onEndReply(const std::optional<ActivityData>& answer, bool answered) {
    if (!answered) {
        // Only the time of the next try is set here; the icon's tick sends it, and
        // checkActivityEnd() stops once the attempts are used up.
        _nextEndQueryAt = nextQueryAt(_endAttempts);
        return;
    }
    // Set before the registry takes the record, since this object may no longer exist afterwards.
    _endAnswered = true;
    // An answer without a record says the event is over: the one held, closed.
    std::optional<ActivityData> record = answer;
    // The held record is copied rather than referred to, so it stays valid while the registry
    // replaces or drops this event.
    if (!record && _activityData) {
        record = *_activityData;
        record->isOpen = false;
    }
    const int32_t id = _activityId;
    // The registry may drop this event while it takes the record: nothing of `this` is used
    // after the update unless the registry still holds it.
    ActivityManager::Instance().updateOneActivity(record, true);
    auto* self = dynamic_cast<BattlePassActivity*>(ActivityManager::Instance().getActivity(id));
    if (!self) {
        // The event is gone from the registry, but listeners still have to hear that it ended. The
        // id comes from the local copy and the type from the constant, because no member can be
        // read any more.
        ActivityIdParam param;
        param.activityId = id;
        param.activityType = ActivityType::BATTLE_PASS;
        EventManager::Instance().TriggerEvent(EventManager::Keys::ActivityEnd, &param);
        return;
    }
    // A record that is still open means the server keeps the event running, so no end is
    // announced.
    if (!record || !record->isOpen)
        self->sendActivityEnd();
    // canCollectBonusSpin() is asked of the object the registry now holds and needs a closed
    // event, an owned pass and spins in the bank, so a prolonged event opens no popup.
    if (self->canCollectBonusSpin() && !self->_claimPrefabPath.empty())
        BattlePassBonusClaimController::createAndPopup(self->_claimPrefabPath, id, nullptr);
}

void BattlePassActivity::sendActivityEnd() {
    Log::Info(kTag, "battle pass " + std::to_string(_activityId) + " has ended");
    // The parameter lives on the stack and is passed by address, so a listener has to copy what it
    // needs before it returns.
    ActivityIdParam param;
    param.activityId = _activityId;
    param.activityType = _activityType;
    EventManager::Instance().TriggerEvent(EventManager::Keys::ActivityEnd, &param);
}

}  // namespace tolvaro
