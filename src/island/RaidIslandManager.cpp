/*
 * Runs a raid on another player's island, from the reward request to the result. The reply brings
 * all rewards at once and its coins are credited right then; the digs that follow only reveal them
 * in order. Each dig goes through BeginRaid, EndRaid, PresentDig and OnDigFinished, which counts
 * the finished digs and then waits for the next tap, starts the pet's dig on the spot left over,
 * or ends the raid. _isRaiding allows one dig at a time, and _digToken makes outdated end
 * callbacks do nothing.
 */
#include "island/RaidIslandManager.h"

#include "cards/CardManager.h"
#include "core/CallOnce.h"
#include "core/LogManager.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "events/ActivityManager.h"
#include "island/IslandAnalytics.h"
#include "island/IslandServices.h"
#include "island/IslandTargetButton.h"
#include "island/RaidAnimManager.h"
#include "island/RaidController.h"
#include "island/RaidPanelController.h"
#include "model/ProfileChanges.h"
#include "net/NetUi.h"
#include "net/ProtocolSequencer.h"
#include "net/messages/IslandMessages.h"
#include "pets/PetSkillOverController.h"
#include "profile/HProfileManager.h"
#include "ui/AudioManager.h"
#include "ui/AudioNames.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "RaidIslandManager";
// The pet whose skill acts in raids.
constexpr int32_t kRaidPetId = 1;

bool IsCoin(const Item& item) {
    return item.itemType == ItemType::Coin;
}

bool IsCardChest(const Item& item) {
    // Types 100 to 102, both included, open as card chests. Any other type that is not a coin
    // takes PresentDig's branch for items the panel can't count.
    const auto t = static_cast<int32_t>(item.itemType);
    return t >= 100 && t <= 102;
}
}  // namespace

void RaidIslandManager::initWithTarget(const std::optional<TargetInfo>& target,
                                       std::function<void()> callback) {
    TargetIslandManagerBase::initWithTarget(target, std::move(callback));
    // Checked after the base call, so a manager that is not initialised by then sends no request.
    if (_inited)
        RequestRaidRewards();
}

RaidIslandManager::RaidIslandManager() : _raidAnimManager(std::make_unique<RaidAnimManager>()) {}

// Defined here because the unique_ptr needs the complete RaidAnimManager type to delete it.
RaidIslandManager::~RaidIslandManager() = default;

void RaidIslandManager::InitIsland() {
    InitRaidButtons();
}

// The listeners capture `this`, so they must go before the manager does. InitRaidButtons also
// starts here, or a second run would make each tap count twice.
void RaidIslandManager::ClearSpots() {
    for (RaidSpot& spot : _spots)
        if (RaidController* c = spot.controller.Get())
            if (IslandTargetButton* button = c->Button())
                button->OnClickEvent.RemoveAllListeners();
    _spots.clear();
}

void RaidIslandManager::InitRaidButtons() {
    ClearSpots();
    _raidIndexSum = 0;
    Node* island = IslandObject();
    Node* root = island ? island->Find("raid_spots") : nullptr;
    if (root) {
        root->SetActive(true);
        for (size_t i = 0; i < root->childCount(); ++i) {
            Node* spotNode = root->GetChild(i);
            auto* controller = spotNode->GetComponent<RaidController>();
            IslandTargetButton* button = controller ? controller->Button() : nullptr;
            if (!button)
                continue;
            spotNode->SetActive(true);
            button->OnClickEvent.AddListener([this](int32_t index) { OnRaid(index); });
            // A spot is known by its button's Index, not by its place among the children. Children
            // without a controller or button are left out of both the list and the sum.
            _spots.push_back({button->Index, false, false, Handle<RaidController>(controller)});
            _raidIndexSum += button->Index;
        }
        return;
    }
    if (island)
        Log::Error(kTag, "InitIsland(): the island has no raid spots");
    // Without a template the spots have no controller, yet they keep the indexes and the sum that
    // the dig bookkeeping needs. Such digs show no animation and end by timer.
    for (int32_t i = 0; i < kSpotCount; ++i) {
        _spots.push_back({i, false, false, {}});
        _raidIndexSum += i;
    }
}

