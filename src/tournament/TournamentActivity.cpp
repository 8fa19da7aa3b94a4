/*
 * Keeps one tournament event on the client: the configuration read by onInit, the latest server
 * record stored by updateActivityData, and the popups and requests that build on both. At the end
 * showFinalReward fetches the standings, the end popup shows them, and finalRewardStep opens the
 * ranked or the normal reward; a single stored continuation travels along that chain.
 * claimRankReward sends the claim separately and books the items when no popup presents them.
 * Callbacks that may outlive the event look it up again by its id.
 */
#include "tournament/TournamentActivity.h"

#include <utility>

#include "core/CallOnce.h"
#include "core/EventManager.h"
#include "core/LogManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "events/ActivityParams.h"
#include "net/messages/ActivityMessages.h"
#include "social/QuietGrant.h"
#include "tournament/TournamentCommonDesController.h"
#include "tournament/TournamentEntranceController.h"
#include "tournament/TournamentFinalRewardController.h"
#include "tournament/TournamentIntroduceController.h"
#include "tournament/TournamentMainController.h"
#include "tournament/TournamentProgressController.h"
#include "tournament/TournamentRewardController.h"
#include "ui/Hud.h"
#include "ui/HudServices.h"
#include "ui/NoticeController.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "TournamentActivity";
constexpr const char* kRankClaimKey = "rank reward";
constexpr const char* kStandingsKey = "final standings";

// Looks the event up afresh for callbacks that run later. The result is null when the manager is
// gone or the id belongs to another kind of activity.
TournamentActivity* Find(int32_t id) {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<TournamentActivity*>(ActivityManager::Instance().getActivity(id));
}

}  // namespace

TournamentActivity::TournamentActivity()
    : _standings("QKS2CGetActivityRank",
                 [] {
                     // Read-only: a reply after the time-out is not waited for.
                     RequestRules rules;
                     rules.timeoutSec = kRankTimeout;
                     rules.overlay = RequestRules::Overlay::AtOnce;
                     rules.lateWindowSec = 0;
                     return rules;
                 }()),
      _rankClaims("QKS2CClaimActivityRankReward", [] {
          // No late window is set here, unlike for the standings: a claim answered after the
          // time-out may have granted items, and onLateRankClaim has to book them.
          RequestRules rules;
          rules.timeoutSec = kRankClaimTimeout;
          rules.overlay = RequestRules::Overlay::AfterDelay;
          return rules;
      }()) {}
TournamentActivity::~TournamentActivity() = default;

void TournamentActivity::onInit(const boost::json::object& config) {
    ActivityBase::onInit(config);
    const std::string root = activityResPath + "/" + _activityName;
    finalRewardTemplatePath = root + "/TournamentFinalRewardPopup";
    tournamentMainTemplatePath = root + "/TournamentMainPopup";
    tournamentEndTemplatePath = root + "/TournamentEndPopup";
    progressTemplatePath = root + "/TournamentProgress";
    progressSmallTemplatePath = root + "/TournamentProgressSmall";
    _sectionRewardPrefabPath = root + "/TournamentSectionRewardPopup";
    cellTemplatePath = root + "/TournamentMainCell";

    json::Reader r(config, kTag);
    _collectSymbolId = r.Int32("collectSymbolId");
    const json::object* reward = r.Object("collectReward");
    _collectItems =
        CollectItem::ParseList(reward ? json::Reader(*reward, kTag).Array("rewardsData") : nullptr);
    _rankMinCollect = r.Int32("rankMinCollect");
    const json::object* tiers = r.Object("tournamentRewards");
    _rankRewards = TournamentRankRewards::Parse(
        tiers ? json::Reader(*tiers, kTag).Array("tournamentRewards") : nullptr);
    // The loop below appends, so without this a repeated onInit would keep the old groups in front
    // of the new ones.
    _stageBox.clear();
    if (const json::array* stage = r.Array("stage"))
        for (const json::value& v : *stage) {
            // A group that is not a positive integer is logged and left out, and the later ones
            // move up: sizes 3, 0, 5 become 3, 5.
            const std::optional<int32_t> size = json::ReadInt32(v);
            if (size && *size > 0)
                _stageBox.push_back(*size);
            else
                Log::Error(kTag, "onInit(): event " + std::to_string(_activityId) +
                                     " has a stage group without a positive size");
        }
    const json::object* payout = r.Object("collectPayout");
    _collectPayout = payout ? *payout : json::object{};
    // The cached paths come from the previous reward lists; bundlePaths() builds them again on its
    // next call.
    _bundlePaths.reset();
}

