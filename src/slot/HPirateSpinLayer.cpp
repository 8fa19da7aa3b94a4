/*
 * Runs one pirate slot spin from the button press to the next ready state. A press takes the bet,
 * clears the round and sends a request; the reply, or a made-up one after a failure, becomes the
 * spin result that decides where the reels stop. Settlement then pays the prize or starts the
 * attack or raid, lets activities show their changes and makes the slot ready again. The slot
 * state, the network state and the result-received flag together decide whether a reply still
 * counts. The last part keeps a pool of symbol nodes, keyed by symbol and blur, from which the
 * visible cells are drawn.
 */
#include "slot/HPirateSpinLayer.h"

#include <algorithm>
#include <cmath>

#include "core/CheckMoments.h"
#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/LogManager.h"
#include "data/ConfigManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Widgets.h"
#include "events/ActivityManager.h"
#include "model/ItemChangeEventParam.h"
#include "model/StoreEventParams.h"
#include "net/NetErrorCode.h"
#include "net/ProtocolSequencer.h"
#include "net/messages/SlotMessages.h"
#include "profile/HProfileManager.h"
#include "profile/PropLog.h"
#include "slot/SlotManager.h"
#include "slot/SlotServices.h"
#include "slot/ui/HSlotAtlasController.h"
#include "slot/ui/SlotResultController.h"
#include "slot/ui/SpinButton.h"
#include "social/SocialRewardManager.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/GuideUtil.h"
#include "ui/Hud.h"
#include "ui/UIGuider.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "HPirateSpinLayer";

// Serves as both the pool key and the node name, so symbol 2 gives "2" when sharp and "2_blur"
// when blurred. FillPool reads the id and the blur back out of this form, so the two must change
// together.
std::string KeyOf(int symbolId, bool blurred) {
    return std::to_string(symbolId) + (blurred ? "_blur" : "");
}

// The name a result has in the spin log. A coin result is named by the win level the reels hold,
// so the target indices must be set before this is called; a type without a case gives an empty
// name.
std::string ResultName(const HSpinResult& r, SlotReels& reels) {
    switch (r.item.itemType) {
        case ItemType::Coin:
            return SlotReels::getTargetWinLevelStr(reels.GetTargetWinLevel());
        case ItemType::Shield:
            return "slot_shield";
        case ItemType::Spins:
            return "slot_spin";
        case ItemType::Attack:
            return "slot_attack";
        case ItemType::Raid:
            return "slot_raid";
        case ItemType::None:
            return "slot_no_coin";
        default:
            return {};
    }
}

// The attack's or the raid's banner with its sound; `then` runs when the banner ends.
void Announce(ItemType type, const char* sound, std::function<void()> then) {
    AudioManager::Instance().playSound(sound);
    SlotResultController::createAndPopup(type, std::move(then));
}

}  // namespace

// ---- set-up ----

void HPirateSpinLayer::Awake() {
    // The activity choice must be set before init, which builds from it; resetReelConfig keeps the
    // same order. A button that was set before this point is bound here.
    _reels = GetComponent<SlotReels>();
    if (!_reels)
        _reels = &node().AddComponent<SlotReels>();
    _reels->SlotsActivity = ActivityManager::Instance().useActivityReel();
    _reels->SetPayLine(payLine);
    _reels->init();
    if (_spinButton)
        BindSpinButton(_spinButton.Get());
}

void HPirateSpinLayer::SetSpinButton(SpinButton* button) {
    BindSpinButton(button);
}

SpinButton* HPirateSpinLayer::spinButton() const {
    // The cast is unchecked: it holds as long as the bound button came in through SetSpinButton,
    // which takes a SpinButton.
    return static_cast<SpinButton*>(_spinButton.Get());
}

void HPirateSpinLayer::Start() {
    _started = true;
    _connections += EventManager::Instance().AddListener(EventManager::Keys::SlotItemAnimEnd, this,
                                                         &HPirateSpinLayer::onSlotItemAnimEnd);
    // The order matters from here: the pool root must exist before FillPool hangs nodes on it, and
    // the reels must be ready because FillPool counts the symbols on their strips.
    PrepareReels();
    _poolRoot = &Node::Create("SymbolPool", &node());
    _poolRoot->SetActive(false);
    FillPool();
    BuildView();
    // The callback holds a handle instead of this, since a push may come after the layer is gone;
    // Get then gives null and the push is dropped. The other delayed callbacks that reach back
    // into the layer do the same.
    Handle<HPirateSpinLayer> self(this);
    // A spin reply can arrive by this push listener as well as by the answer to the request. Both
    // ways end in OnReceiveServerResult, whose guards let one copy through.
    _connections +=
        NetManager::Instance().RegisterS2C("QKS2CSpin", [self](const NetManager::S2CPtr& r) {
            if (auto* layer = self.Get())
                layer->OnReceiveServerResult(r);
        });
}

