/*
 * Runs the collect event, in which a count fills one section after another and each filled section
 * pays a reward. Two positions matter: the server's section in the record, and the shown section,
 * _collectRewardIndex, which the client may move ahead. The sections from the first up to but not
 * including the second are those filled but not yet claimed, and the reward list and the log both
 * walk that range. The record's count starts at the server's section, so the progress of a later
 * one is found by subtracting the needs in between.
 */
#include "events/CollectActivity.h"

#include <algorithm>

#include "core/LogManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "events/CollectActivityIntroduceController.h"
#include "events/CollectActivityRewardController.h"
#include "events/RewardsBoomTipController.h"
#include "net/LoginManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "CollectActivity";

// Without a login manager the time is 0, so a window that starts later counts as closed.
int64_t ServerNow() {
    return LoginManager::HasInstance() ? LoginManager::Instance().getServerTime() : 0;
}

std::optional<BoomSchedule> ScheduleOf(const ActivityData& record) {
    if (!record.boomSchedule)
        return std::nullopt;
    // Parse takes a pointer to a JSON value, so the stored schedule is wrapped in a local one. The
    // result holds its own data and does not depend on it.
    const json::value v(*record.boomSchedule);
    return BoomSchedule::Parse(&v);
}

}  // namespace

void CollectActivity::onInit(const boost::json::object& config) {
    ActivityBase::onInit(config);
    json::Reader r(config, kTag);
    _collectSymbolId = r.Int32("collectSymbolId");
    const json::object* reward = r.Object("collectReward");
    _collectItems =
        CollectItem::ParseList(reward ? json::Reader(*reward, kTag).Array("rewardsData") : nullptr);
    const json::object* payout = r.Object("collectPayout");
    _collectPayout = payout ? *payout : json::object{};
    _introducePrefabPath = activityResPath + "/" + _activityName + "/CollectIntroductionPopup";
    _sectionRewardPrefabPath =
        activityResPath + "/" + _activityName + "/ActivitySectionRewardPopup";
    // The cached paths were built from the previous sections and must be collected again.
    _bundlePaths.reset();
}

// Setting a record also moves the shown section to the server's, unlike updateActivityData, which
// leaves it where it is.
void CollectActivity::setActivityData(const ActivityData& record) {
    ActivityBase::setActivityData(record);
    _boomSchedule = ScheduleOf(record);
    _collectRewardIndex = boundedIndex(record.collectRewardIndex);
}

void CollectActivity::updateActivityData(const ActivityData& record) {
    // The old figures are taken before the record is replaced, as both the change and the log need
    // them.
    const int32_t oldCount = _activityData ? _activityData->collectCount : 0;
    const int32_t oldSection = _activityData ? _activityData->collectRewardIndex : 0;
    // Counts can be subtracted only within one section. From 12 to 20 in the same section the
    // change is 8; after a move to another section with a count of 5 it is 5. A first record
    // counts in full.
    _changedValue = _activityData && record.collectRewardIndex == oldSection
                        ? record.collectCount - oldCount
                        : record.collectCount;
    _activityData = record;
    _boomSchedule = ScheduleOf(record);
    LogManager::logActivityChange(record.collectCount, record.collectRewardIndex, _activityName,
                                  _activityId, record.collectMax, oldCount, oldSection);
}

bool CollectActivity::hasSectionReward() const {
    // A record without a need has nothing to complete.
    return isOpen() && _activityData->collectMax > 0 &&
           _activityData->collectCount >= _activityData->collectMax;
}

int32_t CollectActivity::serverIndex() const {
    return _activityData ? _activityData->collectRewardIndex : 0;
}

// An empty table has no last section to clamp to, so only negatives are corrected. With a last
// section of 4, 9 becomes 4 and -1 becomes 0.
int32_t CollectActivity::boundedIndex(int32_t index) const {
    if (_collectItems.empty())
        return std::max(index, 0);
    return std::clamp(index, 0, lastSection());
}