void RaidIslandManager::OnShow() {
    _shown = true;
    if (_leaveWhenShown)
        After(0, [this] { OnExit(); });
    Log::Info(kTag, "OnShow(): raiding " + TargetName() + ", " +
                        std::to_string(_targetInfo ? _targetInfo->raidCoins : 0) +
                        " coins at stake");
    // The island object can carry attack buttons as well, and they have no use in a raid.
    if (Node* island = IslandObject())
        if (Node* buttons = island->Find("attack_btns"))
            buttons->SetActive(false);
    if (_targetInfo)
        if (auto* panel = UIManager::Instance().OpenPanel<RaidPanelController>(
                {*_targetInfo, _guard.Guard([this] { OnExit(); })}))
            _raidPanel = Handle<RaidPanelController>(panel);
    _raidAnimManager->Init(node());
    CheckGuide();
}

// Points at the first spot with a live controller and marks the step finished at once, before any
// dig. _guiding stays set, so that the digs and the exit of this raid are logged as guide steps.
// If no spot has a controller, the step stays open for a later raid.
void RaidIslandManager::CheckGuide() {
    if (GuideUtil::IsGuideFinished(GuideStep::Raid))
        return;
    for (const RaidSpot& spot : _spots) {
        RaidController* controller = spot.controller.Get();
        if (!controller)
            continue;
        UIGuider::Instance().WeakGuide(controller->node());
        GuideUtil::SetGuideFinished(GuideStep::Raid);
        _guiding = true;
        return;
    }
}

void RaidIslandManager::OnExit() {
    if (_guiding)
        LogManager::LogNewbie("raid_ok");
    if (RaidPanelController* panel = _raidPanel.Get())
        panel->Close();
    _raidPanel.Reset();
    TargetIslandManagerBase::OnExit();
}

void RaidIslandManager::Release() {
    _raidAnimManager->Release();
    ClearSpots();
    if (RaidPanelController* panel = _raidPanel.Get())
        panel->Close();
    _raidPanel.Reset();
    TargetIslandManagerBase::Release();
}

void RaidIslandManager::RequestRaidRewards() {
    // A request that is under way or answered is not repeated. OnRaidTimeout sets Timeout before
    // it offers the retry, so the retry gets past this check.
    if (_state == State::Waiting || _state == State::Responded || !_targetInfo)
        return;
    QKC2SRaid request;
    request.raidTarget = _targetInfo;
    request.bet = HProfileManager::Instance().Bet();
    request.seq = ProtocolSequencer::RaidSeq();
    SendRequest(
        request, "QKS2CRaid",
        [this](const NetManager::S2CPtr& reply) {
            ResponseRaidRewards(std::dynamic_pointer_cast<QKS2CRaid>(reply));
        },
        [this] { OnRaidTimeout(); });
}

void RaidIslandManager::OnRaidTimeout() {
    _state = State::Timeout;
    // A running dig is failed first, which frees its spot and gives its index back to
    // _remainingRaidIndex.
    if (_isRaiding)
        EndRaid(false);
    NetUi::Current().ShowNotice(kNoticeTimeout, _guard.Guard([this] { RequestRaidRewards(); }), 0);
}

// Gives the raid up after an unusable reply. If the scene has not entered yet, OnShow sees
// _leaveWhenShown and leaves; otherwise the exit is scheduled here.
void RaidIslandManager::LeaveWithoutRaid() {
    _state = State::None;
    if (_isRaiding)
        EndRaid(false);
    // The request leaves while the scene is still on its way in; the way back starts once it
    // has entered.
    _leaveWhenShown = true;
    if (_shown)
        After(0, [this] { OnExit(); });
}