void HPirateSpinLayer::OnDestroy() {
    // Stops an auto-spin that FinishSettle may have put half a second ahead. The listeners are
    // added in Start, so a layer that never started has none to clear.
    _settleTimer.Cancel();
    if (!_started)
        return;
    _connections.Clear();
}

// ---- the spin cycle ----

bool HPirateSpinLayer::CanSpin() const {
    // Having exactly the bet is enough: with a bet of 5, a player with 5 spins may spin and one
    // with 4 may not.
    auto& pm = HProfileManager::Instance();
    return pm.Spins() >= pm.Bet();
}

bool HPirateSpinLayer::CanAutoSpin() {
    return HProfileManager::Instance().IslandId() >= ConfigManager::Instance().autoSpinOpen();
}

void HPirateSpinLayer::StartSpin() {
    // The guide step is ticked off and the guide hidden before the state check, so a press counts
    // for the guide even when the slot is busy and no spin starts.
    if (!GuideUtil::IsGuideFinished(GuideStep::Spin)) {
        GuideUtil::SetGuideFinished(GuideStep::Spin);
        LogManager::LogNewGuideSlot();
    }
    UIGuider::Instance().Hide();
    if (slotState != HSlotState::ready)
        return;
    // Checked before anything is taken. Auto-spin ends here as well when the spins run out,
    // because its timer comes through this same method.
    if (!CanSpin()) {
        StopAutoSpin();
        checks::ShowLackSpinTips();
        return;
    }
    StartReelSound(0);
    // The bet is taken at once, before the server has answered; handleErrorSpinResult gives it
    // back if the spin fails.
    HProfileManager::Instance().CostSpins(HProfileManager::Instance().Bet(), "slot");
    InitRoundData();
    // Replies are accepted while the slot is spinning and the network state is Waiting. The second
    // is set while the request is sent, the first here, so both hold once this method returns.
    slotState = HSlotState::spinning;
    LogManager::LogNewbieSpin(GuideUtil::GetSpinCount() + 1);
}

void HPirateSpinLayer::InitRoundData() {
    // Fired without a parameter at the start of a round; settlement fires the same key with the
    // prize text, so a listener must cope with both.
    EventManager::Instance().TriggerEvent(EventManager::Keys::ShowSpinResult);
    ResetReelsForRound();
    // The old result must go before the new request: while this flag is set, HandleSpinResult
    // ignores a reply and the new spin would never get its outcome.
    _spinResultReceived = false;
    _spinResult.reset();
    coinBoomItem.reset();
    SendSpinRequest();
}

void HPirateSpinLayer::SendSpinRequest() {
    QKC2SSpin request;
    request.bet = HProfileManager::Instance().Bet();
    // The sequence number ties the reply to this spin. It moves on after a successful reply, so a
    // reply numbered 7 counts as stale once the sequence stands at 8.
    request.seq = ProtocolSequencer::SpinSeq();
    UIGuider& guider = UIGuider::Instance();
    request.hint =
        guider.guideMoreBetOver ? QKC2SSpin::SpinHint::BetUnlockGuide : QKC2SSpin::SpinHint::None;
    // The hint goes out with one request: the flag is cleared as soon as it has been copied.
    guider.guideMoreBetOver = false;
    Handle<HPirateSpinLayer> self(this);
    NetManager::Instance().Request(
        request, "QKS2CSpin",
        [self](const NetManager::S2CPtr& reply) {
            if (auto* layer = self.Get())
                layer->OnSpinAnswer(reply);
        },
        [self](NetManager::TimeoutReason) {
            if (auto* layer = self.Get())
                layer->OnRequestTimeout();
        },
        WAIT_RESPONSE_TIMEOUT);
    _netState = NetState::Waiting;
    // Start of the round trip; logSpinEvent subtracts it from the current time to log how many
    // milliseconds the answer took.
    net_start_time = Time::nowMs();
}

void HPirateSpinLayer::OnSpinAnswer(const std::shared_ptr<QKS2C>& base) {
    // The network layer ended this request when its answer came, so no time-out follows: an
    // answer that belongs to an earlier spin must end this spin as failed, or the reels would
    // turn for ever. Pushes of an earlier spin's reply stay ignored.
    auto reply = std::dynamic_pointer_cast<QKS2CSpin>(base);
    if (reply && reply->Succeed() && reply->seq < ProtocolSequencer::SpinSeq() &&
        _netState == NetState::Waiting && slotState == HSlotState::spinning &&
        !_spinResultReceived) {
        Log::Error(kTag, "OnSpinAnswer(): the answer carries seq=" + std::to_string(reply->seq) +
                             " below " + std::to_string(ProtocolSequencer::SpinSeq()) +
                             "; the spin ends as failed");
        _netState = NetState::Response;
        handleErrorSpinResult(NetErrorCode::getDescription(kTimeoutErrorCode), -1, -1, true);
        return;
    }
    OnReceiveServerResult(base);
}

