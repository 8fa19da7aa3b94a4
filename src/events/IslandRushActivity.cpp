/*
 * Keeps the rewards of the listed islands, decides whether one is due and claims it from the
 * server. A reward is due while the record's settled island lies below the player's island; the
 * check and the reward popup both go by that comparison. A claim ends in an answer within its time
 * or in a late reply. On a grant either path first applies the new record and configuration, and
 * then the goods are presented by the asker or booked quietly. A separate helper turns the same
 * island numbers into positions on the introduction's track.
 */
#include "events/IslandRushActivity.h"

#include <algorithm>
#include <utility>

#include "core/LogManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "events/IslandRushIntroduceController.h"
#include "net/messages/ActivityMessages.h"
#include "profile/HProfileManager.h"
#include "social/QuietGrant.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "IslandRushActivity";

// Without a profile this is 0, so a settled island of 0 or more never counts as due.
int32_t PlayerIsland() {
    return HProfileManager::HasInstance() ? HProfileManager::Instance().IslandId() : 0;
}

// Every claim uses this one key, which is what makes a second claim collide with the first.
constexpr const char* kClaimKey = "island reward";

}  // namespace

IslandRushActivity::IslandRushActivity()
    : _claims("QKS2CClaimIslandRushReward", [] {
          RequestRules rules;
          rules.timeoutSec = kClaimTimeout;
          return rules;
      }()) {}

bool IslandRushActivity::claimInFlight() const {
    return _claims.InFlight(kClaimKey);
}

bool IslandRushActivity::claimReward(ClaimAnswer answer) {
    if (!NetManager::HasInstance()) {
        Log::Error(kTag, "claimReward(): no connection to claim with");
        return false;
    }
    // Busy is asked here rather than InFlight because a claim that timed out may still be granted;
    // sending another meanwhile could overlap with that grant.
    if (_claims.Busy(kClaimKey)) {
        Log::Warning(kTag, "claimReward(): the claim of event " + std::to_string(_activityId) +
                               " is under way or may still be answered; it is not sent again");
        return false;
    }
    auto request = std::make_shared<QKC2SClaimIslandRushReward>();
    request->activityId = _activityId;
    // The first handler receives the outcome and the asker's answer. The second takes a reply that
    // comes after the time-out, when the asker has already been told, so it gets no answer to
    // call.
    _claims.Send(
        kClaimKey, request,
        [this, answer = std::move(answer)](const StateRequest::Result& result) {
            onClaim(result, answer);
        },
        [this](const NetManager::S2CPtr& reply) { onLateClaim(reply); });
    return true;
}

void IslandRushActivity::onClaim(const StateRequest::Result& result, const ClaimAnswer& answer) {
    auto reply = result.As<QKS2CClaimIslandRushReward>();
    // Copied before the grant is applied, because the event and its name may be gone afterwards.
    const std::string reason = _activityName;
    if (result.Succeeded() && reply) {
        // The record may remake the event: nothing of `this` is used after it.
        applyGrant(*reply);
        // The answer returns true when the asker presents the goods itself. With no answer, or
        // false, they are booked here, so a grant takes exactly one of the two ways.
        if (!answer || !answer(result)) {
            Log::Info(kTag, "claimReward(): granted; no popup presents it");
            BookGrantQuietly(reply->items, reason);
        }
        return;
    }
    // A refusal can still carry balances. Just positive values that differ from the profile are
    // taken over, so an absent or zero field changes nothing.
    if (result.outcome == StateRequest::Outcome::Refused) {
        if (reply) {
            HProfileManager& pm = HProfileManager::Instance();
            if (reply->spins && *reply->spins > 0 && *reply->spins != pm.Spins())
                pm.RefreshSpins(*reply->spins, HProfileManager::Notify::Screens);
            if (reply->coins && *reply->coins > 0 && *reply->coins != pm.Coins())
                pm.SetCoins(*reply->coins);
        }
        LogManager::logError("ActivityError_" + reason,
                             "quit : " + std::to_string(result.ErrorCode()));
    }
    // The return value is ignored, as there are no goods to present without a grant.
    if (answer)
        answer(result);
}

// Nobody is waiting any more, so a late grant goes straight to quiet booking, after the record is
// applied as in onClaim.
void IslandRushActivity::onLateClaim(const NetManager::S2CPtr& base) {
    auto reply = std::dynamic_pointer_cast<QKS2CClaimIslandRushReward>(base);
    if (!reply || !reply->Succeed()) {
        Log::Info(kTag, "claimReward(): refused after its time-out");
        return;
    }
    Log::Info(kTag, "claimReward(): granted after its time-out; booked quietly");
    const std::string reason = _activityName;
    applyGrant(*reply);
    BookGrantQuietly(reply->items, reason);
}

// Static, since updating the record may remake the event. The configuration goes second and is
// given to whichever event the registry holds by then.
void IslandRushActivity::applyGrant(const QKS2CClaimIslandRushReward& reply) {
    ActivityManager::Instance().updateOneActivity(reply.activityData, true);
    updateActivityConfig(reply.activityConfig ? &*reply.activityConfig : nullptr);
}

IslandRushActivity* IslandRushActivity::getIslandRushActivity() {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<IslandRushActivity*>(
        ActivityManager::Instance().getActivityByType(ActivityType::ISLAND_RUSH));
}