// The pointer leads into _collectItems, so it must not be kept across an onInit, which replaces
// the list. Null means the shown section is not in the table.
const CollectItem* CollectActivity::getCurrentSectionItem() const {
    if (_collectRewardIndex < 0 || _collectRewardIndex > lastSection())
        return nullptr;
    return &_collectItems[static_cast<size_t>(_collectRewardIndex)];
}

int32_t CollectActivity::getCollectMax(int32_t index) const {
    // A negative index stands for the shown section. An index past the table needs 0.
    const int32_t k = index < 0 ? _collectRewardIndex : index;
    if (k > lastSection())
        return 0;
    return _collectItems[static_cast<size_t>(k)].collectCount;
}

// Gives what remains of the count for section k once the sections from the server's up to k are
// paid. With a count of 50, the server at section 2 and needs of 20 and 25 for sections 2 and 3,
// section 4 has 5 left. For the server's own section the loop does not run and the whole count is
// returned.
int32_t CollectActivity::getCollectLeftCount(int32_t index) const {
    const int32_t k = index < 0 ? _collectRewardIndex : index;
    int64_t left = _activityData ? _activityData->collectCount : 0;
    for (int32_t i = std::max(serverIndex(), 0); i < k && i <= lastSection(); ++i)
        left -= _collectItems[static_cast<size_t>(i)].collectCount;
    // Negative means the count does not reach section k, which is reported as 0.
    return static_cast<int32_t>(std::max<int64_t>(left, 0));
}

// Moves only the shown section; the record stays as the server sent it. False tells the caller
// that it was already at the last one.
bool CollectActivity::addCollectIndex() {
    if (_collectRewardIndex >= lastSection())
        return false;
    ++_collectRewardIndex;
    return true;
}

void CollectActivity::showRewardPopup(std::function<void(bool)> callback) {
    // Captures by reference because it runs only before this function returns. The popup's
    // callback further down copies instead, since it is called later. The callers' function may be
    // empty, so both test it.
    auto done = [&callback](bool value) {
        if (callback)
            callback(value);
    };
    if (!_activityData || _activityData->collectMax <= 0 ||
        _activityData->collectCount < _activityData->collectMax) {
        const ActivityData record = _activityData.value_or(ActivityData{});
        LogManager::logError("CollectNotEnough", "now:" + std::to_string(record.collectCount) +
                                                     ",max:" + std::to_string(record.collectMax) +
                                                     ",changed:" + std::to_string(_changedValue));
        // Each path that opens no popup reports true, so a caller waiting for the callback is not
        // left hanging.
        done(true);
        return;
    }
    if (!isOpen()) {
        done(true);
        return;
    }
    const int32_t server = serverIndex();
    // Moves the shown section past the ones the count has filled when nothing else has done so
    // yet, because getRewardItems lists only sections before it.
    if (_collectRewardIndex <= server && !_collectItems.empty()) {
        int32_t c = boundedIndex(_collectRewardIndex);
        int64_t rest = _activityData->collectCount;
        while (true) {
            // With the server and the shown section at 0, needs of 10, 20 and 30 and a count of
            // 35, the rest goes 25, 5, -25 and the loop stops at section 2, so sections 0 and 1
            // are rewarded. A rest of exactly 0 still counts as filled.
            rest -= _collectItems[static_cast<size_t>(c)].collectCount;
            if (rest < 0 || c == lastSection())
                break;
            ++c;
        }
        _collectRewardIndex = c;
    }
    CollectActivityRewardController* popup = CollectActivityRewardController::createAndPopup(
        _activityId, getRewardItems(), [callback](bool isError) {
            if (callback)
                callback(isError);
        });
    if (!popup) {
        Log::Error(kTag, "showRewardPopup(): the reward popup of event " +
                             std::to_string(_activityId) + " could not open");
        done(true);
    }
}