// Sorts a reply into stale, duplicate, successful or failed. A wrong type or a stale number ends
// here; a reply that counts first moves the network state off Waiting, so a second copy or a late
// time-out finds the spin taken and does nothing.
void HPirateSpinLayer::OnReceiveServerResult(const std::shared_ptr<QKS2C>& base) {
    auto reply = std::dynamic_pointer_cast<QKS2CSpin>(base);
    if (!reply) {
        Log::Error(kTag, "OnReceiveServerResult(): not a spin reply");
        return;
    }
    if (reply->Succeed()) {
        if (reply->seq < ProtocolSequencer::SpinSeq()) {
            Log::Info(kTag,
                      "OnReceiveServerResult(): stale reply seq=" + std::to_string(reply->seq) +
                          " < " + std::to_string(ProtocolSequencer::SpinSeq()));
            StopReelSound(0);
            return;
        }
        if (_netState != NetState::Waiting || slotState != HSlotState::spinning ||
            _spinResultReceived) {
            Log::Info(kTag, "OnReceiveServerResult(): reply for a spin that has its result");
            return;
        }
        _netState = NetState::Response;
        if (!reply->spinResult) {
            // The server took the spin but said nothing of its outcome: stop as a failed spin
            // and ask the server what it holds, rather than leave the reels turning.
            Log::Error(kTag, "OnReceiveServerResult(): success without a spin result");
            handleErrorSpinResult(NetErrorCode::getDescription(kTimeoutErrorCode), -1, -1, true);
            return;
        }
        // The sequence moves on for a success with a result, and not on the failure paths. It must
        // move before the result is handled, so that a copy arriving later is seen as stale.
        ProtocolSequencer::AddSequence(ProtocolSequencer::ProtocolType::Spin);
        HandleSpinResult(reply, true);
        if (reply->recoverSpinCount > 0)
            LogPropGet(ItemType::Spins, reply->recoverSpinCount, "spin_auto_recover");
        return;
    }
    if (_netState != NetState::Waiting || slotState != HSlotState::spinning ||
        _spinResultReceived) {
        Log::Info(kTag, "OnReceiveServerResult(): failure for a spin that has its result");
        return;
    }
    // Minus one stands for "not told". A failure that names the spin total is believed as it is;
    // one that does not makes handleErrorSpinResult work out a refund and then ask the server.
    const int64_t spins =
        reply->spinResult && reply->spinResult->spins ? *reply->spinResult->spins : -1;
    const int64_t recover = reply->spinResult ? reply->spinResult->spinsRecoverTime : -1;
    _netState = NetState::Response;
    handleErrorSpinResult(NetErrorCode::getDescription(reply->errorCode), spins, recover,
                          spins < 0);
}

void HPirateSpinLayer::OnRequestTimeout() {
    if (_netState != NetState::Waiting || slotState != HSlotState::spinning || _spinResultReceived)
        return;
    _netState = NetState::TimeOut;
    handleErrorSpinResult(NetErrorCode::getDescription(kTimeoutErrorCode), -1, -1, true);
}

// Ends a failed spin through the normal path: it builds a reply with no prize and hands it to
// HandleSpinResult, so the reels stop and settle as they would after a losing spin. Auto-spin is
// stopped first, or FinishSettle would start the next spin by itself.
void HPirateSpinLayer::handleErrorSpinResult(const std::string& errorMsg, int64_t spins,
                                             int64_t recoverTime, bool askServer) {
    StopAutoSpin();
    slot::ShowNotice("Notice", errorMsg);
    auto& pm = HProfileManager::Instance();
    const int32_t bet = pm.Bet();
    // The bet was already taken in StartSpin, so it is added back: 50 spins with a bet of 3 stood
    // at 47 during the spin and return to 50. The sum is made in 64 bits and clamped below, so it
    // cannot overflow the 32-bit field.
    if (spins < 0)
        spins = int64_t{pm.Spins()} + bet;
    if (recoverTime < 0)
        recoverTime = pm.SpinsRecoverTime();
    auto reply = QKS2CSpin::Create();
    reply->seq = ProtocolSequencer::SpinSeq();
    HSpinResult fallback;
    // The count of -1 does no harm at settlement: the check for negative payouts covers coins,
    // shields and spins, and this type has its own case.
    fallback.item = Item(ItemType::None, -1);
    fallback.bet = bet;
    fallback.spins = static_cast<int32_t>(std::clamp<int64_t>(spins, 0, INT32_MAX));
    fallback.spinsRecoverTime = recoverTime;
    fallback.setReelsId(0);
    // With no server outcome to show, the reels supply the positions to stop at.
    fallback.targetIndices = _reels->GetTimeoutIndices();
    reply->spinResult = std::move(fallback);
    HandleSpinResult(reply, false);
    // The refund above is a guess: the request may have reached the server and been spun.
    if (askServer)
        RecoverSpinsFromServer();
}