// Takes the reply in a fixed order: refuse a wrong or failed one, store the rewards, refuse a
// stale one, then credit the coins and stars. The next raid target, the credit and the sequence
// step come after the stale check, so a stale reply changes none of them.
void RaidIslandManager::ResponseRaidRewards(const std::shared_ptr<QKS2CRaid>& reply) {
    if (!reply) {
        Log::Error(kTag, "ResponseRaidRewards(): the reply is not a raid reply");
        LeaveWithoutRaid();
        return;
    }
    if (!reply->Succeed()) {
        Log::Error(kTag,
                   "ResponseRaidRewards(): error code=" + std::to_string(reply->getErrorCode()));
        LeaveWithoutRaid();
        return;
    }
    if (!reply->activityList.empty())
        ActivityManager::Instance().updateActivitys(reply->activityList);
    _raidRewards = reply->raidRewards;
    _raidRewardsExtra = reply->raidRewardsExtra;
    _cardPackRewards = reply->cardPackRewards;
    _petRaidReward = reply->petRaidReward;
    _petSkillRet = reply->petSkillRet;
    _boomReward = reply->boomReward;
    // The pet's dig counts as one more: three rewards and a pet reward make four digs.
    _totalRaidCount = static_cast<int>(_raidRewards->size()) + (_petRaidReward ? 1 : 0);
    // Starts as the sum of all spot indexes, and each dig subtracts its own. Once a single spot is
    // left, the value is that spot's index: spots 0 to 3 sum to 6, and digs at 0, 1 and 3 leave 2.
    _remainingRaidIndex = _raidIndexSum;
    _finishedRaidCallbackCount = 0;
    _bet = reply->bet;
    if (reply->petSkillRet && reply->petSkillRet->petLevelConfigList)
        TableManager::loadServerPetDataByPet(kRaidPetId, &*reply->petSkillRet->petLevelConfigList);
    if (reply->seq < ProtocolSequencer::RaidSeq()) {
        // The rewards are kept, but the raid does not start.
        Log::Error(kTag, "ResponseRaidRewards(): stale reply seq=" + std::to_string(reply->seq));
        LeaveWithoutRaid();
        return;
    }
    HProfileManager::Instance().setRaidTarget(reply->nextRaidTarget);

    // All coins are booked here, before they are dug up, so leaving early loses none. Each amount
    // is multiplied by the bet: an item of 1000 with an extra of 200 at bet 3 credits 3600.
    // PresentDig later counts the same dig as 1200, without the bet.
    ProfileChanges gains;
    for (size_t i = 0; i < _raidRewards->size(); ++i) {
        const Item& item = (*_raidRewards)[i];
        if (!IsCoin(item) || item.itemCount <= 0)
            continue;
        const int64_t extra = i < _raidRewardsExtra.size() ? _raidRewardsExtra[i].itemCount : 0;
        const int64_t coins = static_cast<int64_t>(_bet) * (item.itemCount + extra);
        gains.coinsAdded.push_back({coins, "slot_raid"});
        _credited += coins;
    }
    if (_petRaidReward && IsCoin(*_petRaidReward)) {
        const int64_t coins = _petRaidReward->itemCount * _bet;
        gains.coinsAdded.push_back({coins, "slot_raid_pet"});
        _credited += coins;
    }
    if (_boomReward && IsCoin(*_boomReward)) {
        _boomCoins = _boomReward->itemCount * _bet;
        gains.coinsAdded.push_back({_boomCoins, "slot_raid_coin_boom"});
        _credited += _boomCoins;
    }
    _raidStars = reply->stars;
    gains.stars = reply->stars;
    gains.showStars = true;
    HProfileManager::Instance().Apply(gains);
    island::LogRaid(_credited, false, TargetId());
    ProtocolSequencer::AddSequence(ProtocolSequencer::ProtocolType::Raid);
    _state = State::Responded;
    Log::Info(kTag, "ResponseRaidRewards(): " + std::to_string(_totalRaidCount) + " digs, " +
                        std::to_string(_credited) + " coins credited");
    // A dig that was already running when the reply came has no end scheduled yet.
    if (_isRaiding)
        ScheduleDigEnd();
}