// Reads the old values before the record is replaced, because the change and the log entry need
// them. Going from 40 to 55 points within section 2 gives a change of 15; a record that has moved
// to section 3 with 10 points gives 10 and not -30. The first record counts in full.
void TournamentActivity::updateActivityData(const ActivityData& record) {
    const int32_t oldCount = _activityData ? _activityData->collectCount : 0;
    const int32_t oldSection = _activityData ? _activityData->collectRewardIndex : 0;
    const int32_t oldRank = _activityData ? _activityData->activityRank : -1;
    // Within one section the points grew by the difference; once the section moved, the
    // server's count is all new to the bar.
    _changedValue = _activityData && record.collectRewardIndex == oldSection
                        ? record.collectCount - oldCount
                        : record.collectCount;
    // Needs an earlier record without a rank, so a player who is already placed in the first
    // record is not taken as newly placed. Rank 0 counts as a place; clearChangedValue() resets
    // the flag.
    if (oldRank < 0 && record.activityRank >= 0 && _activityData)
        _firstInRank = true;
    _activityData = record;
    LogManager::logActivityChange(record.collectCount, record.collectRewardIndex, _activityName,
                                  _activityId, record.collectMax, oldCount, oldSection);
}

void TournamentActivity::onDestroy() {
    // A caller waiting for the final reward is never left waiting by an event that goes.
    if (std::function<void()> pending = std::exchange(_finalCallback, nullptr))
        pending();
}

int32_t TournamentActivity::sectionIndex() const {
    return _activityData ? _activityData->collectRewardIndex : 0;
}

int32_t TournamentActivity::collectCount() const {
    return _activityData ? _activityData->collectCount : 0;
}

// A section is full as soon as the count equals the maximum, so 100 of 100 is enough. An index
// equal to the number of sections means that none is left to reward.
bool TournamentActivity::hasSectionReward() const {
    return isOpen() && sectionIndex() < static_cast<int32_t>(_collectItems.size()) &&
           _activityData->collectCount >= _activityData->collectMax;
}

const CollectItem* TournamentActivity::getCurrentSectionItem() const {
    if (!isOpen())
        return nullptr;
    // With 5 sections the valid indexes are 0 to 4, and index 5 gives null. The pointer leads into
    // _collectItems, which onInit replaces, so callers should not keep it across a new
    // configuration.
    const int32_t r = sectionIndex();
    if (r < 0 || r >= static_cast<int32_t>(_collectItems.size()))
        return nullptr;
    return &_collectItems[static_cast<size_t>(r)];
}

void TournamentActivity::showRewardPopup(std::function<void(bool)> callback) {
    const Hud* hud = Hud::Current();
    const Vector3 from = hud ? hud->getActivityEntrancePos(_activityId) : Vector3{};
    showTournamentRewardPopup(std::move(callback), from);
}

// The callback's flag means an error: false when the section is not full yet and there is nothing
// to claim, true when a reward is due but the event is closed, the section is unknown or the popup
// fails to open. Once the popup is open it holds the callback, and this method no longer answers.
void TournamentActivity::showTournamentRewardPopup(std::function<void(bool)> callback,
                                                   Vector3 position) {
    auto answer = [&callback](bool isError) {
        if (callback)
            callback(isError);
    };
    if (!_activityData || _activityData->collectCount < _activityData->collectMax) {
        answer(false);
        return;
    }
    if (!isOpen() || !getCurrentSectionItem()) {
        answer(true);
        return;
    }
    // The callback is passed on without a move, so answer() can still reach it when the popup
    // fails.
    if (!TournamentRewardController::createAndPopup(_sectionRewardPrefabPath, _activityId, callback,
                                                    position)) {
        Log::Error(kTag, "showTournamentRewardPopup(): the section popup of event " +
                             std::to_string(_activityId) + " could not open");
        answer(true);
    }
}

// A second call while the first still waits joins its continuation behind the earlier one, so both
// callers are answered. CallOnce is needed because the same function goes to a popup and is also
// called directly when that popup cannot open.
void TournamentActivity::showFinalReward(std::function<void()> callback) {
    std::function<void()> previous = std::exchange(_finalCallback, nullptr);
    _finalCallback = CallOnce([previous, callback] {
        if (previous)
            previous();
        if (callback)
            callback();
    });
    // The request under way will run the joined continuation, so no second one is sent.
    if (finalRewardPending())
        return;
    // Without a connection the standings are skipped, but the reward step still follows and the
    // caller is not left waiting.
    if (!NetManager::HasInstance()) {
        finalRewardStep();
        return;
    }
    auto request = std::make_shared<QKC2SGetActivityRank>();
    request->activityId = _activityId;
    const int32_t id = _activityId;
    _standings.Send(kStandingsKey, request, [this, id](const StateRequest::Result& result) {
        // Comparing with this also catches a new object registered under the same id. Only the
        // pointer's value is used until the test has passed.
        if (Find(id) != this)
            return;  // the registry dropped the event meanwhile
        if (result.reply) {
            onFinalRank(result.reply);
            return;
        }
        // The player closes the notice first, then the reward step goes on with the rank of the
        // last record. The notice may outlast the event, so its callback carries the id and looks
        // the event up again.
        NoticeController::Show("Notice", result.Message(), [id] {
            if (TournamentActivity* open = Find(id))
                open->finalRewardStep();
        });
    });
    // The reward takes the player off the slot: auto-spin stops here.
    hud::CanLeaveSlot(true);
}