void HPirateSpinLayer::RecoverSpinsFromServer() {
    // One request at a time. The flag must be cleared on the answer and on the time-out alike, and
    // before the early returns in the answer, or later failures could never ask again.
    if (_recoveringSpins)
        return;
    _recoveringSpins = true;
    Handle<HPirateSpinLayer> self(this);
    NetManager::Instance().Request(
        QKC2SRefreshSpins{}, "QKS2CRefreshSpins",
        [self](const NetManager::S2CPtr& base) {
            auto* layer = self.Get();
            if (!layer)
                return;
            layer->_recoveringSpins = false;
            auto reply = std::dynamic_pointer_cast<QKS2CRefreshSpins>(base);
            if (!reply || !reply->Succeed()) {
                Log::Warning(kTag, "RecoverSpinsFromServer(): the server did not say its spins");
                return;
            }
            auto& pm = HProfileManager::Instance();
            pm.RefreshRecoverTime(reply->spinsRecoverTime);
            if (!reply->spins) {
                Log::Warning(kTag, "RecoverSpinsFromServer(): the reply named no spins");
                return;
            }
            // The server's total replaces the refunded guess instead of being added to it.
            pm.RefreshSpins(*reply->spins, HProfileManager::Notify::Screens);
            Log::Info(kTag, "RecoverSpinsFromServer(): spins=" + std::to_string(*reply->spins));
        },
        [self](NetManager::TimeoutReason) {
            if (auto* layer = self.Get()) {
                layer->_recoveringSpins = false;
                Log::Warning(kTag, "RecoverSpinsFromServer(): no answer; keeping the refund");
            }
        },
        kRecoverSpinsTimeout);
}

// Takes a result in, from the server or made up after a failure, and sends the reels to their
// stops. Totals are stored now, while the prize is shown later in ShowSpinResult. With fromServer
// false, the reel change, the cost event and the activity updates are skipped, as no server
// outcome stands behind them.
void HPirateSpinLayer::HandleSpinResult(const std::shared_ptr<QKS2CSpin>& reply, bool fromServer) {
    if (_spinResultReceived || !reply->spinResult) {
        StopReelSound(0);
        return;
    }
    auto& pm = HProfileManager::Instance();
    _spinResult = *reply->spinResult;
    const HSpinResult& result = *_spinResult;
    coinBoomItem = reply->boomReward;

    if (reply->raidTarget) {
        // Kept from spin to spin: a reply without a raid target leaves the last one in place, and
        // logSpinEvent uses it.
        _raidTarget = reply->raidTarget;
        slot::SetRaidTarget(_raidTarget);
        if (result.item.itemType != ItemType::Raid) {
            animParam p;
            p.anim = true;
            EventManager::Instance().TriggerEvent(EventManager::Keys::MasterChanged, &p);
        }
    }
    // The reels change before the target indices are set, because the indices are positions on the
    // strips the server used. Id 2 picks the activity reels, another positive id the normal ones,
    // and 0 leaves the reels as they are.
    if (fromServer && result.reelsId() > 0 && result.reelsId() != _reels->ReelsId())
        resetReelConfig(result.reelsId() == 2);
    if (fromServer) {
        SpinCostEventParam cost;
        cost.bet = result.bet;
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnSpinCost, &cost);
    }
    if (fromServer && !reply->activityList.empty()) {
        ActivityManager::Instance().updateActivitys(reply->activityList);
        // This flag decides who ends the settlement: while it is set, the activity displays run
        // first and showActivityValueChanged finishes the spin afterwards.
        isActivityValueChange = true;
    }

    _reels->UpdateTargetIndices(result.targetIndices);
    _spinResultReceived = true;

    const int stopType = ChooseStopType(fromServer);

    int excessShields = 0;
    if (result.item.itemType == ItemType::Shield)
        excessShields = pm.shieldToExtraSpin(static_cast<int32_t>(result.Amount()));
    // The new total already contains the won spins. Telling the screens now would give the prize
    // away while the reels still turn, so the change is quiet here and ShowSpinResult announces
    // the win.
    const bool quiet = result.item.itemType == ItemType::Spins || excessShields > 0;
    // The time first: the spin change redraws the regeneration countdown from it.
    pm.RefreshRecoverTime(result.spinsRecoverTime);
    if (result.spins)
        pm.RefreshSpins(*result.spins,
                        quiet ? HProfileManager::Notify::Quiet : HProfileManager::Notify::Screens);

    PlanStops(stopType);

    if (reply->triggerStore) {
        TriggerStoreEventParam packs;
        packs.triggerStore = *reply->triggerStore;
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnTriggerStore, &packs);
    }
    logSpinEvent(*reply);
    Log::Info(kTag, "HandleSpinResult(): " + std::string(fromServer ? "server" : "fallback") +
                        " item=" + std::to_string(static_cast<int>(result.item.itemType)) +
                        " count=" + std::to_string(result.item.itemCount) +
                        " bet=" + std::to_string(result.bet) +
                        " spins=" + std::to_string(result.spins.value_or(-1)));
}