// Null when no spot has the index. The pointer leads into _spots, so it must not be kept across a
// change to that list.
RaidIslandManager::RaidSpot* RaidIslandManager::FindSpot(int32_t index) {
    RaidSpot* found = nullptr;
    for (RaidSpot& s : _spots)
        if (s.Index == index)
            found = &s;
    return found;
}

void RaidIslandManager::OnRaid(int32_t index) {
    if (_guiding)
        UIGuider::Instance().Hide();
    // The limit is the number of ordinary rewards, not _totalRaidCount, so a tap can't take the
    // spot that is left for the pet.
    if (_isRaiding || !_raidRewards || _raidedCnt >= static_cast<int>(_raidRewards->size()))
        return;
    RaidSpot* spot = FindSpot(index);
    if (!spot || spot->Raided)
        return;
    BeginRaid(index);
}

// Starts a dig for a tap or for the pet. The limit here is _totalRaidCount, which includes the
// pet's dig.
void RaidIslandManager::BeginRaid(int32_t index) {
    if (_raidRewards && _raidedCnt >= _totalRaidCount)
        return;
    RaidSpot* spot = FindSpot(index);
    if (!spot) {
        Log::Error(kTag, "OnRaid(): Error occured when finding RaidController of " +
                             std::to_string(index) + "!");
        return;
    }
    _isRaiding = true;
    _currRaidingIdx = index;
    _currRaidingBeginTime = Time::time();
    _remainingRaidIndex -= index;
    spot->Processing = true;
    // Read before the dig is counted: _raidedCnt rises only in EndRaid, so with three rewards the
    // pet digs when it stands at 3.
    const bool petDig = PetDigNext();
    if (_state == State::Responded && _guiding)
        LogManager::LogNewbie("dig" + std::to_string(_raidedCnt + 1));
    RaidController* controller = spot->controller.Get();
    if (controller)
        controller->BeginProcess();
    if (controller && controller->node().parent()) {
        // The callback needs its token before the dig owns one, so the next value is taken in
        // advance and becomes current below. Only a pet dig uses it; for an ordinary dig BeginAnim
        // drops the callback and ScheduleDigEnd sets the token.
        const uint64_t token = _digToken + 1;
        _raidAnimManager->BeginAnim(*controller->node().parent(), WorldPosition(controller->node()),
                                    index, petDig,
                                    // The pet's dig ends when the pet has dug.
                                    _guard.Guard([this, token] {
                                        if (token == _digToken)
                                            EndRaid(true);
                                    }));
        if (petDig) {
            _digToken = token;
            return;
        }
    }
    // Before a reply is accepted no end is scheduled: ResponseRaidRewards does it later, or
    // OnRaidTimeout fails the dig. A pet dig gets here only when the spot has no node to animate,
    // and then ends by time.
    if (_state == State::Responded)
        ScheduleDigEnd();
}

bool RaidIslandManager::PetDigNext() const {
    return _raidRewards && _raidedCnt >= static_cast<int>(_raidRewards->size());
}

void RaidIslandManager::ScheduleDigEnd() {
    const bool petDig = PetDigNext();
    const double end = petDig ? kPetDigSeconds : MIN_RAID_DURATION;
    // The time already spent counts towards the dig. One that began at 10.0 and should last 2.0
    // has 1.5 left at 10.5, and ends without further delay at 13.0.
    const double left = std::max(0.0, _currRaidingBeginTime + end - Time::time());
    const uint64_t token = ++_digToken;
    After(left, [this, token] {
        if (token == _digToken)
            EndRaid(true);
    });
}