// The range excludes the shown section: with the server at 1 and 3 shown, the list holds the items
// of sections 1 and 2. It is empty when the two are equal.
std::vector<Item> CollectActivity::getRewardItems() const {
    std::vector<Item> items;
    for (int32_t k = std::max(serverIndex(), 0); k < _collectRewardIndex && k <= lastSection();
         ++k) {
        items.push_back(_collectItems[static_cast<size_t>(k)].item);
        if (_boomSchedule)
            if (auto it = _boomSchedule->itemDic.find(k); it != _boomSchedule->itemDic.end())
                items.push_back(it->second);
    }
    return items;
}

// Has to run while the record still names the sections being claimed; once the server's index has
// caught up with the shown one, the range is empty.
void CollectActivity::logActivityCollect() const {
    for (int32_t k = std::max(serverIndex(), 0); k < _collectRewardIndex && k <= lastSection();
         ++k) {
        const int32_t left = getCollectLeftCount(k);
        const int32_t need = getCollectMax(k);
        if (left >= need)
            LogManager::logActivityCollect(left, k, _activityName, _activityId, need);
    }
}

bool CollectActivity::isRewardsBoomOpen() const {
    return _boomSchedule && _boomSchedule->isOpenAt(ServerNow());
}

std::optional<Item> CollectActivity::getRewardsBoomItem() const {
    if (!isRewardsBoomOpen())
        return std::nullopt;
    // Looked up by the shown section, so the item changes as that advances. A section without an
    // entry has no extra item even during the boom.
    auto it = _boomSchedule->itemDic.find(_collectRewardIndex);
    if (it == _boomSchedule->itemDic.end())
        return std::nullopt;
    return it->second;
}

int64_t CollectActivity::getRewardsBoomEndTime() const {
    return _boomSchedule ? _boomSchedule->endTime : 0;
}

void CollectActivity::showRewardsBoomTip(Vector3 position, double closeTime) const {
    if (!isOpen())
        return;
    const std::optional<Item> boom = getRewardsBoomItem();
    if (!boom)
        return;
    std::vector<Item> items;
    // A gift box is replaced by its contents, so the tip lists what is inside. A box without a
    // list is shown as itself.
    if (boom->itemType == ItemType::GiftBox && boom->items)
        items = *boom->items;
    else
        items.push_back(*boom);
    RewardsBoomTipController::createAndPopup(items, getRewardsBoomEndTime(), position, closeTime);
}

void CollectActivity::autoShowRewardsBoomTip(Vector3 position, bool isLogin) {
    if (!isOpen())
        return;
    const int32_t claims = _activityData->boomClaimCount;
    // The claim count marks what was already handled, so repeated calls at the same count show
    // nothing more.
    if (claims == _autoShowTipIndex)
        return;
    // At login the count is only remembered, so the tip waits until the count changes.
    if (!isLogin)
        showRewardsBoomTip(position, kAutoTipSeconds);
    _autoShowTipIndex = claims;
}

// Built on first use and kept until the next onInit, so the reference returned is good only until
// then.
const RewardBundlePaths& CollectActivity::bundlePaths() const {
    if (!_bundlePaths) {
        _bundlePaths.emplace();
        for (const CollectItem& section : _collectItems)
            _bundlePaths->Add(section.item);
    }
    return *_bundlePaths;
}

std::optional<std::vector<std::string>> CollectActivity::getBoxItemPaths() const {
    return bundlePaths().BoxPaths();
}

std::optional<std::vector<std::string>> CollectActivity::getItemToActivityPaths() const {
    return bundlePaths().ItemToActivityPaths();
}

void CollectActivity::onEntranceClicked() {
    if (!checkAppVersion() || _introducePrefabPath.empty())
        return;
    CollectActivityIntroduceController::createAndPopup(_introducePrefabPath, _activityId);
}

}  // namespace tolvaro