void HPirateSpinLayer::logSpinEvent(const QKS2CSpin& reply) {
    if (!_raidTarget || !_spinResult)
        return;
    const HSpinResult& r = *_spinResult;
    // Counts how often the collection symbol landed, for the first activity that has one: symbols
    // 200, 3, 200 with collection symbol 200 give 2. A coin result that collected nothing is
    // logged only if its log switch is on.
    int collect = 0;
    for (const ActivityData& a : reply.activityList) {
        if (a.collectionSymbolId > 0) {
            collect = static_cast<int>(
                std::count(r.symbolIds.begin(), r.symbolIds.end(), a.collectionSymbolId));
            break;
        }
    }
    if (r.item.itemType == ItemType::Coin && collect == 0 &&
        !LogManager::Instance().getLogSwitch("logCoin"))
        return;
    LogManager::logSlotSpin(_autoSpin ? "auto" : "press", ResultName(r, *_reels), r.item.itemCount,
                            r.bet, _raidTarget->target ? _raidTarget->target->_id : std::string(),
                            _raidTarget->raidCoins,
                            static_cast<int>(Time::nowMs() - net_start_time), collect);
}

void HPirateSpinLayer::resetReelConfig(bool isActivity) {
    if (_reels->SlotsActivity == isActivity) {
        Log::Debug(kTag, "no need to change the reels , isActivity = " +
                             std::string(isActivity ? "true" : "false"));
        return;
    }
    _reels->SlotsActivity = isActivity;
    if (!_reels->init()) {
        // If the new strips fail to load, the flag goes back, so it keeps matching the reels in
        // use and a later call can try again.
        _reels->SlotsActivity = !isActivity;
        return;
    }
    Log::Debug(kTag,
               "reels has changed , isActivity == " + std::string(isActivity ? "true" : "false"));
    // Before Start there is no pool root to hang nodes on, and Start fills the pool itself.
    if (_started)
        FillPool();
}

// ---- settlement ----