// Does nothing when no dig runs, so a second end is harmless. The index is copied before the
// fields are reset, and the new token cancels any end still pending for this dig.
void RaidIslandManager::EndRaid(bool succeeded) {
    if (!_isRaiding)
        return;
    RaidSpot* spot = FindSpot(_currRaidingIdx);
    _isRaiding = false;
    const int32_t index = _currRaidingIdx;
    _currRaidingIdx = -1;
    _currRaidingBeginTime = -1;
    ++_digToken;
    if (!succeeded) {
        if (spot) {
            spot->Processing = false;
            if (RaidController* c = spot->controller.Get())
                c->EndProcess(false);
        }
        _raidAnimManager->EndAnim(index, RaidAnimManager::DigEnd::Nothing);
        _remainingRaidIndex += index;  // the spot is untouched again
        return;
    }
    ++_raidedCnt;
    const size_t rewardCount = _raidRewards ? _raidRewards->size() : 0;
    std::optional<Item> reward;
    std::optional<Item> extra;
    // _raidedCnt already includes this dig. With three rewards and a pet reward, counts 1 to 3
    // take rewards 0 to 2, and count 4 takes the pet's.
    if (static_cast<size_t>(_raidedCnt) <= rewardCount) {
        reward = (*_raidRewards)[static_cast<size_t>(_raidedCnt - 1)];
        if (static_cast<size_t>(_raidedCnt - 1) < _raidRewardsExtra.size())
            extra = _raidRewardsExtra[static_cast<size_t>(_raidedCnt - 1)];
    } else if (_raidedCnt <= _totalRaidCount) {
        reward = _petRaidReward;
    }
    if (!reward) {
        Log::Error(kTag, "OnRaid(): Error occured when getting reward item!");
        return;
    }
    if (spot) {
        spot->Processing = false;
        spot->Raided = true;
        if (RaidController* c = spot->controller.Get())
            c->EndProcess(true);
    }
    _raidAnimManager->EndAnim(index, IsCoin(*reward) && reward->itemCount > 0
                                         ? RaidAnimManager::DigEnd::FoundCoins
                                         : RaidAnimManager::DigEnd::Found);
    const bool petDig =
        _raidedCnt == _totalRaidCount && static_cast<size_t>(_raidedCnt) > rewardCount;
    // Card chests and empty coin digs are presented at once; other finds wait a second after
    // EndAnim has started the hole's effect.
    if (IsCardChest(*reward) || (IsCoin(*reward) && reward->itemCount <= 0))
        PresentDig(*reward, extra, petDig);
    else
        After(1.0, [this, item = *reward, extra, petDig] { PresentDig(item, extra, petDig); });
}

// Every branch either calls `finished` or hands it on, because OnDigFinished's count is what moves
// the raid forward. A pet dig skips the panel, and its coins are added after the pet's popup.
void RaidIslandManager::PresentDig(const Item& item, const std::optional<Item>& extra,
                                   bool petDig) {
    auto finished = [this] { OnDigFinished(); };
    if (petDig)
        return finished();
    RaidPanelController* panel = _raidPanel.Get();
    if (IsCardChest(item)) {
        _perfectRaid = false;
        if (panel)
            panel->UseShovel();
        // The spots have no place of their own in this client: the chest opens from the
        // island's origin.
        // Booking the chest's new cards adds their stars to a total that counted them already.
        // Read before the chest: a popup that cannot open ends the dig, and maybe the raid, at
        // once.
        const std::optional<int32_t> stars = _raidStars;
        CardManager::Instance().OnGetCardChest(item, _cardPackRewards, "raid", Vector3{},
                                               _guard.Guard(finished));
        if (stars)
            HProfileManager::Instance().SetStars(*stars, HProfileManager::Notify::Screens);
        return;
    }
    if (!IsCoin(item)) {
        // The panel has nothing to count for it, but the raid must still go on.
        _perfectRaid = false;
        if (panel)
            panel->UseShovel();
        return finished();
    }
    const int64_t extraCoins =
        extra && IsCoin(*extra) && extra->itemCount > 0 ? extra->itemCount : 0;
    // `coins` includes the extra, which is also passed on its own: 1000 with an extra of 200 gives
    // 1200 and 200.
    const int64_t coins = extraCoins + item.itemCount;
    if (coins <= 0)
        _perfectRaid = false;
    _raidedCoinNum += coins;
    _totalExtraCoinNum += extraCoins;
    if (panel) {
        panel->OnRaid(coins, extraCoins, _guard.Guard(finished));
        return;
    }
    // Without a panel to report back, fixed delays stand in for its animation.
    if (coins <= 0) {
        AudioManager::Instance().playSound(std::string(AudioNames::RaidNoCoins));
        After(0.67, finished);
    } else {
        After(1.3 + 0.5, finished);
    }
}