bool TournamentActivity::finalRewardPending() const {
    return _standings.InFlight(kStandingsKey);
}

// Each way through leads to finalRewardStep(): directly when the standings are refused or the end
// popup cannot open, otherwise when that popup hands back control.
void TournamentActivity::onFinalRank(const NetManager::S2CPtr& base) {
    auto reply = std::dynamic_pointer_cast<QKS2CGetActivityRank>(base);
    if (!reply || !reply->Succeed()) {
        Log::Error(kTag, "showFinalReward(): the final standings of event " +
                             std::to_string(_activityId) + " were refused");
        finalRewardStep();
        return;
    }
    const int32_t id = _activityId;
    if (!TournamentEndController::createAndPopup(tournamentEndTemplatePath, reply->rankInfoList,
                                                 _activityId, [id] {
                                                     if (TournamentActivity* self = Find(id))
                                                         self->finalRewardStep();
                                                 }))
        finalRewardStep();
}

void TournamentActivity::finalRewardStep() {
    // Taking the continuation out of the member lets a second arrival find none, and lets
    // onDestroy() leave it alone once a popup has it. The empty function put in its place means
    // that the popups and the failure branch below can call it without a test.
    std::function<void()> done = std::exchange(_finalCallback, nullptr);
    if (!done)
        done = [] {};
    const int32_t rank = _activityData ? _activityData->activityRank : -1;
    // A place without a rank row (past the rows, not placed, or a gap between tiers) is paid
    // the normal reward; no row is ever read outside the list.
    const bool ranked = _rankRewards.rowOf(rank) != nullptr;
    const bool opened = ranked ? TournamentFinalRewardController::createAndPopup(
                                     finalRewardTemplatePath, _activityId, done) != nullptr
                               : TournamentCommonFinalNormalController::createAndPopup(
                                     _activityId, done) != nullptr;
    if (!opened) {
        Log::Error(kTag, "showFinalReward(): the final reward of event " +
                             std::to_string(_activityId) + " could not open");
        done();
    }
}

bool TournamentActivity::rankClaimInFlight() const {
    return _rankClaims.InFlight(kRankClaimKey);
}

// A return of false means that nothing was sent and that answer will not be called, so the caller
// has to handle that case itself. True means that the request went out and its result will come
// through onRankClaim().
bool TournamentActivity::claimRankReward(RankClaimAnswer answer) {
    if (!NetManager::HasInstance())
        return false;
    // Busy reaches further than rankClaimInFlight(): it also covers the time in which a timed-out
    // claim may still be answered. Sending again then could ask for the same reward twice.
    if (_rankClaims.Busy(kRankClaimKey)) {
        Log::Warning(kTag, "claimRankReward(): the rank claim of event " +
                               std::to_string(_activityId) +
                               " is under way or may still be answered; it is not sent again");
        return false;
    }
    auto request = std::make_shared<QKC2SClaimActivityRankReward>();
    request->activityId = _activityId;
    _rankClaims.Send(
        kRankClaimKey, request,
        [this, answer = std::move(answer)](const StateRequest::Result& result) {
            onRankClaim(result, answer);
        },
        [this](const NetManager::S2CPtr& reply) { onLateRankClaim(reply); });
    return true;
}

void TournamentActivity::onRankClaim(const StateRequest::Result& result,
                                     const RankClaimAnswer& answer) {
    auto reply = result.As<QKS2CClaimActivityRankReward>();
    if (result.Succeeded() && reply) {
        // The record is marked before answer runs, so a popup that reads the status there already
        // finds the reward claimed.
        applyRankGrant();
        // A true from answer says that a popup presents the items. Without an answer, or with
        // false, they are booked here, so a granted reward is not lost when its popup has gone.
        if (!answer || !answer(result)) {
            Log::Info(kTag, "the rank reward of event " + std::to_string(_activityId) +
                                " was granted; no popup presents it");
            BookGrantQuietly(reply->items, _activityName);
        }
        return;
    }
    if (result.outcome == StateRequest::Outcome::Refused)
        Log::Error(kTag, "claimRankReward(): the rank reward of event " +
                             std::to_string(_activityId) + " was refused, code " +
                             std::to_string(result.ErrorCode()));
    // Any result other than a success with the expected reply ends here. The return value is
    // ignored because there are no items to book.
    if (answer)
        answer(result);
}