void HPirateSpinLayer::ShowSpinResult() {
    // Pays and shows the stored result. Each way out must lead to FinishSettle or the slot stays
    // locked: coin and empty results call it here or after the activity displays, shields and
    // spins wait for the item animation to end, and an attack or raid goes on to its own scene.
    StopAllReelSounds();
    if (!_spinResult) {
        FinishSettle();
        return;
    }
    auto& pm = HProfileManager::Instance();
    const HSpinResult& r = *_spinResult;
    const int64_t amount = r.Amount();
    int64_t coinBoomValue = 0;
    const bool counted = r.item.itemType == ItemType::Coin || r.item.itemType == ItemType::Shield ||
                         r.item.itemType == ItemType::Spins;
    if (counted && amount < 0) {
        // The profile refuses to take it, so the banner must not announce it either.
        Log::Error(kTag, "ShowSpinResult(): refused a payout of " + std::to_string(amount) +
                             " of item type " + std::to_string(static_cast<int>(r.item.itemType)) +
                             "; settled with nothing to show");
        if (!isActivityValueChange)
            FinishSettle();
        showActivityValueChanged();
        return;
    }
    switch (r.item.itemType) {
        case ItemType::None: {
            const bool changed = isActivityValueChange;
            // Without activity changes the spin ends here and the next call returns at once; with
            // them, that call shows them and ends the spin itself.
            if (!changed)
                FinishSettle();
            showActivityValueChanged();
            return;
        }
        case ItemType::Coin: {
            const SlotWinLevel level = _reels->GetTargetWinLevel();
            pm.AddCoins(amount, SlotReels::getTargetWinLevelStr(level));
            if (level != SlotWinLevel::None) {
                EffectManager& effects = EffectManager::Instance();
                SlotManager* slot = SlotManager::Current();
                Node* centre = slot ? slot->coinAnimCenter() : nullptr;
                effects.showSlotWinCoin(level, effects.node(),
                                        centre ? WorldPosition(*centre) : Vector3{});
            }
            if (!isActivityValueChange)
                FinishSettle();
            if (coinBoomItem && coinBoomItem->itemType == ItemType::Coin &&
                coinBoomItem->itemCount > 0) {
                pm.AddCoins(coinBoomItem->itemCount * r.bet, "coin_boom");
                // Shown as one sum of prize and bonus: bet 5 with a prize count of 100 and a bonus
                // count of 50 gives 5 * 150 = 750. It stays 0 when there is no coin bonus.
                coinBoomValue = int64_t{r.bet} * (r.item.itemCount + coinBoomItem->itemCount);
            }
            break;
        }
        case ItemType::Shield: {
            Handle<HPirateSpinLayer> self(this);
            // Holds the amount by value, because with the guide still open it runs only when the
            // player confirms the dialog, after this method has returned.
            auto grant = [amount] {
                HProfileManager::Instance().AddShields(amount, HProfileManager::Anim::Play,
                                                       "slot_shield");
            };
            if (GuideUtil::IsGuideFinished(GuideStep::SpinResultShield)) {
                grant();
            } else {
                GuideArea(slotCenter, 4.3f, 1.3f);
                auto onOk = [grant] {
                    GuideUtil::SetGuideFinished(GuideStep::SpinResultShield);
                    UIGuider::Instance().Hide();
                    grant();
                };
                UIGuider::Instance().GuideDialog(GuideDialogId::SpinResultShield, true, onOk);
            }
            break;
        }
        case ItemType::Spins: {
            // No spins are added here: HandleSpinResult has already stored the total that includes
            // them. This logs the win and starts its animation, whose end event finishes the
            // settlement.
            LogPropGet(ItemType::Spins, amount, "slot_spin");
            ItemChangeEventParam p;
            p.ItemType = ItemType::Spins;
            p.anim = true;
            p.itemNum = static_cast<int32_t>(std::clamp<int64_t>(amount, 0, INT32_MAX));
            EventManager::Instance().TriggerEvent(EventManager::Keys::ItemChanged, &p);
            break;
        }
        case ItemType::Attack:
            SettleAttack();
            break;
        case ItemType::Raid:
            SettleRaid();
            break;
        default: {
            // A prize type newer than this client: the server has already counted it in its
            // totals, so the spin settles as one with nothing to show instead of locking the slot.
            Log::Error(kTag, "ShowSpinResult(): unknown item type " +
                                 std::to_string(static_cast<int>(r.item.itemType)) +
                                 "; settled with nothing to show");
            if (!isActivityValueChange)
                FinishSettle();
            showActivityValueChanged();
            return;
        }
    }
    SpinResultEventParam text;
    text.SpinResultText = r.item.DisplayText(r.bet);
    text.coinBoomValue = coinBoomValue;
    EventManager::Instance().TriggerEvent(EventManager::Keys::ShowSpinResult, &text);
    // Shields and spins are left out because their animation is still to play; onSlotItemAnimEnd
    // shows the activity changes after it.
    if (r.item.itemType != ItemType::Shield && r.item.itemType != ItemType::Spins)
        showActivityValueChanged();
}

void HPirateSpinLayer::SettleAttack() {
    const std::optional<TargetInfo> target = _spinResult->targetInfo();
    if (!target) {
        // No scene to play it in and no return from one: the slot is ready again at once.
        Log::Error(kTag, "SettleAttack(): the attack result names no target; no attack is played");
        FinishSettle();
        return;
    }
    slot::PlayMusic("bgm_action", true);
    // The target is copied into the callbacks, since they run when the banner or the dialog ends
    // and the next round clears the stored result.
    auto go = [target] {
        Announce(ItemType::Attack, "go_attack", [target] { slot::SwitchToAttack(*target); });
    };
    if (GuideUtil::IsGuideFinished(GuideStep::SpinResultAttack)) {
        go();
        return;
    }
    GuideArea(slotCenter, 4.3f, 1.3f);
    auto onOk = [go] {
        GuideUtil::SetGuideFinished(GuideStep::SpinResultAttack);
        UIGuider::Instance().Hide();
        go();
    };
    UIGuider::Instance().GuideDialog(GuideDialogId::SpinResultAttack, true, onOk);
}