// Finished presentations are counted apart from _raidedCnt, which rises earlier, in EndRaid. With
// three rewards and a pet reward, the third finish starts the pet's dig and the fourth ends the
// raid. Without a pet reward both counts are three, and the first branch ends the raid.
void RaidIslandManager::OnDigFinished() {
    ++_finishedRaidCallbackCount;
    const int rewardCount = _raidRewards ? static_cast<int>(_raidRewards->size()) : 0;
    if (_finishedRaidCallbackCount == _totalRaidCount) {
        if (_petSkillRet && _petSkillRet->skillUsed == 1) {
            const int64_t petCoins = _petRaidReward ? _petRaidReward->itemCount : 0;
            auto countUp = [this, petCoins] {
                _raidedCoinNum += petCoins;
                After(0.5, [this] { RaidOver(); });
            };
            // The parrot's coins fly to the panel's raided-coins counter.
            RaidPanelController* panel = _raidPanel.Get();
            const Vector3 counter = panel ? panel->RaidedCoinsPosition() : Vector3{};
            // `next` goes to the popup and is also called here if the popup fails to open.
            // CallOnce keeps the pet's coins from being added twice.
            auto next = CallOnce(_guard.Guard(countUp));
            if (!PetSkillOverController::createAndPopup(kRaidPetId, petCoins, *_petSkillRet,
                                                        counter, next))
                next();
        } else {
            RaidOver();
        }
    } else if (_finishedRaidCallbackCount == rewardCount && _remainingRaidIndex >= 0) {
        const int32_t spot = _remainingRaidIndex;
        // Cleared before the dig starts, so the leftover spot can't be handed out again.
        _remainingRaidIndex = -1;
        BeginRaid(spot);
    }
}

void RaidIslandManager::RaidOver() {
    if (RaidPanelController* panel = _raidPanel.Get()) {
        panel->RaidOver(_raidedCoinNum, _totalExtraCoinNum, _bet, _perfectRaid,
                        _guard.Guard([this] { ShowResult(); }));
        return;
    }
    // A bet of 1 multiplies nothing, so only the short pause is needed.
    if (_bet < 2)
        return After(0.34, [this] { ShowResult(); });
    // The bet badge flies into the total, which counts up to the bet's multiple.
    After(0.3 + 0.5 + 0.3 + 0.5 + 0.7 + 0.34, [this] { ShowResult(); });
}

void RaidIslandManager::ShowResult() {
    AttackRaidResult result;
    result.isAttack = false;
    result.succeeded = true;
    // The amounts are per bet unit, with the bet passed beside them, and `coins` already contains
    // the extra coins.
    result.coins = _raidedCoinNum;
    result.extraCoins = _totalExtraCoinNum;
    result.boomCoins = _boomReward ? _boomReward->itemCount : 0;
    result.bet = _bet;
    result.targetName = TargetName();
    _resultShown = true;
    Log::Info(kTag, "ShowResult(): " + std::to_string(_raidedCoinNum) + " (+" +
                        std::to_string(_totalExtraCoinNum) + ") per bet unit, bet " +
                        std::to_string(_bet) + (_perfectRaid ? ", perfect" : ""));
    ShowResultThenExit(result);
}

}  // namespace tolvaro