void IslandRushActivity::checkIslandRushReward(int32_t islandId, std::function<void()> next) {
    IslandRushActivity* rush = getIslandRushActivity();
    // Drops the popup's flag, so the check continues the same way however the popup ended.
    auto then = [next](bool) {
        if (next)
            next();
    };
    // Island 2 is tested before the due reward, so the introduction opens there even with nothing
    // to claim. Every branch either runs the continuation or passes it on.
    if (!rush || !rush->isOpen())
        then(true);
    else if (islandId == 2)
        rush->firstShowPop(then);
    else if (rush->hasSectionReward())
        rush->showRewardPopup(then);
    else
        then(true);
}

// A null configuration, as from a reply without one, keeps the rewards already loaded.
void IslandRushActivity::updateActivityConfig(const boost::json::object* config) {
    if (!config)
        return;
    if (IslandRushActivity* event = getIslandRushActivity())
        event->setIslandRushReward(*config);
}

void IslandRushActivity::onInit(const boost::json::object& config) {
    ActivityBase::onInit(config);
    setIslandRushReward(config);
}

void IslandRushActivity::setIslandRushReward(const boost::json::object& config) {
    // Both lists are emptied first, so a configuration without "islandRushReward" leaves no
    // rewards. Entry i of one list belongs to entry i of the other.
    islandIdList.clear();
    islandRushRewardList.clear();
    const json::object* rewards = json::Reader(config, kTag).Object("islandRushReward");
    if (!rewards)
        return;
    std::vector<std::pair<int32_t, const json::value*>> islands;
    for (const auto& [key, value] : *rewards) {
        const std::optional<int32_t> id = json::ParseIntKey(key);
        if (!id) {
            Log::Error(kTag,
                       "setIslandRushReward(): skipped the island \"" + std::string(key) + "\"");
            continue;
        }
        islands.emplace_back(*id, &value);
    }
    // The keys are text, so they are sorted as numbers: "10", "2", "5" become 2, 5, 10. The
    // track's counting relies on this order.
    std::sort(islands.begin(), islands.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [id, value] : islands) {
        // A value that is not an array still lists its island, with no items, which keeps the two
        // lists aligned. Items that fail to parse are left out.
        std::vector<Item> items;
        if (const json::array* list = value->if_array())
            for (const json::value& v : *list)
                if (std::optional<Item> item = Item::Parse(v, kTag))
                    items.push_back(std::move(*item));
        islandIdList.push_back(id);
        islandRushRewardList.push_back(std::move(items));
    }
}

std::vector<Item> IslandRushActivity::getIslandRushReward(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= islandRushRewardList.size())
        return {};
    return islandRushRewardList[static_cast<size_t>(index)];
}

// Without a record nothing counts as settled, so the result is 0.
int32_t IslandRushActivity::getRewardIslandId() const {
    return _activityData ? _activityData->rewardIslandId : 0;
}

// Settled up to 3 with the player on 5 is due; settled up to 5 with the player on 5 is not.
bool IslandRushActivity::hasSectionReward() const {
    return isOpen() && getRewardIslandId() < PlayerIsland();
}

// With nothing due the callback gets true at once, so a caller waiting on it is not held up.
void IslandRushActivity::showRewardPopup(std::function<void(bool)> callback) {
    if (getRewardIslandId() >= PlayerIsland() || !isOpen()) {
        if (callback)
            callback(true);
        return;
    }
    firstShowPop(std::move(callback));
}

void IslandRushActivity::firstShowPop(std::function<void(bool)> callback) {
    // An empty path or a popup that did not open is answered here with true; otherwise the popup
    // holds the callback.
    if (_introducePrefabPath.empty() || !IslandRushIntroduceController::createAndPopup(
                                            _introducePrefabPath, _activityId, callback)) {
        if (callback)
            callback(true);
    }
}

// Opens whether or not a reward is due, and nothing waits for it to close.
void IslandRushActivity::onEntranceClicked() {
    if (checkAppVersion() && !_introducePrefabPath.empty())
        IslandRushIntroduceController::createAndPopup(_introducePrefabPath, _activityId, nullptr);
}

// Counts outside the table use its ends: 2 gives 0.35, 7 gives 0.75 and a negative count gives 0.
float IslandRushTrack::fillAt(int reached) {
    const int last = static_cast<int>(std::size(kFill)) - 1;
    return kFill[std::clamp(reached, 0, last)];
}

// Expects ids in ascending order, so that a count of ids is also the index after the last one
// counted. With ids 2, 4, 6, 8 on four positions, settled 2 and current 6: reached is 1, due is 3
// and the target is index 2, island 6.
IslandRushTrack IslandRushTrack::For(const std::vector<int32_t>& ids, int positions,
                                     int32_t rewardIslandId, int32_t currentIsland) {
    IslandRushTrack t;
    const int shown = std::min<int>(positions, static_cast<int>(ids.size()));
    int due = 0;
    for (int i = 0; i < shown; ++i) {
        if (ids[static_cast<size_t>(i)] <= rewardIslandId)
            ++t.reached;
        if (ids[static_cast<size_t>(i)] <= currentIsland)
            ++due;
    }
    // Everything up to the current island is settled, so the reached count is returned without a
    // target.
    if (rewardIslandId >= currentIsland)
        return t;
    // The last listed island at or below the current one; none when no shown position is.
    if (due > 0)
        t.target = due - 1;
    return t;
}

}  // namespace tolvaro