// On the first raid two dialogs come before the banner: the result, then the coin king. The
// callbacks are written in reverse, each one starting the next, and the guide step is marked done
// in the last, so a guide broken off after the first dialog is shown again in full.
void HPirateSpinLayer::SettleRaid() {
    slot::PlayMusic("bgm_action", true);
    auto go = [] { Announce(ItemType::Raid, "go_raid", [] { slot::SwitchToRaid(); }); };
    if (GuideUtil::IsGuideFinished(GuideStep::SpinResultRaid)) {
        go();
        return;
    }
    GuideArea(slotCenter, 4.3f, 1.3f);
    std::string kingCenter = coinKingCenter;
    auto second = [go] {
        GuideUtil::SetGuideFinished(GuideStep::SpinResultRaid);
        UIGuider::Instance().Hide();
        go();
    };
    Handle<HPirateSpinLayer> self(this);
    auto first = [self, second, kingCenter] {
        UIGuider::Instance().Hide();
        if (auto* layer = self.Get())
            layer->GuideArea(kingCenter, 3.3f, 1.45f);
        UIGuider::Instance().GuideDialog(GuideDialogId::RaidCoinKing, true, second);
    };
    UIGuider::Instance().GuideDialog(GuideDialogId::SpinResultRaid, true, first);
}

void HPirateSpinLayer::onSlotItemAnimEnd(IEventParam*) {
    // The event carries no spin of its own, so one that arrives outside settlement is ignored.
    if (slotState != HSlotState::settle)
        return;
    if (isActivityValueChange)
        showActivityValueChanged();
    else
        FinishSettle();
}

// Shows the waiting activity changes one after another: each display calls back here when it ends,
// until the manager has none left, and then the flag is cleared and the spin finished. Two
// displays thus mean three calls. Without the flag it does nothing, so callers need not check
// first.
void HPirateSpinLayer::showActivityValueChanged() {
    if (!isActivityValueChange)
        return;
    Handle<HPirateSpinLayer> self(this);
    if (ActivityManager::Instance().showNextValueChanged([self] {
            if (auto* layer = self.Get())
                layer->showActivityValueChanged();
        }))
        return;
    isActivityValueChange = false;
    FinishSettle();
}

// Makes the slot ready again and decides what follows. The state check makes a second call
// harmless, which matters because several settlement paths can reach it for the same spin.
void HPirateSpinLayer::FinishSettle() {
    if (slotState != HSlotState::settle)
        return;
    auto& pm = HProfileManager::Instance();
    if (Hud* hud = Hud::Current())
        hud->RefreshGuide();
    if (pm.HasProfile() && pm.Profile().spinCount + ProtocolSequencer::SpinSeq() == 19) {
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnFinishGuide);
        checks::ShowAfterGuideReward();
        SocialRewardManager::Instance().handleInviteLinkAfterGuide();
    }
    const int spinCount = GuideUtil::GetSpinCount();
    _netState = NetState::Waiting;
    const bool lowered = pm.checkMaxBet();
    // The highest allowed bet has fallen below the chosen one, so auto-spin stops instead of going
    // on with a bet the player did not pick.
    if (lowered) {
        StopAutoSpin();
        slotState = HSlotState::ready;
    } else {
        slotState = HSlotState::ready;
        if (_autoSpin) {
            Handle<HPirateSpinLayer> self(this);
            // If the player presses within the half second, the delayed call finds the slot no
            // longer ready and does nothing. StartSpin also shows the lack-of-spins tip itself, so
            // this branch leaves without it.
            _settleTimer = Timer::Delay(0.5, [self] {
                if (auto* layer = self.Get())
                    layer->StartSpin();
            });
            WeakGuideSpin();
            return;
        }
    }
    if (spinCount >= 20 && (!CanSpin() || lowered))
        checks::ShowLackSpinTips();
    checks::CheckPetDefenseInSlot(false);
    WeakGuideSpin();
}

void HPirateSpinLayer::WeakGuideSpin() {
    if (GuideUtil::IsServerGuideFinish())
        return;
    if (ReelSpinButton* button = _spinButton.Get())
        UIGuider::Instance().WeakGuide(button->node());
}

void HPirateSpinLayer::GuideArea(const std::string& anchor, float width, float height) {
    Node* at = node().Find(anchor);
    // An anchor that is not found falls back to the layer's own position, so the guide still
    // appears. Touching does not hide it; the dialog callbacks do.
    const Vector3 p = WorldPosition(at ? *at : node());
    UIGuider::Instance().GuideRect({p.x, p.y}, width, height, nullptr, {.touchToHide = false});
}

// ---- reel view ----

void HPirateSpinLayer::FillPool() {
    // Counts a sharp and a blurred node for every strip position and tops each queue up to that
    // number. If symbol 3 stands three times on the strips, "3" and "3_blur" get three nodes each.
    // Queues are never cut down, so after a reel change only what is missing is made.
    std::map<std::string, size_t> wanted;
    for (const auto& strip : _reels->Reels()) {
        for (int id : strip) {
            ++wanted[KeyOf(id, false)];
            ++wanted[KeyOf(id, true)];
        }
    }
    for (const auto& [key, count] : wanted) {
        auto& queue = _symbolObjPool[key];
        const bool blurred = key.ends_with("_blur");
        // The number parser stops at the first character that is not a digit, so "100_blur" gives
        // 100.
        const int id = std::stoi(key);
        while (queue.size() < count) {
            Node& n = Node::Create(key, _poolRoot);
            auto& image = n.AddComponent<Image>();
            image.sprite = SpriteOf(id, blurred);
            n.SetActive(false);
            queue.push_back(&n);
        }
    }
}