// Handles a reply that comes after the time-out, when the caller has already been given its
// result. No popup is told, so granted items are booked directly, and a refusal is only logged.
void TournamentActivity::onLateRankClaim(const NetManager::S2CPtr& base) {
    auto reply = std::dynamic_pointer_cast<QKS2CClaimActivityRankReward>(base);
    if (!reply || !reply->Succeed()) {
        Log::Info(kTag, "the rank reward of event " + std::to_string(_activityId) +
                            " was refused after its time-out");
        return;
    }
    Log::Info(kTag, "the rank reward of event " + std::to_string(_activityId) +
                        " was granted after its time-out; booked quietly");
    applyRankGrant();
    BookGrantQuietly(reply->items, _activityName);
}

void TournamentActivity::applyRankGrant() {
    if (!_activityData)
        return;
    // Changes the local copy at once instead of waiting for the next server record;
    // updateActivityData() replaces it whole.
    _activityData->awardClaimStatus = 2;
    // The last value joins the group's name and the index: a group "gold" with index 2 is logged
    // as "gold_2", and one without a name as "_2".
    LogManager::logActivityRank(_activityName, _activityId, _activityData->activityRank,
                                _activityData->collectCount, _activityData->collectRewardIndex,
                                _activityData->rankGroupName.value_or("") + "_" +
                                    std::to_string(_activityData->rankIndexOfGroup));
}

// Falls back to the normal reward for a rank without a row, the same split by which
// finalRewardStep() picks its popup. The items are copied, so the result stays valid after a new
// configuration.
std::optional<std::vector<Item>> TournamentActivity::rewardOfRank(int32_t rank) const {
    if (const std::vector<Item>* row = _rankRewards.rowOf(rank))
        return *row;
    return _rankRewards.normalReward();
}

void TournamentActivity::showDescription(Vector3 position) {
    TournamentCommonDesController::createAndPopup(_activityId, position);
}

UIBase* TournamentActivity::createTournamentProgress(bool isBig) {
    return TournamentProgressController::createTournamentProgress(
        isBig ? progressTemplatePath : progressSmallTemplatePath);
}

bool TournamentActivity::openTournamentMain(const std::vector<ActivityRankInfo>& rankList,
                                            bool animFlag, std::function<void()> callback) {
    return TournamentMainController::createAndPopup(tournamentMainTemplatePath, rankList,
                                                    _activityId, animFlag,
                                                    std::move(callback)) != nullptr;
}

void TournamentActivity::onEntranceClicked() {
    if (!checkAppVersion() || _introducePrefabPath.empty())
        return;
    TournamentIntroduceController::createAndPopup(_introducePrefabPath, _activityId);
}

// The callback is run on each path, so a waiting caller goes on even when there is nothing to
// show. Without an entrance icon in the HUD the change is dropped at once; kept, it would be shown
// later as if it were new.
void TournamentActivity::showValueChanged(std::function<void()> callback) {
    if (_changedValue == 0) {
        if (callback)
            callback();
        return;
    }
    const Hud* hud = Hud::Current();
    if (hud && hud->hasActivityEntrance(_activityId)) {
        ActivityBase::showValueChanged(std::move(callback));
        return;
    }
    clearChangedValue();
    if (callback)
        callback();
}

// Null means that no icon was made, because the event's name was not accepted or the template
// could not be created. Otherwise the new node already hangs under the parent.
Node* TournamentActivity::createEntrance(Node& parent) {
    if (!hasSafeName())
        return nullptr;
    TournamentEntranceController* icon =
        TournamentEntranceController::createActivityIcon(_entrancePrefabPath);
    if (!icon)
        return nullptr;
    icon->node().SetParent(&parent);
    icon->setActivity(_activityId);
    return &icon->node();
}

// The first placement belongs to the same update as the changed points, so both are forgotten
// together.
void TournamentActivity::clearChangedValue() {
    ActivityBase::clearChangedValue();
    _firstInRank = false;
}

// Collects the paths on first use from the section rewards and the rank tiers, then serves both
// getters below from that result. onInit drops it, so the returned reference is good only until
// the next configuration.
const RewardBundlePaths& TournamentActivity::bundlePaths() const {
    if (!_bundlePaths) {
        _bundlePaths.emplace();
        for (const CollectItem& section : _collectItems)
            _bundlePaths->Add(section.item);
        for (const TournamentRankRewards::Tier& tier : _rankRewards.tiers())
            for (const Item& item : tier.reward)
                _bundlePaths->Add(item);
    }
    return *_bundlePaths;
}

std::optional<std::vector<std::string>> TournamentActivity::getBoxItemPaths() const {
    return bundlePaths().BoxPaths();
}

std::optional<std::vector<std::string>> TournamentActivity::getItemToActivityPaths() const {
    return bundlePaths().ItemToActivityPaths();
}

}  // namespace tolvaro