// Chooses the image by origin: ids from 200 up ask the running activity, sharp 2 and 100 ask the
// island's atlas, and whatever finds nothing there keeps the shared name.
std::string HPirateSpinLayer::SpriteOf(int symbolId, bool blurred) const {
    const std::string name = ReelSpinLayer::SpriteOf(symbolId, blurred);
    if (symbolId >= 200) {
        if (auto sprite = ActivityManager::Instance().getActivitySymbolSprite(name))
            return *sprite;
    }
    if ((symbolId == 2 || symbolId == 100) && !blurred) {
        // The island's own symbols come from its slot atlas, on the same slot body.
        if (auto* atlas = GetComponent<HSlotAtlasController>())
            if (auto sprite = atlas->Sprite(name))
                return *sprite;
    }
    return name;
}

Node* HPirateSpinLayer::TakeSymbolObject(int symbolId, bool blurred) {
    const std::string key = KeyOf(symbolId, blurred);
    auto& queue = _symbolObjPool[key];
    Node* n = nullptr;
    if (!queue.empty()) {
        n = queue.front();
        // An empty queue is no error: a new node is made, and it joins the pool when it is
        // returned. Its sprite is chosen once, here, which is why a later change of island or
        // activity needs RedrawSharpSymbol.
        queue.pop_front();
    } else {
        n = &Node::Create(key, _poolRoot);
        n->AddComponent<Image>().sprite = SpriteOf(symbolId, blurred);
    }
    n->SetParent(&node());
    n->SetActive(true);
    return n;
}

void HPirateSpinLayer::ReturnSymbolObject(Node* n) {
    if (!n)
        return;
    n->SetActive(false);
    n->SetParent(_poolRoot);
    // The queue is found by the node's name, so pooled nodes must not be renamed. Nodes are hidden
    // and parked under the inactive root, never destroyed here.
    _symbolObjPool[n->name()].push_back(n);
}

void HPirateSpinLayer::DrawCell(int col, int modelRow, int symbolId, bool blurred) {
    Cell& cell = spinSymbols[col][modelRow];
    // A cell that already shows this symbol keeps its node, which saves a trip through the pool on
    // each redraw. On the first draw the cell has no node, and returning null is allowed.
    if (cell.node && cell.symbolId == symbolId && cell.blurred == blurred)
        return;
    ReturnSymbolObject(cell.node);
    cell.node = TakeSymbolObject(symbolId, blurred);
    cell.symbolId = symbolId;
    cell.blurred = blurred;
}

// A symbol node is either waiting in the pool or shown in a cell, so both places are gone through.
// Blurred nodes keep their image.
void HPirateSpinLayer::RedrawSharpSymbol(int symbolId) {
    const std::string key = KeyOf(symbolId, false);
    const std::string sprite = SpriteOf(symbolId, false);
    for (Node* n : _symbolObjPool[key]) {
        if (auto* image = n->GetComponent<Image>())
            image->sprite = sprite;
    }
    for (auto& reel : spinSymbols) {
        for (Cell& cell : reel) {
            if (cell.node && cell.symbolId == symbolId && !cell.blurred) {
                if (auto* image = cell.node->GetComponent<Image>())
                    image->sprite = sprite;
            }
        }
    }
}

void HPirateSpinLayer::ResetIslandSymbolObjPool() {
    // These are the two ids whose sharp image SpriteOf takes from the island's atlas.
    for (int id : {2, 100}) {
        if (_symbolObjPool[KeyOf(id, false)].empty())
            break;
        RedrawSharpSymbol(id);
    }
}

void HPirateSpinLayer::resetActivitySymbolObjPool() {
    const bool useEvent = ActivityManager::Instance().useActivityReel();
    // The reels come first, since changing them may add nodes for symbol 200; the redraw then also
    // reaches older nodes that still carry an earlier activity's image.
    if (useEvent != _reels->SlotsActivity)
        resetReelConfig(useEvent);
    if (!_symbolObjPool[KeyOf(200, false)].empty())
        RedrawSharpSymbol(200);
}

// ---- what tests read ----

size_t HPirateSpinLayer::PooledCount(const std::string& key) const {
    // Looks the key up without creating a queue for it, so an unknown key gives 0. Nodes shown in
    // cells are not counted.
    auto it = _symbolObjPool.find(key);
    return it == _symbolObjPool.end() ? 0 : it->second.size();
}

}  // namespace tolvaro
